/*
 * Runs the identity platform's authorization-code sign-in. The constructor builds the authorize
 * and token endpoints, makes a random state and starts a loopback listener on the redirect port.
 * RequestUserLogin opens the authorization URL. WaitForAuthorizationCode turns short event loops
 * until Responde stores a code whose state matches, or until the wait runs out. GetAccessToken
 * posts that code to the token endpoint, and decodeJWTpart reads the token's payload into the user
 * record. The listener, the state and the stored code are shared by these steps, so they are
 * called in that order on one object.
 */
#include "AzureFederatedAuth.h"

#include "EIdException.h"
#include "Exception.h"
#include "OmbrilSettings.h"
#include "TCustomIdHTTP.h"
#include "TNavegador.h"
#include "TrevaskUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace
{

// Shown in the browser tab when a request carried a code with the expected state.
const QString kRecebido =
    QStringLiteral("Código de autorização recebido. Você pode fechar essa página.");
// Shown for every other request: a wrong method, a missing or mismatched state, or a code that
// arrives after one was already taken.
const QString kNaoRecebido =
    QStringLiteral("Código de autorização não recebido. Você pode fechar essa página.");

// The whole answer page; Responde puts one of the two texts above in place of @RESPOSTA@.
const char kPagina[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                       "<title>Vorn DMS</title><style>body{font-family:sans-serif;"
                       "margin:3em;}</style></head><body><p>@RESPOSTA@</p></body></html>";

// A request line longer than this is not a browser's redirect.
constexpr qint64 kLinhaMaxima = 16384;

} // namespace

// The setting wins; the public sign-in host is used only when the setting has no value.
QString TAzureFederatedAuth::ServidorIdentidade()
{
    return OmbrilSetting(QStringLiteral("AutenticacaoFederada/Servidor"),
                         QStringLiteral("https://login.microsoftonline.com"));
}

TAzureFederatedAuth::TAzureFederatedAuth(const QString &ClientId, const QString &RedirectUri,
                                         const QString &Scope, const QString &TenantName,
                                         QObject *parent)
    : QObject(parent), FTenantName(TenantName), FClientId(ClientId), FRedirectUri(RedirectUri),
      FScope(Scope)
{
    const QString servidor = ServidorIdentidade();
    FAuthEndpoint =
        servidor + QStringLiteral("/") + FTenantName + QStringLiteral("/oauth2/v2.0/authorize");
    FTokenEndpoint =
        servidor + QStringLiteral("/") + FTenantName + QStringLiteral("/oauth2/v2.0/token");
    // A fresh random state per sign-in: a code sent back without it was not
    // asked for by this sign-in.
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    // Each 64-bit half is written in hex and padded to 16 digits, so the state is always 32
    // characters: a half of 0xff becomes "00000000000000ff". It holds only hex digits, so it needs
    // no percent-encoding in the URL.
    FState = QString::number(a, 16).rightJustified(16, QLatin1Char('0')) +
             QString::number(b, 16).rightJustified(16, QLatin1Char('0'));

    bool ok = false;
    // QUrl gives -1 when the address names no port, which sends the code into the text fallback
    // below.
    int porta = QUrl(FRedirectUri).port();
    if (porta <= 0) {
        const QString parte =
            FRedirectUri.section(QLatin1Char(':'), 2).section(QLatin1Char('/'), 0, 0);
        porta = parte.toInt(&ok);
        if (!ok || porta <= 0)
            porta = 5001;
    }
    // The server is created before the connect and the listen, so newConnection always reaches
    // AtendeConexao on this object.
    FHTTPServer = std::make_unique<QTcpServer>();
    connect(FHTTPServer.get(), &QTcpServer::newConnection, this,
            &TAzureFederatedAuth::AtendeConexao);
    // Only the loopback interface: no other machine can hand in a code.
    if (!FHTTPServer->listen(QHostAddress::LocalHost, quint16(porta)))
        throw Exception(QStringLiteral("Não foi possível aguardar a autenticação na porta %1: %2")
                            .arg(porta)
                            .arg(FHTTPServer->errorString()));
}

// Closing first stops new connections; the unique_ptr then frees the server.
TAzureFederatedAuth::~TAzureFederatedAuth()
{
    FechaOuvinte();
}

// Returns the port actually bound, or 0 when there is no server.
quint16 TAzureFederatedAuth::Porta() const
{
    return FHTTPServer ? FHTTPServer->serverPort() : 0;
}

QString TAzureFederatedAuth::GetAuthorizationUrl() const
{
    // Each value is percent-encoded: a scope holds spaces and the redirect
    // address holds ":" and "/", and pasted in as they are, a "&" or "#" in
    // either would end the value early or be read as another parameter.
    return QStringLiteral("%1?client_id=%2&response_type=code&redirect_uri=%3&response_mode=query&"
                          "scope=%4&state=%5")
        .arg(FAuthEndpoint, QString::fromLatin1(QUrl::toPercentEncoding(FClientId)),
             QString::fromLatin1(QUrl::toPercentEncoding(FRedirectUri)),
             QString::fromLatin1(QUrl::toPercentEncoding(FScope)), FState);
}

void TAzureFederatedAuth::RequestUserLogin()
{
    const QString url = GetAuthorizationUrl();
    // The URL is passed both as the address and as an --app= argument for the browser service.
    TNavegador::Atual().Abre(QStringLiteral("chrome.exe"), url, {QStringLiteral("--app=") + url});
}

void TAzureFederatedAuth::AtendeConexao()
{
    // Drains every queued connection in one call, because one newConnection signal can stand for
    // several sockets.
    while (FHTTPServer && FHTTPServer->hasPendingConnections()) {
        QTcpSocket *socket = FHTTPServer->nextPendingConnection();
        // Each socket deletes itself once the peer or disconnectFromHost ends it, so no socket
        // list is kept.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Waits for a full request line. Data that grows past kLinhaMaxima without a newline
            // is dropped by aborting the socket.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLinhaMaxima)
                    socket->abort();
                return;
            }
            // Only the request line is read; headers and body are never looked at, since the code
            // and state travel in the query.
            const QByteArray linha = socket->readLine(kLinhaMaxima);
            Responde(socket, linha);
        });
    }
}

void TAzureFederatedAuth::Responde(QTcpSocket *socket, const QByteArray &linhaPedido)
{
    // "GET /?code=abc&state=1f... HTTP/1.1" splits into three parts; the second holds the path
    // with its query.
    const QList<QByteArray> partes = linhaPedido.trimmed().split(' ');
    QString texto = kNaoRecebido;
    // Once a code is stored, later requests never replace it and are answered with the "not
    // received" page.
    if (partes.size() >= 2 && partes.first() == "GET" && FAuthCode.isEmpty()) {
        // The path alone is a relative URL, and QUrl still separates its query, so host and scheme
        // are not needed.
        const QUrlQuery consulta(QUrl(QString::fromLatin1(partes.at(1))).query());
        const QString codigo = consulta.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (!codigo.isEmpty() &&
            consulta.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == FState) {
            FAuthCode = codigo;
            texto = kRecebido;
        }
    }
    QString pagina = QString::fromUtf8(kPagina);
    pagina.replace(QStringLiteral("@RESPOSTA@"), texto, Qt::CaseInsensitive);
    // Content-Length counts UTF-8 bytes rather than characters, since the accented letters in the
    // texts take two bytes each.
    const QByteArray corpo = pagina.toUtf8();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Connection: close\r\nContent-Length: " +
                  QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    // The answer is written before disconnectFromHost, which sends the pending bytes before
    // closing.
    socket->disconnectFromHost();
    // One answer with the code ends the listening.
    if (!FAuthCode.isEmpty() && FHTTPServer)
        FHTTPServer->close();
}

void TAzureFederatedAuth::FechaOuvinte()
{
    if (FHTTPServer)
        FHTTPServer->close();
}

// Blocks the caller without freezing the program: each 100 ms pass runs a nested event loop, so
// the server's and sockets' signals still reach Responde. With the default of 300000 ms, that is
// at most about 3000 passes.
QString TAzureFederatedAuth::WaitForAuthorizationCode()
{
    QElapsedTimer relogio;
    relogio.start();
    while (FAuthCode.isEmpty() && relogio.elapsed() < TempoEsperaMs) {
        QEventLoop espera;
        QTimer::singleShot(100, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // The listener is closed on success too, so no later browser request can reach this object.
    FechaOuvinte();
    if (FAuthCode.isEmpty())
        MensagemDlg(QStringLiteral("O código de autorização não foi recebido a tempo. Faça o "
                                   "login novamente."),
                    mtWarning, TMsgDlgButtons(mbOK), 0);
    return FAuthCode;
}

QString TAzureFederatedAuth::GetAccessToken(const QString &AuthCode)
{
    TCustomIdHTTP http;
    // Thirty seconds rather than the eleven days a near-endless limit would
    // mean: an identity host that never answers must not freeze the
    // sign-in window for good. The exchange runs over TLS 1.2 or later (the
    // web client's own floor), since a host that has moved on to 1.3 must
    // still be reached.
    http.ConnectTimeout = 30000;
    http.ContentType = QStringLiteral("application/x-www-form-urlencoded");
    // The fields in the platform's order, each value percent-encoded.
    QByteArray form;
    // Puts '&' before every field but the first. toPercentEncoding writes a space as %20, so
    // "openid profile" becomes "scope=openid%20profile".
    const auto campo = [&form](const char *nome, const QString &valor) {
        if (!form.isEmpty())
            form += '&';
        form += QByteArray(nome) + '=' + QUrl::toPercentEncoding(valor);
    };
    campo("client_id", FClientId);
    campo("scope", FScope);
    campo("code", AuthCode);
    campo("redirect_uri", FRedirectUri);
    campo("grant_type", QStringLiteral("authorization_code"));
    // The form fields are encoded by hand above, and the body here is posted as they are.
    const QByteArray resposta = http.Post(FTokenEndpoint, form);
    // A reply that is not a JSON object gives an empty object, so it ends in the exception below
    // just like a reply missing the token.
    const QJsonObject objeto = QJsonDocument::fromJson(resposta).object();
    if (!objeto.contains(QStringLiteral("access_token")))
        throw Exception(QStringLiteral("Value '%1' not found").arg(QStringLiteral("access_token")));
    // Set only after a token is found, so any exception leaves Autenticado as it was.
    FAutenticado = true;
    return objeto.value(QStringLiteral("access_token")).toString();
}

QString TAzureFederatedAuth::decodeJWTpart(const QString &token)
{
    // Cleared first, so every early return leaves an empty user.
    FUsuario = TUsuarioAutenticado();
    const QStringList partes = token.split(QLatin1Char('.'));
    if (partes.size() < 2)
        return QString();
    // Only the middle segment, the payload, is decoded; the header and signature are ignored.
    QByteArray carga = partes.at(1).toLatin1();
    // Turns base64url into standard base64 by mapping '-' to '+' and '_' to '/'.
    carga.replace('-', '+').replace('_', '/');
    // Restores the padding the token leaves out: a 10-character payload gets two '=' and becomes
    // 12.
    while (carga.size() % 4 != 0)
        carga.append('=');
    const auto bytes =
        QByteArray::fromBase64Encoding(carga, QByteArray::AbortOnBase64DecodingErrors);
    // Any character that is not base64 makes the decoding fail and the method return empty.
    if (!bytes)
        return QString();
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return QString();
    const QJsonObject o = doc.object();
    // A claim that is missing or not a string leaves its field empty.
    FUsuario.Login = o.value(QStringLiteral("unique_name")).toString();
    FUsuario.IP = o.value(QStringLiteral("ipaddr")).toString();
    FUsuario.Nome = o.value(QStringLiteral("name")).toString();
    // The decoded payload is returned as UTF-8 text, so it matches what was parsed.
    return QString::fromUtf8(*bytes);
}
