#pragma once

#include "TServerTableModule.h"

#include <QString>

#include <map>
#include <memory>

class TServerDesignProvider;

// The server side of the client's parts data module, one per client
// connection: its creation and the providers of its internal-mail datasets,
// parts lookups and registers (ProvedoresGeralBD). The parts figures of its
// table answer that they are not available on this server.
class TdmGeralBDServer : public TServerTableModule
{
public:
    explicit TdmGeralBDServer(TServerSession &session);
    ~TdmGeralBDServer() override;

    QString ClassName() const override { return QStringLiteral("TdmGeralBDServer"); }
    TServerProvider *FindProvider(const QString &name) override;

    void FechaSds(const QString &pNomeSds);

private:
    std::map<QString, std::unique_ptr<TServerDesignProvider>> m_providers;
};
