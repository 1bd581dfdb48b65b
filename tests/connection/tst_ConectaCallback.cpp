/*
 * Checks the client side of the dialog requests a server method sends while it runs: a kind name
 * and its parts joined by "#$#". Table-driven slots feed request texts to LePedidoDialogo and
 * compare the parsed kind, SIM/NAO flag, message and input-box parts, then check RespostaDialogo,
 * the server-side Pedido* builders and the LeResposta* readers for the JSON answer that goes back.
 * MostraDialogoServidor and TMessageCallback are driven through the ScopedResponder of the message
 * and input-box services, which stand in for the user and record what would have been shown. The
 * last slots check that enabled timers of named forms and data modules are off while a dialog is
 * open and on again afterwards, also when the dialog throws, and that a pause opened inside
 * another leaves the outer pause's list in charge.
 */
#include "ProtocoloCallback.h"
#include "SuspendeTimers.h"
#include "TInputBoxService.h"
#include "TMessageCallback.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TStringList.h"
#include "TTimer.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

// Lets QTest::addColumn and QFETCH carry the dialog kind enum in the data rows.
Q_DECLARE_METATYPE(TMsgDlgType)

namespace
{

// Button names in the order the dialog holds them, so a row can compare them with a plain list
// such as Yes, No.
QStringList NomesBotoes(const TMessageDialog &d)
{
    QStringList nomes;
    for (const auto &b : d.Buttons)
        nomes << b.Name;
    return nomes;
}

} // namespace

// The dialog requests a server method sends while it runs: how a request
// reads, what the client shows and answers, and the pause of the timers.
class TestConectaCallback : public QObject
{
    Q_OBJECT
private slots:
    void requestTextReads_data()
    {
        // For an input box the tipo column is not compared; only the flag, the SIM/NAO flag and
        // the message are.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("inputBox");
        QTest::addColumn<TMsgDlgType>("tipo");
        QTest::addColumn<bool>("simNao");
        QTest::addColumn<QString>("mensagem");

        // Split at the first separator: "mtError#$#Falhou a gravação" gives kind mtError and
        // message "Falhou a gravação".
        QTest::newRow("error") << "mtError#$#Falhou a gravação" << false << mtError << false
                               << "Falhou a gravação";
        QTest::newRow("information")
            << "mtInformation#$#Pronto" << false << mtInformation << false << "Pronto";
        QTest::newRow("confirmation")
            << "mtConfirmation#$#Continua?" << false << mtConfirmation << false << "Continua?";
        // The DLL suffix keeps the confirmation kind but sets RespostaSimNao, so the answer goes
        // back as the text SIM or NAO instead of a Boolean.
        QTest::newRow("confirmation in SIM/NAO")
            << "mtConfirmationDLL#$#Continua?" << false << mtConfirmation << true << "Continua?";
        QTest::newRow("custom") << "mtCustom#$#Aviso livre" << false << mtCustom << false
                                << "Aviso livre";
        QTest::newRow("warning by name")
            << "mtWarning#$#Cuidado" << false << mtWarning << false << "Cuidado";
        QTest::newRow("unknown kind is a warning")
            << "qualquer#$#Cuidado" << false << mtWarning << false << "Cuidado";
        // Without a separator, kind names in the text are not consulted: "Erro sem separador
        // mtError" stays a warning and the whole text is the message.
        QTest::newRow("no separator: the whole text, as a warning")
            << "Erro sem separador mtError" << false << mtWarning << false
            << "Erro sem separador mtError";
        QTest::newRow("empty text") << "" << false << mtWarning << false << "";
        // With a separator, kind names are looked for in the whole text in a fixed order in which
        // mtError comes before mtConfirmation, so a message that mentions mtError turns a
        // confirmation into an error.
        QTest::newRow("kind name in the message wins by the test order")
            << "mtConfirmation#$#Houve mtError no passo" << false << mtError << false
            << "Houve mtError no passo";
        // mtInformation likewise wins over mtConfirmation, while the DLL suffix still asks for a
        // SIM/NAO answer.
        QTest::newRow("information before confirmation, answer still SIM/NAO")
            << "mtConfirmationDLL#$#veja mtInformation" << false << mtInformation << true
            << "veja mtInformation";
        // Only the first separator splits: "mtError#$#a#$#b" keeps "a#$#b" as the message.
        QTest::newRow("message keeps later separators")
            << "mtError#$#a#$#b" << false << mtError << false << "a#$#b";
        // "MTERROR" matches no kind name, so the request is a warning, yet the message is still
        // the text after the separator.
        QTest::newRow("kind names are case-sensitive")
            << "MTERROR#$#x" << false << mtWarning << false << "x";
        // For an input box the message is everything after the first separator; its parts are
        // checked by inputBoxParts.
        QTest::newRow("input box") << "InputBox#$#Título#$#Informe:#$#padrão" << true << mtWarning
                                   << false << "Título#$#Informe:#$#padrão";
    }
    void requestTextReads()
    {
        QFETCH(QString, texto);
        QFETCH(bool, inputBox);
        QFETCH(TMsgDlgType, tipo);
        QFETCH(bool, simNao);
        QFETCH(QString, mensagem);
        const TPedidoDialogo p = LePedidoDialogo(texto);
        QCOMPARE(p.InputBox, inputBox);
        if (!inputBox)
            QCOMPARE(p.Tipo, tipo);
        QCOMPARE(p.RespostaSimNao, simNao);
        QCOMPARE(p.Mensagem, mensagem);
    }

    // After "InputBox", the next two separators split caption, prompt and default; the default
    // keeps any further separators, and missing parts come back empty.
    void inputBoxParts_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("all three") << "InputBox#$#Título#$#Informe:#$#padrão"
                                   << "Título"
                                   << "Informe:"
                                   << "padrão";
        QTest::newRow("default keeps later separators") << "InputBox#$#T#$#P#$#a#$#b"
                                                        << "T"
                                                        << "P"
                                                        << "a#$#b";
        // Three separators with nothing between them give three empty strings, not a failure.
        QTest::newRow("empty parts") << "InputBox#$##$##$#"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("no default") << "InputBox#$#T#$#P"
                                    << "T"
                                    << "P"
                                    << "";
        QTest::newRow("caption only") << "InputBox#$#T"
                                      << "T"
                                      << ""
                                      << "";
    }
    void inputBoxParts()
    {
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(QString, rotulo);
        QFETCH(QString, padrao);
        const TPedidoDialogo p = LePedidoDialogo(texto);
        QVERIFY(p.InputBox);
        QCOMPARE(p.Titulo, titulo);
        QCOMPARE(p.Rotulo, rotulo);
        QCOMPARE(p.Padrao, padrao);
    }

    // A confirmation answers a JSON Boolean, or "SIM"/"NAO" with the DLL suffix; any other kind
    // answers false, or "NAO" in the SIM/NAO form, whatever the button.
    void answers_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QJsonValue>("resposta");
        QTest::newRow("confirmation yes") << "mtConfirmation#$#?" << true << QJsonValue(true);
        QTest::newRow("confirmation no") << "mtConfirmation#$#?" << false << QJsonValue(false);
        QTest::newRow("SIM") << "mtConfirmationDLL#$#?" << true
                             << QJsonValue(QStringLiteral("SIM"));
        QTest::newRow("NAO") << "mtConfirmationDLL#$#?" << false
                             << QJsonValue(QStringLiteral("NAO"));
        QTest::newRow("information is false") << "mtInformation#$#x" << true << QJsonValue(false);
        // "mtConfirmationDLL#$#mtInformation" reads as information with the SIM/NAO flag set, so
        // even a yes answers "NAO".
        QTest::newRow("information in SIM/NAO form is NAO")
            << "mtConfirmationDLL#$#mtInformation" << true << QJsonValue(QStringLiteral("NAO"));
        QTest::newRow("warning is false") << "sem separador" << true << QJsonValue(false);
    }
    void answers()
    {
        QFETCH(QString, texto);
        QFETCH(bool, sim);
        QFETCH(QJsonValue, resposta);
        QCOMPARE(RespostaDialogo(LePedidoDialogo(texto), sim), resposta);
    }

    // Round trip: the server-side builders write texts that LePedidoDialogo reads back to the same
    // kind and message.
    void serverSideRequestsReadBack()
    {
        // Confirmation is left out of the loop; its builder is checked by exact text, where the
        // second argument true gives the DLL form.
        for (TMsgDlgType t : {mtWarning, mtError, mtInformation, mtCustom}) {
            const TPedidoDialogo p = LePedidoDialogo(PedidoMensagem(t, QStringLiteral("texto")));
            QCOMPARE(p.Tipo, t);
            QCOMPARE(p.Mensagem, QStringLiteral("texto"));
        }
        QCOMPARE(PedidoConfirmacao(QStringLiteral("Grava?"), true),
                 QStringLiteral("mtConfirmationDLL#$#Grava?"));
        QCOMPARE(PedidoInputBox(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("D")),
                 QStringLiteral("InputBox#$#T#$#P#$#D"));
        // The confirmation reader takes true or "SIM" as yes, and "NAO", false and null as no; the
        // input-box reader returns a string argument and an empty QString for anything else.
        QVERIFY(LeRespostaConfirmacao(QJsonValue(true)));
        QVERIFY(LeRespostaConfirmacao(QJsonValue(QStringLiteral("SIM"))));
        QVERIFY(!LeRespostaConfirmacao(QJsonValue(QStringLiteral("NAO"))));
        QVERIFY(!LeRespostaConfirmacao(QJsonValue(false)));
        QVERIFY(!LeRespostaConfirmacao(QJsonValue()));
        QCOMPARE(LeRespostaInputBox(QJsonValue(QStringLiteral("x"))), QStringLiteral("x"));
        QCOMPARE(LeRespostaInputBox(QJsonValue(true)), QString());
    }

    // String arguments pass as they are, numbers and Booleans as their JSON text, null as a null
    // QString and arrays as compact JSON, e.g. "[1,2]".
    void argumentAsText_data()
    {
        QTest::addColumn<QJsonValue>("arg");
        QTest::addColumn<QString>("texto");
        QTest::newRow("string") << QJsonValue(QStringLiteral("mtError#$#x"))
                                << QStringLiteral("mtError#$#x");
        QTest::newRow("number") << QJsonValue(12) << QStringLiteral("12");
        QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
        QTest::newRow("null") << QJsonValue() << QString();
        QTest::newRow("array") << QJsonValue(QJsonArray{1, 2}) << QStringLiteral("[1,2]");
    }
    void argumentAsText()
    {
        QFETCH(QJsonValue, arg);
        QFETCH(QString, texto);
        QCOMPARE(TextoArgumentoCallback(arg), texto);
    }

    // What the client shows for each request and what goes back.
    void dialogShownAndAnswered_data()
    {
        QTest::addColumn<QString>("texto");
        // botao is the modal result the responder returns in place of the user; mostrado is the
        // text the dialog shows.
        QTest::addColumn<int>("botao");
        QTest::addColumn<TMsgDlgType>("tipo");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QStringList>("botoes");
        QTest::addColumn<QJsonValue>("resposta");
        // Message kinds show OK alone; both confirmation forms show Yes and No.
        const QStringList ok{QStringLiteral("OK")};
        const QStringList simNao{QStringLiteral("Yes"), QStringLiteral("No")};
        QTest::newRow("error, message alone")
            << "mtError#$#Falhou" << mrOk << mtError << "Falhou" << ok << QJsonValue(false);
        QTest::newRow("no separator, whole text as a warning")
            << "Só um aviso" << mrOk << mtWarning << "Só um aviso" << ok << QJsonValue(false);
        QTest::newRow("confirmation yes") << "mtConfirmation#$#Grava?" << mrYes << mtConfirmation
                                          << "Grava?" << simNao << QJsonValue(true);
        QTest::newRow("confirmation no") << "mtConfirmation#$#Grava?" << mrNo << mtConfirmation
                                         << "Grava?" << simNao << QJsonValue(false);
        QTest::newRow("SIM") << "mtConfirmationDLL#$#Grava?" << mrYes << mtConfirmation << "Grava?"
                             << simNao << QJsonValue(QStringLiteral("SIM"));
        QTest::newRow("NAO") << "mtConfirmationDLL#$#Grava?" << mrNo << mtConfirmation << "Grava?"
                             << simNao << QJsonValue(QStringLiteral("NAO"));
        // Same rule as parsing: the mtError name in the message makes it an error dialog with OK
        // only, answered false.
        QTest::newRow("confirmation whose message names an error is an error")
            << "mtConfirmation#$#Houve mtError" << mrOk << mtError << "Houve mtError" << ok
            << QJsonValue(false);
        QTest::newRow("custom") << "mtCustom#$#Livre" << mrOk << mtCustom << "Livre" << ok
                                << QJsonValue(false);
    }
    void dialogShownAndAnswered()
    {
        QFETCH(QString, texto);
        QFETCH(int, botao);
        QFETCH(TMsgDlgType, tipo);
        QFETCH(QString, mostrado);
        QFETCH(QStringList, botoes);
        QFETCH(QJsonValue, resposta);
        int vezes = 0;
        TMessageDialog visto;
        // The responder replaces the real dialog for the rest of the slot: it counts calls, keeps
        // the dialog it was given and answers with the row's button.
        TMessageDialogService::ScopedResponder r([&](const TMessageDialog &d) -> int {
            ++vezes;
            visto = d;
            return botao;
        });
        // Execute hands its JSON argument to MostraDialogoServidor and returns that function's
        // answer unchanged, as the comparison with resposta shows.
        TMessageCallback cb(&MostraDialogoServidor);
        QCOMPARE(cb.Execute(QJsonValue(texto)), resposta);
        // One request opens exactly one dialog.
        QCOMPARE(vezes, 1);
        QCOMPARE(visto.Kind, tipo);
        QCOMPARE(visto.Text, mostrado);
        QCOMPARE(NomesBotoes(visto), botoes);
    }

    void inputBoxShownAndAnswered_data()
    {
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QJsonValue>("resposta");
        QTest::newRow("typed") << true << QJsonValue(QStringLiteral("digitado"));
        QTest::newRow("cancelled gives the default") << false << QJsonValue(QStringLiteral("pad"));
    }
    // A typed value goes back as it was typed; a cancelled box answers the default from the
    // request, here "pad".
    void inputBoxShownAndAnswered()
    {
        QFETCH(bool, aceita);
        QFETCH(QJsonValue, resposta);
        TInputBoxRequest visto;
        TInputBoxService::ScopedResponder r([&](const TInputBoxRequest &req) {
            visto = req;
            return aceita ? std::optional<QString>(QStringLiteral("digitado")) : std::nullopt;
        });
        // Any message dialog opened on the input-box path would throw out of the slot and fail it.
        TMessageDialogService::ScopedResponder semMensagem([](const TMessageDialog &) -> int {
            throw std::logic_error("an input box shows no message dialog");
        });
        QCOMPARE(
            MostraDialogoServidor(QJsonValue(QStringLiteral("InputBox#$#Tít#$#Pergunta#$#pad"))),
            resposta);
        QCOMPARE(visto.Caption, QStringLiteral("Tít"));
        QCOMPARE(visto.Prompt, QStringLiteral("Pergunta"));
        QCOMPARE(visto.Value, QStringLiteral("pad"));
    }

    // CreateCallback keeps one global callback: a second call replaces the first and frees it,
    // which the QPointer sees as null.
    void createCallbackKeepsOneCallback()
    {
        TMessageCallback::CreateCallback();
        QVERIFY(CallbackMensagemUtils);
        const QPointer<TMessageCallback> primeiro = CallbackMensagemUtils.get();
        TMessageCallback::CreateCallback();
        QVERIFY(primeiro.isNull()); // replaced and freed
        // The replacement answers like the first would: Yes to a mtConfirmationDLL request gives
        // "SIM".
        TMessageDialogService::ScopedResponder r(
            [](const TMessageDialog &) -> int { return mrYes; });
        QCOMPARE(
            CallbackMensagemUtils->Execute(QJsonValue(QStringLiteral("mtConfirmationDLL#$#?"))),
            QJsonValue(QStringLiteral("SIM")));
        // Freed here so no later slot finds a callback left over.
        CallbackMensagemUtils.reset();
    }

    // Every enabled timer of the forms and data modules is off while the
    // dialog is open and on again afterwards; the others are left alone.
    void timersPausedWhileTheDialogIsOpen()
    {
        // Owners carry object names because the pause lists each timer as "owner#$#timer" and
        // finds it again by those names.
        auto modulo = std::make_unique<QObject>();
        modulo->setObjectName(QStringLiteral("dmTeste"));
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmTeste"));
        TTimer ligado(modulo.get(), QStringLiteral("tmrLigado"), 60000, true);
        TTimer desligado(modulo.get(), QStringLiteral("tmrDesligado"), 60000, false);
        TTimer doForm(form.get(), QStringLiteral("tmrForm"), 60000, true);

        QStringList listaDurante;
        bool ligadosDurante = true;
        // Runs while the dialog is open, so it sees the timers in their paused state and the live
        // pause list.
        TMessageDialogService::ScopedResponder r([&](const TMessageDialog &) -> int {
            ligadosDurante = ligado.Enabled() || doForm.Enabled() || desligado.Enabled();
            listaDurante = TimersSuspensos()->Items();
            return mrOk;
        });
        MostraDialogoServidor(QJsonValue(QStringLiteral("mtInformation#$#x")));
        QVERIFY(!ligadosDurante);
        // Forms first, then data modules; only what was on.
        const qsizetype posForm = listaDurante.indexOf(QStringLiteral("frmTeste#$#tmrForm"));
        const qsizetype posModulo = listaDurante.indexOf(QStringLiteral("dmTeste#$#tmrLigado"));
        QVERIFY(posForm >= 0);
        QVERIFY(posModulo > posForm);
        QVERIFY(!listaDurante.contains(QStringLiteral("dmTeste#$#tmrDesligado")));

        // After the dialog, each timer is back as it was before and the pause list is gone.
        QVERIFY(ligado.Enabled());
        QVERIFY(doForm.Enabled());
        QVERIFY(!desligado.Enabled());
        QCOMPARE(TimersSuspensos(), nullptr);
    }

    // A server dialog that comes while another pause lasts (a payment
    // waiting for its window, another dialog) keeps that pause's list: its
    // end switches nothing on, and the outer end switches everything on,
    // also a timer switched on in between.
    void aPauseInsideAPauseKeepsTheOuterList()
    {
        auto modulo = std::make_unique<QObject>();
        modulo->setObjectName(QStringLiteral("dmAninhado"));
        TTimer ligado(modulo.get(), QStringLiteral("tmrLigado"), 60000, true);
        TTimer entre(modulo.get(), QStringLiteral("tmrEntre"), 60000, false);

        // Opens an outer pause by hand, as a window waiting for a payment would.
        SuspendeTimers();
        QVERIFY(!ligado.Enabled());
        // A report switched this one on meanwhile.
        entre.SetEnabled(true);
        bool ligadosNaInterna = true;
        TMessageDialogService::ScopedResponder r([&](const TMessageDialog &) -> int {
            ligadosNaInterna = ligado.Enabled() || entre.Enabled();
            return mrOk;
        });
        // The inner dialog switches off whatever is on, including the timer enabled in between.
        MostraDialogoServidor(QJsonValue(QStringLiteral("mtInformation#$#x")));
        QVERIFY(!ligadosNaInterna);
        // The outer pause still holds them.
        QVERIFY(!ligado.Enabled());
        QVERIFY(!entre.Enabled());
        // The inner end switched nothing on; the outer list is still open and still names the
        // first timer.
        QVERIFY(TimersSuspensos());
        QVERIFY(TimersSuspensos()->Items().contains(QStringLiteral("dmAninhado#$#tmrLigado")));
        // The outer end switches on both, also the timer turned on in between, and clears the
        // list.
        ReativaTimers();
        QVERIFY(ligado.Enabled());
        QVERIFY(entre.Enabled());
        QCOMPARE(TimersSuspensos(), nullptr);
    }

    // The responder throws; the exception still leaves MostraDialogoServidor, but the timers are
    // on again and the list is cleared on that path too.
    void timersResumedWhenTheDialogFails()
    {
        auto modulo = std::make_unique<QObject>();
        modulo->setObjectName(QStringLiteral("dmFalha"));
        TTimer t(modulo.get(), QStringLiteral("tmrFalha"), 60000, true);
        TMessageDialogService::ScopedResponder r(
            [&](const TMessageDialog &) -> int { throw std::runtime_error("a janela falhou"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 MostraDialogoServidor(QJsonValue(QStringLiteral("mtError#$#x"))));
        QVERIFY(t.Enabled());
        QCOMPARE(TimersSuspensos(), nullptr);
    }

    // Three timers the resume cannot find by name: an unnamed owner, a named widget inside another
    // window, and a timer with no name of its own.
    void timersTheResumeCannotFindStayOff()
    {
        auto semNome = std::make_unique<QObject>();
        TTimer tSemNome(semNome.get(), QStringLiteral("tmrSemNome"), 60000, true);
        QWidget janela;
        auto *filha = new QWidget(&janela);
        filha->setObjectName(QStringLiteral("frmFilha"));
        TTimer tFilha(filha, QStringLiteral("tmrFilha"), 60000, true);
        auto semNomeTimer = std::make_unique<QObject>();
        semNomeTimer->setObjectName(QStringLiteral("dmTimerSemNome"));
        TTimer tAnonimo(semNomeTimer.get(), QString(), 60000, true);

        SuspendeTimers();
        // Even timers that cannot be found again are recorded in the list.
        QVERIFY(TimersSuspensos()->Items().contains(QStringLiteral("#$#tmrSemNome")));
        QVERIFY(TimersSuspensos()->Items().contains(QStringLiteral("frmFilha#$#tmrFilha")));
        ReativaTimers();
        // The resume leaves all three off.
        QVERIFY(!tSemNome.Enabled());
        QVERIFY(!tFilha.Enabled());
        QVERIFY(!tAnonimo.Enabled());
    }

    // A resume with no pause open switches nothing on, not even a timer that is off.
    void resumeWithoutPauseDoesNothing()
    {
        QObject dono;
        dono.setObjectName(QStringLiteral("dmNada"));
        TTimer t(&dono, QStringLiteral("tmr"), 60000, false);
        ReativaTimers();
        QVERIFY(!t.Enabled());
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
OMBRIL_TEST(TestConectaCallback)
#include "tst_ConectaCallback.moc"
