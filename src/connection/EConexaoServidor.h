#pragma once

#include "Exception.h"

// The connection to the application server could not be made: no
// redirection service answered, no usable server was found, or the server
// refused to open the database (its own text). The caller tells the user
// it could not connect and ends the program.
class EConexaoServidor : public Exception
{
public:
    explicit EConexaoServidor(const QString &mensagem) : Exception(mensagem) {}
};
