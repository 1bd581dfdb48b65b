/*
 * Exercises the general module's web calls end to end: the released-menu lookup and its cache, the
 * hold on web-only menus, browser launches carrying a Base64 JSON token, the build-age check, and
 * the invoice cancellation post. QtTest runs init before each test function; init starts a fresh
 * TLS HTTP server on loopback with a token route and a menu route that answers whatever
 * respostaMenus holds, then NovoModulo rebuilds the module so its caches start empty. Launches are
 * recorded by TNavegadorTeste, which initTestCase installs once. Assertions read back the recorded
 * programs and arguments, the requests the server logged, the dialogs TGeralTeste collected, or
 * rows of GER_LOG_ERRO. cleanupTestCase tears down in the reverse order of setup.
 */
#include "GeralTeste.h"

#include "EConvertError.h"
#include "NotaFiscalModel.h"
#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TNavegador.h"
#include "TestRegistry.h"
#include "TlsFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>

// The web menus, the web front end's launches and build check, and the
// invoice cancellation call: against the real application server (the
// user's grants, the error log) and a TLS stand-in of the web API on
// loopback; the browser is a stand-in that records what would start.

namespace
{

// Seed rows that the grant tests depend on. User 7 (ANA) at company 1 has menu 300 with 'L' and
// 400 with 'C' at dealership 1, and 15020 with no privilege there. At dealership 2 the same user
// has 400 with 'L'. User 8 has no grants at all.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (8, 'BIA');
INSERT INTO GER_MENU (MENU) VALUES (300);
INSERT INTO GER_MENU (MENU) VALUES (400);
INSERT INTO GER_MENU (MENU) VALUES (15020);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA, PRIVILEGIO) VALUES (7, 300, 1, 1, 'L');
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA, PRIVILEGIO) VALUES (7, 400, 1, 1, 'C');
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 15020, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA, PRIVILEGIO) VALUES (7, 400, 1, 2, 'L');
)";

// Address of the principal web application. Launches for menus opened there expect "--app="
// followed by this address and "/#/externallogin?token=". A listed menu of another application has
// that application's name in place of the last path segment.
const char *const kWeb = "https://web.exemplo/VornDMSPrincipal";
// Expected text of the error dialog for a held web-only menu, compared exactly, including the CRLF
// between the two sentences.
const char *const kMensagemSomenteWeb =
    "Este menu só pode ser acessado através do Vorn DMS (Web).\r\n"
    "Contate o administrador do sistema solicitando a instalação/atualização.";
// Body answered by /api/token. Every authenticated call checked below must carry its access_token
// as the header "Bearer abc.def".
const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
// Chamadas compares only the URL path, so the query items sent on the menu route do not split the
// request counts.
const QString kRotaMenus = QStringLiteral("/api/Geral/Cadastros/Usuarios/MenusLiberadosWEB/");
const QString kRotaInfo = QStringLiteral("/api/Geral/InfoAplicacao/Obter");
const QString kRotaCancela =
    QStringLiteral("/api/Pecas/Transacoes/Entradas/EntradaLoteXmlNfe/NotaCanceladaExcluidaSistema");

// Records what would be started.
class TNavegadorTeste : public TNavegador
{
public:
    // Parallel lists: entry i of programas and entry i of argumentos belong to the same launch.
    // init clears both.
    QStringList programas;
    QList<QStringList> argumentos;

protected:
    // Records the launch and returns true, so the caller treats the program as started. The second
    // parameter is ignored.
    bool Inicia(const QString &programa, const QString &, const QStringList &args) override
    {
        programas << programa;
        argumentos << args;
        return true;
    }
};

// The system's browser start on a machine without the named browser: what
// the desktop would be asked to open instead.
class TNavegadorAusente : public TNavegador
{
public:
    // Each address the desktop was asked to open, in call order.
    QStringList enderecos;

protected:
    // Records the address and reports success instead of opening anything.
    bool IniciaEndereco(const QString &endereco) override
    {
        enderecos << endereco;
        return true;
    }
};

// The payload of a launch argument "--app=<prefixo><token>[&urlParams=...]".
QJsonObject Payload(const QString &argumento, const QString &prefixo)
{
    // A non-matching prefix yields an empty object, so a comparison against an expected payload
    // fails instead of reading garbage.
    if (!argumento.startsWith(prefixo))
        return {};
    // Keeps only the part before the first '&'. For example, "T&urlParams=P" after the prefix
    // gives "T", which drops the parameters segment.
    const QString token = argumento.mid(prefixo.size()).section(QLatin1Char('&'), 0, 0);
    // Invalid Base64 or JSON that is not an object also ends in an empty QJsonObject.
    return QJsonDocument::fromJson(QByteArray::fromBase64(token.toLatin1())).object();
}

} // namespace

// Shared fixture for all cases. tls, t and navegador live for the whole run, while web and the
// module are rebuilt for each test.
class TestGeralWeb : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    // Owns the database and both modules. Its dialogs list collects what the module would have
    // shown.
    std::unique_ptr<TGeralTeste> t;
    // Recreated by init, so Recebidas holds only this test's requests and routes added by one test
    // do not reach the next.
    std::unique_ptr<TServidorHttpTeste> web;
    // Installed by pointer as the process-wide browser, so it must outlive the installation.
    // cleanupTestCase uninstalls it first.
    TNavegadorTeste navegador;
    // What the menu route answers next.
    TRespostaTeste respostaMenus;

    // The reference changes whenever NovoModulo recreates the module, so callers must not keep it
    // across that call.
    TdmGeral &g() { return *t->geral; }

    // Returns the requests whose path equals caminho, in arrival order, so index 0 is the first
    // such call.
    QList<TRequisicaoRecebida> Chamadas(const QString &caminho) const
    {
        QList<TRequisicaoRecebida> chamadas;
        for (const auto &r : web->Recebidas) {
            if (r.Url.path() == caminho)
                chamadas << r;
        }
        return chamadas;
    }

    // A fresh module (empty caches) for user 7 at company 1, dealership 1.
    void NovoModulo()
    {
        // Dropping both modules discards cached menu lists and grants. The session values are then
        // set again on the new instances.
        t->geralBD.reset();
        t->geral.reset();
        t->CriaModulos();
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetUsuario(7);
        Aplicacao->SetLoginUsuario(QStringLiteral("ANA"));
        Aplicacao->SetURLVornDMS(QString::fromLatin1(kWeb));
    }

private slots:
    void initTestCase()
    {
        // The fixture's authority is trusted before any module exists, so the module's HTTPS calls
        // to the loopback server can complete.
        tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        TNavegador::Instala(&navegador);
        t = std::make_unique<TGeralTeste>();
        // A false return from seeding stops the whole class here.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        Aplicacao->SetsPbSenhaUsuario(QStringLiteral("s3nh@"));
    }
    void cleanupTestCase()
    {
        // Reverse of initTestCase: the modules go first, then the browser hook, the trusted
        // authorities, and finally the TLS fixture.
        t.reset();
        TNavegador::Instala(nullptr);
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    void init()
    {
        // The server presents a certificate from the same fixture whose authority initTestCase
        // trusted.
        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        // A zero return from Inicia fails the test before any route is used.
        QVERIFY(web->Inicia() != 0);
        // Points the module's API base at this server, so every web call of the module lands here.
        Aplicacao->SetAPIVornDMS(web->UrlBase() + QStringLiteral("/api"));
        web->Rota("POST", QStringLiteral("/api/token"),
                  [](const TRequisicaoRecebida &) { return Resposta(kToken); });
        // Default answer is an empty list, so no menu counts as released unless a test sets
        // respostaMenus.
        respostaMenus = Resposta("[]");
        // The lambda reads respostaMenus when each request arrives, so a test may change the
        // answer between two calls.
        web->Rota("GET", kRotaMenus, [this](const TRequisicaoRecebida &) { return respostaMenus; });
        navegador.programas.clear();
        navegador.argumentos.clear();
        t->dialogos.clear();
        // An empty default browser, so any test that names one sets it itself.
        Aplicacao->SetNavegadorPadrao(QString());
        NovoModulo();
    }
    // aCancellationWithTheWebApiDownIsFalse already resets web. Resetting an empty unique_ptr
    // again does nothing.
    void cleanup() { web.reset(); }

    void theWebOnlyMenus()
    {
        const auto &m = TdmGeral::MenusSomenteWeb;
        // The table must stay strictly ascending: sorted with no adjacent duplicates, so
        // binary_search on it is valid.
        QCOMPARE(std::size(m), size_t(309));
        QVERIFY(std::is_sorted(std::begin(m), std::end(m)));
        QVERIFY(std::adjacent_find(std::begin(m), std::end(m)) == std::end(m));
        QCOMPARE(m[0], 15020);
        QCOMPARE(m[308], 113020);
        QVERIFY(std::binary_search(std::begin(m), std::end(m), 89051));
    }

    void withoutWebAddressOnlyWebOnlyMenusAreHeld_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("retido");
        // 15020 is web-only and has no 'L' grant, so it is held and shows the error. 300 has 'L'
        // but no address, so it is not held. 400 is a desktop menu.
        QTest::newRow("web-only, granted 'L' nowhere") << 15020 << true;
        QTest::newRow("granted 'L', but no web address") << 300 << false;
        QTest::newRow("desktop menu") << 400 << false;
    }
    void withoutWebAddressOnlyWebOnlyMenusAreHeld()
    {
        QFETCH(int, menu);
        QFETCH(bool, retido);
        // With the web address cleared, the menu is not available and cannot be forced open.
        Aplicacao->SetURLVornDMS(QString());
        QVERIFY(!g().MenuDisponivelWEB(menu, 0));
        QVERIFY(!g().ForcarAberturaMenuWEB(menu));
        // Returns true only when the menu is held, and that case shows exactly one error dialog.
        QCOMPARE(g().VerificaMenuWebEAbreNavegador(menu, true, 0), retido);
        QCOMPARE(t->dialogos.size(), retido ? 1 : 0);
        if (retido) {
            QCOMPARE(t->dialogos[0].Text, QString::fromUtf8(kMensagemSomenteWeb));
            QCOMPARE(t->dialogos[0].Kind, mtError);
        }
        // With the address empty, no request reaches the server, not even the token request, and
        // nothing is launched.
        QVERIFY(web->Recebidas.isEmpty());
        QVERIFY(navegador.programas.isEmpty());
    }

    void aReleasedMenuOpensInItsWebApplication()
    {
        respostaMenus = Resposta(R"([{"menu":"500","menuPai":"5","desMenu":"Agenda",)"
                                 R"("rota":"agenda","aplicacao":"VornDMSOficina"},)"
                                 R"({"menu":"15020","menuPai":"5","desMenu":"Painel",)"
                                 R"("rota":"painel","aplicacao":"VornDMSPrincipal"}])");
        // Asked without opening: the desktop screen stays closed, no browser.
        QVERIFY(g().VerificaMenuWebEAbreNavegador(500, false, 5));
        QVERIFY(navegador.programas.isEmpty());
        // The same check with opening requested launches the browser. The list comes from the
        // cache filled by the call above.
        QVERIFY(g().VerificaMenuWebEAbreNavegador(500, true, 5));
        QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
        // The application named in the list entry replaces the last segment of kWeb.
        const QString prefixo =
            QStringLiteral("--app=https://web.exemplo/VornDMSOficina/#/externallogin?token=");
        // value(0).value(0) gives an empty string when nothing was launched, and Payload then
        // returns an empty object.
        const QJsonObject payload = Payload(navegador.argumentos.value(0).value(0), prefixo);
        // pathFrontend carries the menu number as text, not the entry's rota "agenda".
        QCOMPARE(payload.value(QStringLiteral("pathFrontend")).toString(), QStringLiteral("500"));
        QCOMPARE(payload.value(QStringLiteral("empresa")).toInt(), 1);
        QCOMPARE(payload.value(QStringLiteral("revenda")).toInt(), 1);
        QVERIFY(t->dialogos.isEmpty());

        // One request, authenticated, for the session's company, dealership,
        // user and the parent menu.
        const auto chamadas = Chamadas(kRotaMenus);
        // Two checks led to one request, because the list is cached after the first load.
        QCOMPARE(chamadas.size(), 1);
        const QUrlQuery consulta(chamadas[0].Url);
        QCOMPARE(consulta.queryItemValue(QStringLiteral("empresa")), QStringLiteral("1"));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("revenda")), QStringLiteral("1"));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("usuario")), QStringLiteral("7"));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("menupai")), QStringLiteral("5"));
        QCOMPARE(chamadas[0].Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
        QCOMPARE(chamadas[0].Cabecalho("CodUser"), QByteArray("7"));

        // A menu of the list that is not asked for, and one not listed.
        QVERIFY(g().MenuDisponivelWEB(15020, 0));
        QVERIFY(!g().MenuDisponivelWEB(501, 0));
        // Still one request: both further lookups were answered from the cached list.
        QCOMPARE(Chamadas(kRotaMenus).size(), 1);
    }

    void theReleasedMenusAreKeptPerCompanyDealershipAndUser()
    {
        respostaMenus = Resposta(R"([{"menu":"500","aplicacao":"VornDMSOficina"}])");
        QVERIFY(g().MenuDisponivelWEB(500, 0));
        // With parent menu 0, the menupai item is left out of the query.
        QVERIFY(
            !QUrlQuery(Chamadas(kRotaMenus).value(0).Url).hasQueryItem(QStringLiteral("menupai")));
        // Another parent: the same list.
        QVERIFY(g().MenuDisponivelWEB(500, 9));
        QCOMPARE(Chamadas(kRotaMenus).size(), 1);

        respostaMenus = Resposta("[]");
        // A dealership change forces a reload. The second request carries revenda=2, and the empty
        // answer leaves 500 unreleased.
        Aplicacao->SetRevenda(2);
        QVERIFY(!g().MenuDisponivelWEB(500, 0));
        QCOMPARE(Chamadas(kRotaMenus).size(), 2);
        QCOMPARE(
            QUrlQuery(Chamadas(kRotaMenus).value(1).Url).queryItemValue(QStringLiteral("revenda")),
            QStringLiteral("2"));

        respostaMenus = Resposta(R"([{"menu":"500","aplicacao":"VornDMSOficina"}])");
        Aplicacao->SetUsuario(8);
        QVERIFY(g().MenuDisponivelWEB(500, 0));
        Aplicacao->SetEmpresa(2);
        QVERIFY(g().MenuDisponivelWEB(500, 0));
        // Four loads in total: the first one, dealership 2, user 8, and company 2. Each change of
        // the triple misses the cache.
        QCOMPARE(Chamadas(kRotaMenus).size(), 4);
    }

    void aFailedLoadIsShownOnceAndHoldsNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        // A 500 status, a non-JSON body, and JSON that is not a list of menu objects must each end
        // in the same failure path.
        QTest::newRow("server error") << 500 << QByteArray("{\"erro\":\"falhou\"}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        // JSON of another shape: no list of menus can be read from it.
        QTest::newRow("a null menu") << 200 << QByteArray("[null]");
        QTest::newRow("a null among menus")
            << 200 << QByteArray(R"([{"menu":"500","aplicacao":"VornDMSOficina"},null])");
        QTest::newRow("a text") << 200 << QByteArray("\"401\"");
        QTest::newRow("a number") << 200 << QByteArray("401");
    }
    void aFailedLoadIsShownOnceAndHoldsNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        respostaMenus = Resposta(corpo, status);
        // The failed load reports the menu as not released and does not launch anything.
        QVERIFY(!g().VerificaMenuWebEAbreNavegador(401, true, 0));
        QCOMPARE(t->dialogos.size(), 1);
        const QString prefixo = QStringLiteral("Falha ao carregar os menus Web.");
        QVERIFY2(t->dialogos[0].Text.startsWith(prefixo), qPrintable(t->dialogos[0].Text));
        // The dialog adds detail after the fixed prefix, so the test requires more than the prefix
        // alone.
        QVERIFY(t->dialogos[0].Text.size() > prefixo.size());
        // The next check makes no new request and shows nothing.
        QVERIFY(!g().MenuDisponivelWEB(401, 0));
        // The failure is cached as well: the second check neither asks the server again nor shows
        // a second dialog.
        QCOMPARE(Chamadas(kRotaMenus).size(), 1);
        QCOMPARE(t->dialogos.size(), 1);
        QVERIFY(navegador.programas.isEmpty());
    }

    void aMenuNumberThatIsNoIntegerRaises()
    {
        // "1A" cannot be read as an integer menu number. The test requires EConvertError to escape
        // MenuDisponivelWEB rather than become a dialog.
        respostaMenus = Resposta(R"([{"menu":"1A","aplicacao":"VornDMSOficina"}])");
        bool levantou = false;
        try {
            g().MenuDisponivelWEB(500, 0);
        } catch (const EConvertError &) {
            levantou = true;
        }
        QVERIFY(levantou);
    }

    void aGrantedMenuOpensInThePrincipalApplication_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("aberto");
        // At dealership 1, only 300 ('L') opens. At dealership 2, 400 has 'L' and opens, while 300
        // does not.
        QTest::newRow("privilege L") << 1 << 300 << true;
        QTest::newRow("another privilege") << 1 << 400 << false;
        QTest::newRow("no privilege") << 1 << 15020 << false;
        QTest::newRow("L at the other dealership") << 2 << 400 << true;
        QTest::newRow("L only at the first dealership") << 2 << 300 << false;
    }
    void aGrantedMenuOpensInThePrincipalApplication()
    {
        QFETCH(int, revenda);
        QFETCH(int, menu);
        QFETCH(bool, aberto);
        // A list naming another application, for another menu, so that the
        // launch must not keep it.
        respostaMenus = Resposta(R"([{"menu":"999","aplicacao":"VornDMSOficina"}])");
        // Caches a list that names another application for menu 999. A granted menu must still
        // launch at kWeb's application, not the cached one.
        QVERIFY(g().MenuDisponivelWEB(999, 0));
        // The grants of the first dealership are read before the switch.
        QCOMPARE(g().ForcarAberturaMenuWEB(300), true);
        Aplicacao->SetRevenda(revenda);
        // Grants are looked up for the dealership now set, following the row's revenda.
        QCOMPARE(g().ForcarAberturaMenuWEB(menu), aberto);
        // Also true for 15020, which is held with the error dialog without opening. In the "no
        // privilege" row, aberto is false but the expected result is true and no program is
        // recorded.
        QCOMPARE(g().VerificaMenuWebEAbreNavegador(menu, true, 0), aberto || menu == 15020);
        QCOMPARE(navegador.programas.size(), aberto ? 1 : 0);
        if (aberto) {
            const QString prefixo = QStringLiteral("--app=") + QString::fromLatin1(kWeb) +
                                    QStringLiteral("/#/externallogin?token=");
            const QJsonObject payload = Payload(navegador.argumentos[0].value(0), prefixo);
            QCOMPARE(payload.value(QStringLiteral("pathFrontend")).toString(),
                     QString::number(menu));
            QCOMPARE(payload.value(QStringLiteral("revenda")).toInt(), revenda);
        }
    }

    void theBuildIsOutdatedAfterTenDays_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QDate>("processamento");
        QTest::addColumn<bool>("desatualizado");
        QTest::addColumn<bool>("registraErro");
        const QByteArray build = R"({"versaoBuildAplicacao":"20240101.1532"})";
        // Build "20240101.1532" dates from 2024-01-01. A processing date of 2024-01-11 is ten days
        // later and still current, while 2024-01-12 is eleven days later and outdated. An
        // unreadable build or body returns false and writes one log row.
        QTest::newRow("ten days old") << build << QDate(2024, 1, 11) << false << false;
        QTest::newRow("eleven days old") << build << QDate(2024, 1, 12) << true << false;
        QTest::newRow("built today") << build << QDate(2024, 1, 1) << false << false;
        QTest::newRow("no date in the build") << QByteArray(R"({"versaoBuildAplicacao":"v1.2"})")
                                              << QDate(2024, 1, 12) << false << true;
        QTest::newRow("not JSON") << QByteArray("erro") << QDate(2024, 1, 12) << false << true;
    }
    void theBuildIsOutdatedAfterTenDays()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(QDate, processamento);
        QFETCH(bool, desatualizado);
        QFETCH(bool, registraErro);
        web->Rota("GET", kRotaInfo,
                  [resposta](const TRequisicaoRecebida &) { return Resposta(resposta); });
        // Clears the log so the count below belongs to this row alone.
        t->Banco()->Execute(QStringLiteral("DELETE FROM GER_LOG_ERRO"), {}, nullptr);
        Aplicacao->SetDataProcessamento(QDateTime(processamento, QTime(0, 0)));
        QCOMPARE(g().VornDMSWebDesatualizado(), desatualizado);
        QCOMPARE(Chamadas(kRotaInfo).size(), 1);
        QCOMPARE(Chamadas(kRotaInfo)[0].Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
        QCOMPARE(t->Valor(QStringLiteral("SELECT COUNT(*) FROM GER_LOG_ERRO")).toInt(),
                 registraErro ? 1 : 0);
        if (registraErro) {
            // Fields of the log row joined by '|': message, form name, user 7, company 1,
            // dealership 1 and flag N.
            QCOMPARE(t->Valor(QStringLiteral("SELECT MENSAGEM || '|' || FORMULARIO || '|' || "
                                             "USUARIO || '|' || EMPRESA || '|' || REVENDA || "
                                             "'|' || VORN_DMS FROM GER_LOG_ERRO"))
                         .toString(),
                     QStringLiteral("Não foi possível verificar a versão do Vorn DMS Web na "
                                    "abertura do programa.|udmGeral|7|1|1|N"));
        }
        // Build-check failures go to the log only and never to a dialog.
        QVERIFY(t->dialogos.isEmpty());
    }

    void aFailedBuildCheckIsLogged()
    {
        // No route: the web API answers 404.
        t->Banco()->Execute(QStringLiteral("DELETE FROM GER_LOG_ERRO"), {}, nullptr);
        // With no info route the server answers 404. The check returns false and logs one row with
        // EMESSAGE filled.
        QVERIFY(!g().VornDMSWebDesatualizado());
        QCOMPARE(t->Valor(QStringLiteral("SELECT COUNT(*) FROM GER_LOG_ERRO WHERE EMESSAGE IS "
                                         "NOT NULL"))
                     .toInt(),
                 1);
    }

    void theBrowserIsGivenOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("argumento");
        // http and https addresses are launched. A file URL and a program path launch nothing.
        // With an empty url, the parameters alone form the address.
        QTest::newRow("address and query") << "https://ajuda.exemplo/manual"
                                           << "?secao=3"
                                           << "--app=https://ajuda.exemplo/manual?secao=3";
        QTest::newRow("http") << "http://ajuda.exemplo"
                              << ""
                              << "--app=http://ajuda.exemplo";
        QTest::newRow("a file") << "file:///etc/passwd"
                                << ""
                                << "";
        QTest::newRow("no address") << ""
                                    << "https://x.exemplo"
                                    << "--app=https://x.exemplo";
        QTest::newRow("a program") << "C:\\Windows\\calc.exe"
                                   << ""
                                   << "";
    }
    void theBrowserIsGivenOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, parametros);
        QFETCH(QString, argumento);
        // A different default browser is set, yet the launch below still records the same program.
        Aplicacao->SetNavegadorPadrao(QStringLiteral("firefox"));
        g().AbrirNavegador(url, parametros);
        if (argumento.isEmpty()) {
            QVERIFY(navegador.programas.isEmpty());
        } else {
            QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
            QCOMPARE(navegador.argumentos.value(0), QStringList(argumento));
        }
    }

    void theEmailScreenOpensOnThePrincipalAddress()
    {
        // A check that named another application, and a browser of the
        // user's own: the e-mail screen keeps the address and chrome.
        respostaMenus = Resposta(R"([{"menu":"500","aplicacao":"VornDMSOficina"}])");
        QVERIFY(g().MenuDisponivelWEB(500, 0));
        Aplicacao->SetNavegadorPadrao(QStringLiteral("firefox"));
        // The e-mail settings screen opens on the principal address even though the cached list
        // named another application.
        g().ConfiguracaoMicrosoftOAuth2();
        QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
        const QString prefixo = QStringLiteral("--app=") + QString::fromLatin1(kWeb) +
                                QStringLiteral("/#/externallogin?token=");
        const QString argumento = navegador.argumentos.value(0).value(0);
        // Without parameters there is no urlParams segment at all.
        QVERIFY(!argumento.contains(QStringLiteral("urlParams")));
        // The whole payload is compared: session company and dealership, login, an empty senha,
        // the screen's route, and data as JSON null.
        QCOMPARE(Payload(argumento, prefixo),
                 QJsonObject({{QStringLiteral("empresa"), 1},
                              {QStringLiteral("revenda"), 1},
                              {QStringLiteral("user"),
                               QJsonObject({{QStringLiteral("login"), QStringLiteral("ANA")},
                                            {QStringLiteral("senha"), QString()}})},
                              {QStringLiteral("pathFrontend"),
                               QStringLiteral("mnt-email-microsoft-oauth2")},
                              {QStringLiteral("data"), QJsonValue::Null}}));
    }

    // Without the browser the launch names, the desktop's browser opens the
    // same whole address: the web application, the route and the session
    // in the token, the parameters; on one line, as a browser reads it.
    void withoutTheBrowserTheDesktopOpensTheWholeAddress_data()
    {
        QTest::addColumn<QString>("abertura");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QByteArray>("parametros");
        // The three ways a launch starts: a listed menu of another application, a screen with
        // parameters, and the e-mail settings screen.
        QTest::newRow("a released menu")
            << "menu"
            << "https://web.exemplo/VornDMSOficina/#/externallogin?token="
            << "500" << QByteArray();
        QTest::newRow("a screen with parameters")
            << "parametros" << QString::fromLatin1(kWeb) + "/#/externallogin?token="
            << "pagamento" << QByteArray("[\"a\",\"b\"]");
        QTest::newRow("the e-mail settings")
            << "email" << QString::fromLatin1(kWeb) + "/#/externallogin?token="
            << "mnt-email-microsoft-oauth2" << QByteArray();
    }
    void withoutTheBrowserTheDesktopOpensTheWholeAddress()
    {
        QFETCH(QString, abertura);
        QFETCH(QString, endereco);
        QFETCH(QString, rota);
        QFETCH(QByteArray, parametros);
        // An empty directory as PATH, so no browser program can be found and the launch falls back
        // to the desktop open.
        QTemporaryDir vazia;
        QVERIFY(vazia.isValid());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(vazia.path()));
        TNavegadorAusente ausente;
        TNavegador::Instala(&ausente);
        // Restores the recording browser and the old PATH on every exit, including a QVERIFY that
        // returns early.
        const auto volta = qScopeGuard([&] {
            TNavegador::Instala(&navegador);
            qputenv("PATH", path);
        });
        // A long login, so that the token runs over one line of Base64.
        Aplicacao->SetLoginUsuario(QStringLiteral("ANA.MARIA.DA.SILVA.OLIVEIRA"));
        Aplicacao->SetNavegadorPadrao(QStringLiteral("navegador-da-loja"));
        // Dispatches on the row to the call that starts that kind of launch.
        if (abertura == u"menu") {
            respostaMenus = Resposta(R"([{"menu":"500","aplicacao":"VornDMSOficina"}])");
            QVERIFY(g().VerificaMenuWebEAbreNavegador(500, true, 0));
        } else if (abertura == u"parametros") {
            g().AbreMenuWeb(rota, {QStringLiteral("a"), QStringLiteral("b")});
        } else {
            g().ConfiguracaoMicrosoftOAuth2();
        }

        QCOMPARE(ausente.enderecos.size(), 1);
        const QString aberto = ausente.enderecos[0];
        QVERIFY2(aberto.startsWith(endereco), qPrintable(aberto));
        // The Base64 token must reach the desktop unwrapped, with no CR or LF inside the address.
        QVERIFY2(!aberto.contains(u'\r') && !aberto.contains(u'\n'), qPrintable(aberto));
        const QString resto = aberto.mid(endereco.size());
        // The token ends at "&urlParams=". When that marker is absent, section 1 below is empty
        // and decodes to an empty QByteArray, which matches the rows that have no parameters.
        const QString token = resto.section(QStringLiteral("&urlParams="), 0, 0);
        const QJsonObject payload =
            QJsonDocument::fromJson(QByteArray::fromBase64(token.toLatin1())).object();
        QCOMPARE(payload.value(u"pathFrontend").toString(), rota);
        QCOMPARE(payload.value(u"empresa").toInt(), 1);
        QCOMPARE(payload.value(u"user").toObject().value(u"login").toString(),
                 QStringLiteral("ANA.MARIA.DA.SILVA.OLIVEIRA"));
        QCOMPARE(QByteArray::fromBase64(resto.section(QStringLiteral("&urlParams="), 1).toLatin1()),
                 parametros);
    }

    void theLaunchParameters_data()
    {
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<QByteArray>("lista");
        // One parameter is listed unquoted, as "[x]". Several are quoted and separated by commas.
        // Empty strings are dropped before encoding.
        QTest::newRow("one, unquoted") << QStringList{"x"} << QByteArray("[x]");
        QTest::newRow("two, quoted") << QStringList{"a", "b"} << QByteArray("[\"a\",\"b\"]");
        QTest::newRow("empty ones dropped")
            << QStringList{"a", "", "b"} << QByteArray("[\"a\",\"b\"]");
    }
    void theLaunchParameters()
    {
        QFETCH(QStringList, parametros);
        QFETCH(QByteArray, lista);
        g().AbreMenuWeb(QStringLiteral("pagamento"), parametros);
        const QString argumento = navegador.argumentos.value(0).value(0);
        // Takes the Base64 list after "&urlParams=" in the first recorded argument.
        const QString codificada = argumento.section(QStringLiteral("&urlParams="), 1);
        QCOMPARE(QByteArray::fromBase64(codificada.toLatin1()), lista);
    }

    void theInvoiceCancellation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("confirmada");
        // A body of "true", or an object whose sucesso is true, confirms the cancellation. A
        // quoted text, upper-case TRUE, or a 500 status does not.
        QTest::newRow("true") << 200 << QByteArray("true") << true;
        QTest::newRow("false") << 200 << QByteArray("false") << false;
        QTest::newRow("true inside an object")
            << 200 << QByteArray(R"({"sucesso":true,"mensagem":""})") << true;
        QTest::newRow("other text") << 200 << QByteArray(R"("ok")") << false;
        QTest::newRow("upper case") << 200 << QByteArray("TRUE") << false;
        QTest::newRow("error status") << 500 << QByteArray("true") << false;
    }
    void theInvoiceCancellation()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(bool, confirmada);
        // The route answers the row's status and body to the single POST.
        web->Rota("POST", kRotaCancela, [status, resposta](const TRequisicaoRecebida &) {
            return Resposta(resposta, status);
        });
        NotaFiscalModel nota;
        nota.Empresa = 1;
        nota.Revenda = 2;
        nota.NumeroNotaFiscal = 4512;
        nota.SerieNotaFiscal = QStringLiteral("1");
        nota.TipoTransacao = QStringLiteral("E21");
        nota.Contador = 3;
        nota.ChaveAcessoNfe = QStringLiteral("43240112345678000199550010000045121000045129");
        nota.UsuarioCancelamento = 7;
        // Each row must produce exactly one authenticated POST, whatever the outcome.
        QCOMPARE(g().CancelaNotaEntradaLoteXml(nota), confirmada);
        const auto chamadas = Chamadas(kRotaCancela);
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas[0].Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
        // The body must be a JSON object with exactly these fields and values, taken from the
        // invoice model.
        QCOMPARE(QJsonDocument::fromJson(chamadas[0].Corpo).object(),
                 QJsonObject({{QStringLiteral("Empresa"), 1},
                              {QStringLiteral("Revenda"), 2},
                              {QStringLiteral("NumeroNotaFiscal"), 4512},
                              {QStringLiteral("SerieNotaFiscal"), QStringLiteral("1")},
                              {QStringLiteral("TipoTransacao"), QStringLiteral("E21")},
                              {QStringLiteral("Contador"), 3},
                              {QStringLiteral("ChaveAcessoNfe"),
                               QStringLiteral("43240112345678000199550010000045121000045129")},
                              {QStringLiteral("UsuarioCancelamento"), 7}}));
        QVERIFY(t->dialogos.isEmpty());
    }

    void aCancellationWithTheWebApiDownIsFalse()
    {
        NotaFiscalModel nota;
        // The port is read before the server is destroyed, so the API base points at a closed port
        // on localhost.
        const quint16 porta = web->Porta();
        web.reset();
        Aplicacao->SetAPIVornDMS(QStringLiteral("https://localhost:%1/api").arg(porta));
        // An unreachable API yields false without showing any dialog.
        QVERIFY(!g().CancelaNotaEntradaLoteXml(nota));
        QVERIFY(t->dialogos.isEmpty());
    }
};

OMBRIL_TEST(TestGeralWeb)
#include "tst_GeralWeb.moc"
