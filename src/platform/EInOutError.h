#pragma once

#include "Exception.h"

// Raised where a file that exists cannot be opened or read; the reader does
// not handle it, so it reaches the caller's error handling as the original
// input-output error did.
class EInOutError : public Exception
{
public:
    explicit EInOutError(const QString &message) : Exception(message) {}
};
