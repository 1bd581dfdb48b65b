/*
 * Tests the general data module's message callback, CallbackMensagemGeral, on a TLogTeste session.
 * TestCallbackGeral calls Execute directly with three kinds of value. Strings split on "#$#"
 * become message dialogs or an input box. JSON objects become error reports, queued in
 * lstPbRelatoriosErro and later shown and logged through tmrMensagemErro. Any other value is
 * ignored and answered with false. A form owning one running and one stopped TTimer lets the tests
 * see that running timers pause while a dialog is open and come back afterwards.
 * TestCallbackGeralServidor reaches the same path through the server, where BuscaProximoNumero on
 * a refused or locked numerator calls back while the client's call waits.
 */
#include "../connection/JanelasErroTeste.h"
#include "../connection/LogTeste.h"
#include "ConexaoPrograma.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "MessageCallbackGeral.h"
#include "SettingsGuard.h"
#include "TDataSnapConnection.h"
#include "TInputBoxService.h"
#include "TTimer.h"
#include "TestRegistry.h"
#include "WireError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>

// The general data module's server callback: dialog requests, error reports
// and their display and log, and the pause of the application's timers.

namespace
{

// Joins the dialog's button names with commas, so Yes and No give "Yes,No", the form used by the
// botoes column.
QString Botoes(const TMessageDialog &d)
{
    QStringList nomes;
    for (const TMessageDialogButton &b : d.Buttons)
        nomes << b.Name;
    return nomes.join(u',');
}

// Builds a report object from name and value pairs, which can be texts or numbers.
// QJsonObject::insert replaces an existing key, so with a repeated name the later pair wins.
QJsonObject Relatorio(std::initializer_list<std::pair<const char *, QJsonValue>> pares)
{
    QJsonObject o;
    for (const auto &[nome, valor] : pares)
        o.insert(QLatin1String(nome), valor);
    return o;
}

// A report as it travels, with escapes in its texts and a number.
const QByteArray kRelatorioComEscapes =
    "{\"PMens\":\"linha \\\"1\\\"\\nlinha 2\\tfim \\u00e9\",\"PUsuario\":9}";

} // namespace

// Each test calls CallbackMensagemGeral->Execute directly, without any server call in between.
class TestCallbackGeral : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;
    // A form of the application with a running timer and a stopped one.
    std::unique_ptr<QObject> form;
    // ligado is created enabled with a 600000 ms interval, long enough not to fire during a test.
    // desligado is created disabled, and both are parented to form.
    TTimer *ligado = nullptr;
    TTimer *desligado = nullptr;

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        // The guard is emplaced first and reset last, so the format settings go back only after
        // everything that used them is gone.
        configuracoes.emplace();
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog());
        form = std::make_unique<QObject>();
        form->setObjectName(QStringLiteral("frmTeste"));
        ligado = new TTimer(form.get(), QStringLiteral("tmrLigado"), 600000, true);
        // Both timers get a handler that does nothing, so a timer that fired would have no effect
        // on the test.
        ligado->SetOnTimer([](QObject *) {});
        desligado = new TTimer(form.get(), QStringLiteral("tmrDesligado"), 600000, false);
        desligado->SetOnTimer([](QObject *) {});
    }
    void cleanup()
    {
        // The form and its timers go before the session they were checked against.
        form.reset();
        t.reset();
        configuracoes.reset();
    }

    void theCallbackIsMadeWhenTheConnectionIsFinished()
    {
        QVERIFY(CallbackMensagemGeral);
        QVERIFY(qobject_cast<udmGeral::TMessageCallback *>(CallbackMensagemGeral));
        // Each finishing makes a new one.
        const QPointer<TDBXCallback> antes = CallbackMensagemGeral;
        QVERIFY(t->geral->ConexaoOK());
        QVERIFY(CallbackMensagemGeral != antes.data());
        QVERIFY(antes.isNull());
    }

    void dialogRequests_data()
    {
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<int>("botao");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("botoes");
        QTest::addColumn<bool>("resposta");
        // pedido is the kind, the separator and the text. botao is the button the responder
        // returns, and the remaining columns hold the expected kind, caption, text, buttons and
        // answer. Only a confirmation answered mrYes yields true.
        QTest::newRow("confirmation, Yes")
            << "mtConfirmation#$#Continua?" << mrYes << int(mtConfirmation) << "Confirmação"
            << "Continua?"
            << "Yes,No" << true;
        QTest::newRow("confirmation, No")
            << "mtConfirmation#$#Continua?" << mrNo << int(mtConfirmation) << "Confirmação"
            << "Continua?"
            << "Yes,No" << false;
        QTest::newRow("confirmation in the SIM/NAO form still answers a Boolean")
            << "mtConfirmationDLL#$#Grava?" << mrYes << int(mtConfirmation) << "Confirmação"
            << "Grava?"
            << "Yes,No" << true;
        QTest::newRow("information")
            << "mtInformation#$#Pronto" << mrOk << int(mtInformation) << "Informação"
            << "Pronto"
            << "OK" << false;
        QTest::newRow("error") << "mtError#$#Falhou" << mrOk << int(mtError) << "Erro"
                               << "Falhou"
                               << "OK" << false;
        // The custom kind has no expected caption, and the empty titulo makes the test skip the
        // caption check.
        QTest::newRow("custom") << "mtCustom#$#Nota" << mrOk << int(mtCustom) << QString() << "Nota"
                                << "OK" << false;
        // The kind before the separator is a warning, yet the dialog is an error because the text
        // after it names mtError.
        QTest::newRow("an error named after the separator")
            << "mtWarning#$#Veja mtError aqui" << mrOk << int(mtError) << "Erro"
            << "Veja mtError aqui"
            << "OK" << false;
        // Only the first separator splits the request, so the later "#$#" stays inside the shown
        // text.
        QTest::newRow("unknown kind: a warning of the text after the separator")
            << "qualquer#$#um#$#dois" << mrOk << int(mtWarning) << "Aviso"
            << "um#$#dois"
            << "OK" << false;
        QTest::newRow("no separator: the whole text as a warning")
            << "Servidor ocupado" << mrOk << int(mtWarning) << "Aviso"
            << "Servidor ocupado"
            << "OK" << false;
    }
    void dialogRequests()
    {
        QFETCH(QString, pedido);
        QFETCH(int, botao);
        QFETCH(int, tipo);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(QString, botoes);
        QFETCH(bool, resposta);
        t->resposta = botao;
        QStringList pausados;
        // While the dialog is open, the responder records the state of ligado and of the session's
        // tmrMemoria as two digits, 1 for on and 0 for off. The expected "00" means both were
        // paused.
        TMessageDialogService::ScopedResponder responde([&](const TMessageDialog &d) {
            t->dialogos << d;
            pausados << QString::number(ligado->Enabled()) +
                            QString::number(t->conexao->tmrMemoria->Enabled());
            return TModalResult(botao);
        });

        QCOMPARE(CallbackMensagemGeral->Execute(QJsonValue(pedido)), QJsonValue(resposta));
        QCOMPARE(t->dialogos.size(), 1);
        const TMessageDialog &d = t->dialogos.first();
        QCOMPARE(int(d.Kind), tipo);
        // An empty titulo, used only by the custom row, skips the caption comparison.
        if (!titulo.isEmpty())
            QCOMPARE(d.Caption, titulo);
        QCOMPARE(d.Text, texto);
        QCOMPARE(Botoes(d), botoes);
        // The session keeps the text shown.
        QCOMPARE(t->aplicacao->MensagemWebService(), texto);
        // Every running timer paused while the dialog was open, and back on
        // after; a stopped one stays stopped.
        QCOMPARE(pausados, QStringList{"00"});
        QVERIFY(ligado->Enabled());
        QVERIFY(t->conexao->tmrMemoria->Enabled());
        QVERIFY(!desligado->Enabled());
    }

    void inputBox_data()
    {
        // When cancela is set, the responder returns nullopt and the callback answers with the
        // request's default "10". Otherwise the callback answers with the typed "25".
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<QString>("resposta");
        QTest::newRow("typed") << false << "25";
        QTest::newRow("cancelled gives the default") << true << "10";
    }
    void inputBox()
    {
        QFETCH(bool, cancela);
        QFETCH(QString, resposta);
        QList<TInputBoxRequest> vistos;
        TInputBoxService::ScopedResponder responde(
            [&](const TInputBoxRequest &r) -> std::optional<QString> {
                vistos << r;
                if (cancela)
                    return std::nullopt;
                return QStringLiteral("25");
            });
        // The request carries the caption, the prompt and the default value, each after its own
        // separator.
        QCOMPARE(CallbackMensagemGeral->Execute(
                     QJsonValue(QStringLiteral("InputBox#$#Desconto#$#Informe o valor#$#10"))),
                 QJsonValue(resposta));
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(vistos.first().Caption, QStringLiteral("Desconto"));
        QCOMPARE(vistos.first().Prompt, QStringLiteral("Informe o valor"));
        QCOMPARE(vistos.first().Value, QStringLiteral("10"));
        // The input box goes through TInputBoxService alone, and no message dialog is recorded.
        QVERIFY(t->dialogos.isEmpty());
    }

    void otherValuesAreIgnored_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("Boolean") << QJsonValue(true);
        QTest::newRow("null") << QJsonValue();
        // An array holding a well-formed request is still ignored, because only a bare string or
        // an object is acted upon.
        QTest::newRow("array") << QJsonValue(QJsonArray{"mtError#$#x"});
    }
    void otherValuesAreIgnored()
    {
        QFETCH(QJsonValue, valor);
        // An ignored value opens no dialog, queues no report, leaves the error timer off and does
        // not pause the running timer.
        QCOMPARE(CallbackMensagemGeral->Execute(valor), QJsonValue(false));
        QVERIFY(t->dialogos.isEmpty());
        QVERIFY(t->geral->lstPbRelatoriosErro.empty());
        QVERIFY(!t->geral->tmrMensagemErro->Enabled());
        QVERIFY(ligado->Enabled());
    }

    void anErrorReportIsKeptForLater()
    {
        // The numeric fields arrive as text and are converted to integers. POutro is not a report
        // field and has no visible effect.
        const QJsonObject r = Relatorio({{"PForm", "frmNota"},
                                         {"PMens", "Falhou a gravação"},
                                         {"PSQL", "update X"},
                                         {"PEmesage", "ORA-1"},
                                         {"PUsuario", "7"},
                                         {"PEmpresa", "3"},
                                         {"PRevenda", "4"},
                                         {"POutro", "ignorado"}});
        QCOMPARE(CallbackMensagemGeral->Execute(r), QJsonValue(false));
        TdmGeral &g = *t->geral;
        QCOMPARE(g.sPtForm, QStringLiteral("frmNota"));
        QCOMPARE(g.sPtMens, QStringLiteral("Falhou a gravação"));
        QCOMPARE(g.sPtSQL, QStringLiteral("update X"));
        QCOMPARE(g.sPtEmesage, QStringLiteral("ORA-1"));
        QCOMPARE(g.iPtUsuario, 7);
        QCOMPARE(g.iPtEmpresa, 3);
        QCOMPARE(g.iPtRevenda, 4);
        QCOMPARE(g.lstPbRelatoriosErro.size(), size_t(1));
        // Nothing is shown inside the callback; the error timer stays on.
        QVERIFY(t->dialogos.isEmpty());
        // Reports are only queued here, and tmrMensagemErro is switched on to show them later.
        QVERIFY(g.tmrMensagemErro->Enabled());
        QVERIFY(ligado->Enabled());

        // A report with only the message keeps the other fields.
        QCOMPARE(CallbackMensagemGeral->Execute(Relatorio({{"PMens", "Outra"}})),
                 QJsonValue(false));
        // Only PMens changes, and the fields from the earlier report remain. The second queued
        // entry therefore combines both reports, as the back entry's PForm of frmNota shows.
        QCOMPARE(g.sPtMens, QStringLiteral("Outra"));
        QCOMPARE(g.sPtForm, QStringLiteral("frmNota"));
        QCOMPARE(g.iPtRevenda, 4);
        QCOMPARE(g.lstPbRelatoriosErro.size(), size_t(2));
        QCOMPARE(g.lstPbRelatoriosErro.back().PForm, QStringLiteral("frmNota"));
        QCOMPARE(g.lstPbRelatoriosErro.front().PMens, QStringLiteral("Falhou a gravação"));
    }

    void reportTextsAreDecoded()
    {
        // The report is parsed from its raw bytes, so the escapes in its texts go through JSON
        // decoding. PUsuario here is a JSON number rather than text, and it is accepted too.
        const QJsonValue r = QJsonDocument::fromJson(kRelatorioComEscapes).object();
        QCOMPARE(CallbackMensagemGeral->Execute(r), QJsonValue(false));
        QCOMPARE(t->geral->sPtMens, QStringLiteral("linha \"1\"\nlinha 2\tfim é"));
        QCOMPARE(t->geral->iPtUsuario, 9);
    }

    void aReportWithABadNumberIsRefusedWhole()
    {
        QCOMPARE(CallbackMensagemGeral->Execute(Relatorio({{"PForm", "A"}})), QJsonValue(false));
        // PUsuario cannot be converted, so Execute throws EConvertError. PForm "B" and PEmpresa 2,
        // which come before it in the report, are not kept either, so the fields and the queue
        // stay as the first report left them.
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 CallbackMensagemGeral->Execute(Relatorio(
                                     {{"PForm", "B"}, {"PEmpresa", "2"}, {"PUsuario", "sete"}})));
        QCOMPARE(t->geral->sPtForm, QStringLiteral("A"));
        QCOMPARE(t->geral->iPtEmpresa, 0);
        QCOMPARE(t->geral->lstPbRelatoriosErro.size(), size_t(1));
        // The timers come back on this way out too.
        QVERIFY(ligado->Enabled());
        QVERIFY(t->conexao->tmrMemoria->Enabled());
        QVERIFY(!desligado->Enabled());
    }

    // Every report received during a call is shown and logged once the call
    // is over, in order; none replaces another.
    void theTimerShowsAndLogsEveryReport()
    {
        // A fixed processing date makes the date in each shown window and logged row predictable.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2024, 2, 10), QTime(0, 0)));
        JanelasErroTeste usuario;
        // The shown text is read as the form, the date and the message joined by '|', as the
        // asserts below expect.
        CallbackMensagemGeral->Execute(Relatorio({{"PForm", "frmUm"},
                                                  {"PMens", "primeiro"},
                                                  {"PSQL", "s1"},
                                                  {"PEmesage", "e1"},
                                                  {"PUsuario", "7"},
                                                  {"PEmpresa", "3"},
                                                  {"PRevenda", "4"}}));
        // The second report sends only the form and the message. Its log row still carries s1, e1,
        // 7, 3 and 4 from the first report.
        CallbackMensagemGeral->Execute(Relatorio({{"PForm", "frmDois"}, {"PMens", "segundo"}}));
        QVERIFY(usuario.Espera(2));
        QCOMPARE(usuario.vistas.size(), 2);
        QVERIFY(usuario.vistas[0].startsWith(u"frmUm|10/02/2024 "));
        QVERIFY(usuario.vistas[0].endsWith(u"|primeiro"));
        QVERIFY(usuario.vistas[1].startsWith(u"frmDois|10/02/2024 "));
        QVERIFY(usuario.vistas[1].endsWith(u"|segundo"));
        // Both rows are logged in the order they were received. VORN_DMS is N for both.
        QCOMPARE(t->Linhas(QStringLiteral("select FORMULARIO, MENSAGEM, SQL, EMESSAGE, USUARIO, "
                                          "EMPRESA, REVENDA, VORN_DMS from GER_LOG_ERRO order "
                                          "by ID")),
                 (QStringList{"frmUm|primeiro|s1|e1|7|3|4|N", "frmDois|segundo|s1|e1|7|3|4|N"}));
        QCOMPARE(t->Valor(QStringLiteral("select DTA_ERRO from GER_LOG_ERRO order by ID"))
                     .toDateTime()
                     .date(),
                 QDate(2024, 2, 10));
        // Once the queue is shown and logged it is empty, and tmrMensagemErro is off again.
        QVERIFY(t->geral->lstPbRelatoriosErro.empty());
        QVERIFY(!t->geral->tmrMensagemErro->Enabled());
        QVERIFY(!usuario.Expirou());
    }
};

// Through the server: the general numerator calls back while the client's
// call waits.
class TestCallbackGeralServidor : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;
    // The other station's session object and connection module.
    std::unique_ptr<TAplicacao> outraSessao;
    // This connection module and outraSessao act as a second station connected to the same server.
    std::unique_ptr<TdmConexao> outra;

    // Seeds a table T_RECUSA with a numerator row, and a trigger that aborts any update of that
    // row with a fixed message. BuscaProximoNumero on T_RECUSA therefore fails with a refusal from
    // the database rather than with a lock.
    static constexpr const char *kSeed = R"(
CREATE TABLE T_RECUSA (ID NUMBER(9) NOT NULL PRIMARY KEY);
INSERT INTO GER_NUMERADOR (EMPRESA, REVENDA, TABELA, NUMERADOR, PROXIMO_NUMERO)
    VALUES (1, 1, 'T_RECUSA', 'ID', 1);
CREATE TRIGGER NUMERADOR_RECUSADO BEFORE UPDATE ON GER_NUMERADOR
WHEN NEW.TABELA = 'T_RECUSA'
BEGIN SELECT RAISE(ABORT, 'numerador recusado pelo banco'); END;
)";

    int Numero()
    {
        // Asks for the next number of the GER_LOG_CADASTROS.LOG_CADASTROS numerator, whose value
        // ProximoNumeroLog reads back.
        return t->geral->BuscaProximoNumero(1, 1, QStringLiteral("GER_LOG_CADASTROS"),
                                            QStringLiteral("LOG_CADASTROS"), 1);
    }

    // Another station's session holding the database's write lock.
    void OutraEstacaoBloqueia()
    {
        outraSessao = std::make_unique<TAplicacao>();
        outra = std::make_unique<TdmConexao>();
        // The second station connects on the server's port. Its transaction stays open until
        // RollbackTransacao.
        ConectaComoPrograma(*outra, *outraSessao, t->servidor->Port());
        QVERIFY(outra->IniciaTransacao());
    }

private slots:
    void init()
    {
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog(QString::fromUtf8(kSeed), 200));
    }
    void cleanup()
    {
        // The other station's connection closes before the session that owns the server.
        outra.reset();
        outraSessao.reset();
        t.reset();
    }

    void aRefusedNumeratorIsReportedShownAndLogged()
    {
        JanelasErroTeste usuario;
        const QString erro = ErroDe([&] {
            t->geral->BuscaProximoNumero(1, 1, QStringLiteral("T_RECUSA"), QStringLiteral("ID"), 1);
        });
        QVERIFY2(erro.contains(u"numerador recusado pelo banco"), qPrintable(erro));
        // The report came during the call and waits for the timer.
        QCOMPARE(t->geral->lstPbRelatoriosErro.size(), size_t(1));
        QVERIFY(usuario.vistas.isEmpty());
        QVERIFY(usuario.Espera(1));
        // The shown window names the server method as its form. The message names the table, the
        // field, the empresa and the revenda.
        QVERIFY2(usuario.vistas.first().startsWith(u"TdmGeralServer.BuscaProximoNumero|"),
                 qPrintable(usuario.vistas.first()));
        QVERIFY(usuario.vistas.first().endsWith(
            u"|Não foi possível obter o próximo número de T_RECUSA.ID (empresa 1, revenda 1)."));
        const QStringList log = t->Linhas(
            QStringLiteral("select FORMULARIO, SQL, EMESSAGE, VORN_DMS from GER_LOG_ERRO"));
        QCOMPARE(log.size(), 1);
        // The logged SQL is the select run for the numerator. EMESSAGE holds the database's own
        // message.
        QVERIFY2(log.first().startsWith(
                     u"TdmGeralServer.BuscaProximoNumero|select PROXIMO_NUMERO from "
                     u"GER_NUMERADOR where EMPRESA = 1 and REVENDA = 1 and NUMERADOR = 'ID' and "
                     u"TABELA = 'T_RECUSA'|"),
                 qPrintable(log.first()));
        QVERIFY(log.first().contains(u"numerador recusado pelo banco"));
        QVERIFY(log.first().endsWith(u"|N"));
        // No dialog was asked for: the refusal is no lock.
        QVERIFY(t->dialogos.isEmpty());
    }

    void aLockedNumeratorAsksAndTriesAgain()
    {
        // The expected number is read before the lock is taken.
        const int esperado = t->ProximoNumeroLog();
        OutraEstacaoBloqueia();
        QList<TMessageDialog> perguntas;
        TMessageDialogService::ScopedResponder responde([&](const TMessageDialog &d) {
            perguntas << d;
            // The other station finishes before the user answers.
            outra->RollbackTransacao();
            return mrYes;
        });
        // After the user answers Yes the retry succeeds, returns the expected number and advances
        // the numerator by one.
        QCOMPARE(Numero(), esperado);
        QCOMPARE(perguntas.size(), 1);
        QCOMPARE(perguntas.first().Kind, mtConfirmation);
        QCOMPARE(perguntas.first().Text,
                 QStringLiteral("O numerador de GER_LOG_CADASTROS.LOG_CADASTROS está em uso por "
                                "outra estação.\r\nDeseja tentar novamente?"));
        QCOMPARE(t->ProximoNumeroLog(), esperado + 1);
        // The failed attempt was reported all the same.
        QCOMPARE(t->geral->lstPbRelatoriosErro.size(), size_t(1));
        // The one queued report reaches the screen once the timer runs.
        JanelasErroTeste usuario;
        QVERIFY(usuario.Espera(1));
    }

    void eachFailedAttemptIsLoggedUntilTheUserGivesUp()
    {
        const int esperado = t->ProximoNumeroLog();
        OutraEstacaoBloqueia();
        // The first answer, Yes, retries. The second answer, No, gives up, and takeFirst hands the
        // answers out in this order.
        QList<TModalResult> respostas{mrYes, mrNo};
        int pausadas = 0;
        TMessageDialogService::ScopedResponder responde([&](const TMessageDialog &) {
            // This counts the dialogs opened while tmrMemoria was paused. A total of 2 means the
            // timer was paused for both questions.
            if (!t->conexao->tmrMemoria->Enabled())
                ++pausadas;
            return respostas.takeFirst();
        });
        const QString erro = ErroDe([&] { Numero(); });
        QVERIFY(!erro.isEmpty());
        QVERIFY(respostas.isEmpty());
        QCOMPARE(pausadas, 2);
        QVERIFY(t->conexao->tmrMemoria->Enabled());
        // The other station's transaction was still open up to this point, so the rollback must
        // succeed.
        QVERIFY(outra->RollbackTransacao());
        // No attempt succeeded, so the numerator has not moved.
        QCOMPARE(t->ProximoNumeroLog(), esperado);

        JanelasErroTeste usuario;
        QVERIFY(usuario.Espera(2));
        // Each of the two failed attempts produced its own report and its own log row.
        QCOMPARE(t->Linhas(QStringLiteral("select count(*) from GER_LOG_ERRO where FORMULARIO = "
                                          "'TdmGeralServer.BuscaProximoNumero'")),
                 QStringList{"2"});
    }
};

OMBRIL_TEST(TestCallbackGeral)
OMBRIL_TEST(TestCallbackGeralServidor)
#include "tst_CallbackGeral.moc"
