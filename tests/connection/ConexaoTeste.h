#pragma once

#include "ServerFixture.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QTest>

#include <memory>

// The client's connection module on a real application server: the server
// runs in-process on loopback over a fresh database holding the test's
// tables, and the module connects to it as the program does (filters,
// authentication, identification pairs), creates the server module and
// opens the database.
struct TConexaoTeste {
    std::unique_ptr<TServerFixture> servidor;
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TdmConexao> conexao;

    // False (with a test failure message) when anything does not start.
    bool Inicia(const QString &seed)
    {
        servidor = std::make_unique<TServerFixture>();
        if (!servidor->Seed(seed) || !servidor->Start())
            return false;
        aplicacao = std::make_unique<TAplicacao>();
        Aplicacao = aplicacao.get();
        conexao = NovaConexao(&banco);
        aplicacao->SetBancoDados(banco);
        return conexao != nullptr;
    }

    // Another session of the same program on the same server.
    // Another session of the same program on the same server; nullptr
    // when the server does not open its database.
    std::unique_ptr<TdmConexao> NovaConexao(QString *pBancoDados = nullptr) const
    {
        auto c = std::make_unique<TdmConexao>();
        c->ConectaServidor(QStringLiteral("127.0.0.1"), QString::number(servidor->Port()));
        c->xPbConexaoSC->CriadmServer();
        QString banco, driver, base, espelho;
        if (!c->ConectaBanco(true, banco, driver, base, espelho))
            return nullptr;
        if (pBancoDados)
            *pBancoDados = banco;
        return c;
    }

    QString banco;

    ~TConexaoTeste()
    {
        conexao.reset();
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
        servidor.reset();
    }
};
