#pragma once

#include "Exception.h"
#include "TRemotable.h"

// A SOAP fault that is also a remotable type: its detail travels as the
// elements of the derived class.
class ERemotableException : public Exception, public TRemotable
{
public:
    explicit ERemotableException(const QString &mensagem = QString()) : Exception(mensagem) {}
};
