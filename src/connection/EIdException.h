#pragma once

#include "Exception.h"

// A failure of the HTTP client: no connection, a time-out, a refused
// certificate, or anything else that left no usable answer.
class EIdException : public Exception
{
public:
    explicit EIdException(const QString &mensagem) : Exception(mensagem) {}
};
