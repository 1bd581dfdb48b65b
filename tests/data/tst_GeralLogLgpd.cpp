/*
 * Exercises the LGPD access log against a TLS test HTTP server on loopback. Records are collected
 * in batches keyed by an integer, and EnviaLogLgpd fetches a bearer token and then posts a whole
 * batch as JSON to the Gravar route. initTestCase trusts the TLS fixture's authority, seeds the
 * data and sets the application's company, store, user and password once for the class. init
 * rebuilds the modules so no batch is open, and starts a fresh server with a token route and a
 * Gravar route whose reply a test may change. Also covered: the sent-data JSON text, the date
 * text, and BuscaCodCliente's path encoding and result.
 */
#include "GeralTeste.h"

#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TestRegistry.h"
#include "TlsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// The LGPD access log: batches posted to a TLS stand-in of the web API on
// loopback, and the customer number of a CPF.

namespace
{

// Rows the log relies on: company 1, store 1 and user 7 with login ANA, matching what initTestCase
// sets in the application.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
)";

// Reply of the token route. The post is expected to carry its access_token as a Bearer header.
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
const QString kRotaGravar = QStringLiteral("/api/GerLogLgpd/Gravar");
// The CPF is appended to this path, percent-encoded.
const QString kRotaCliente = QStringLiteral("/api/GerLogLgpd/BuscaCodCliente/");

} // namespace

class TestGeralLogLgpd : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<TServidorHttpTeste> web;
    // The reply given by the Gravar route. The route's lambda reads it on every request, so a test
    // can change it after init.
    TRespostaTeste respostaGravar;

    TdmGeral &g() { return *t->geral; }

    // Keeps only the requests to the Gravar route, so token requests are not counted as posts.
    QList<TRequisicaoRecebida> Postados() const
    {
        QList<TRequisicaoRecebida> r;
        for (const auto &recebida : web->Recebidas) {
            if (recebida.Url.path() == kRotaGravar)
                r << recebida;
        }
        return r;
    }

    // Adds one record to batch chave with company 1, store 1, user 7 and customer 55 fixed, plus
    // the given process and optional sent data.
    void Adiciona(int chave, const QString &processo, const QString &dados = QString())
    {
        g().AdicionaLogLgpd(chave, 1, 1, 7, 55, processo, QStringLiteral("Cadastro"),
                            QStringLiteral("Banco & Cia"), QStringLiteral("12.345.678/0001-90"),
                            dados);
    }

private slots:
    void initTestCase()
    {
        tls = std::make_unique<TlsFixture>();
        // Trust is added before any request is made. cleanupTestCase removes it only after the
        // fixture that uses it is gone.
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetUsuario(7);
        Aplicacao->SetLoginUsuario(QStringLiteral("ANA"));
        Aplicacao->SetsPbSenhaUsuario(QStringLiteral("s3nh@"));
    }
    void cleanupTestCase()
    {
        t.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }
    void init()
    {
        // A fresh module: no batch open.
        t->geralBD.reset();
        // Both modules are dropped and rebuilt, so a batch left open by the previous test does not
        // carry over.
        t->geral.reset();
        t->CriaModulos();
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(web->Inicia() != 0);
        // The API base points at this test's own server, which gets a new address in every init.
        Aplicacao->SetAPIVornDMS(web->UrlBase() + QStringLiteral("/api"));
        web->Rota("POST", QStringLiteral("/api/token"),
                  [](const TRequisicaoRecebida &) { return Resposta(kToken); });
        // Default reply with body true. thePostsOutcome replaces it with its own status and body.
        respostaGravar = Resposta("true");
        web->Rota("POST", kRotaGravar,
                  [this](const TRequisicaoRecebida &) { return respostaGravar; });
    }
    // Only the server goes. The fixture lives until cleanupTestCase, and init rebuilds its
    // modules.
    void cleanup() { web.reset(); }

    void theSentDataText()
    {
        // Quotes inside values are escaped with a backslash. The keys come in a fixed order (Nome,
        // Endereco, Cidade, Bairro, UF, Cep, Telefone) with no blanks in between.
        QCOMPARE(TdmGeral::MontaDadosEnviadosLgpd(
                     QStringLiteral("Ana"), QStringLiteral("Rua \"A\", 1"),
                     QStringLiteral("Lajeado"), QStringLiteral("Centro"), QStringLiteral("RS"),
                     QStringLiteral("95900-000"), QStringLiteral("51 3333-4444")),
                 QStringLiteral("{\"Nome\":\"Ana\",\"Endereco\":\"Rua \\\"A\\\", 1\","
                                "\"Cidade\":\"Lajeado\",\"Bairro\":\"Centro\",\"UF\":\"RS\","
                                "\"Cep\":\"95900-000\",\"Telefone\":\"51 3333-4444\"}"));
    }

    void theMomentOfARecord_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("texto");
        // The time part is left out only when the moment is exactly midnight. One second past
        // midnight keeps it.
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 1, 31), QTime(14, 5, 9))
                                   << QStringLiteral("2024-01-31 14:05:09");
        QTest::newRow("midnight") << QDateTime(QDate(2024, 1, 31), QTime(0, 0))
                                  << QStringLiteral("2024-01-31");
        QTest::newRow("a second past midnight") << QDateTime(QDate(2024, 12, 1), QTime(0, 0, 1))
                                                << QStringLiteral("2024-12-01 00:00:01");
    }
    void theMomentOfARecord()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QString, texto);
        QCOMPARE(TdmGeral::DataEnvioLgpd(momento), texto);
    }

    void twoRecordsArePostedInOrder()
    {
        // Batch 1 must be opened before records are added to it.
        g().CriaLogLgpd(1);
        Adiciona(1, QStringLiteral("Proposta"),
                 TdmGeral::MontaDadosEnviadosLgpd(
                     QStringLiteral("Ana"), QStringLiteral("Rua 1"), QStringLiteral("Lajeado"),
                     QStringLiteral("Centro"), QStringLiteral("RS"), QStringLiteral("95900-000"),
                     QStringLiteral("5133334444")));
        // Malformed sent data is left out; the record still goes.
        Adiciona(1, QStringLiteral("Financiamento"), QStringLiteral("{\"Nome\":"));
        // Returns true when the post is accepted. Both records go out in a single request.
        QVERIFY(g().EnviaLogLgpd(1));

        const auto postados = Postados();
        QCOMPARE(postados.size(), 1);
        QCOMPARE(postados[0].Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
        // The raw body is checked so the key order is pinned: Filtro first, with the first Capa
        // starting at Sequencia 0 and then Empresa.
        QVERIFY(postados[0].Corpo.startsWith(R"({"Filtro":[{"Capa":{"Sequencia":0,"Empresa":1,)"));
        const QJsonArray filtro =
            QJsonDocument::fromJson(postados[0].Corpo).object().value(u"Filtro").toArray();
        QCOMPARE(filtro.size(), 2);
        // DataEnvio is a date, with the time only when it is not midnight, as DataEnvioLgpd
        // produces.
        const QRegularExpression formato(
            QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$)"));
        const QStringList processos{QStringLiteral("Proposta"), QStringLiteral("Financiamento")};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject capa = filtro[i].toObject().value(u"Capa").toObject();
            QCOMPARE(capa.value(u"Processo").toString(), processos[i]);
            QCOMPARE(capa.value(u"Empresa").toInt(), 1);
            QCOMPARE(capa.value(u"Revenda").toInt(), 1);
            QCOMPARE(capa.value(u"Usuario").toInt(), 7);
            QCOMPARE(capa.value(u"Cliente").toInt(), 55);
            QVERIFY(formato.match(capa.value(u"DataEnvio").toString()).hasMatch());
            const QJsonObject item = filtro[i].toObject().value(u"Item").toObject();
            QCOMPARE(item.value(u"Instituicao").toString(), QStringLiteral("Banco & Cia"));
            QCOMPARE(item.value(u"Cnpj").toString(), QStringLiteral("12.345.678/0001-90"));
            QCOMPARE(item.value(u"TipoDeInformacao").toString(), QStringLiteral("Cadastro"));
        }
        // The first record's DadosEnviados holds one object parsed from the sent text. The
        // malformed text of the second record gives an empty array.
        const QJsonArray dados =
            filtro[0].toObject().value(u"Item").toObject().value(u"DadosEnviados").toArray();
        QCOMPARE(dados.size(), 1);
        QCOMPARE(dados[0].toObject().value(u"Nome").toString(), QStringLiteral("Ana"));
        QCOMPARE(dados[0].toObject().value(u"Telefone").toString(), QStringLiteral("5133334444"));
        QVERIFY(filtro[1]
                    .toObject()
                    .value(u"Item")
                    .toObject()
                    .value(u"DadosEnviados")
                    .toArray()
                    .isEmpty());

        // The batch is closed.
        QVERIFY(!g().EnviaLogLgpd(1));
        // Still one post: the closed batch sends nothing.
        QCOMPARE(Postados().size(), 1);
    }

    // With batch 1 open, adding a record for key 2 still yields a posted batch of one record for
    // key 2.
    void aRecordForAnotherKeyOpensItsBatch()
    {
        g().CriaLogLgpd(1);
        Adiciona(2, QStringLiteral("Proposta"));
        QVERIFY(g().EnviaLogLgpd(2));
        QCOMPARE(Postados().size(), 1);
        QCOMPARE(
            QJsonDocument::fromJson(Postados()[0].Corpo).object().value(u"Filtro").toArray().size(),
            1);
        // Batch 1 stayed open and empty.
        QVERIFY(!g().EnviaLogLgpd(1));
        QCOMPARE(Postados().size(), 1);
    }

    // An empty batch gives false and is removed, so a second call also gives false and nothing is
    // ever posted.
    void anEmptyBatchIsRemovedUnposted()
    {
        g().CriaLogLgpd(3);
        QVERIFY(!g().EnviaLogLgpd(3));
        QVERIFY(!g().EnviaLogLgpd(3));
        QVERIFY(Postados().isEmpty());
    }

    // With no batch created yet in this module, the record is dropped. A batch created afterwards
    // is empty.
    void aRecordBeforeAnyBatchIsLost()
    {
        Adiciona(4, QStringLiteral("Proposta"));
        QVERIFY(!g().EnviaLogLgpd(4));
        g().CriaLogLgpd(4);
        QVERIFY(!g().EnviaLogLgpd(4));
        QVERIFY(Postados().isEmpty());
    }

    // Here 200 and 201 count as accepted whatever the body, even false or empty, while 400 and 500
    // count as refused.
    void thePostsOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("200 false") << 200 << QByteArray("false") << true;
        QTest::newRow("201 empty") << 201 << QByteArray() << true;
        QTest::newRow("500") << 500 << QByteArray("{\"erro\":\"falhou\"}") << false;
        QTest::newRow("400") << 400 << QByteArray("\"inválido\"") << false;
    }
    void thePostsOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, aceito);
        respostaGravar = Resposta(corpo, status);
        g().CriaLogLgpd(5);
        Adiciona(5, QStringLiteral("Proposta"));
        QCOMPARE(g().EnviaLogLgpd(5), aceito);
        // Exactly one request in every row, with no retry after a refusal.
        QCOMPARE(Postados().size(), 1);
        // Posted or not, the batch is gone.
        QVERIFY(!g().EnviaLogLgpd(5));
        QCOMPARE(Postados().size(), 1);
    }

    // A reply that is not a number gives 0, and so does a server error even with a numeric body. A
    // slash, blank or question mark in the CPF is percent-encoded in the path.
    void theCustomerOfACpf_data()
    {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<int>("cliente");
        QTest::newRow("123") << "11122233396"
                             << "11122233396" << 200 << QByteArray("123") << 123;
        QTest::newRow("abc") << "11122233396"
                             << "11122233396" << 200 << QByteArray("abc") << 0;
        QTest::newRow("a slash in the CPF") << "111.222.333/96"
                                            << "111.222.333%2F96" << 200 << QByteArray("77") << 77;
        QTest::newRow("blank and question mark") << "1 2?x"
                                                 << "1%202%3Fx" << 200 << QByteArray("8") << 8;
        QTest::newRow("server error") << "11122233396"
                                      << "11122233396" << 500 << QByteArray("123") << 0;
    }
    void theCustomerOfACpf()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, caminho);
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(int, cliente);
        // The route is registered with the raw CPF. The lambda captures the row's status and body
        // by reference.
        web->Rota("GET", kRotaCliente + cpf,
                  [&](const TRequisicaoRecebida &) { return Resposta(resposta, status); });
        QCOMPARE(g().BuscaCodCliente(cpf), cliente);
        // FullyEncoded shows the path as sent, for example 111.222.333/96 becomes
        // 111.222.333%2F96.
        QCOMPARE(web->Recebidas.last().Url.path(QUrl::FullyEncoded), kRotaCliente + caminho);
        QCOMPARE(web->Recebidas.last().Metodo, QByteArray("GET"));
    }
};

OMBRIL_TEST(TestGeralLogLgpd)
#include "tst_GeralLogLgpd.moc"
