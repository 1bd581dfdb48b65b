#pragma once

#include "TServerTableModule.h"

// The server module of the suite's parts module, one per client
// connection. Its one method the client calls, the origin price policy of
// a dealership, decides on a pricing rule that no data of this server
// holds, so it answers that it is not available here; it never pretends
// that a dealership has no policy.
class TdmPecaServer : public TServerTableModule
{
public:
    explicit TdmPecaServer(TServerSession &session);

    QString ClassName() const override { return QStringLiteral("TdmPecaServer"); }
};
