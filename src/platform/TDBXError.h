#pragma once

#include "Exception.h"

// The error a server-method command raises: the server reported a failure
// of the method (its text comes back in the answer), or the command was used
// wrongly (not prepared, a slot read as another kind). Failures of the
// channel itself stay EWireError.
class TDBXError : public Exception
{
public:
    explicit TDBXError(const QString &message);
};
