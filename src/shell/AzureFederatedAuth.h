#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTcpServer;

// The user as the identity platform's access token names them.
struct TUsuarioAutenticado {
    QString Nome;
    QString Login;
    QString IP;
};

// The federated sign-in: the authorization-code flow of the identity
// platform. The authorization page opens in the browser; a listener on the
// loopback interface takes the code it sends back (with the random state
// this sign-in made, and only once); the code is exchanged for an access
// token over TLS, and the token's claims name the user. UI thread only.
class TAzureFederatedAuth : public QObject
{
    Q_OBJECT
public:
    // Starts the listener on 127.0.0.1 at the port of RedirectUri (5001
    // when it names none). An empty TenantName still makes the endpoints.
    TAzureFederatedAuth(const QString &ClientId, const QString &RedirectUri, const QString &Scope,
                        const QString &TenantName, QObject *parent = nullptr);
    ~TAzureFederatedAuth() override;

    QString GetAuthorizationUrl() const;
    // Opens the authorization page through the browser service.
    void RequestUserLogin();
    // Waits for the code while the program keeps answering; gives it, or
    // an empty text (after saying so) when none came within TempoEsperaMs.
    // The listener is closed either way.
    QString WaitForAuthorizationCode();
    // Exchanges the code for the access token; raises on a failure or an
    // answer without "access_token".
    QString GetAccessToken(const QString &AuthCode);
    // The claims of the token's payload as JSON text, filling Usuario;
    // empty (and Usuario emptied) on any error.
    QString decodeJWTpart(const QString &token);

    bool Autenticado() const { return FAutenticado; }
    void SetAutenticado(bool v) { FAutenticado = v; }
    const TUsuarioAutenticado &Usuario() const { return FUsuario; }
    void SetUsuario(const TUsuarioAutenticado &v) { FUsuario = v; }

    quint16 Porta() const;
    QString Estado() const { return FState; }

    // The platform's sign-in host (setting "AutenticacaoFederada/Servidor").
    static QString ServidorIdentidade();
    // How long the wait for the code lasts (ms).
    int TempoEsperaMs = 300000;

private:
    void AtendeConexao();
    void Responde(class QTcpSocket *socket, const QByteArray &linhaPedido);
    void FechaOuvinte();

    QString FTenantName, FClientId, FRedirectUri, FScope;
    QString FAuthEndpoint, FTokenEndpoint;
    QString FState;
    std::unique_ptr<QTcpServer> FHTTPServer;
    QString FAuthCode;
    bool FAutenticado = false;
    TUsuarioAutenticado FUsuario;
};
