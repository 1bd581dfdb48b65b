#pragma once

#include "AplicacaoGuard.h"
#include "ConexaoPrograma.h"
#include "Exception.h"
#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QList>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

// The program's start-up against a real application server: the server in
// process over a fresh database holding the test's rows, the session
// object, the connection module connected as the program connects, then
// the general data module and the parts data module (the general-function
// module, which comes between them, is added by the tests of its area). Every message dialog shown
// on the way is recorded (and answered with its default button).
struct TGeralTeste {
    std::unique_ptr<TServerFixture> servidor;
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TAplicacaoGuard> guarda;
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<TdmGeral> geral;
    std::unique_ptr<TdmGeralBD> geralBD;
    QList<TMessageDialog> dialogos;
    std::unique_ptr<TMessageDialogService::ScopedResponder> responde;

    // The answer the responder gives; the dialog's OK button unless the
    // test says otherwise.
    TModalResult resposta = mrOk;

    // Server and connection; false (with a warning) when they do not start.
    // `registro`: the server classes to host instead of the application
    // server's own (a recording stand-in, ServidorGravador.h).
    bool Inicia(const QString &seed = QString(),
                std::optional<TServerModuleRegistry> registro = std::nullopt)
    {
        responde = std::make_unique<TMessageDialogService::ScopedResponder>(
            [this](const TMessageDialog &d) {
                dialogos << d;
                return resposta;
            });
        servidor = std::make_unique<TServerFixture>();
        if (!servidor->Seed(seed.isEmpty() ? QStringLiteral("SELECT 1;") : seed) ||
            !(registro ? servidor->Start(std::move(*registro)) : servidor->Start()))
            return false;
        aplicacao = std::make_unique<TAplicacao>();
        guarda = std::make_unique<TAplicacaoGuard>(aplicacao.get());
        conexao = std::make_unique<TdmConexao>();
        return Conecta();
    }

    // The connection module connected as the program connects; false
    // (with a warning) when it fails.
    bool Conecta()
    {
        try {
            ConectaComoPrograma(*conexao, *aplicacao, servidor->Port());
        } catch (const std::exception &e) {
            qWarning("AtribuiConexao: %s", qPrintable(TextoDoErro(e)));
            return false;
        }
        return true;
    }

    // The modules of this area in the order the main window creates them.
    void CriaModulos()
    {
        geral = std::make_unique<TdmGeral>();
        geralBD = std::make_unique<TdmGeralBD>();
    }

    std::unique_ptr<TSqliteDatabase> Banco() const { return servidor->OpenDatabase(); }

    // One value of a query on the test's own connection to the server's
    // file; a text saying so when the query fails or gives no row.
    QVariant Valor(const QString &sql) const
    {
        auto db = Banco();
        TSqlResult r;
        if (const auto failure = SqlFailure([&] { db->Execute(sql, {}, &r); }))
            return QVariant(QStringLiteral("<%1>").arg(failure->Message()));
        if (r.Rows.isEmpty())
            return QVariant(QStringLiteral("<>"));
        return r.Rows.first().value(0);
    }

    // The rows of a query on the test's own connection, each row's columns
    // joined by "|" (null as "<null>"); one text naming the error when the
    // query fails.
    QStringList Linhas(const QString &sql) const
    {
        auto db = Banco();
        TSqlResult r;
        if (const auto failure = SqlFailure([&] { db->Execute(sql, {}, &r); }))
            return {QStringLiteral("<%1>").arg(failure->Message())};
        QStringList linhas;
        for (const QVariantList &row : r.Rows) {
            QStringList colunas;
            for (const QVariant &v : row)
                colunas << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            linhas << colunas.join(u'|');
        }
        return linhas;
    }

    virtual ~TGeralTeste()
    {
        geralBD.reset();
        geral.reset();
        conexao.reset();
        guarda.reset();
        aplicacao.reset();
        servidor.reset();
    }
};

// The text of the exception a call raises; empty when it raises none.
template <class F> QString ErroDe(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return TextoDoErro(e);
    }
    return QString();
}
