/*
 * Exercises the general-function module's tax call end to end against a local TLS test server.
 * initTestCase trusts the fixture's authority, seeds company 1 and dealership 48 with the
 * temporary folder as its file directory, and fixes the application's settings. Before each test,
 * init starts a fresh server whose URL becomes the API base; it answers /token with a bearer token
 * and records every body posted to the tax route, replying with whatever resposta holds. Each test
 * sets resposta, calls Chama, and checks the reply, the recorded request or the raised message.
 */
#include "FuncoesTeste.h"

#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TestRegistry.h"
#include "TlsFixture.h"

#include <QDate>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

// One item's call to the tax service through the general-function module:
// the request the stand-in service on loopback (TLS) receives, the reply
// handed back, the failures raised, and the name of the client's log.

namespace
{

// The body returned for every POST to /token, so the client gets a bearer token before posting the
// item.
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
const QString kRota = QStringLiteral("/api/fiscal/tributacao");
// The service's own "data not found" text; the failure test expects it to come through whole,
// ahead of the 3801 notice.
const QString k3800 = QStringLiteral("[Erro 3800] Não foi possível localizar os dados para "
                                     "calcular os Impostos CBS / IBS / IS - entre em contato "
                                     "com o suporte.");
// The start of every failure message, followed by the log's path; comparisons are exact, so its
// spacing must match character for character.
const QString k3801 = QStringLiteral(
    "[Erro 3801] Problemas no recebimento da resposta do retorno do Cálculo  dos impostos CBS / "
    "IBS/ IS! Para mais detalhes, veja no arquivo de log: ");

} // namespace

class TestReformaServicoImpostos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TFuncoesTeste> t;
    std::unique_ptr<TServidorHttpTeste> web;
    // The dealership's file directory, seeded in initTestCase, so the client's log is expected
    // here.
    QTemporaryDir pasta;
    // Read by the tax route's handler at request time, so a test may set it after init has
    // installed the route.
    QByteArray resposta;
    QList<QByteArray> recebidos;

    // Every argument has a distinct value, so two swapped parameters show up as a wrong key in the
    // request check, e.g. 4321 must arrive as ItemEstoque and 116.75 as BaseCalculo.
    QString Chama()
    {
        return t->funcoes->ChamaAPICalculoMovimentoImpostos(
            1, 48, QStringLiteral("V21"), QStringLiteral("P"), QStringLiteral("N"), 77, 300,
            QStringLiteral("ABC-1"), 4321, 3, QStringLiteral("87089990"), 116.75, 5, 6, 9, 10, 11,
            12, 1.2345, 2, QStringLiteral("RS"), QStringLiteral("4314902"), 4);
    }
    // The log of the given day. The program names it after the day it
    // writes on, so a check reads the day before and after the call and
    // takes either: midnight may pass between.
    QString Log(QDate dia) const
    {
        // For 2 January 2020 this gives LogMovImposto-02012020.txt inside pasta.
        return pasta.path() + QDir::separator() + QStringLiteral("LogMovImposto-") +
               dia.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        tls = std::make_unique<TlsFixture>();
        // The authority is trusted before the module exists, and cleanupTestCase clears it only
        // after the module is gone.
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        // OR IGNORE lets the company row already exist; the dealership's DIR_ARQUIVOS is what puts
        // the log in pasta.
        t->Banco()->ExecuteScript(
            QStringLiteral("INSERT OR IGNORE INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'E');"
                           "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, DIR_ARQUIVOS) VALUES "
                           "(1, 48, '%1');")
                .arg(pasta.path()));
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(48);
        // Far from today: the request must carry the computer's date.
        Aplicacao->SetDataProcessamento(QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
        Aplicacao->SetAutenticaVornDMS(false);
        Aplicacao->SetURL_API_VORN(QString());
    }
    void cleanupTestCase()
    {
        t.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }
    void init()
    {
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        // A zero return means the server did not start, and the test stops here.
        QVERIFY(web->Inicia() != 0);
        Aplicacao->SetAPIVornDMS(web->UrlBase());
        web->Rota("POST", QStringLiteral("/token"), [](const TRequisicaoRecebida &) {
            TRespostaTeste r;
            r.Corpo = kToken;
            return r;
        });
        // Cleared before the route is installed, so a count of 1 later means exactly one post in
        // this test.
        recebidos.clear();
        web->Rota("POST", kRota, [this](const TRequisicaoRecebida &r) {
            recebidos << r.Corpo;
            TRespostaTeste s;
            s.Corpo = resposta;
            return s;
        });
        t->dialogos.clear();
    }
    // Dropping the server each time means no route or recorded body survives into the next test.
    void cleanup() { web.reset(); }

    void theLogLivesInTheDealershipFolder()
    {
        const QDate antes = QDate::currentDate();
        const QString log = t->funcoes->RetornaFileLogImpostos();
        const QDate depois = QDate::currentDate();
        QVERIFY2(log == Log(antes) || log == Log(depois), qPrintable(log));
    }

    void theRequestCarriesTheItemAndTheReplyComesBack()
    {
        resposta = R"({"CstCbsIbs":0,"ValorCbs":1.05})";
        const QDate antes = QDate::currentDate();
        // The reply body must come back unchanged as text.
        QCOMPARE(Chama(), QString::fromUtf8(resposta));
        const QDate depois = QDate::currentDate();
        QCOMPARE(recebidos.size(), 1);
        const QJsonObject o = QJsonDocument::fromJson(recebidos[0]).object();
        const QVariantMap esperado{{"Empresa", 1},
                                   {"Revenda", 48},
                                   {"OrigemDaTabelaImpostos", "P"},
                                   {"RealizaGravacao", "N"},
                                   {"Contato", 77},
                                   {"CodigoCliente", 300},
                                   {"UFCliente", "RS"},
                                   {"CodMunicipioCliente", "4314902"},
                                   {"CategoriaCliente", 4},
                                   {"VeiculoServico", "ABC-1"},
                                   {"NCM", "87089990"},
                                   {"ItemEstoque", 4321},
                                   {"BaseCalculo", 116.75},
                                   {"TipoTransacao", "V21"},
                                   {"PropostaVeiculo", 5},
                                   {"NegociacaoVeiculo", 6},
                                   {"OrdemItem", 3},
                                   {"NroOs", 9},
                                   {"NroLancamento", 10},
                                   {"NroSolicitacao", 11},
                                   {"NroLancamentoSol", 12},
                                   {"NBSServico", 1.2345},
                                   {"Quantidade", 2}};
        for (auto i = esperado.cbegin(); i != esperado.cend(); ++i) {
            const QVariant v = o.value(i.key()).toVariant();
            // The key is appended to both sides so a failing comparison names the field; every
            // other value is compared as a double, as JSON stores all numbers.
            if (i.value().typeId() == QMetaType::QString)
                QCOMPARE(v.toString() + i.key(), i.value().toString() + i.key());
            else
                QCOMPARE(v.toDouble(), i.value().toDouble());
        }
        // Only the ISO date prefix is checked, e.g. "2020-01-02" would fail, since the request
        // must carry the computer's day.
        const QString movimentacao = o.value(u"DataMovimentacao").toString();
        QVERIFY2(movimentacao.startsWith(antes.toString(Qt::ISODate)) ||
                     movimentacao.startsWith(depois.toString(Qt::ISODate)),
                 qPrintable(movimentacao));
    }

    void failuresRaiseWithTheLog_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("textoAntes"); // before the 3801 notice and the log
        // With nothing in the reply, the message is just the 3801 notice and the log path.
        QTest::newRow("empty reply") << QByteArray() << QString();
        // The stand-in service's own text; its day is not the one checked.
        const QString naoAchou = k3800 + k3801 + Log(QDate::currentDate());
        QTest::newRow("data not found notice") << naoAchou.toUtf8() << naoAchou;
    }
    void failuresRaiseWithTheLog()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, textoAntes);
        resposta = corpo;
        const QDate antes = QDate::currentDate();
        try {
            Chama();
            QFAIL("no exception");
        } catch (const std::exception &e) {
            const QDate depois = QDate::currentDate();
            const QString texto = QString::fromUtf8(e.what());
            // The exception text is the expected lead text, then k3801, then the log of either the
            // day before or the day after the call.
            QVERIFY2(texto == textoAntes + k3801 + Log(antes) ||
                         texto == textoAntes + k3801 + Log(depois),
                     qPrintable(texto));
        }
    }
};

OMBRIL_TEST(TestReformaServicoImpostos)
#include "tst_ReformaServicoImpostos.moc"
