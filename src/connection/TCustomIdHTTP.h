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
class TFormularioMultipart;

// The HTTP client the web API routines use for one exchange at a time: TLS
// 1.2 or later with the peer's certificate always verified (the server name
// goes in the handshake), blocking calls that wait in a local event loop with
// user input held back. An answer whose status is not 2xx raises
// EIdHTTPProtocolException; any other failure raises EIdException.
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
    QByteArray Executa(const QByteArray &verbo, const QString &url, const QByteArray *corpo,
                       const TFormularioMultipart *formulario);
    QByteArray AguardaResposta(QNetworkReply *reply);

    std::unique_ptr<QNetworkAccessManager> FRede;
    int FCodigoResposta = -1;
    QString FCharsetResposta;
};
