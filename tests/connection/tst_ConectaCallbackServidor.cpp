/*
 * Starts an in-process application server that also hosts a test server class whose methods call
 * back into the client mid-call. It connects one client module to that server for the whole run.
 * The tests then check that each dialog request reaches the client's message or input-box service,
 * that the answer returns to the waiting server method, and that the client's timers are off
 * during the dialog and on again afterwards. initTestCase must run first: it starts the server,
 * connects, creates the global callback and enables tmrDatasnap. Every test builds a prepared
 * server-method command through Comando, passes CallbackMensagemUtils as the callback argument,
 * and reads the result from the parameter that follows the inputs. ScopedResponder objects answer
 * in place of the user for the length of each test.
 */
#include "ConexaoPrograma.h"
#include "ServerLog.h"
#include "TDBXCommand.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TDialogoCliente.h"
#include "TInputBoxService.h"
#include "TMessageCallback.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TOmbrilServer.h"
#include "TServerCall.h"
#include "TServerModule.h"
#include "TServerModuleRegistry.h"
#include "TTimer.h"
#include "TestRegistry.h"
#include "WireConnectionDefaults.h"
#include "udmConexao.h"

#include <QJsonDocument>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace
{

using K = TWireKind;
// Shorthand for the input direction, which every argument of the test methods below uses.
constexpr auto In = TWireDirection::In;

// A server class of this test only: methods that need the user while they
// run, each through the dialog callback the client passes, as the server's
// own methods do.
class TDialogoTeste : public TServerModule
{
public:
    // Each AddMethod call registers a method name, its arguments as name, wire kind and direction,
    // a result kind and a handler. The handler reads arguments by position, so the order here must
    // match the signature the client prepares in Comando.
    explicit TDialogoTeste(TServerSession &s) : TServerModule(s)
    {
        AddMethod(QStringLiteral("Confirma"),
                  {{QStringLiteral("pMensagem"), K::Text, In},
                   {QStringLiteral("cbPfMensagem"), K::CallbackId, In},
                   {QStringLiteral("pSimNao"), K::Boolean, In}},
                  K::Boolean, [](TServerCall &c) {
                      // The 1 is the position of cbPfMensagem in this method's arguments, so the
                      // dialog helper calls the client back through that id.
                      TDialogoCliente d(c, 1);
                      c.SetResult(TWireValue::FromBoolean(d.Confirma(c.Text(0), c.Boolean(2))));
                  });
        AddMethod(QStringLiteral("PedeTexto"),
                  {{QStringLiteral("pTitulo"), K::Text, In},
                   {QStringLiteral("pRotulo"), K::Text, In},
                   {QStringLiteral("pPadrao"), K::Text, In},
                   {QStringLiteral("cbPfMensagem"), K::CallbackId, In}},
                  K::Text, [](TServerCall &c) {
                      // Position 3, because the callback comes after the title, the label and the
                      // default text.
                      TDialogoCliente d(c, 3);
                      c.SetResult(
                          TWireValue::FromText(d.PedeTexto(c.Text(0), c.Text(1), c.Text(2))));
                  });
        // The raw answer to a request text, as the JSON text that came back.
        AddMethod(QStringLiteral("Envia"),
                  {{QStringLiteral("pTexto"), K::Text, In},
                   {QStringLiteral("cbPfMensagem"), K::CallbackId, In}},
                  K::Text, [](TServerCall &c) {
                      // Sends the request text through the callback unchanged, with no dialog
                      // helper in between. The client's reply is passed on as its JSON text, so
                      // the test sees exactly what travelled on the wire.
                      const TWireValue r =
                          c.CallBack(c.Arg(1).AsCallbackId(), TWireValue::FromText(c.Text(0)));
                      c.SetResult(TWireValue::FromText(r.AsJsonValue()));
                  });
        // Two questions in one call: the second is asked only after the
        // first was answered.
        AddMethod(QStringLiteral("DuasPerguntas"),
                  {{QStringLiteral("cbPfMensagem"), K::CallbackId, In}}, K::Text,
                  [](TServerCall &c) {
                      // Position 0, because the callback is the only argument. Both questions go
                      // through the same helper inside one server call.
                      TDialogoCliente d(c, 0);
                      const bool primeira = d.Confirma(QStringLiteral("Primeira?"), true);
                      // The label of the second question depends on the first answer. With a No
                      // answer the label is "não", which lets the test prove the order of the two
                      // questions.
                      const QString nome = d.PedeTexto(
                          QStringLiteral("Nome"),
                          primeira ? QStringLiteral("sim") : QStringLiteral("não"), QString());
                      c.SetResult(TWireValue::FromText(nome));
                  });
    }
    // Must match both the name registered in initTestCase and the class prefix of the command
    // texts, such as "TDialogoTeste.Confirma".
    QString ClassName() const override { return QStringLiteral("TDialogoTeste"); }
};

} // namespace

// The dialog callback end to end: a server method asks, the client shows
// the dialog while its call waits, and the method goes on with the answer.
class TestConectaCallbackServidor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TOmbrilServer> m_servidor;
    std::unique_ptr<TAplicacao> m_aplicacao;
    std::unique_ptr<TdmConexao> m_dm;
    // Guards m_log, because the server log sink appends to it on every line it receives.
    QMutex m_logMutex;
    QStringList m_log;

    // Creates a command on the module's DBX connection, marks it as a server-method call, and
    // prepares it with the given signature. The signature lists the inputs in order and the return
    // value last, so the result sits at the index equal to the number of inputs. For example,
    // Confirma has three inputs, so its result is Parameters(3).
    std::unique_ptr<TDBXCommand> Comando(const QString &texto,
                                         const QList<TDBXParameterInfo> &assinatura)
    {
        auto cmd = m_dm->SQLConnection->DBXConnection()->CreateCommand();
        cmd->SetCommandType(TDBXCommandTypes::DSServerMethod);
        cmd->SetText(texto);
        cmd->Prepare(assinatura);
        return cmd;
    }

    // The two helpers that build the signature entries: Entrada for an input, Resultado for the
    // return value.
    static TDBXParameterInfo Entrada(K k) { return {TDBXParameterDirection::In, k}; }
    static TDBXParameterInfo Resultado(K k) { return {TDBXParameterDirection::ReturnValue, k}; }

    // ExecuteUpdate blocks until the server method returns. While it waits, the server calls back
    // through the callback passed at position 1, and that callback shows the dialog through
    // TMessageDialogService.
    bool Confirma(const QString &mensagem, bool simNao)
    {
        auto cmd = Comando(
            QStringLiteral("TDialogoTeste.Confirma"),
            {Entrada(K::Text), Entrada(K::CallbackId), Entrada(K::Boolean), Resultado(K::Boolean)});
        cmd->Parameters(0)->SetWideString(mensagem);
        // The global callback set up by TMessageCallback::CreateCallback in initTestCase; it
        // becomes the CallbackId the server uses.
        cmd->Parameters(1)->SetCallbackValue(CallbackMensagemUtils.get());
        cmd->Parameters(2)->SetBoolean(simNao);
        cmd->ExecuteUpdate();
        return cmd->Parameters(3)->GetBoolean();
    }

    // Returns the server's result text, which is the JSON the client's callback sent back for the
    // raw request.
    QString Envia(const QString &texto)
    {
        auto cmd = Comando(QStringLiteral("TDialogoTeste.Envia"),
                           {Entrada(K::Text), Entrada(K::CallbackId), Resultado(K::Text)});
        cmd->Parameters(0)->SetWideString(texto);
        cmd->Parameters(1)->SetCallbackValue(CallbackMensagemUtils.get());
        cmd->ExecuteUpdate();
        return cmd->Parameters(2)->GetWideString();
    }

    // The callback is the fourth argument, so the result is read from Parameters(4).
    QString PedeTexto(const QString &titulo, const QString &rotulo, const QString &padrao)
    {
        auto cmd = Comando(QStringLiteral("TDialogoTeste.PedeTexto"),
                           {Entrada(K::Text), Entrada(K::Text), Entrada(K::Text),
                            Entrada(K::CallbackId), Resultado(K::Text)});
        cmd->Parameters(0)->SetWideString(titulo);
        cmd->Parameters(1)->SetWideString(rotulo);
        cmd->Parameters(2)->SetWideString(padrao);
        cmd->Parameters(3)->SetCallbackValue(CallbackMensagemUtils.get());
        cmd->ExecuteUpdate();
        return cmd->Parameters(4)->GetWideString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Collects the server's log lines for this test object. The lock is needed because the
        // sink can be called for every server line.
        SetServerLogSink([this](const QString &line) {
            QMutexLocker lock(&m_logMutex);
            m_log.append(line);
        });
        TServerOptions o;
        o.DatabaseFile = m_dir.filePath(QStringLiteral("ombril.db"));
        o.ListenAddress = QHostAddress(QHostAddress::LocalHost);
        // Port 0 lets the system choose a free port; the client later learns it through
        // m_servidor->Port().
        o.Port = 0;
        // The server uses the same filter text and credentials as the client defaults, so both
        // ends agree on filters and authentication.
        o.Filters = TWireFilterSettings::FromFiltersText(TextoFiltrosConexao());
        o.AuthUser = UsuarioAutenticacaoConfigurado();
        o.AuthPassword = SenhaAutenticacaoConfigurada();
        TServerModuleRegistry registro = TServerModuleRegistry::ApplicationServer();
        registro.Add(QStringLiteral("TDialogoTeste"), true,
                     [](TServerSession &s) { return std::make_unique<TDialogoTeste>(s); });
        m_servidor = std::make_unique<TOmbrilServer>(o, std::move(registro));
        QString erro;
        // Start writes its failure reason into erro, and QVERIFY2 prints that reason.
        QVERIFY2(m_servidor->Start(&erro), qPrintable(erro));

        m_aplicacao = std::make_unique<TAplicacao>();
        m_dm = std::make_unique<TdmConexao>();
        // Connects the client module to the port the server actually bound.
        ConectaComoPrograma(*m_dm, *m_aplicacao, m_servidor->Port());
        // As the general data module does once the connection is complete.
        TMessageCallback::CreateCallback();
        // Switching tmrDatasnap on here is what lets the tests check that it goes off during a
        // dialog and comes back afterwards.
        m_dm->tmrDatasnap->SetEnabled(true);
    }

    // Drops the callback first, while the connection still exists, and then the module and the
    // application. The server is stopped last, and the sink is cleared so it no longer refers to
    // this object.
    void cleanupTestCase()
    {
        CallbackMensagemUtils.reset();
        m_dm.reset();
        m_aplicacao.reset();
        if (m_servidor)
            m_servidor->Stop();
        SetServerLogSink({});
    }

    // simNao changes how the server phrases the confirmation, but in every row Yes gives true and
    // No gives false.
    void confirmationAnswered_data()
    {
        QTest::addColumn<bool>("simNao");
        QTest::addColumn<int>("botao");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("SIM") << true << int(mrYes) << true;
        QTest::newRow("NAO") << true << int(mrNo) << false;
        QTest::newRow("yes") << false << int(mrYes) << true;
        QTest::newRow("no") << false << int(mrNo) << false;
    }
    void confirmationAnswered()
    {
        QFETCH(bool, simNao);
        QFETCH(int, botao);
        QFETCH(bool, esperado);
        TMessageDialog visto;
        bool timersLigados = true;
        // Runs instead of the dialog. It records the dialog it was given and checks the timers at
        // that exact moment.
        TMessageDialogService::ScopedResponder r([&](const TMessageDialog &d) -> int {
            visto = d;
            // Stays true if either timer is still running while the dialog is open; the test
            // expects false.
            timersLigados = m_dm->tmrDatasnap->Enabled() || m_dm->tmrMemoria->Enabled();
            return botao;
        });
        QCOMPARE(Confirma(QStringLiteral("Grava a nota?"), simNao), esperado);
        QCOMPARE(visto.Kind, mtConfirmation);
        QCOMPARE(visto.Text, QStringLiteral("Grava a nota?"));
        // Paused while the user answers, running again afterwards.
        QVERIFY(!timersLigados);
        // Both timers must be running again after the call; tmrMemoria is already running from the
        // module's creation.
        QVERIFY(m_dm->tmrDatasnap->Enabled());
        QVERIFY(m_dm->tmrMemoria->Enabled());
    }

    // Each request is a dialog kind, then "#$#", then the message. A DLL-style confirmation
    // answers with the JSON strings "SIM" or "NAO", a plain confirmation answers with a JSON
    // boolean, and an error dialog answers false after OK.
    void answersTravelAsTheProtocolSays_data()
    {
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<int>("botao");
        QTest::addColumn<QString>("json");
        QTest::newRow("SIM is a JSON string")
            << "mtConfirmationDLL#$#?" << int(mrYes) << R"("SIM")";
        QTest::newRow("NAO is a JSON string") << "mtConfirmationDLL#$#?" << int(mrNo) << R"("NAO")";
        QTest::newRow("yes is JSON true") << "mtConfirmation#$#?" << int(mrYes) << "true";
        QTest::newRow("an error only informs") << "mtError#$#Falhou" << int(mrOk) << "false";
    }
    void answersTravelAsTheProtocolSays()
    {
        QFETCH(QString, pedido);
        QFETCH(int, botao);
        QFETCH(QString, json);
        TMessageDialogService::ScopedResponder r(
            [&](const TMessageDialog &) -> int { return botao; });
        QCOMPARE(Envia(pedido), json);
    }

    // A cancelled input box makes the server method return the default text it offered, not an
    // empty string.
    void inputBoxAnsweredAndCancelled_data()
    {
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("answered") << true << "Nota 123";
        QTest::newRow("cancelled") << false << "padrão";
    }
    void inputBoxAnsweredAndCancelled()
    {
        QFETCH(bool, aceita);
        QFETCH(QString, esperado);
        TInputBoxRequest visto;
        bool timersLigados = true;
        // A nullopt answer means the user cancelled.
        TInputBoxService::ScopedResponder r([&](const TInputBoxRequest &req) {
            visto = req;
            timersLigados = m_dm->tmrDatasnap->Enabled() || m_dm->tmrMemoria->Enabled();
            return aceita ? std::optional<QString>(QStringLiteral("Nota 123")) : std::nullopt;
        });
        QCOMPARE(PedeTexto(QStringLiteral("Observação"), QStringLiteral("Informe a nota:"),
                           QStringLiteral("padrão")),
                 esperado);
        QCOMPARE(visto.Caption, QStringLiteral("Observação"));
        QCOMPARE(visto.Prompt, QStringLiteral("Informe a nota:"));
        // The default text reaches the input box as its starting Value.
        QCOMPARE(visto.Value, QStringLiteral("padrão"));
        QVERIFY(!timersLigados);
        QVERIFY(m_dm->tmrDatasnap->Enabled());
    }

    // Both responders append to the same list, so the list's order shows which question the server
    // asked first.
    void theMethodGoesOnWithEachAnswer()
    {
        QStringList ordem;
        TMessageDialogService::ScopedResponder r([&](const TMessageDialog &d) -> int {
            ordem << d.Text;
            // A No answer makes the first question false, so the server's second prompt must be
            // "não".
            return mrNo;
        });
        TInputBoxService::ScopedResponder t([&](const TInputBoxRequest &req) {
            ordem << req.Prompt;
            return std::optional<QString>(QStringLiteral("Ana"));
        });
        auto cmd = Comando(QStringLiteral("TDialogoTeste.DuasPerguntas"),
                           {Entrada(K::CallbackId), Resultado(K::Text)});
        cmd->Parameters(0)->SetCallbackValue(CallbackMensagemUtils.get());
        cmd->ExecuteUpdate();
        QCOMPARE(cmd->Parameters(1)->GetWideString(), QStringLiteral("Ana"));
        // The second question knew the first answer.
        QCOMPARE(ordem, (QStringList{QStringLiteral("Primeira?"), QStringLiteral("não")}));
    }

    // The responder throws instead of answering. The call must fail with a TDBXError that carries
    // the thrown text, and the timers must still be switched back on.
    void aFailingDialogFailsTheCallAndResumesTheTimers()
    {
        TMessageDialogService::ScopedResponder r(
            [](const TMessageDialog &) -> int { throw std::runtime_error("janela indisponível"); });
        try {
            Confirma(QStringLiteral("Grava?"), true);
            // Reaching this line means the call returned normally even though no answer was given.
            QFAIL("the call went on without an answer");
        } catch (const TDBXError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("janela indisponível")),
                     qPrintable(e.Message()));
        }
        QVERIFY(m_dm->tmrDatasnap->Enabled());
        QVERIFY(m_dm->tmrMemoria->Enabled());
        // The connection is still good for the next call.
        TMessageDialogService::ScopedResponder ok(
            [](const TMessageDialog &) -> int { return mrYes; });
        // With simNao false and a Yes answer the result is true, which shows that the same
        // connection still works after the failed call.
        QVERIFY(Confirma(QStringLiteral("De novo?"), false));
    }
};

OMBRIL_TEST(TestConectaCallbackServidor)
#include "tst_ConectaCallbackServidor.moc"
