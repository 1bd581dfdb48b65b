#pragma once

#include <QString>

#include <stdexcept>

// The connection to the application server could not be made: no
// redirection service answered, no usable server was found, or the server
// refused to open the database (its own text). The caller tells the user
// it could not connect and ends the program.
class EConexaoServidor : public std::runtime_error
{
public:
    explicit EConexaoServidor(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem)
    {
    }
    QString Message() const { return FMensagem; }

private:
    QString FMensagem;
};
