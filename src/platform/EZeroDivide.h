#pragma once

#include "Exception.h"

// Raised where a floating division by zero would otherwise give an
// infinity and let it travel on as a value.
class EZeroDivide : public Exception
{
public:
    EZeroDivide() : Exception(QStringLiteral("Divisão de ponto flutuante por zero")) {}
};
