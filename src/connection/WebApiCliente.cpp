#include "WebApiCliente.h"

#include "Cp1252.h"
#include "SuperRttiContext.h"
#include "TCustomIdHTTP.h"
#include "TFormularioMultipart.h"
#include "TRetornoAutenticacaoVornDMS.h"

#include <QIODevice>

QList<QPair<QString, QString>> CabecalhosHTTP;
int UltimoStatusHTTP = 200;

namespace
{

// The reply text in the charset the answer declared; UTF-8 when none or one
// this client does not know.
QString TextoDaResposta(const QByteArray &bytes, const QString &charset)
{
    if (charset == QLatin1String("windows-1252") || charset == QLatin1String("cp1252"))
        return DeCp1252(bytes);
    if (charset == QLatin1String("iso-8859-1") || charset == QLatin1String("latin1"))
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(bytes);
}

void AdicionaCabecalhos(TCustomIdHTTP &http)
{
    for (const auto &[nome, valor] : CabecalhosHTTP) {
        if (!nome.isEmpty() && !valor.isEmpty())
            http.CustomHeaders.append({nome, valor});
    }
}

// The extra headers belong to one authenticated call; they go when it ends,
// however it ends, so that no token reaches a later request.
class TCabecalhosDaChamada
{
public:
    TCabecalhosDaChamada() = default;
    ~TCabecalhosDaChamada() { CabecalhosHTTP.clear(); }
    TCabecalhosDaChamada(const TCabecalhosDaChamada &) = delete;
    TCabecalhosDaChamada &operator=(const TCabecalhosDaChamada &) = delete;
};

} // namespace

void RequisicaoHTTP(const QString &sUrl, const QString &sMetodo, const QString &sCorpo,
                    QString &sResposta, QIODevice *xRespostaStream, const QString &sContentType,
                    bool bUtf8)
{
    sResposta.clear();
    TCustomIdHTTP http;
    AdicionaCabecalhos(http);
    http.ConnectTimeout = 10000;
    http.HandleRedirects = true;
    http.ContentType = sContentType;
    http.Accept = QStringLiteral("application/json");

    const auto codifica = [bUtf8](const QString &texto) {
        return bUtf8 ? texto.toUtf8() : ParaCp1252(texto);
    };
    const auto decodifica = [bUtf8](const QByteArray &bytes) {
        return bUtf8 ? QString::fromUtf8(bytes) : DeCp1252(bytes);
    };

    bool enviou = true;
    if (sMetodo == QLatin1String("GET")) {
        const QByteArray resposta = http.Get(sUrl);
        if (xRespostaStream)
            xRespostaStream->write(resposta);
        else
            sResposta = decodifica(resposta);
    } else if (sMetodo == QLatin1String("POST")) {
        const QByteArray resposta = http.Post(sUrl, codifica(sCorpo));
        if (xRespostaStream)
            xRespostaStream->write(resposta);
        else
            sResposta = TextoDaResposta(resposta, http.ResponseCharset());
    } else if (sMetodo == QLatin1String("PUT")) {
        const QByteArray resposta = http.Put(sUrl, codifica(sCorpo));
        sResposta = TextoDaResposta(resposta, http.ResponseCharset());
    } else if (sMetodo == QLatin1String("DELETE")) {
        // A DELETE carries its body when it has one (the service needs the
        // identifier of what to delete), and its reply is read so that an
        // error text reaches the caller.
        if (sCorpo.isEmpty()) {
            http.Delete(sUrl);
        } else {
            const QByteArray resposta = http.Delete(sUrl, codifica(sCorpo));
            sResposta = TextoDaResposta(resposta, http.ResponseCharset());
        }
    } else {
        enviou = false;
    }

    UltimoStatusHTTP = 200;
    if (enviou)
        UltimoStatusHTTP = http.HasResponse() ? http.ResponseCode() : -1;
    http.Disconnect();
}

void PostMultipart(const QString &sUrl, const TFormularioMultipart &xFormulario, QString &sResposta)
{
    sResposta.clear();
    TCustomIdHTTP http;
    AdicionaCabecalhos(http);
    http.ConnectTimeout = 10000;
    http.HandleRedirects = true;
    const QByteArray resposta = http.Post(sUrl, xFormulario);
    sResposta = TextoDaResposta(resposta, http.ResponseCharset());
    http.Disconnect();
}

QString ObtemTokenAutenticacao(const QString &sBase, const QString &sLogin, const QString &sSenha)
{
    TFormularioMultipart formulario;
    formulario.AddFormField(QStringLiteral("username"), sLogin);
    formulario.AddFormField(QStringLiteral("password"), sSenha, QStringLiteral("utf-8"),
                            QStringLiteral("application/json"), QStringLiteral("8bit"));
    formulario.AddFormField(QStringLiteral("grant_type"), QStringLiteral("client_credentials"));
    QString resposta;
    PostMultipart(sBase + QStringLiteral("/token"), formulario, resposta);

    TRetornoAutenticacaoVornDMS retorno;
    FromJson(&retorno, resposta);
    return retorno.token_type + u' ' + retorno.access_token;
}

void RequisicaoAutenticada(const QString &sBase, const QString &sRota, const QString &sMetodo,
                           QString &sResposta, QIODevice *xRespostaStream, int iCodUsuario,
                           const QString &sSenha, const QString &sLogin, const QString &sCorpo)
{
    sResposta.clear();
    const TCabecalhosDaChamada limpaAoFim;
    CabecalhosHTTP = {{QStringLiteral("Authorization"), QString()},
                      {QStringLiteral("CodUser"), QString()}};
    const QString token = ObtemTokenAutenticacao(sBase, sLogin, sSenha);
    CabecalhosHTTP[0].second = token;
    CabecalhosHTTP[1].second = QString::number(iCodUsuario);
    RequisicaoHTTP(sBase + u'/' + sRota, sMetodo, sCorpo, sResposta, xRespostaStream,
                   QStringLiteral("application/json"), true);
}
