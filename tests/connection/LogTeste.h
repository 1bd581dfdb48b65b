#pragma once

#include "../data/GeralTeste.h"
#include "SqlFailure.h"

#include <QDateTime>
#include <QStringList>

// The program's start-up as far as the audit and error logs need it: the
// server with the test's rows, the session, the connection module and the
// general data module with the connection finished (numbering, database
// time, server callbacks), and a signed-in user working in company 3,
// dealership 4.
struct TLogTeste : TGeralTeste {
    static constexpr int kUsuario = 42;
    static constexpr int kEmpresa = 3;
    static constexpr int kRevenda = 4;

    // esperaBloqueioMs: how long the server waits for another session's
    // write lock before it gives up (0: the server's default).
    bool IniciaLog(const QString &seed = QString(), int esperaBloqueioMs = 0)
    {
        if (esperaBloqueioMs <= 0) {
            if (!Inicia(seed))
                return false;
        } else {
            responde = std::make_unique<TMessageDialogService::ScopedResponder>(
                [this](const TMessageDialog &d) {
                    dialogos << d;
                    return resposta;
                });
            servidor = std::make_unique<TServerFixture>();
            servidor->Options().BusyTimeoutMs = esperaBloqueioMs;
            if (!servidor->Seed(seed.isEmpty() ? QStringLiteral("SELECT 1;") : seed) ||
                !servidor->Start())
                return false;
            aplicacao = std::make_unique<TAplicacao>();
            guarda = std::make_unique<TAplicacaoGuard>(aplicacao.get());
            conexao = std::make_unique<TdmConexao>();
            if (!Conecta())
                return false;
        }
        CriaModulos();
        if (!geral->ConexaoOK())
            return false;
        aplicacao->SetUsuario(kUsuario);
        aplicacao->SetEmpresa(kEmpresa);
        aplicacao->SetRevenda(kRevenda);
        return true;
    }

    // The next number the audit numerator will hand out.
    int ProximoNumeroLog() const
    {
        return Valor(QStringLiteral("select PROXIMO_NUMERO from GER_NUMERADOR where EMPRESA = 1 "
                                    "and REVENDA = 1 and TABELA = 'GER_LOG_CADASTROS' and "
                                    "NUMERADOR = 'LOG_CADASTROS'"))
            .toInt();
    }

    // Headers as "number|company|dealership|user|type|table".
    QStringList Cabecalhos() const
    {
        return Linhas(QStringLiteral("select LOG_CADASTROS, EMPRESA, REVENDA, USUARIO, "
                                     "TIPO_ALTERACAO, TABELA from GER_LOG_CADASTROS order by "
                                     "LOG_CADASTROS"));
    }

    // Items as "number|field|old|new|key", in the order they were written.
    QStringList Itens() const
    {
        return Linhas(QStringLiteral("select LOG_CADASTROS, CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, "
                                     "CONTEUDO_CHAVE from GER_LOG_CADASTROS_ITENS order by "
                                     "rowid"));
    }
};
