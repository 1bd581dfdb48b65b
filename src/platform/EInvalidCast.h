#pragma once

#include "Exception.h"

// Raised where an object is not of the class a routine needs it to be
// (a grid's dataset that is not a client dataset); it reaches the caller's
// error handling.
class EInvalidCast : public Exception
{
public:
    explicit EInvalidCast(const QString &message) : Exception(message) {}
};
