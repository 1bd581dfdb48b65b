/*
 * Asks the web API for the tax calculation of one item and hands back its reply.
 * BuscaMovimentoImpostos posts the caller's JSON to kRota through ExecutaRequisicao, which resets
 * FResponse and FError, sends the request through dmGeral and leaves the reply in FResponse. On
 * failure it fills the error model, appends what was sent and the error to the caller's log file
 * with GravaLogArquivo, shows a dialog and, in some paths, calls Abort(). When ombrilFiscal.ini
 * exists in the current folder, it also logs every body it sends and receives.
 */
#include "uEmpresaDesenvolvedoraMetodos.h"

#include "EAbort.h"
#include "EConvertError.h"
#include "EIdHTTPProtocolException.h"
#include "EInOutError.h"
#include "Exception.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

const QString kRota = QStringLiteral("/api/fiscal/tributacao");
const QString kEncontrarApi =
    QStringLiteral("Erro ao encontrar API BuscaCalcularMovimentoImpostos da "
                   "ROTA=/api/fiscal/tributacao : VornDMS Web desatualizado ou parado.");
// The service could not be reached: the code, then the text again on a
// line of its own.
const QString kErro3802 =
    QStringLiteral("[Erro 3802] ") + kEncontrarApi + QStringLiteral("\r ") + kEncontrarApi;
const QString kErro3801 = QStringLiteral(
    "[Erro 3801] Problemas no recebimento da resposta do retorno do Cálculo  dos impostos CBS / "
    "IBS/ IS! Para mais detalhes, veja no arquivo de log: ");

// Day, month, year, hour, minute and second with no separators, 14 digits in all and no
// milliseconds, so lines written in the same second share a stamp.
QString Carimbo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss"));
}

void MostraErro(const QString &mensagem)
{
    MensagemDlg(mensagem, mtError, mbOK, 0);
}

// The debug switch: any failure of the test counts as off.
bool Depurando()
{
    try {
        return QFileInfo::exists(QDir::current().filePath(QStringLiteral("ombrilFiscal.ini")));
    } catch (...) {
        return false;
    }
}

} // namespace

// Same ownership rule as the other client: the early return keeps reset() from deleting the object
// it is asked to keep, and the parent is cleared so that FError alone owns it.
void TMovimentoImpostosMetodos::SetError(TMovimentoImpostosError *error)
{
    if (error == FError.get())
        return;
    if (error)
        error->setParent(nullptr);
    FError.reset(error);
}

QString TMovimentoImpostosMetodos::BuscaMovimentoImpostos(const QString &PJSONEnvio,
                                                          const QString &sPfFileLog)
{
    ExecutaRequisicao(kRota, QStringLiteral("POST"), PJSONEnvio, sPfFileLog);
    return FResponse;
}

// Appends two stamped lines, Envio then Erro, and creates the file if it is missing. Any failure
// to open or write throws EInOutError, even from within the handler that called it.
void TMovimentoImpostosMetodos::GravaLogArquivo(const QString &primeiro, const QString &segundo,
                                                const QString &arquivoLog)
{
    // Appended, never rewritten: a failed write cannot lose what the file
    // already holds.
    const QString envio =
        Carimbo() + QStringLiteral(" Envio: ") + primeiro + QStringLiteral("\r\n");
    const QString erro = Carimbo() + QStringLiteral(" Erro.: ") + segundo + QStringLiteral("\r\n");
    QFile arquivo(arquivoLog);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EInOutError(QStringLiteral("Não foi possível abrir o arquivo de log ") + arquivoLog);
    const QByteArray texto = (envio + erro).toUtf8();
    if (arquivo.write(texto) != texto.size() || !arquivo.flush())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo de log ") + arquivoLog);
}

void TMovimentoImpostosMetodos::ExecutaRequisicao(const QString &rota, const QString &metodo,
                                                  const QString &corpo, const QString &arquivoLog)
{
    // Read once before the request, so both debug lines of one call agree even if the file appears
    // or disappears meanwhile.
    const bool depurando = Depurando();
    FResponse.clear();
    FError = std::make_unique<TMovimentoImpostosError>();
    const QString base =
        Aplicacao->URL_API_VORN().isEmpty() ? Aplicacao->APIVornDMS() : Aplicacao->URL_API_VORN();
    QString url = base + rota;
    // Quotes are stripped from the whole URL, so a base set as 'abc' or "abc" becomes abc.
    url.remove(u'\'').remove(u'"');
    const QString enviado = metodo != u"GET" ? corpo : rota;
    // Taken after FError is replaced, so both handlers write into this call's model.
    TMovimentoImpostosErrorModel *erro = FError->error;
    try {
        if (metodo != u"GET" && metodo != u"POST")
            throw Exception(QStringLiteral("Invalid Method"));
        const bool autenticado =
            Aplicacao->URL_API_VORN().isEmpty() || Aplicacao->AutenticaVornDMS();
        // The 3802 text, then the 3801 text, then the log path, all run together.
        const QString mensagemA = kErro3802 + kErro3801 + arquivoLog;
        QString textoErro;
        QString resposta;
        try {
            if (depurando)
                GravaLogArquivo(QStringLiteral("debugando JSONEnvio:"), corpo, arquivoLog);
            resposta = dmGeral->RequisicaoJSON(url, metodo, corpo, true, autenticado);
            if (depurando)
                GravaLogArquivo(QStringLiteral("debugando JSONRetorno:"), resposta, arquivoLog);
        } catch (const EIdHTTPProtocolException &e) {
            erro->code = QString::number(e.ErrorCode());
            erro->_message = e.ErrorMessage().isEmpty()
                                 ? e.Message()
                                 : TdmGeral::TrataRetornoVornDMS(e.ErrorMessage());
            GravaLogArquivo(enviado, erro->_message, arquivoLog);
            // A plain-text body gives "[Mensagem: x] [Erro: 404]" for message x and status 404.
            if (!erro->_message.startsWith(u'{')) {
                FResponse = QStringLiteral("[Mensagem: ") + erro->_message +
                            QStringLiteral("] [Erro: ") + erro->code + u']';
                textoErro = FResponse;
            } else {
                const QJsonDocument json = QJsonDocument::fromJson(erro->_message.toUtf8());
                const QJsonObject objeto = json.object();
                // A JSON body counts only when it has a string MensagemDeErro: a value y gives "y.
                // [Erro: 404]". Any other JSON leaves textoErro empty, so the generic 3800 text is
                // shown further down.
                if (json.isObject() && objeto.contains(QLatin1String("MensagemDeErro"))) {
                    const QJsonValue valor = objeto.value(QLatin1String("MensagemDeErro"));
                    if (!valor.isString())
                        throw EConvertError(QStringLiteral("MensagemDeErro não é um texto"));
                    FResponse = valor.toString() + QStringLiteral(". [Erro: ") + erro->code + u']';
                    textoErro = FResponse;
                }
            }
        } catch (const std::exception &e) {
            // Any other failure of the send shows the 3802 and 3801 texts followed by the log
            // path.
            erro->_message = TextoDoErro(e);
            GravaLogArquivo(enviado, erro->_message, arquivoLog);
            FResponse = QStringLiteral("Código Erro:") + erro->_message + u'}';
            MostraErro(mensagemA);
            Abort();
        }
        const QString mensagemB =
            QStringLiteral("[Erro 3800] Não foi possível localizar os dados para calcular os "
                           "Impostos CBS / IBS / IS - entre em contato com o suporte.") +
            kErro3801 + arquivoLog;
        // A non-empty reply is the result. An empty one, whether or not the send failed, shows
        // textoErro when it is set and the 3800 text otherwise, and only the 3800 case clears
        // FResponse.
        if (!resposta.isEmpty()) {
            FResponse = resposta;
        } else {
            MostraErro(textoErro.isEmpty() ? mensagemB : textoErro);
            if (textoErro.isEmpty())
                FResponse.clear();
        }
    } catch (const std::exception &e) {
        erro->_message = TextoDoErro(e);
        GravaLogArquivo(enviado, erro->_message, arquivoLog);
        FResponse = QStringLiteral("Código Erro:") + erro->_message + u'}';
        MostraErro(kErro3802 + arquivoLog);
        // Whatever this handler built above, the caller gets an empty string.
        FResponse.clear();
        Abort();
    }
}
