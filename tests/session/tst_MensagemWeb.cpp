/*
 * Tests how the session sends questions to a web client and waits for its answers. It covers the
 * JSON forms of a question (TMensagemWebPergunta), an answer (TMensagemWebConfirmacao) and a
 * selection result, the matching of an answer to its question by id, time-outs, and the polling of
 * the pending callback text. Each test gets a fresh session environment, application object and
 * guard from init, and cleanup tears them down in reverse. Answers that must arrive during a
 * blocking wait are scheduled with Depois. Those lambdas reach the application through the global
 * Aplicacao while the checks use the member aplicacao, so the tests rely on both naming one object
 * while the guard is held.
 */
#include "AplicacaoGuard.h"
#include "MessageDialogTypes.h"
#include "SessaoTeste.h"
#include "TMensagemWebConfirmacao.h"
#include "TMensagemWebPergunta.h"
#include "TMessageDialogService.h"
#include "TResultadoSelRegistro.h"
#include "TUtils.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

using namespace sessaoteste;

// A record-selection request as the lookup dialogs build it (fields as JSON
// pairs).
class TPedidoSelecaoTeste : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Indice MEMBER Indice)
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    // Q_INVOKABLE makes the constructor callable through the meta-object system, and the two
    // MEMBER properties are what selecaoDeRegistro expects to find serialised under
    // "dadosSelRegistro".
    Q_INVOKABLE explicit TPedidoSelecaoTeste(QObject *parent = nullptr) : QObject(parent) {}
    // selecaoDeRegistro compares the sent request against exactly this value and the caption
    // below, so changing either default breaks that test.
    int Indice = 3;
    QString Caption = QStringLiteral("Clientes");
};

// A form relayed whole to the web client.
class TfrmFormularioTeste : public QObject
{
    Q_OBJECT
};

namespace
{

QJsonObject Json(const QString &texto)
{
    return QJsonDocument::fromJson(texto.toUtf8()).object();
}

// Runs `acao` from the event loop after `ms`, as the party that talks to the
// web client would answer while the session waits.
void Depois(int ms, std::function<void()> acao)
{
    // The action runs only if the code under test spins the event loop while it waits, so every
    // test that answers through Depois also shows that the wait processes events.
    QTimer::singleShot(ms, std::move(acao));
}

} // namespace

class TestMensagemWeb : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteSessao> ambiente;
    // Held by pointer so init can build a new instance for each test and cleanup can destroy it
    // before the environment goes.
    std::unique_ptr<TAplicacao> aplicacao;
    // Built over the application's raw pointer, so it must be released before the application it
    // points to.
    std::unique_ptr<TAplicacaoGuard> guarda;

private slots:
    // Order matters: the environment exists before the application is built, and the guard is made
    // last because it takes the application's address.
    void init()
    {
        ambiente = std::make_unique<AmbienteSessao>();
        aplicacao = std::make_unique<TAplicacao>();
        guarda = std::make_unique<TAplicacaoGuard>(aplicacao.get());
    }
    // Reverse of init: guard first, then the application it refers to, then the environment both
    // were built in.
    void cleanup()
    {
        guarda.reset();
        aplicacao.reset();
        ambiente.reset();
    }

    // A new question starts unanswered, with no timer, with its kind kept and with the time limit
    // given to the constructor.
    void perguntaNova()
    {
        TMensagemWebPergunta p(1000, ttInputBox);
        QVERIFY(!p.WebRespondeu);
        QVERIFY(p.id >= 0 && p.id <= 99998);
        // Passes only if the id, stored as a double, has no fractional part; e.g. 123.0 survives
        // the qint64 round trip, 123.5 would not.
        QCOMPARE(p.id, double(qint64(p.id)));
        QCOMPARE(p.tipo, ttInputBox);
        QVERIFY(p.Timer == nullptr);
        QCOMPARE(p.TempoLimite(), 1000);
        p.WebRespondeu = true;
        // Checking against a null answer is expected to clear the answered flag that was just set.
        p.VerificaResposta(nullptr);
        QVERIFY(!p.WebRespondeu);
    }

    void jsonDaPergunta()
    {
        TMensagemWebPergunta p(1000, ttAlerta);
        p.mensagem = QStringLiteral("Confirma?");
        p.tempoEmSegundo = 30;
        const QJsonObject o = p.ToJson().toObject();
        // The eight keys are exactly the ones checked below, so adding a field to the question
        // changes this count.
        QCOMPARE(o.keys().size(), 8);
        QVERIFY(o.value("Timer").isNull());
        QCOMPARE(o.value("WebRespondeu"), QJsonValue(false));
        QCOMPARE(o.value("id").toDouble(), p.id);
        // ttAlerta is expected to go out as the plain number 2, not as a name.
        QCOMPARE(o.value("tipo"), QJsonValue(2));
        QCOMPARE(o.value("mensagem"), QJsonValue("Confirma?"));
        QCOMPARE(o.value("nomeComponente"), QJsonValue(""));
        QCOMPARE(o.value("tempoEmSegundo"), QJsonValue(30));
        QVERIFY(o.value("dadosSelRegistro").isNull());
    }

    // The helper class has no fields: its JSON form is an empty object.
    void jsonDoUtils()
    {
        TUtils u;
        const QJsonValue json = u.ToJson();
        QVERIFY(json.isObject());
        QCOMPARE(json.toObject(), QJsonObject());
        QCOMPARE(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact), QByteArray("{}"));
    }

    // Iif gives its second argument when the condition holds, its third
    // otherwise, for texts as for any other type.
    void iif()
    {
        QCOMPARE(TUtils::Iif(true, QStringLiteral("FEN_XML"), QStringLiteral("MAS_XML")),
                 QStringLiteral("FEN_XML"));
        QCOMPARE(TUtils::Iif(false, QStringLiteral("FEN_XML"), QStringLiteral("MAS_XML")),
                 QStringLiteral("MAS_XML"));
        QCOMPARE(TUtils::Iif(false, QString(), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(TUtils::Iif(true, 1, 2), 1);
        QCOMPARE(TUtils::Iif(false, 1.5, 2.5), 2.5);
    }

    void jsonDaResposta()
    {
        TMensagemWebConfirmacao c;
        c.SetResposta(mrYes);
        c.Setid(42);
        c.SetObservacao(QStringLiteral("ok"));
        c.SetTipo(5);
        QJsonObject o = c.ToJson().toObject();
        // Every key carries the F prefix, the modal result goes out as its number, and the
        // selection result is null until one is set.
        QCOMPARE(o, (QJsonObject{{"FResposta", mrYes},
                                 {"Fid", 42},
                                 {"FObservacao", "ok"},
                                 {"FTipo", 5},
                                 {"FResultadoSelRegistro", QJsonValue::Null}}));
        // Parented to c, so QObject ownership deletes it together with c.
        auto *r = new TResultadoSelRegistro(&c);
        r->SetlistaSelecionados(QStringLiteral("1,2"));
        r->Setretorno(true);
        r->SetdescSelecionados(QStringLiteral("A,B"));
        r->Setselecionados(QStringLiteral("'1','2'"));
        c.SetResultadoSelRegistro(r);
        o = c.ToJson().toObject();
        // Key spelling mixes cases (FRetorno beside FlistaSelecionados) and is compared exactly.
        QCOMPARE(o.value("FResultadoSelRegistro").toObject(),
                 (QJsonObject{{"FlistaSelecionados", "1,2"},
                              {"FRetorno", true},
                              {"FdescSelecionados", "A,B"},
                              {"FSelecionados", "'1','2'"}}));
    }

    // A whole form: its class name and kind 8 go out, the answer's modal
    // result comes back, the answer is taken away and the callback depth
    // is 0 during the wait only.
    void formularioWeb()
    {
        // A non-zero depth set beforehand lets the test tell apart "set to 0 while waiting" from
        // "restored afterwards".
        aplicacao->SetPilhaCallback(2);
        TfrmFormularioTeste form;
        QJsonObject enviado;
        int pilhaDurante = -1;
        TMensagemWebConfirmacao resposta;
        Depois(50, [&] {
            // Runs 50 ms into the wait: the question is read back from the callback text and its
            // id is echoed, so the answer matches it.
            enviado = Json(Aplicacao->RetornoCallback());
            pilhaDurante = Aplicacao->PilhaCallback();
            resposta.Setid(enviado.value("id").toDouble());
            resposta.SetTipo(ttForm);
            resposta.SetResposta(mrYes);
            Aplicacao->SetMensagemWebConfirmacao(&resposta);
        });
        // Blocks until the scheduled answer above is stored.
        QCOMPARE(PerguntaFormWeb(&form), mrYes);
        QCOMPARE(enviado.value("nomeComponente"), QJsonValue("TfrmFormularioTeste"));
        QCOMPARE(enviado.value("tipo"), QJsonValue(8));
        QVERIFY(enviado.value("dadosSelRegistro").isNull());
        QCOMPARE(pilhaDurante, 0);
        QCOMPARE(aplicacao->PilhaCallback(), 2);
        // The answer is consumed, but unlike a selection the question stays recorded with the
        // form's class name.
        QVERIFY(aplicacao->MensagemWebConfirmacao() == nullptr);
        QVERIFY(aplicacao->MensagemPergunta() != nullptr);
        QCOMPARE(aplicacao->MensagemPergunta()->nomeComponente,
                 QStringLiteral("TfrmFormularioTeste"));
    }

    // A selection: kind 5 with the request under "dadosSelRegistro"; the
    // result's JSON text comes back; neither message stays.
    void selecaoDeRegistro()
    {
        TPedidoSelecaoTeste pedido;
        QJsonObject enviado;
        TMensagemWebConfirmacao resposta;
        // Owned by resposta through the QObject parent, so it is deleted when resposta leaves
        // scope.
        auto *resultado = new TResultadoSelRegistro(&resposta);
        resultado->Setretorno(true);
        resultado->Setselecionados(QStringLiteral("10,20"));
        Depois(50, [&] {
            enviado = Json(Aplicacao->RetornoCallback());
            resposta.Setid(enviado.value("id").toDouble());
            resposta.SetTipo(ttSelecionaRegistro);
            resposta.SetResposta(mrOk);
            resposta.SetResultadoSelRegistro(resultado);
            Aplicacao->SetMensagemWebConfirmacao(&resposta);
        });
        // Returns the result's JSON as text; fields never set come back as empty strings, as
        // FlistaSelecionados and FdescSelecionados show below.
        const QString texto = aplicacao->ExecutaSelRegistro(&pedido);
        QCOMPARE(enviado.value("tipo"), QJsonValue(5));
        QCOMPARE(enviado.value("dadosSelRegistro").toObject(),
                 (QJsonObject{{"Indice", 3}, {"Caption", "Clientes"}}));
        QCOMPARE(Json(texto), (QJsonObject{{"FlistaSelecionados", ""},
                                           {"FRetorno", true},
                                           {"FdescSelecionados", ""},
                                           {"FSelecionados", "10,20"}}));
        // After a selection neither the answer nor the question is left on the application.
        QVERIFY(aplicacao->MensagemWebConfirmacao() == nullptr);
        QVERIFY(aplicacao->MensagemPergunta() == nullptr);
    }

    // An answer to another question is left alone and the wait goes on;
    // the answer with the question's id is taken.
    void respostaPeloId()
    {
        // The 20 s limit is far above the 300 ms answer, so finishing early shows the wait ended
        // on the matching answer.
        TMensagemWebPergunta pergunta(20000, ttPergunta);
        TMensagemWebConfirmacao outra;
        // id + 1 always differs from the question's id, so this answer must be skipped.
        outra.Setid(pergunta.id + 1);
        outra.SetResposta(mrNo);
        TMensagemWebConfirmacao certa;
        certa.Setid(pergunta.id);
        certa.SetResposta(mrYes);
        certa.SetTipo(ttPergunta);
        bool outraAindaLa = false;
        aplicacao->SetMensagemWebConfirmacao(&outra);
        Depois(300, [&] {
            outraAindaLa = Aplicacao->MensagemWebConfirmacao() == &outra;
            Aplicacao->SetMensagemWebConfirmacao(&certa);
        });
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(pergunta.Resposta(), mrYes);
        // Anything under 15 s rules out the wait having run to its 20 s limit.
        QVERIFY(relogio.elapsed() < 15000);
        QVERIFY(outraAindaLa);
        QVERIFY(pergunta.WebRespondeu);
        QVERIFY(aplicacao->MensagemWebConfirmacao() == nullptr);
    }

    // An answer already there is taken at once; one of the selection kind
    // stays in place.
    void respostaJaPresente_data()
    {
        // Kind 1 is an ordinary answer that is removed once taken; kind 5 is the selection kind
        // and must stay on the application.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("fica");
        QTest::newRow("kind 1 taken away") << 1 << false;
        QTest::newRow("kind 5 stays") << 5 << true;
    }
    void respostaJaPresente()
    {
        QFETCH(int, tipo);
        QFETCH(bool, fica);
        TMensagemWebPergunta pergunta(20000, ttPergunta);
        TMensagemWebConfirmacao c;
        c.Setid(pergunta.id);
        c.SetResposta(mrAbort);
        c.SetTipo(tipo);
        // Stored before Resposta is called, so the first check already finds it.
        aplicacao->SetMensagemWebConfirmacao(&c);
        QCOMPARE(pergunta.Resposta(), mrAbort);
        QCOMPARE(aplicacao->MensagemWebConfirmacao() == &c, fica);
    }

    // Without an answer the wait ends when the question's time runs out.
    void semRespostaNoTempo()
    {
        // A 300 ms limit with only a mismatched answer present: the result is mrCancel and the
        // other answer is left untouched.
        TMensagemWebPergunta pergunta(300, ttPergunta);
        TMensagemWebConfirmacao outra;
        outra.Setid(pergunta.id + 1);
        aplicacao->SetMensagemWebConfirmacao(&outra);
        QCOMPARE(pergunta.Resposta(), mrCancel);
        QVERIFY(!pergunta.WebRespondeu);
        QVERIFY(aplicacao->MensagemWebConfirmacao() == &outra);
    }

    // A selection that gets no answer of the selection kind has no result.
    void selecaoSemResultado()
    {
        // The answer carries a selection result but declares the question kind, so
        // ExecutaSelRegistro returns an empty string.
        TPedidoSelecaoTeste pedido;
        TMensagemWebConfirmacao resposta;
        Depois(50, [&] {
            resposta.Setid(Json(Aplicacao->RetornoCallback()).value("id").toDouble());
            resposta.SetTipo(ttPergunta);
            resposta.SetResultadoSelRegistro(new TResultadoSelRegistro(&resposta));
            Aplicacao->SetMensagemWebConfirmacao(&resposta);
        });
        QCOMPARE(aplicacao->ExecutaSelRegistro(&pedido), QString());
        QVERIFY(aplicacao->MensagemPergunta() == nullptr);
    }

    // The program keeps running its timers while it waits.
    void esperaProcessaEventos()
    {
        // A 20 ms timer against a 400 ms wait would fire about 20 times if events are processed;
        // the test only needs one firing.
        TMensagemWebPergunta pergunta(400, ttPergunta);
        int disparos = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++disparos; });
        timer.start(20);
        pergunta.Resposta();
        QVERIFY(disparos > 0);
    }

    void verificaCallBackQuandoRetirado()
    {
        // Non-empty callback text means a question is still waiting to be picked up; clearing it
        // at 1200 ms stands for the pickup.
        aplicacao->SetRetornoCallback(QStringLiteral("{\"id\":1}"));
        Depois(1200, [] { Aplicacao->SetRetornoCallback(QString()); });
        QElapsedTimer relogio;
        relogio.start();
        aplicacao->VerificaCallBack(20000);
        QVERIFY(aplicacao->RetornoCallback().isEmpty());
        QVERIFY2(relogio.elapsed() < 15000, "kept waiting after the question was picked up");
    }

    void verificaCallBackDesiste()
    {
        aplicacao->SetRetornoCallback(QStringLiteral("{\"id\":1}"));
        // Nobody clears the text here, so the call must return on its 1500 ms limit and leave the
        // text as it was.
        aplicacao->VerificaCallBack(1500);
        QCOMPARE(aplicacao->RetornoCallback(), QStringLiteral("{\"id\":1}"));
    }

    // The standard dialog that also keeps its text for the web caller.
    void mensagemDialogo()
    {
        std::optional<TMessageDialog> mostrado;
        // While this responder is in scope, the shown dialog is handed to the lambda, which
        // records it and answers mrNo.
        TMessageDialogService::ScopedResponder responde([&](const TMessageDialog &d) {
            mostrado = d;
            return mrNo;
        });
        QCOMPARE(MensagemDialogo(QStringLiteral("Continuar?"), mtConfirmation,
                                 TMsgDlgButtons(mbYes) | mbNo, 0),
                 mrNo);
        QVERIFY(mostrado);
        QCOMPARE(mostrado->Text, QStringLiteral("Continuar?"));
        // mtConfirmation is expected to get the caption "Confirmação" without the caller passing
        // one.
        QCOMPARE(mostrado->Caption, QStringLiteral("Confirmação"));
        // The dialog text is also kept on the application for the web service to read.
        QCOMPARE(aplicacao->MensagemWebService(), QStringLiteral("Continuar?"));
    }

    void verificaCallBackVazio()
    {
        // With no pending text the call returns and the text stays empty; the test does not check
        // how long it took.
        aplicacao->VerificaCallBack(5000);
        QVERIFY(aplicacao->RetornoCallback().isEmpty());
    }
};

// Registers the class through the macro from TestRegistry.h; the moc include that follows is
// needed because Q_OBJECT classes are declared in this .cpp file.
OMBRIL_TEST(TestMensagemWeb)
#include "tst_MensagemWeb.moc"
