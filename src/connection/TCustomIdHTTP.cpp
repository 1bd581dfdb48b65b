#include "TCustomIdHTTP.h"

#include "EIdHTTPProtocolException.h"
#include "MascaraSegredos.h"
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

// Scheme, host and port: where a credential was meant to go.
bool MesmaOrigem(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(443) == b.port(443);
}

// Headers that carry a credential: the standard ones, the user code the web
// API pairs with its token, and any whose name the shared list of secret
// names holds (tokens, keys).
bool CabecalhoDeAutenticacao(const QString &nome)
{
    for (const char *n : {"Authorization", "Proxy-Authorization", "Cookie", "CodUser"})
        if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return NomeSecreto(nome);
}

constexpr int kMaximoRedirecionamentos = 15;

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

QByteArray TCustomIdHTTP::Delete(const QString &url, const QByteArray &corpo)
{
    return Executa("DELETE", url, &corpo, nullptr);
}

void TCustomIdHTTP::Disconnect()
{
    FRede->clearConnectionCache();
}

QNetworkRequest TCustomIdHTTP::Requisicao(const QUrl &endereco,
                                          const QList<QPair<QString, QString>> &cabecalhos,
                                          bool multipart) const
{
    QNetworkRequest req(endereco);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!AutoridadesAdicionais().isEmpty())
        tls.addCaCertificates(AutoridadesAdicionais());
    req.setSslConfiguration(tls);

    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects are followed here, one by one, so that each hop is checked
    // (see Executa).
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    if (ReadTimeout > 0)
        req.setTransferTimeout(ReadTimeout);
    if (!ContentType.isEmpty() && !multipart)
        req.setRawHeader("Content-Type", ContentType.toUtf8());
    if (!Accept.isEmpty())
        req.setRawHeader("Accept", Accept.toUtf8());
    for (const auto &[nome, valor] : cabecalhos)
        req.setRawHeader(nome.toUtf8(), valor.toUtf8());
    return req;
}

QByteArray TCustomIdHTTP::Executa(const QByteArray &verbo, const QString &url,
                                  const QByteArray *corpo, const TFormularioMultipart *formulario)
{
    FCodigoResposta = -1;
    FCharsetResposta.clear();

    QUrl endereco(url);
    if (!endereco.isValid() || endereco.host().isEmpty() ||
        endereco.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw EIdException(
            QStringLiteral("Endereço recusado: apenas endereços https são aceitos (%1).").arg(url));

    QByteArray metodo = verbo;
    QList<QPair<QString, QString>> cabecalhos = CustomHeaders;
    const QUrl origem = endereco;
    for (int saltos = 0;; ++saltos) {
        QNetworkRequest req = Requisicao(endereco, cabecalhos, formulario != nullptr);
        QNetworkReply *reply = nullptr;
        if (formulario) {
            QHttpMultiPart *multi = formulario->CriaMultiPart(nullptr);
            reply = FRede->post(req, multi);
            multi->setParent(reply);
        } else if (metodo == "GET") {
            reply = FRede->get(req);
        } else if (metodo == "POST") {
            reply = FRede->post(req, *corpo);
        } else if (metodo == "PUT") {
            reply = FRede->put(req, *corpo);
        } else if (metodo == "DELETE" && !corpo) {
            reply = FRede->deleteResource(req);
        } else {
            reply = FRede->sendCustomRequest(req, metodo, corpo ? *corpo : QByteArray());
        }
        std::unique_ptr<QNetworkReply> dono(reply);
        const bool esgotouConexao = AguardaResposta(reply);

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray destino = reply->rawHeader("Location");
        const bool redireciona =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!HandleRedirects || esgotouConexao || !redireciona || destino.isEmpty())
            return AvaliaResposta(reply, esgotouConexao);

        if (saltos >= kMaximoRedirecionamentos)
            throw EIdException(QStringLiteral("Redirecionamentos demais a partir de %1.").arg(url));
        const QUrl proximo = endereco.resolved(QUrl::fromEncoded(destino));
        if (proximo.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
            proximo.host().isEmpty())
            throw EIdException(QStringLiteral("Redirecionamento recusado: apenas endereços https "
                                              "são aceitos (%1).")
                                   .arg(proximo.toDisplayString()));
        // 303, and 301 or 302 after a POST, go on as a GET without a body,
        // as browsers do; 307 and 308 repeat the request as it was.
        const bool viraGet = status == 303 || ((status == 301 || status == 302) &&
                                               metodo != "GET" && metodo != "HEAD");
        const bool outraOrigem = !MesmaOrigem(proximo, origem);
        if (outraOrigem) {
            // The credentials were given to the first origin only.
            cabecalhos.removeIf(
                [](const QPair<QString, QString> &c) { return CabecalhoDeAutenticacao(c.first); });
            if (!viraGet && (corpo || formulario))
                throw EIdException(QStringLiteral("Redirecionamento recusado: o corpo da "
                                                  "requisição não é reenviado a outra origem "
                                                  "(%1).")
                                       .arg(proximo.toDisplayString()));
        }
        if (viraGet) {
            metodo = "GET";
            corpo = nullptr;
            formulario = nullptr;
        }
        endereco = proximo;
    }
}

bool TCustomIdHTTP::AguardaResposta(QNetworkReply *reply)
{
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
    return esgotouConexao;
}

QByteArray TCustomIdHTTP::AvaliaResposta(QNetworkReply *reply, bool esgotouConexao)
{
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
