#pragma once

#include "Exception.h"

// A failure of a server method or provider that goes back to the client as
// the call's error text (the client raises it as an exception). It ends the
// call, never the session.
class EServerError : public Exception
{
public:
    explicit EServerError(const QString &message);
};
