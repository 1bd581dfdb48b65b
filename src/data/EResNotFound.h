#pragma once

#include "Exception.h"

// Raised when a resource the program asks for by name is not there.
class EResNotFound : public Exception
{
public:
    explicit EResNotFound(const QString &message) : Exception(message) {}
};
