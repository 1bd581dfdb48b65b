/*
 * Tests TMovimentoImpostosMetodos against a local HTTPS test server whose certificate authority
 * the client trusts for the whole run. Each test gets a fresh temporary current folder and a fresh
 * server with a token route and the tax route. The tax route answers with whatever the member
 * resposta holds when the request arrives. The tests compare the string BuscaMovimentoImpostos
 * returns or the exception it throws, the error dialogs TGeralTeste records, the pairs appended to
 * the log path the caller passes, and the error model the client keeps.
 */
#include "GeralTeste.h"

#include "EAbort.h"
#include "EInOutError.h"
#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TestRegistry.h"
#include "TlsFixture.h"
#include "uEmpresaDesenvolvedoraMetodos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The tax-calculation client against a TLS stand-in of the web API on
// loopback: what the caller gets for each reply, the dialogs, the caller's
// log and the debug switch in the current folder.

namespace
{

// Canned reply served on /token. When the token route is in use, the tax request is the second
// request the server receives.
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
const QString kRota = QStringLiteral("/api/fiscal/tributacao");
const QString kCorpo = QStringLiteral(R"({"Empresa":1,"Revenda":1,"NCM":"87089990"})");
// Dialog texts the client shows. Expectations build them by joining these constants with each
// other and with the log path.
const QString k3802 = QStringLiteral(
    "[Erro 3802] Erro ao encontrar API BuscaCalcularMovimentoImpostos da "
    "ROTA=/api/fiscal/tributacao : VornDMS Web desatualizado ou parado.\r Erro ao encontrar API "
    "BuscaCalcularMovimentoImpostos da ROTA=/api/fiscal/tributacao : VornDMS Web desatualizado "
    "ou parado.");
const QString k3801 = QStringLiteral(
    "[Erro 3801] Problemas no recebimento da resposta do retorno do Cálculo  dos impostos CBS / "
    "IBS/ IS! Para mais detalhes, veja no arquivo de log: ");
const QString k3800 = QStringLiteral("[Erro 3800] Não foi possível localizar os dados para "
                                     "calcular os Impostos CBS / IBS / IS - entre em contato "
                                     "com o suporte.");

} // namespace

class TestMovimentoImpostos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<TServidorHttpTeste> web;
    std::unique_ptr<QTemporaryDir> pasta;
    QString pastaAnterior;
    TRespostaTeste resposta;

    // The log sits in the per-test temporary folder, so each test starts with no log unless it
    // writes one.
    QString Log() const { return pasta->filePath(QStringLiteral("impostos.log")); }

    // The log as pairs (first text, second text), the stamps checked.
    QList<QPair<QString, QString>> Pares() const
    {
        QFile f(Log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each entry is two CRLF-ended lines, each starting with a 14-digit stamp, tagged "Envio:
        // " and "Erro.: ". Matches are consumed from the front, so any leftover text turns the
        // result into one marker pair that fails the comparison and shows the text.
        static const QRegularExpression linha(
            QStringLiteral(R"(^\d{14} Envio: (.*)\r\n\d{14} Erro\.: (.*)\r\n)"));
        QList<QPair<QString, QString>> pares;
        QString texto = QString::fromUtf8(f.readAll());
        while (!texto.isEmpty()) {
            const auto m = linha.match(texto);
            if (!m.hasMatch())
                return {{QStringLiteral("<fora do formato>"), texto}};
            pares.append({m.captured(1), m.captured(2)});
            texto.remove(0, m.capturedLength());
        }
        return pares;
    }

    QStringList Dialogos() const
    {
        QStringList textos;
        for (const auto &d : t->dialogos) {
            // A dialog of another kind turns the result into one marker entry, so the comparison
            // fails and shows its text.
            if (d.Kind != mtError)
                return {QStringLiteral("<não é de erro> ") + d.Text};
            textos << d.Text;
        }
        return textos;
    }

private slots:
    // The fixture's authority is trusted before any connection is made. The starting folder is
    // saved so cleanup can return to it before the temporary folder is deleted.
    void initTestCase()
    {
        tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        pastaAnterior = QDir::currentPath();
    }
    void cleanupTestCase()
    {
        // Teardown runs in reverse: the modules go before the trusted authorities are cleared, and
        // the fixture goes last.
        t.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    void init()
    {
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        // The client looks for its debug switch file in the current folder, so a fresh folder
        // means the switch starts off.
        QVERIFY(QDir::setCurrent(pasta->path()));
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(web->Inicia() != 0);
        // The service's route begins with "/api" itself.
        Aplicacao->SetAPIVornDMS(web->UrlBase());
        // URL_API_VORN is left empty here, and in this state the tests expect a token request
        // before the tax request. quotesAreRemovedFromTheAddress sets URL_API_VORN and sees a
        // single request with no Authorization header.
        Aplicacao->SetURL_API_VORN(QString());
        Aplicacao->SetAutenticaVornDMS(false);
        Aplicacao->SetUsuario(7);
        Aplicacao->SetLoginUsuario(QStringLiteral("ANA"));
        Aplicacao->SetsPbSenhaUsuario(QStringLiteral("s3nh@"));
        web->Rota("POST", QStringLiteral("/token"), [](const TRequisicaoRecebida &) {
            TRespostaTeste r;
            r.Corpo = kToken;
            return r;
        });
        // The route returns resposta as it is when the request arrives, so a test sets it before
        // calling the client. It is reset below so no reply carries over between tests.
        web->Rota("POST", kRota, [this](const TRequisicaoRecebida &) { return resposta; });
        resposta = TRespostaTeste();
        t->dialogos.clear();
    }
    void cleanup()
    {
        // The server stops first, then the test returns to the starting folder so the temporary
        // folder can be removed.
        web.reset();
        QDir::setCurrent(pastaAnterior);
        pasta.reset();
    }

    void whatTheCallerGets_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("dialogo"); // "B": message B; empty: none
        QTest::addColumn<QString>("erroLog"); // second text of the log's pair; empty: no pair

        // A 200 body is returned as it is, with no dialog and no log.
        QTest::newRow("reply with a body") << 200 << QByteArray(R"({"CstCbsIbs":1})")
                                           << R"({"CstCbsIbs":1})" << QString() << QString();
        // An empty 200 reply returns an empty string and shows message B, but writes no log pair.
        QTest::newRow("empty reply, no error")
            << 200 << QByteArray() << QString() << "B" << QString();
        // A plain error body becomes "[Mensagem: body] [Erro: status]", both as the result and as
        // the dialog, and the raw body is logged.
        QTest::newRow("error status, plain body")
            << 400 << QByteArray("Base inv\xc3\xa1lida") << "[Mensagem: Base inválida] [Erro: 400]"
            << "[Mensagem: Base inválida] [Erro: 400]"
            << "Base inválida";
        // When the body has a MensagemDeErro string, the result is that text plus ". [Erro:
        // status]", while the log gets the whole body.
        QTest::newRow("error status, JSON with MensagemDeErro")
            << 422 << QByteArray(R"({"MensagemDeErro":"NCM sem tributação","Outro":1})")
            << "NCM sem tributação. [Erro: 422]"
            << "NCM sem tributação. [Erro: 422]"
            << R"({"MensagemDeErro":"NCM sem tributação","Outro":1})";
        // Without MensagemDeErro, the result is empty and message B is shown.
        QTest::newRow("error status, JSON without MensagemDeErro")
            << 422 << QByteArray(R"({"Outro":1})") << QString() << "B"
            << R"({"Outro":1})";
        // A body that is a JSON string, not an object, is logged without its outer quotes and with
        // its backslashes kept, and the caller gets an empty result.
        QTest::newRow("error status, quoted JSON that does not parse")
            << 422 << QByteArray("\"{\\\"MensagemDeErro\\\":\\\"x\\\"}\"") << QString() << "B"
            << "{\\\"MensagemDeErro\\\":\\\"x\\\"}";
        // With an empty error body, the status line "HTTP/1.1 400 Bad Request" stands in for the
        // message.
        QTest::newRow("error status with an empty body")
            << 400 << QByteArray() << "[Mensagem: HTTP/1.1 400 Bad Request] [Erro: 400]"
            << "[Mensagem: HTTP/1.1 400 Bad Request] [Erro: 400]"
            << "HTTP/1.1 400 Bad Request";
    }
    void whatTheCallerGets()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, resultado);
        QFETCH(QString, dialogo);
        QFETCH(QString, erroLog);
        resposta.Status = status;
        resposta.Corpo = corpo;
        resposta.ContentType = "application/json; charset=utf-8";

        TMovimentoImpostosMetodos cliente;
        QCOMPARE(cliente.BuscaMovimentoImpostos(kCorpo, Log()), resultado);

        QCOMPARE(web->Recebidas.size(), 2);
        QCOMPARE(web->Recebidas[1].Url.path(), kRota);
        QCOMPARE(QString::fromUtf8(web->Recebidas[1].Corpo), kCorpo);
        // Message B is the 3800 text, then the 3801 text, then the log path.
        const QString b = k3800 + k3801 + Log();
        QCOMPARE(Dialogos(),
                 dialogo.isEmpty() ? QStringList() : QStringList{dialogo == u"B" ? b : dialogo});
        if (erroLog.isEmpty()) {
            QVERIFY(!QFile::exists(Log()));
        } else {
            QCOMPARE(Pares(), (QList<QPair<QString, QString>>{{kCorpo, erroLog}}));
            // Whenever a pair is logged, the client's error model holds the status as text and the
            // same message as the log.
            QCOMPARE(cliente.Error()->error->code, QString::number(status));
            QCOMPARE(cliente.Error()->error->_message, erroLog);
        }
    }

    void aServiceOutOfReachAbortsAfterTwoDialogs()
    {
        // The port is read while the server still exists, so the address below points at a port
        // that no longer answers.
        const quint16 porta = web->Porta();
        web.reset(); // nothing listens there now
        Aplicacao->SetAPIVornDMS(QStringLiteral("https://localhost:%1").arg(porta));
        TMovimentoImpostosMetodos cliente;
        QVERIFY_THROWS_EXCEPTION(EAbort, cliente.BuscaMovimentoImpostos(kCorpo, Log()));
        // Two dialogs are shown: 3802 with 3801 and the log path, then 3802 with the path. The log
        // holds the connection error first and then "Operation aborted", which is also the error
        // model's last message.
        QCOMPARE(Dialogos(), (QStringList{k3802 + k3801 + Log(), k3802 + Log()}));
        const auto pares = Pares();
        QCOMPARE(pares.size(), 2);
        QCOMPARE(pares[0].first, kCorpo);
        QVERIFY(!pares[0].second.isEmpty());
        QVERIFY(pares[0].second != u"Operation aborted");
        QCOMPARE(pares[1], (QPair<QString, QString>{kCorpo, QStringLiteral("Operation aborted")}));
        QCOMPARE(cliente.Error()->error->_message, QStringLiteral("Operation aborted"));
    }

    void anErrorTextThatIsNoTextAbortsOnce()
    {
        resposta.Status = 422;
        // MensagemDeErro is a number, not a string. This yields a single 3802 dialog and an
        // EAbort, after the raw body and then a non-empty conversion error are logged.
        resposta.Corpo = R"({"MensagemDeErro":5})";
        TMovimentoImpostosMetodos cliente;
        QVERIFY_THROWS_EXCEPTION(EAbort, cliente.BuscaMovimentoImpostos(kCorpo, Log()));
        QCOMPARE(Dialogos(), QStringList{k3802 + Log()});
        const auto pares = Pares();
        QCOMPARE(pares.size(), 2);
        QCOMPARE(pares[0], (QPair<QString, QString>{kCorpo, QString::fromUtf8(resposta.Corpo)}));
        QCOMPARE(pares[1].first, kCorpo);
        QVERIFY(!pares[1].second.isEmpty());
        QCOMPARE(cliente.Error()->error->_message, pares[1].second);
    }

    void theDebugSwitchLogsTheExchange_data()
    {
        QTest::addColumn<bool>("ligado");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void theDebugSwitchLogsTheExchange()
    {
        QFETCH(bool, ligado);
        if (ligado) {
            // The file is created empty. Its presence in the current folder alone turns the switch
            // on.
            QFile ini(QDir::current().filePath(QStringLiteral("ombrilFiscal.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
        }
        resposta.Corpo = R"({"CstIs":2})";
        TMovimentoImpostosMetodos cliente;
        QCOMPARE(cliente.BuscaMovimentoImpostos(kCorpo, Log()), QStringLiteral(R"({"CstIs":2})"));
        QVERIFY(t->dialogos.isEmpty());
        if (!ligado) {
            QVERIFY(!QFile::exists(Log()));
            return;
        }
        // With the switch on, each side of the exchange becomes one pair: a label as the first
        // text and the sent or received JSON as the second.
        QCOMPARE(Pares(),
                 (QList<QPair<QString, QString>>{{QStringLiteral("debugando JSONEnvio:"), kCorpo},
                                                 {QStringLiteral("debugando JSONRetorno:"),
                                                  QStringLiteral(R"({"CstIs":2})")}}));
    }

    void pairsAreAppendedToWhatTheLogHolds()
    {
        {
            QFile f(Log());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A prewritten entry in the log's format. The expectation below shows the client
            // appends after it instead of truncating the file.
            f.write("01012026000000 Envio: antes\r\n01012026000000 Erro.: antigo\r\n");
        }
        resposta.Status = 400;
        resposta.Corpo = "Falha";
        TMovimentoImpostosMetodos cliente;
        QCOMPARE(cliente.BuscaMovimentoImpostos(kCorpo, Log()),
                 QStringLiteral("[Mensagem: Falha] [Erro: 400]"));
        QCOMPARE(Pares(), (QList<QPair<QString, QString>>{
                              {QStringLiteral("antes"), QStringLiteral("antigo")},
                              {kCorpo, QStringLiteral("Falha")}}));
    }

    void aLogThatCannotBeWrittenFailsItsBlock()
    {
        // The log's name is a folder: every pair fails. The failed pair of
        // the error status takes the outer road, whose own pair fails in
        // turn and reaches the caller.
        QVERIFY(QDir().mkpath(Log()));
        resposta.Status = 400;
        resposta.Corpo = "Falha";
        TMovimentoImpostosMetodos cliente;
        // EInOutError reaches the caller, and no dialog is shown on the way.
        QVERIFY_THROWS_EXCEPTION(EInOutError, cliente.BuscaMovimentoImpostos(kCorpo, Log()));
        QVERIFY(t->dialogos.isEmpty());
    }

    void quotesAreRemovedFromTheAddress()
    {
        resposta.Corpo = R"({"CstIs":1})";
        // A single and a double quote follow the base address. The request still reaches the
        // route, and no Authorization header is sent.
        Aplicacao->SetURL_API_VORN(web->UrlBase() + QStringLiteral("'\""));
        TMovimentoImpostosMetodos cliente;
        QCOMPARE(cliente.BuscaMovimentoImpostos(kCorpo, Log()), QStringLiteral(R"({"CstIs":1})"));
        QCOMPARE(web->Recebidas.size(), 1);
        QCOMPARE(web->Recebidas[0].Url.path(), kRota);
        QVERIFY(!web->Recebidas[0].TemCabecalho("Authorization"));
    }
};

OMBRIL_TEST(TestMovimentoImpostos)
#include "tst_MovimentoImpostos.moc"
