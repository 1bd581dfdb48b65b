#pragma once

#include <QString>

#include <stdexcept>

// A failure of the HTTP client: no connection, a time-out, a refused
// certificate, or anything else that left no usable answer.
class EIdException : public std::runtime_error
{
public:
    explicit EIdException(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem)
    {
    }
    QString Message() const { return FMensagem; }

private:
    QString FMensagem;
};
