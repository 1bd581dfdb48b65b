#pragma once

#include "Exception.h"

// Raised where a text cannot be read as the number or date a routine needs;
// callers that accept bad input catch it, the others let it reach the
// user's error handling.
class EConvertError : public Exception
{
public:
    explicit EConvertError(const QString &message) : Exception(message) {}
};
