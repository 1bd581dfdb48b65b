#pragma once

#include "Exception.h"

// JSON that does not have the shape a reader needs (not an array where rows
// are expected, a required member missing).
class EErroJSON : public Exception
{
public:
    explicit EErroJSON(const QString &mensagem) : Exception(mensagem) {}
};
