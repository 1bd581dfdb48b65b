#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;
class TFormularioMultipart;

// The HTTP client the web API routines use for one exchange at a time: TLS
// 1.2 or later with the peer's certificate always verified (the server name
// goes in the handshake), blocking calls that wait in a local event loop with
// user input held back. An answer whose status is not 2xx raises
// EIdHTTPProtocolException; any other failure raises EIdException.
//
// Only https addresses are taken: any other raises EIdException before
// anything is sent, and so does a redirect to one. With HandleRedirects, a
// redirect to another origin (scheme, host and port) goes without the
// headers that carry credentials (Authorization, CodUser, cookies, any
// header with a secret name) and never carries the body again: a 307 or 308
// of a request with a body to another origin is refused.
class TCustomIdHTTP : public QObject
{
    Q_OBJECT
public:
    explicit TCustomIdHTTP(QObject *AOwner = nullptr);
    ~TCustomIdHTTP() override;

    // Time allowed to connect, the TLS handshake included (ms; 0: no limit).
    int ConnectTimeout = 0;
    // Longest pause while the answer arrives (ms; 0: no limit).
    int ReadTimeout = 0;
    bool HandleRedirects = false;
    QString ContentType;
    QString Accept;
    // Sent as they are, after the standard headers.
    QList<QPair<QString, QString>> CustomHeaders;

    QByteArray Get(const QString &url);
    QByteArray Post(const QString &url, const QByteArray &corpo);
    QByteArray Post(const QString &url, const TFormularioMultipart &formulario);
    QByteArray Put(const QString &url, const QByteArray &corpo);
    QByteArray Delete(const QString &url);
    QByteArray Delete(const QString &url, const QByteArray &corpo);

    // Whether the last exchange got an answer, its status code (-1 without
    // one) and the charset its content type declared (empty when none).
    bool HasResponse() const { return FCodigoResposta > 0; }
    int ResponseCode() const { return FCodigoResposta; }
    QString ResponseCharset() const { return FCharsetResposta; }

    // Drops the connections kept for reuse.
    void Disconnect();

    // Certificate authorities trusted besides the system's, for every client
    // of the process (a private authority of an installation, or a test's).
    static void AdicionaAutoridadesConfiaveis(const QList<QSslCertificate> &autoridades);
    static void LimpaAutoridadesConfiaveis();

private:
    QNetworkRequest Requisicao(const QUrl &endereco,
                               const QList<QPair<QString, QString>> &cabecalhos,
                               bool multipart) const;
    QByteArray Executa(const QByteArray &verbo, const QString &url, const QByteArray *corpo,
                       const TFormularioMultipart *formulario);
    // Waits for the reply to finish; true when the connect deadline ended it.
    bool AguardaResposta(QNetworkReply *reply);
    QByteArray AvaliaResposta(QNetworkReply *reply, bool esgotouConexao);

    std::unique_ptr<QNetworkAccessManager> FRede;
    int FCodigoResposta = -1;
    QString FCharsetResposta;
};
