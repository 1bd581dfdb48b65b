/*
 * Tests the general data module's JSON request against a local HTTPS test server whose certificate
 * authority is trusted through a TLS fixture. The checks cover the lines each request adds to the
 * monitor files, and the static cleaning of a reply text. initTestCase builds the TLS fixture,
 * trusts its authority, then starts the data fixture and the web server with its routes;
 * cleanupTestCase tears them down in reverse order. Each monitor row switches the monitor on to
 * take a baseline line count, sets the state under test, makes the call, and compares only the
 * lines added since.
 */
#include "GeralTeste.h"

#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TestRegistry.h"
#include "TlsFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// The web API's JSON exchange as the application server's monitor sees
// it, against the real server and a TLS stand-in of the web API on
// loopback; and the cleaning of a reply the web API sent as a JSON text.

class TestGeralRequisicaoJson : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    // Created after the TLS authority is trusted and released before it is cleared.
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<TServidorHttpTeste> web;

    // The lines of this session's monitor, without their date and time;
    // empty before the monitor was first switched on.
    QStringList LinhasDoMonitor() const
    {
        QStringList linhas;
        // Searches every monitor_*.txt below the database's folder, including session subfolders.
        QDirIterator it(QFileInfo(t->servidor->DatabaseFile()).absolutePath(),
                        {QStringLiteral("monitor_*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
                linhas << l.mid(l.indexOf(QStringLiteral(" -  ")) + 4);
        }
        return linhas;
    }

private slots:
    void initTestCase()
    {
        tls = std::make_unique<TlsFixture>();
        // Trusted before any request is made, so the server's certificate verifies.
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        // A zero result fails the setup.
        QVERIFY(web->Inicia() != 0);
        // Each route answers with a fixed body: a JSON object, a JSON string, an empty body, a
        // JSON string with status 500, and "true" for the token route.
        web->Rota("GET", QStringLiteral("/api/itens"),
                  [](const TRequisicaoRecebida &) { return Resposta(R"({"itens":[1,2]})"); });
        web->Rota("POST", QStringLiteral("/api/itens"),
                  [](const TRequisicaoRecebida &) { return Resposta(R"("gravado")"); });
        web->Rota("GET", QStringLiteral("/api/vazio"),
                  [](const TRequisicaoRecebida &) { return Resposta(QByteArray()); });
        web->Rota("GET", QStringLiteral("/api/falha"),
                  [](const TRequisicaoRecebida &) { return Resposta(R"("quebrou")", 500); });
        web->Rota("POST", QStringLiteral("/api/Geral/Cadastros/Usuarios/ValidarToken"),
                  [](const TRequisicaoRecebida &) { return Resposta("true"); });
    }
    void cleanupTestCase()
    {
        web.reset();
        t.reset();
        // Trust is cleared before the fixture that owns the authority is released.
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    // Each exchange with the monitor on or off: the lines it adds to the
    // monitor, "%1" standing for the stand-in's address.
    void theMonitorLines_data()
    {
        QTest::addColumn<bool>("ligado");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<QStringList>("linhas");
        // Row expectations: with the monitor off nothing is added. A GET logs the address and the
        // Response, and a POST also logs the Request. An empty reply or a failed call logs only
        // the address line, and the token route logs nothing even with the monitor on.
        QTest::newRow("monitor off") << false << "GET"
                                     << "/api/itens"
                                     << "" << false << QStringList();
        QTest::newRow("a read: address and reply")
            << true << "GET"
            << "/api/itens"
            << "" << false << QStringList{"GET - %1/api/itens", R"(Response: {"itens":[1,2]})"};
        QTest::newRow("a write: address, request and reply")
            << true << "POST"
            << "/api/itens"
            << R"({"Nome":"Filtro"})" << false
            << QStringList{"POST - %1/api/itens", R"(Request: {"Nome":"Filtro"})",
                           R"(Response: "gravado")"};
        QTest::newRow("an empty reply writes no reply line")
            << true << "GET"
            << "/api/vazio"
            << "" << false << QStringList{"GET - %1/api/vazio"};
        QTest::newRow("a failed call writes no reply line")
            << true << "GET"
            << "/api/falha"
            << "" << true << QStringList{"GET - %1/api/falha"};
        // The sign-in's token check carries the session's token.
        QTest::newRow("a token route stays out of the monitor")
            << true << "POST"
            << "/api/Geral/Cadastros/Usuarios/ValidarToken"
            << R"({"token":"abc.def"})" << false << QStringList();
    }
    void theMonitorLines()
    {
        QFETCH(bool, ligado);
        QFETCH(QString, metodo);
        QFETCH(QString, rota);
        QFETCH(QString, corpo);
        QFETCH(bool, falha);
        QFETCH(QStringList, linhas);
        // Switched on first, so the existing files are read for the baseline count antes.
        t->conexao->HabilitaMonitor(true);
        const qsizetype antes = LinhasDoMonitor().size();
        t->conexao->HabilitaMonitor(ligado);
        // The module's monitor flag follows the connection's switch.
        QCOMPARE(t->geral->MonitorAtivo(), ligado);

        const QString erro = ErroDe(
            [&] { t->geral->RequisicaoJSON(web->UrlBase() + rota, metodo, corpo, true, false); });
        // Only the route answering 500 makes the call raise an error.
        QCOMPARE(!erro.isEmpty(), falha);

        // Switched on only to read the files, then off again afterwards.
        t->conexao->HabilitaMonitor(true);
        // The lines past the baseline are the ones this call wrote.
        const QStringList novas = LinhasDoMonitor().mid(antes);
        t->conexao->HabilitaMonitor(false);
        QStringList esperadas;
        for (const QString &l : std::as_const(linhas))
            esperadas << l.arg(web->UrlBase());
        QCOMPARE(novas, esperadas);
    }

    void aReplySentAsAJsonText_data()
    {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("limpo");
        // One pair of outer quotes is removed only when the text both starts and ends with a
        // quote. A lone or unmatched quote stays, as do inner quotes.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain text") << "Nota gravada"
                                    << "Nota gravada";
        QTest::newRow("in double quotes") << "\"Nota gravada\""
                                          << "Nota gravada";
        QTest::newRow("two quotes alone") << "\"\""
                                          << "";
        QTest::newRow("one quote alone") << "\""
                                         << "\"";
        QTest::newRow("only begins with a quote") << "\"Nota gravada"
                                                  << "\"Nota gravada";
        QTest::newRow("only ends with a quote") << "Nota gravada\""
                                                << "Nota gravada\"";
        // Worked case: "Erro 1\r\nErro 2\r\n" in quotes loses its outer quotes, and each escaped
        // \r\n becomes a real carriage return and line feed.
        QTest::newRow("escaped line breaks") << "\"Erro 1\\r\\nErro 2\\r\\n\""
                                             << "Erro 1\r\nErro 2\r\n";
        // The escaped pair is turned into real breaks with or without surrounding quotes, but an
        // escaped \n on its own stays as written.
        QTest::newRow("escaped line break outside quotes") << "a\\r\\nb"
                                                           << "a\r\nb";
        QTest::newRow("a line feed alone stays escaped") << "\"a\\nb\""
                                                         << "a\\nb";
        QTest::newRow("quotes inside stay") << "\"diz \"sim\"\""
                                            << "diz \"sim\"";
    }
    void aReplySentAsAJsonText()
    {
        QFETCH(QString, retorno);
        QFETCH(QString, limpo);
        // A static function, so it needs no fixture or server.
        QCOMPARE(TdmGeral::TrataRetornoVornDMS(retorno), limpo);
    }
};

OMBRIL_TEST(TestGeralRequisicaoJson)
#include "tst_GeralRequisicaoJson.moc"
