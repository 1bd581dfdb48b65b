/*
 * Drives the federated sign-in from start to finish on loopback, then checks the web front end
 * that opens after sign-in. The authorization address built by TAzureFederatedAuth is checked
 * first. A recording browser then replays the authorization redirect to the local listener with a
 * code. The code is exchanged at a local TLS HTTP server whose token route returns a token
 * carrying user claims, and the decoded claims must fill the user. initTestCase trusts the TLS
 * fixture's authority and installs the browser once for the class, and init starts a fresh
 * identity server per test and points the settings file at it. Later tests drive the login form
 * and the program start with timers that press OK.
 */
#include "EntradaTeste.h"
#include "MenuTeste.h"

#include "AzureFederatedAuth.h"
#include "ServidorHttpTeste.h"
#include "SettingsGuard.h"
#include "TCustomIdHTTP.h"
#include "TNavegador.h"
#include "TestRegistry.h"
#include "TlsFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

// The federated sign-in end to end on loopback (the browser a stand-in
// that follows the redirect, the identity platform's token endpoint a TLS
// stand-in), and the web front end opened after sign-in.

namespace
{

// Records what would be started; `aoAbrir` plays the browser.
class TNavegadorTeste : public TNavegador
{
public:
    // Each launch appends one entry here and one to argumentos, in step, so tests read value(0)
    // for the first launch; init clears both between tests.
    QStringList programas;
    QList<QStringList> argumentos;
    std::function<void(const QString &endereco)> aoAbrir;

protected:
    // Records the launch instead of starting a process, then calls aoAbrir with the address before
    // returning, so the redirect request is already queued when the code under test starts
    // waiting. It reports success even when no aoAbrir is set.
    bool Inicia(const QString &programa, const QString &endereco, const QStringList &args) override
    {
        programas << programa;
        argumentos << args;
        if (aoAbrir)
            aoAbrir(endereco);
        return true;
    }
};

// URL-safe alphabet without '=' padding, the form of token segments: one byte becomes two
// characters instead of two plus "==".
QString Base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An access token whose payload names the user.
QString Token(const QJsonObject &declaracoes)
{
    // The header names no algorithm and the third segment is fixed text rather than a computed
    // signature; only the payload segment carries data the tests check.
    return Base64Url("{\"alg\":\"none\"}") + u'.' +
           Base64Url(QJsonDocument(declaracoes).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".assinatura");
}

// Port 0 lets the system pick a free loopback port; the server closes when it leaves scope, so the
// sign-in listener can bind that port afterwards.
quint16 PortaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

class TestAutenticacaoFederada : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    // Recreated in init for every test, so Recebidas holds only that test's requests and index 0
    // is its first token exchange.
    std::unique_ptr<TServidorHttpTeste> identidade;
    std::unique_ptr<TSettingsGuard> guarda;
    // Shared by all tests; each init rewrites ombril.conf inside it.
    QTemporaryDir pasta;
    TNavegadorTeste navegador;
    QNetworkAccessManager rede;
    QString codigoRecebido;

    // The browser: follows the authorization page's redirect to the
    // listener with a code and the state it was given (or another).
    void NavegadorSegue(const QString &redirect, bool mesmoEstado)
    {
        // redirect and mesmoEstado are captured by value because the lambda runs later, inside
        // RequestUserLogin, after this method has returned.
        navegador.aoAbrir = [this, redirect, mesmoEstado](const QString &endereco) {
            const QUrlQuery consulta(QUrl(endereco).query());
            // With mesmoEstado false the fixed "12345" is sent, which cannot equal a fresh state
            // of 16 or more characters, so the listener must refuse the code.
            const QString estado = mesmoEstado ? consulta.queryItemValue(QStringLiteral("state"))
                                               : QStringLiteral("12345");
            QUrl volta(redirect);
            volta.setQuery(QStringLiteral("code=CODIGO-1&state=") + estado);
            // The reply body is never read; only the listener's receipt of the query matters.
            // QNetworkAccessManager sends it from the event loop, so it arrives while the caller
            // waits for the code.
            QNetworkReply *r = rede.get(QNetworkRequest(volta));
            QObject::connect(r, &QNetworkReply::finished, r, &QObject::deleteLater);
        };
    }

private slots:
    void initTestCase()
    {
        // The fixture comes first because init asks it for the server certificate and
        // TCustomIdHTTP must trust its authority before any token request is made.
        tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        TNavegador::Instala(&navegador);
    }
    void cleanupTestCase()
    {
        // Undone in the reverse order of initTestCase, so the browser is uninstalled before the
        // authority it was used with goes away.
        TNavegador::Instala(nullptr);
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    void init()
    {
        navegador.programas.clear();
        navegador.argumentos.clear();
        navegador.aoAbrir = nullptr;
        // A fresh server per test, with TLS configured before Inicia; a zero return from Inicia
        // fails the test at once.
        identidade = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        identidade->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(identidade->Inicia() != 0);
        // The path carries the tenant "inquilino" that every auth object in these tests is built
        // with. The body is a token whose payload holds login, name and IP claims.
        identidade->Rota(
            "POST", QStringLiteral("/inquilino/oauth2/v2.0/token"),
            [](const TRequisicaoRecebida &) {
                TRespostaTeste r;
                r.Corpo =
                    QJsonDocument(
                        QJsonObject{
                            {QStringLiteral("access_token"),
                             Token({{QStringLiteral("unique_name"),
                                     QStringLiteral("ana@exemplo.com")},
                                    {QStringLiteral("name"), QStringLiteral("Ana")},
                                    {QStringLiteral("ipaddr"), QStringLiteral("192.0.2.7")}})}})
                        .toJson();
                return r;
            });
        guarda = std::make_unique<TSettingsGuard>();
        const QString arquivo = pasta.filePath(QStringLiteral("ombril.conf"));
        QSettings s(arquivo, QSettings::IniFormat);
        // The identity server's base address goes into the settings file; sync writes it to disk
        // before SetOmbrilSettingsFile points the program at that file.
        s.setValue(QStringLiteral("AutenticacaoFederada/Servidor"), identidade->UrlBase());
        s.sync();
        SetOmbrilSettingsFile(arquivo);
    }
    void cleanup()
    {
        // The guard is released before the server it was configured for.
        guarda.reset();
        identidade.reset();
    }

    void theCodeComesBackOnceWithItsState()
    {
        // A non-root path "/retorno" on a free port, so the listener is checked to answer at the
        // path the redirect names.
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/retorno").arg(PortaLivre());
        TAzureFederatedAuth auth(QStringLiteral("app"), redirect, QStringLiteral("openid email"),
                                 QStringLiteral("inquilino"));
        // The authorization address carries every value, the state a fresh
        // random one.
        const QUrl url(auth.GetAuthorizationUrl());
        QCOMPARE(url.path(), QStringLiteral("/inquilino/oauth2/v2.0/authorize"));
        const QUrlQuery consulta(url.query());
        QCOMPARE(consulta.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("client_id")), QStringLiteral("app"));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
                 redirect);
        // At least 16 characters, and a second object must draw a different state, so the state is
        // not fixed per process.
        QVERIFY(auth.Estado().size() >= 16);
        TAzureFederatedAuth outra(QStringLiteral("app"),
                                  QStringLiteral("http://127.0.0.1:%1/").arg(PortaLivre()),
                                  QString(), QStringLiteral("inquilino"));
        QVERIFY(outra.Estado() != auth.Estado());

        NavegadorSegue(redirect, true);
        // The recording browser fires the redirect during this call; the launch must be a single
        // program whose only argument is "--app=" plus the same authorization address.
        auth.RequestUserLogin();
        QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
        QCOMPARE(navegador.argumentos.value(0),
                 QStringList(QStringLiteral("--app=") + auth.GetAuthorizationUrl()));
        // The code comes back only because the state in the redirect matched.
        QCOMPARE(auth.WaitForAuthorizationCode(), QStringLiteral("CODIGO-1"));
        // The listener closed after that one answer.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, QUrl(redirect).port());
        // Neither a refused connection nor a one-second timeout may connect; either shows that the
        // listener no longer accepts.
        QVERIFY(!s.waitForConnected(1000));

        const QString token = auth.GetAccessToken(QStringLiteral("CODIGO-1"));
        QVERIFY(auth.Autenticado());
        const QByteArray form = identidade->Recebidas.value(0).Corpo;
        // Fields in this exact order, with the scope's space encoded as %20; the redirect_uri
        // value in the middle is not compared byte for byte, only that grant_type comes last.
        QVERIFY2(form.startsWith("client_id=app&scope=openid%20email&code=CODIGO-1&redirect_uri="),
                 form.constData());
        QVERIFY(form.endsWith("&grant_type=authorization_code"));
        // Decoding the payload also fills Usuario: unique_name becomes Login, name becomes Nome
        // and ipaddr becomes IP.
        QVERIFY(!auth.decodeJWTpart(token).isEmpty());
        QCOMPARE(auth.Usuario().Login, QStringLiteral("ana@exemplo.com"));
        QCOMPARE(auth.Usuario().Nome, QStringLiteral("Ana"));
        QCOMPARE(auth.Usuario().IP, QStringLiteral("192.0.2.7"));
    }

    void aCodeWithAnotherStateIsNotTaken()
    {
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/").arg(PortaLivre());
        TAzureFederatedAuth auth(QStringLiteral("app"), redirect, QString(),
                                 QStringLiteral("inquilino"));
        // The wait is shortened to 1.5 seconds so the refused code ends in a timeout quickly;
        // exactly one message, the timeout text, must be shown.
        auth.TempoEsperaMs = 1500;
        NavegadorSegue(redirect, false);
        // Prepared before the sign-in starts, so the dialog raised on timeout is captured by t.
        std::unique_ptr<TEntradaTeste> t = std::make_unique<TEntradaTeste>();
        QVERIFY(t->Prepara());
        auth.RequestUserLogin();
        QCOMPARE(auth.WaitForAuthorizationCode(), QString());
        QCOMPARE(t->Textos(), QStringList(QStringLiteral("O código de autorização não foi "
                                                         "recebido a tempo. Faça o login "
                                                         "novamente.")));
    }

    void aRedirectWithoutAPortListensOn5001()
    {
        TAzureFederatedAuth auth(QStringLiteral("app"), QStringLiteral("http://localhost/"),
                                 QString(), QStringLiteral("inquilino"));
        // A redirect address without a port makes the listener use 5001.
        QCOMPARE(auth.Porta(), quint16(5001));
    }

    void theTokensPayloadIsReadWhateverItsPadding_data()
    {
        QTest::addColumn<QString>("nome");
        // Payload lengths that need no padding, "==" and "=".
        QTest::newRow("a") << "A";
        QTest::newRow("ab") << "AB";
        QTest::newRow("abc") << "ABC";
    }

    void theTokensPayloadIsReadWhateverItsPadding()
    {
        QFETCH(QString, nome);
        TAzureFederatedAuth auth(QStringLiteral("app"),
                                 QStringLiteral("http://127.0.0.1:%1/").arg(PortaLivre()),
                                 QString(), QStringLiteral("inquilino"));
        QVERIFY(!auth.decodeJWTpart(Token({{QStringLiteral("name"), nome}})).isEmpty());
        QCOMPARE(auth.Usuario().Nome, nome);
        // Without "unique_name" there is no login to look up.
        QCOMPARE(auth.Usuario().Login, QString());
        // A string with no dots has no payload segment and yields an empty result.
        QVERIFY(auth.decodeJWTpart(QStringLiteral("sem pontos")).isEmpty());
    }

    void aFederatedUserSignsInWithoutTypingAPassword()
    {
        auto t = std::make_unique<TEntradaTeste>();
        // The stored e-mail is upper case while the token's unique_name is lower case, so the user
        // is found whatever the case.
        QVERIFY(t->Prepara(
            QStringLiteral("UPDATE GER_USUARIO SET EMAIL = 'ANA@EXEMPLO.COM' WHERE USUARIO = 7;")));
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/").arg(PortaLivre());
        // The same application, tenant and a free-port redirect as the token route expects, set on
        // Aplicacao directly rather than read from a company.
        Aplicacao->SetUtilizaAutenticacaoFederada(true);
        Aplicacao->SetApplication_id(QStringLiteral("app"));
        Aplicacao->SetUrl_Callback_Desktop(redirect);
        Aplicacao->SetTenand_id(QStringLiteral("inquilino"));
        NavegadorSegue(redirect, true);
        // The user confirms the window the sign-in shows, with the session's
        // processing date, which ANA may not change. Confirmed after a
        // midnight that passed since the session was made, it is refused,
        // as it must be: the user then signs in again on the new day.
        QDate escolhida, mostrada;
        QTimer ok;
        // LogaUsuario blocks in the login window; this 20 ms timer presses OK once the window
        // shows, noting the date shown and, on a retry, setting today's date first.
        QObject::connect(&ok, &QTimer::timeout, [&] {
            if (t->login->isVisible()) {
                if (escolhida.isValid())
                    t->login->dtpData->SetDate(escolhida);
                mostrada = t->login->dtpData->Date();
                t->login->btnOk->click();
            }
        });
        ok.start(20);
        const qsizetype antes = t->dialogos.size();
        // Every argument empty: no login or password is typed, so the user must come from the
        // token's e-mail.
        bool entrou = t->login->LogaUsuario({}, {}, {}, {}, {}, {});
        // One retry, and only when the failure is the after-midnight refusal among the dialogs
        // added since antes. Those dialogs are dropped so the final message list reflects only the
        // retry.
        if (!entrou && RecusadaAposMeiaNoite(t->dialogos, mostrada, antes)) {
            t->dialogos.remove(antes, t->dialogos.size() - antes);
            escolhida = QDate::currentDate();
            entrou = t->login->LogaUsuario({}, {}, {}, {}, {}, {});
        }
        QVERIFY2(entrou, qPrintable(t->Textos().join(u'\n')));
        QCOMPARE(Aplicacao->Usuario(), 7);
        // No password is kept for a federated user.
        QCOMPARE(Aplicacao->sPbSenhaUsuario(), QString());
        QCOMPARE(t->SessoesAbertas(7), 1);
        QVERIFY(!t->login->pnlDadosUsuario->isVisibleTo(t->login.get()));
    }

    void theStartUpReadsTheCompanysSettings()
    {
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/").arg(PortaLivre());
        NavegadorSegue(redirect, true);
        // The sign-in window comes up with the login the identity platform
        // vouched for; the person confirms it. It shows the session's
        // processing date, which ANA may not change: confirmed after a
        // midnight that passed since the program started, it is refused and
        // the program ends, as it must. The program is then started again,
        // on the new day.
        QString login;
        QDate mostrada;
        QTimer ok;
        QObject::connect(&ok, &QTimer::timeout, [&] {
            // The login window is looked up among the top-level widgets on each tick, since it is
            // created inside the start.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TfrmLogin *>(w); d && d->isVisible()) {
                    login = d->edtUsuario->text();
                    mostrada = d->dtpData->Date();
                    QTest::mouseClick(d->btnOk, Qt::LeftButton);
                    // A window that stays (no user came through) is closed.
                    if (d->isVisible())
                        d->reject();
                }
        });
        ok.start(20);
        std::unique_ptr<TMenuTeste> t;
        qsizetype pedidos = 0;
        bool iniciou = false;
        // At most two starts; the second happens only when the first was refused because midnight
        // passed.
        for (int vez = 0; vez < 2; ++vez) {
            // The previous start is destroyed before the next one is built.
            t.reset();
            t = std::make_unique<TMenuTeste>();
            navegador.programas.clear();
            navegador.argumentos.clear();
            // Counted before each start, so only that start's token exchanges are compared
            // afterwards.
            pedidos = identidade->Recebidas.size();
            // Company 1 turns the federated sign-in on; the program starts
            // without arguments.
            iniciou = t->Inicia(
                QStringLiteral("UPDATE GER_EMPRESA SET AUTENTICACAO_FEDERADA = 'S', "
                               "TENANT_ID = 'inquilino', APPLICATION_ID = 'app', "
                               "URL_CALLBACK_DESKTOP = '%1', ESCOPO_AUTH_FEDERADA = 'openid "
                               "email' WHERE EMPRESA = 1;"
                               "UPDATE GER_USUARIO SET EMAIL = 'ANA@EXEMPLO.COM' WHERE "
                               "USUARIO = 7;")
                    .arg(redirect),
                {});
            if (iniciou || !RecusadaAposMeiaNoite(t->dialogos, mostrada))
                break;
        }
        QVERIFY2(iniciou, qPrintable(t->Motivo()));
        QVERIFY(Aplicacao->UtilizaAutenticacaoFederada());
        // The browser was asked for the authorization page of the
        // company's tenant and application.
        QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
        // The first argument of the first launch; mid(6) below strips the "--app=" prefix to parse
        // the address.
        const QString argumento = navegador.argumentos.value(0).value(0);
        QVERIFY2(argumento.startsWith(QStringLiteral("--app=")), qPrintable(argumento));
        const QUrl url(argumento.mid(6));
        QCOMPARE(url.path(), QStringLiteral("/inquilino/oauth2/v2.0/authorize"));
        const QUrlQuery consulta(url.query());
        QCOMPARE(consulta.queryItemValue(QStringLiteral("client_id")), QStringLiteral("app"));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
                 redirect);
        QCOMPARE(consulta.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
                 QStringLiteral("openid email"));
        // The code was exchanged and the e-mail of the token found ANA.
        QCOMPARE(identidade->Recebidas.size() - pedidos, 1);
        // The window shows the stored user name, not the token's e-mail.
        QCOMPARE(login, QStringLiteral("ANA"));
        QCOMPARE(Aplicacao->Usuario(), 7);
        QVERIFY(t->menu->Form1());
    }

    void theWebApplicationOpensAfterSignIn()
    {
        auto t = std::make_unique<TEntradaTeste>();
        QVERIFY(t->Prepara(QStringLiteral(
            "UPDATE GER_REVENDA SET URL_VORN_DMS = 'https://web.exemplo/VornDMSPrincipal' "
            "WHERE EMPRESA = 1 AND REVENDA = 1;"
            "INSERT INTO GER_CONTROLE_MENU (EMPRESA, REVENDA, MENU) VALUES (1, 1, 80000);")));
        // This system, with the dealership's web address and the control row for menu 80000, makes
        // the sign-in hand over to the web application.
        Aplicacao->SetSistema(QStringLiteral("VEP"));
        // The web application takes over: the desktop sign-in ends.
        QVERIFY(!t->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, {}, {}, {}, {}));
        QVERIFY(t->login->bPbEncerra);
        QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
        const QStringList args = navegador.argumentos.value(0);
        QCOMPARE(args.size(), 1);
        const QString prefixo =
            QStringLiteral("--app=https://web.exemplo/VornDMSVendasPecas/#/externallogin?token=");
        QVERIFY2(args.value(0).startsWith(prefixo), qPrintable(args.value(0)));
        const QString token = args.value(0).mid(prefixo.size());
        // Base64 in lines of 76 characters; the payload names the session
        // and never carries the password.
        QVERIFY(token.contains(QStringLiteral("\r\n")));
        QCOMPARE(token.section(QStringLiteral("\r\n"), 0, 0).size(), 76);
        const QByteArray json = QByteArray::fromBase64(token.toLatin1());
        // The user's password goes out as an empty string even though kSenhaTeste was typed;
        // pathFrontend is empty and data is null.
        QCOMPARE(json, QByteArray("{\"empresa\":1,\"revenda\":1,\"user\":{\"login\":\"ANA\","
                                  "\"senha\":\"\"},\"pathFrontend\":\"\",\"data\":null}"));
    }

    void onlyWebAddressesReachTheBrowser()
    {
        auto t = std::make_unique<TEntradaTeste>();
        QVERIFY(t->Prepara(QStringLiteral(
            "INSERT INTO GER_CONTROLE_MENU (EMPRESA, REVENDA, MENU) VALUES (1, 1, 70000);")));
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
        Aplicacao->SetSistema(QStringLiteral("FO"));
        // A file address is not launched even though the call still returns true.
        Aplicacao->SetURLVornDMS(QStringLiteral("file:///etc/VornDMSPrincipal"));
        QVERIFY(dmGeral->AbrirWebControleMenus());
        QCOMPARE(navegador.programas, QStringList());
        // Another system, or no control row: nothing opens.
        Aplicacao->SetURLVornDMS(QStringLiteral("https://web.exemplo/VornDMSPrincipal"));
        Aplicacao->SetSistema(QStringLiteral("FAA"));
        // For system FAA and for an unknown system the call returns false and launches nothing,
        // even with a web address set.
        QVERIFY(!dmGeral->AbrirWebControleMenus());
        Aplicacao->SetSistema(QStringLiteral("XX"));
        QVERIFY(!dmGeral->AbrirWebControleMenus());
        QCOMPARE(navegador.programas, QStringList());
    }
};

OMBRIL_TEST(TestAutenticacaoFederada)
#include "tst_AutenticacaoFederada.moc"
