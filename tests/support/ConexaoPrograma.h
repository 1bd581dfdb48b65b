#pragma once

#include "AplicacaoGuard.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QString>

// Connects a connection module to the application server on loopback at
// `porta` as the program does: the session object names the server in its
// connection settings (kind DATASNAP, no redirection, host and port) and
// AtribuiConexao, with that session object as the program's while it runs,
// opens the connection, makes the session's proxy, creates the server
// module and opens the database. Raises what AtribuiConexao raises.
inline void ConectaComoPrograma(TdmConexao &conexao, TAplicacao &sessao, quint16 porta)
{
    const TAplicacaoGuard guarda(&sessao);
    sessao.SetBancoDados(QStringLiteral("DATASNAP"));
    sessao.SetRedirecionador(QStringLiteral("N"));
    sessao.SetDataBase(QStringLiteral("127.0.0.1"));
    sessao.SetPorta(QString::number(porta));
    conexao.AtribuiConexao();
}
