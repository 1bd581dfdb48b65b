#pragma once

#include <QString>

#include <stdexcept>

// JSON that does not have the shape a reader needs (not an array where rows
// are expected, a required member missing).
class EErroJSON : public std::runtime_error
{
public:
    explicit EErroJSON(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem)
    {
    }
    QString Message() const { return FMensagem; }

private:
    QString FMensagem;
};
