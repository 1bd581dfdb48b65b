/*
 * Runs the payroll movement client against a local HTTPS server whose certificate comes from
 * TlsFixture, with CPF look-ups answered by the application server from the seeded users and
 * salesmen. initTestCase trusts the fixture's authority and fixes the session (company 1,
 * dealership 2, user 42), which shows up in requests as the /1/2 path end and the CodUser header.
 * init starts a fresh server per test, points SetAPIVornDMS at it and answers the token route, so
 * Recebidas holds only that test's requests, and Chamadas leaves the token request out.
 * cleanupTestCase undoes the setup in reverse order.
 */
#include "FuncoesTeste.h"

#include "IPelvaroAPI.h"
#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TDataSet.h"
#include "TField.h"
#include "TPelvaroAPI.h"
#include "TStringList.h"
#include "TestRegistry.h"
#include "TlsFixture.h"
#include "WebApiCliente.h"

#include <QDate>
#include <QTest>

// The payroll movement client against the stand-in web API on loopback
// (TLS verified against the fixture's authority) and the real application
// server, which answers the CPF look-ups.

namespace
{

// User 10 has salesman 1 with a CPF, user 13 has a salesman whose CPF is blanks, user 11 has a CPF
// and no salesman, and user 12 has neither; cpfDoRegistro_data walks each fallback.
const char *const kSeed = R"(
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME) VALUES (10, 'VEND', 'Vendedor');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, CPF) VALUES (11, 'USR', 'Usuário', '555.444.333-22');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME) VALUES (12, 'SEMCPF', 'Sem CPF');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, CPF) VALUES (13, 'OUTRO', 'Outro', '999.999.999-99');
INSERT INTO FAT_VENDEDOR (VENDEDOR, USUARIO, CPF) VALUES (1, 10, '987.654.321-00');
INSERT INTO FAT_VENDEDOR (VENDEDOR, USUARIO, CPF) VALUES (2, 13, '  ');
)";

// Reply of the token route; its access_token reaches the payroll calls as "Bearer abc.def".
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";

// Copies the client's error lines into a QStringList so QCOMPARE can show both sides.
QStringList Linhas(IPelvaroAPI &api)
{
    QStringList linhas;
    for (int i = 0; i < api.Erros()->Count(); ++i)
        linhas << (*api.Erros())[i];
    return linhas;
}

// A movement as a commission screen builds it; no centre-of-cost field.
std::unique_ptr<TDataSet> Movimento()
{
    // Field order matters because Linha fills fields by position. corpoDaImportacao shows each
    // field's JSON name, for example COD_PGTO as codigoFolha and VERBA as rubrica.
    auto ds = std::make_unique<TDataSet>();
    auto &d = ds->FieldDefs();
    d.Add(QStringLiteral("CPF"), ftString, 20);
    d.Add(QStringLiteral("USUARIO"), ftInteger);
    d.Add(QStringLiteral("VALOR_COMISSAO"), ftCurrency);
    d.Add(QStringLiteral("COD_PGTO"), ftInteger);
    d.Add(QStringLiteral("COMPETENCIA"), ftString, 10);
    d.Add(QStringLiteral("VERBA"), ftInteger);
    d.Add(QStringLiteral("DT_LANCAMENTO"), ftDate);
    d.Add(QStringLiteral("COD_LOTACAO"), ftString, 20);
    d.Add(QStringLiteral("CP_REFERENCIA"), ftFloat);
    ds->CreateDataSet();
    return ds;
}

// Appends one row and sets fields by position. An invalid QVariant leaves its field null, which
// lets the client fall back to a default or to the CPF look-up.
void Linha(TDataSet &ds, const QVariantList &valores)
{
    ds.Append();
    for (int i = 0; i < valores.size(); ++i) {
        if (valores[i].isValid())
            ds.Fields(i)->SetValue(valores[i]);
    }
    ds.Post();
}

} // namespace

class TestPelvaroAPI : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TFuncoesTeste> t;
    std::unique_ptr<TServidorHttpTeste> web;

    // The payroll calls in these tests take their bearer from this route's reply.
    void RotaToken()
    {
        web->Rota("POST", QStringLiteral("/api/token"),
                  [](const TRequisicaoRecebida &) { return Resposta(kToken); });
    }
    // The requests that reached the payroll routes (the token's left out).
    QList<TRequisicaoRecebida> Chamadas() const
    {
        QList<TRequisicaoRecebida> chamadas;
        for (const auto &r : web->Recebidas) {
            // Matched by path end, so any path ending in /token counts as the token request.
            if (!r.Url.path().endsWith(QLatin1String("/token")))
                chamadas << r;
        }
        return chamadas;
    }

private slots:
    void initTestCase()
    {
        tls = std::make_unique<TlsFixture>();
        // Trusted before any client is built, so TLS verification accepts the test server.
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        // Company 1 and dealership 2 end the request paths, and user 42 goes out as CodUser.
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(2);
        Aplicacao->SetUsuario(42);
        Aplicacao->SetLoginUsuario(QStringLiteral("JOAO"));
        Aplicacao->SetsPbSenhaUsuario(QStringLiteral("s3nh@"));
    }
    // Fixture first, then the trusted authorities, then the TLS fixture that issued them.
    void cleanupTestCase()
    {
        t.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    // A new server per test starts with empty Recebidas and no routes.
    void init()
    {
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(web->Inicia() != 0);
        // The client adds its own slash before "Pelvaro", which is why the routes read
        // "/api//Pelvaro".
        Aplicacao->SetAPIVornDMS(web->UrlBase() + QStringLiteral("/api"));
        RotaToken();
    }
    void cleanup() { web.reset(); }

    void objetoJsonOrdenado()
    {
        // Members in the order added, a repeated name twice; look-ups take
        // the first.
        TObjetoJsonOrdenado o;
        o.Adiciona(QStringLiteral("z"), 1);
        o.Adiciona(QStringLiteral("a"), QStringLiteral("Ação \"x\""));
        o.Adiciona(QStringLiteral("z"), 2.5);
        o.AdicionaJson(QStringLiteral("lista"), QStringLiteral("[{\"b\":null}]"));
        // Text is escaped as JSON, numbers keep their short form (2.5), and AdicionaJson inserts
        // its text unquoted.
        QCOMPARE(o.AsJSON(), QStringLiteral("{\"z\":1,\"a\":\"Ação \\\"x\\\"\",\"z\":2.5,"
                                            "\"lista\":[{\"b\":null}]}"));
        // Valor gives the first z as text. The look-up is case-sensitive, so "Z" finds nothing and
        // gives a null string.
        QCOMPARE(o.Valor(QStringLiteral("z")), QStringLiteral("1"));
        QVERIFY(o.Valor(QStringLiteral("Z")).isNull());
        // Count includes the repeated name.
        QCOMPARE(o.Count(), 4);
    }

    // Look-up order: the row's CPF unless it holds only zeros and blanks; then the CPF of
    // USUARIO's salesman; then, with no salesman or a blank salesman CPF, the user's own. A user
    // without a CPF gives "0", and an unknown, absent or non-numeric user gives an empty text.
    void cpfDoRegistro_data()
    {
        QTest::addColumn<QVariant>("cpf");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("esperado");
        const QVariant nulo;
        QTest::newRow("row's own, written with dots") << QVariant("123.456.789-09") << "10"
                                                      << "123.456.789-09";
        QTest::newRow("zeros and blanks: the salesman's") << QVariant("000 000") << "10"
                                                          << "987.654.321-00";
        QTest::newRow("no salesman: the user's") << nulo << "11"
                                                 << "555.444.333-22";
        QTest::newRow("blank salesman: the user's") << nulo << "13"
                                                    << "999.999.999-99";
        QTest::newRow("user without CPF") << nulo << "12"
                                          << "0";
        QTest::newRow("unknown user") << nulo << "99"
                                      << "";
        QTest::newRow("no user") << nulo << ""
                                 << "";
        // Only a number reaches SQL; anything else looks nothing up.
        QTest::newRow("not a number") << nulo << "10 OR 1=1"
                                      << "";
        QTest::newRow("quote") << nulo << "10'"
                               << "";
    }
    void cpfDoRegistro()
    {
        QFETCH(QVariant, cpf);
        QFETCH(QString, usuario);
        QFETCH(QString, esperado);
        // USUARIO is text here, so the non-numeric rows reach the client as written.
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CPF"), ftString, 20);
        ds.FieldDefs().Add(QStringLiteral("USUARIO"), ftString, 20);
        ds.CreateDataSet();
        Linha(ds, {cpf, usuario});
        TPelvaroAPI api;
        QCOMPARE(api.BuscaCPFRegistro(ds), esperado);
    }

    void corpoDaImportacao()
    {
        // The path ends in company 1 and dealership 2 from the session.
        web->Rota("POST", QStringLiteral("/api//Pelvaro/ImportarMovimento/1/2"),
                  [](const TRequisicaoRecebida &) { return Resposta(R"({"naoImportados":[]})"); });
        auto ds = Movimento();
        Linha(*ds,
              {"123.456.789-09", 10, 1234.5, 5, "03/2026", 150, QDate(2026, 3, 31), "L1", 1.5});
        // The zero CPF falls back to user 10's salesman. Date and reference are empty, so the
        // defaults fill them, and lotacao goes out as null.
        Linha(*ds, {"000 000", 10, 80.25, 5, "03/2026", 151, QVariant(), QVariant(), QVariant()});
        // With no CPF, user 11, who has no salesman, gives the user's CPF; reference 3.0 goes out
        // as 3.
        Linha(*ds, {QVariant(), 11, 0.1, 5, "03/2026", 152, QDate(2026, 3, 30), "L2", 3.0});

        const auto api = t->funcoes->CriaPelvaroAPI();
        // A name added twice keeps both pairs; the first is the one used.
        api->AddValorDefault(QStringLiteral("COD_CENTRO_CUSTO"), QStringLiteral("CC9"))
            .AddValorDefault(QStringLiteral("COD_CENTRO_CUSTO"), QStringLiteral("CC0"))
            .AddValorDefault(QStringLiteral("DT_LANCAMENTO"),
                             QDateTime(QDate(2026, 4, 1), QTime(10, 30)))
            .AddValorDefault(QStringLiteral("CP_REFERENCIA"), 2.34567);
        // True when the reply lists no refused item; NomeArq becomes the process id plus ".txt".
        QVERIFY(api->ImportarMovimento(QStringLiteral("PROC-7"), ds.get()));
        QVERIFY(Linhas(*api).isEmpty());
        QCOMPARE(api->NomeArq(), QStringLiteral("PROC-7.txt"));

        const auto chamadas = Chamadas();
        QCOMPARE(chamadas.size(), 1);
        const TRequisicaoRecebida &r = chamadas[0];
        QCOMPARE(r.Metodo, QByteArray("POST"));
        QCOMPARE(r.Url.path(), QStringLiteral("/api//Pelvaro/ImportarMovimento/1/2"));
        QCOMPARE(r.Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
        QCOMPARE(r.Cabecalho("CodUser"), QByteArray("42"));
        // centroCusto is CC9 in every element because the dataset has no such field. The default
        // date-time goes out as its day in day/month/year form, and reference 2.34567 is rounded
        // to four decimals, 2.3457.
        QCOMPARE(
            QString::fromUtf8(r.Corpo),
            QStringLiteral(R"({"identificacaoProcesso":"PROC-7","itensMovimento":[)"
                           R"({"codigoFolha":5,"competencia":"03/2026","rubrica":150,)"
                           R"("dataLancamento":"31/03/2026","lotacao":"L1","centroCusto":"CC9",)"
                           R"("referencia":1.5,"valor":1234.5,"cpf":"123.456.789-09"},)"
                           R"({"codigoFolha":5,"competencia":"03/2026","rubrica":151,)"
                           R"("dataLancamento":"01/04/2026","lotacao":null,"centroCusto":"CC9",)"
                           R"("referencia":2.3457,"valor":80.25,"cpf":"987.654.321-00"},)"
                           R"({"codigoFolha":5,"competencia":"03/2026","rubrica":152,)"
                           R"("dataLancamento":"30/03/2026","lotacao":"L2","centroCusto":"CC9",)"
                           R"("referencia":3,"valor":0.1,"cpf":"555.444.333-22"}],)"
                           R"("continuaProcesso":true})"));
    }

    void semRegistros()
    {
        // A null dataset fails at once with one message and leaves NomeArq empty.
        const auto api = t->funcoes->CriaPelvaroAPI();
        QVERIFY(!api->ImportarMovimento(QStringLiteral("P1"), nullptr));
        QCOMPARE(Linhas(*api), QStringList{QStringLiteral("Registros não informados.")});
        QCOMPARE(api->NomeArq(), QString());

        // An empty dataset sends nothing and collects no line.
        auto ds = Movimento();
        // An empty dataset still sets NomeArq but fails without any line.
        QVERIFY(!api->ImportarMovimento(QStringLiteral("P2"), ds.get()));
        QVERIFY(Linhas(*api).isEmpty());
        QCOMPARE(api->NomeArq(), QStringLiteral("P2.txt"));
        // Recebidas counts the token request too, so not even a token was asked for.
        QVERIFY(web->Recebidas.isEmpty());
    }

    // Only a 200 reply with an empty naoImportados list, or with a blank body, succeeds; every
    // other reply here fails with the lines shown.
    void respostasDaImportacao_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("nothing refused")
            << 200 << QByteArray(R"({"naoImportados": []})") << true << QStringList();
        QTest::newRow("blank reply") << 200 << QByteArray() << true << QStringList();
        // A refused item's line is built from its cpf and menssagem members.
        QTest::newRow("refused row")
            << 200 << QByteArray(R"({"naoImportados": [{"cpf": "123", "menssagem": "x"}]})")
            << false << QStringList{QStringLiteral("CPF \"123\": x")};
        // A JSON object of no known form comes back as its text.
        QTest::newRow("empty object")
            << 200 << QByteArray("{}") << false << QStringList{QStringLiteral("{}")};
        QTest::newRow("unknown form") << 201 << QByteArray(R"({"ok": true})") << false
                                      << QStringList{QStringLiteral(R"({"ok": true})")};
        // Two fields of element 0, in the reply's order: one line for its CPF.
        QTest::newRow("errors of one element")
            << 200
            << QByteArray(R"({"errors": {"itensMovimento[0].valor": ["Vazio", "Valor inválido"],)"
                          R"( "itensMovimento[0].cpf": "CPF inválido"}})")
            << false
            << QStringList{QStringLiteral(R"(CPF: 123: "Valor inválido", "CPF inválido")")};
        // In the row above, an array gives only its last message, and the CPF is the dataset
        // row's. Here a key outside itensMovimento gives the quoted message with no CPF prefix.
        QTest::newRow("error outside the elements")
            << 200 << QByteArray(R"({"errors": {"identificacaoProcesso": ["Obrigatório"]}})")
            << false << QStringList{QStringLiteral(R"("Obrigatório")")};
        // A text error is given unquoted, and an object error (next row) as compact JSON.
        QTest::newRow("error") << 200 << QByteArray(R"({"error": "Processo já importado"})")
                               << false << QStringList{QStringLiteral("Processo já importado")};
        QTest::newRow("error not a text")
            << 200 << QByteArray(R"({"error": {"codigo": 7}})") << false
            << QStringList{QStringLiteral(R"({"codigo":7})")};
        // A body that is a JSON string is parsed again as JSON before it is read.
        QTest::newRow("JSON string unwrapped")
            << 200 << QByteArray("\"{\\\"error\\\": \\\"Competência fechada\\\"}\"") << false
            << QStringList{QStringLiteral("Competência fechada")};
        QTest::newRow("not JSON") << 200 << QByteArray("Falha geral") << false
                                  << QStringList{QStringLiteral("Falha geral")};
        // A 500 status gives the status line, and the body's error is not used.
        QTest::newRow("status 500")
            << 500 << QByteArray(R"({"error": "x"})") << false
            << QStringList{QStringLiteral("HTTP/1.1 500 Internal Server Error")};
    }
    void respostasDaImportacao()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, ok);
        QFETCH(QStringList, linhas);
        web->Rota("POST", QStringLiteral("/api//Pelvaro/ImportarMovimento/1/2"),
                  [=](const TRequisicaoRecebida &) { return Resposta(corpo, status); });
        auto ds = Movimento();
        // The single row's CPF, "123", is the one the error lines name.
        Linha(*ds, {"123", 10, 1.0, 1, "01/2026", 1, QDate(2026, 1, 31), "L", 1.0});
        const auto api = t->funcoes->CriaPelvaroAPI();
        QCOMPARE(api->ImportarMovimento(QStringLiteral("P"), ds.get()), ok);
        QCOMPARE(Linhas(*api), linhas);
    }

    // Each element's messages join the line of its own CPF only: a CPF that
    // begins another one, or an empty CPF, is not the same CPF.
    void theErrorsOfAnElementJoinItsWholeCpf()
    {
        web->Rota("POST", QStringLiteral("/api//Pelvaro/ImportarMovimento/1/2"),
                  [](const TRequisicaoRecebida &) {
                      return Resposta(QByteArray(
                          R"({"errors": {"itensMovimento[0].valor": "A",)"
                          R"( "itensMovimento[1].valor": "B", "itensMovimento[2].valor": "C",)"
                          R"( "itensMovimento[0].cpf": "D", "itensMovimento[2].cpf": "E"}})"));
                  });
        auto ds = Movimento();
        // The CPFs of rows 0 and 1 are such that one begins the other. Row 2 has neither CPF nor
        // user, so its CPF is empty.
        Linha(*ds, {"1234", QVariant(), 1.0, 1, "01/2026", 1, QDate(2026, 1, 31), "L", 1.0});
        Linha(*ds, {"123", QVariant(), 1.0, 1, "01/2026", 1, QDate(2026, 1, 31), "L", 1.0});
        Linha(*ds, {QVariant(), QVariant(), 1.0, 1, "01/2026", 1, QDate(2026, 1, 31), "L", 1.0});
        const auto api = t->funcoes->CriaPelvaroAPI();
        QVERIFY(!api->ImportarMovimento(QStringLiteral("P"), ds.get()));
        // One line per element in index order, with messages in reply order: element 0 gets A,
        // then D.
        QCOMPARE(Linhas(*api), QStringList({QStringLiteral(R"(CPF: 1234: "A", "D")"),
                                            QStringLiteral(R"(CPF: 123: "B")"),
                                            QStringLiteral(R"(CPF: : "C", "E")")}));
    }

    void exclusao_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("linhas");
        // Deletion failures start with this header line, which ends in a carriage return.
        const QString cabecalho = QStringLiteral("Ocorreram erros na execução:\r");
        QTest::newRow("deleted") << 200 << QByteArray() << true << QStringList();
        QTest::newRow("refused") << 200 << QByteArray(R"({"error": "Processo não encontrado"})")
                                 << false
                                 << QStringList{cabecalho,
                                                QStringLiteral("Processo não encontrado")};
        QTest::newRow("status 404")
            << 404 << QByteArray(R"({"error": "x"})") << false
            << QStringList{cabecalho, QStringLiteral("HTTP/1.1 404 Not Found")};
    }
    void exclusao()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, ok);
        QFETCH(QStringList, linhas);
        // Same session path as the import, under the DELETE method.
        web->Rota("DELETE", QStringLiteral("/api//Pelvaro/ExcluirMovimento/1/2"),
                  [=](const TRequisicaoRecebida &) { return Resposta(corpo, status); });
        const auto api = t->funcoes->CriaPelvaroAPI();
        QCOMPARE(api->ExcluirMovimento(QStringLiteral("PROC-7")), ok);
        QCOMPARE(Linhas(*api), linhas);

        const auto chamadas = Chamadas();
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas[0].Metodo, QByteArray("DELETE"));
        // The body names only the process.
        QCOMPARE(chamadas[0].Corpo, QByteArray(R"({"identificacaoProcesso":"PROC-7"})"));
        QCOMPARE(chamadas[0].Cabecalho("CodUser"), QByteArray("42"));
    }

    void servicoForaDoAr()
    {
        // The port closes before the call: the failure becomes a line.
        const QString base = web->UrlBase() + QStringLiteral("/api");
        // UrlBase must be read before this line, since web is null after it.
        web.reset();
        Aplicacao->SetAPIVornDMS(base);
        const auto api = t->funcoes->CriaPelvaroAPI();
        QVERIFY(!api->ExcluirMovimento(QStringLiteral("PROC-7")));
        // The header plus one line with the connection failure, whose text is not fixed.
        QCOMPARE(api->Erros()->Count(), 2);
        QCOMPARE((*api->Erros())[0], QStringLiteral("Ocorreram erros na execução:\r"));
        QVERIFY(!(*api->Erros())[1].isEmpty());
    }
};

OMBRIL_TEST(TestPelvaroAPI)
#include "tst_PelvaroAPI.moc"
