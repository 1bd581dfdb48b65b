#pragma once

#include "EIdException.h"

#include <QString>

// An answer whose HTTP status is not a success: carries the status code and
// the body the server sent with it.
class EIdHTTPProtocolException : public EIdException
{
public:
    EIdHTTPProtocolException(int codigo, const QString &corpo, const QString &mensagem)
        : EIdException(mensagem), FErrorCode(codigo), FErrorMessage(corpo)
    {
    }
    int ErrorCode() const { return FErrorCode; }
    QString ErrorMessage() const { return FErrorMessage; }

private:
    int FErrorCode;
    QString FErrorMessage;
};
