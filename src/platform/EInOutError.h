#pragma once

#include "Exception.h"

// Raised where a file that exists cannot be opened or read; the reader does
// not handle it, so it reaches the caller's error handling, which shows or
// logs its text.
class EInOutError : public Exception
{
public:
    explicit EInOutError(const QString &message) : Exception(message) {}
};
