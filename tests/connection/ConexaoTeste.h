#pragma once

#include "AplicacaoGuard.h"
#include "ConexaoPrograma.h"
#include "Exception.h"
#include "ServerFixture.h"
#include "TextosGradeGuard.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QTest>

#include <memory>
#include <vector>

// The client's connection module on a real application server: the server
// runs in-process on loopback over a fresh database holding the test's
// tables, and the module connects to it as the program does (filters,
// authentication, identification pairs), creates the server module and
// opens the database.
struct TConexaoTeste {
    // First, so that the texts the session objects translate go back last.
    TTextosGradeGuard textos;
    std::unique_ptr<TServerFixture> servidor;
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TAplicacaoGuard> guarda;
    std::unique_ptr<TdmConexao> conexao;
    // The session objects of the other sessions NovaConexao made, kept until
    // the fixture ends (after the connections made on them).
    std::vector<std::unique_ptr<TAplicacao>> outrasSessoes;

    // False (with a test failure message) when anything does not start.
    bool Inicia(const QString &seed)
    {
        servidor = std::make_unique<TServerFixture>();
        if (!servidor->Seed(seed) || !servidor->Start())
            return false;
        aplicacao = std::make_unique<TAplicacao>();
        guarda = std::make_unique<TAplicacaoGuard>(aplicacao.get());
        conexao = Conecta(*aplicacao);
        banco = aplicacao->BancoDados();
        return conexao != nullptr;
    }

    // Another session of the same program on the same server, with a
    // session object of its own; nullptr (with a warning) when it cannot
    // connect or the server does not open its database.
    std::unique_ptr<TdmConexao> NovaConexao()
    {
        outrasSessoes.push_back(std::make_unique<TAplicacao>());
        return Conecta(*outrasSessoes.back());
    }

    QString banco;

    ~TConexaoTeste()
    {
        conexao.reset();
        guarda.reset();
        aplicacao.reset();
        outrasSessoes.clear();
        servidor.reset();
    }

private:
    std::unique_ptr<TdmConexao> Conecta(TAplicacao &sessao) const
    {
        auto c = std::make_unique<TdmConexao>();
        try {
            ConectaComoPrograma(*c, sessao, servidor->Port());
        } catch (const std::exception &e) {
            qWarning("AtribuiConexao: %s", qPrintable(TextoDoErro(e)));
            return nullptr;
        }
        return c;
    }
};
