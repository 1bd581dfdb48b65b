#include "TCustomIdHTTP.h"

#include "EIdHTTPProtocolException.h"
#include "TFormularioMultipart.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace
{

QList<QSslCertificate> &AutoridadesAdicionais()
{
    static QList<QSslCertificate> autoridades;
    return autoridades;
}

QString CharsetDe(const QByteArray &contentType)
{
    for (const QByteArray &parte : contentType.split(';')) {
        const QByteArray limpo = parte.trimmed();
        if (limpo.toLower().startsWith("charset=")) {
            QByteArray valor = limpo.mid(8).trimmed();
            if (valor.size() >= 2 && valor.startsWith('"') && valor.endsWith('"'))
                valor = valor.mid(1, valor.size() - 2);
            return QString::fromLatin1(valor).toLower();
        }
    }
    return {};
}

} // namespace

TCustomIdHTTP::TCustomIdHTTP(QObject *AOwner)
    : QObject(AOwner), FRede(std::make_unique<QNetworkAccessManager>())
{
}

TCustomIdHTTP::~TCustomIdHTTP() = default;

void TCustomIdHTTP::AdicionaAutoridadesConfiaveis(const QList<QSslCertificate> &autoridades)
{
    AutoridadesAdicionais().append(autoridades);
}

void TCustomIdHTTP::LimpaAutoridadesConfiaveis()
{
    AutoridadesAdicionais().clear();
}

QByteArray TCustomIdHTTP::Get(const QString &url)
{
    return Executa("GET", url, nullptr, nullptr);
}

QByteArray TCustomIdHTTP::Post(const QString &url, const QByteArray &corpo)
{
    return Executa("POST", url, &corpo, nullptr);
}

QByteArray TCustomIdHTTP::Post(const QString &url, const TFormularioMultipart &formulario)
{
    return Executa("POST", url, nullptr, &formulario);
}

QByteArray TCustomIdHTTP::Put(const QString &url, const QByteArray &corpo)
{
    return Executa("PUT", url, &corpo, nullptr);
}

QByteArray TCustomIdHTTP::Delete(const QString &url)
{
    return Executa("DELETE", url, nullptr, nullptr);
}

void TCustomIdHTTP::Disconnect()
{
    FRede->clearConnectionCache();
}

QByteArray TCustomIdHTTP::Executa(const QByteArray &verbo, const QString &url,
                                  const QByteArray *corpo, const TFormularioMultipart *formulario)
{
    FCodigoResposta = -1;
    FCharsetResposta.clear();

    const QUrl endereco(url);
    if (!endereco.isValid() || endereco.host().isEmpty())
        throw EIdException(QStringLiteral("Endereço inválido: %1").arg(url));
    QNetworkRequest req(endereco);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!AutoridadesAdicionais().isEmpty())
        tls.addCaCertificates(AutoridadesAdicionais());
    req.setSslConfiguration(tls);

    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     HandleRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                     : QNetworkRequest::ManualRedirectPolicy);
    req.setMaximumRedirectsAllowed(15);
    if (ReadTimeout > 0)
        req.setTransferTimeout(ReadTimeout);
    if (!ContentType.isEmpty() && !formulario)
        req.setRawHeader("Content-Type", ContentType.toUtf8());
    if (!Accept.isEmpty())
        req.setRawHeader("Accept", Accept.toUtf8());
    for (const auto &[nome, valor] : CustomHeaders)
        req.setRawHeader(nome.toUtf8(), valor.toUtf8());

    QNetworkReply *reply = nullptr;
    if (formulario) {
        QHttpMultiPart *multi = formulario->CriaMultiPart(nullptr);
        reply = FRede->post(req, multi);
        multi->setParent(reply);
    } else if (verbo == "GET") {
        reply = FRede->get(req);
    } else if (verbo == "POST") {
        reply = FRede->post(req, *corpo);
    } else if (verbo == "PUT") {
        reply = FRede->put(req, *corpo);
    } else if (verbo == "DELETE") {
        reply = FRede->deleteResource(req);
    } else {
        reply = FRede->sendCustomRequest(req, verbo, corpo ? *corpo : QByteArray());
    }
    return AguardaResposta(reply);
}

QByteArray TCustomIdHTTP::AguardaResposta(QNetworkReply *reply)
{
    std::unique_ptr<QNetworkReply> dono(reply);
    QEventLoop laco;
    connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);

    // The connect deadline runs until the connection is up (the handshake
    // done, or the request out on a plain connection).
    bool esgotouConexao = false;
    QTimer prazo;
    prazo.setSingleShot(true);
    if (ConnectTimeout > 0) {
        connect(&prazo, &QTimer::timeout, reply, [&] {
            esgotouConexao = true;
            reply->abort();
        });
        connect(reply, &QNetworkReply::encrypted, &prazo, &QTimer::stop);
        connect(reply, &QNetworkReply::requestSent, &prazo, &QTimer::stop);
        connect(reply, &QNetworkReply::metaDataChanged, &prazo, &QTimer::stop);
        prazo.start(ConnectTimeout);
    }
    if (!reply->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    prazo.stop();

    const QByteArray corpo = reply->isOpen() ? reply->readAll() : QByteArray();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() > 0) {
        FCodigoResposta = status.toInt();
        FCharsetResposta = CharsetDe(reply->rawHeader("Content-Type"));
    }

    if (esgotouConexao)
        throw EIdException(QStringLiteral("Connect timed out."));
    if (FCodigoResposta > 0 && (FCodigoResposta < 200 || FCodigoResposta > 299)) {
        const QString razao =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw EIdHTTPProtocolException(
            FCodigoResposta, QString::fromUtf8(corpo),
            QStringLiteral("HTTP/1.1 %1 %2").arg(FCodigoResposta).arg(razao).trimmed());
    }
    if (reply->error() != QNetworkReply::NoError)
        throw EIdException(reply->errorString());
    if (FCodigoResposta <= 0)
        throw EIdException(QStringLiteral("Sem resposta do servidor."));
    return corpo;
}
