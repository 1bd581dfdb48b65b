#pragma once

#include "Exception.h"

// Raised by TRegistry when a value cannot be written: the key was opened
// for reading only, no key is open, the key is one the system owns, or the
// registry file cannot be saved.
class ERegistryException : public Exception
{
public:
    explicit ERegistryException(const QString &message) : Exception(message) {}
};
