/*
 * Sends the two-taxation parts requests to the web API and keeps each outcome for the caller. Six
 * public methods post their JSON to a route under kGrupo through ExecutaRequisicao, which resets
 * FResponse and FError, logs the reply or the failure through GravaLogProcesso and, on failure,
 * also writes a separate error file with GravaArquivoErro; each method then returns FResponse. The
 * log path comes from ArquivoLog and is written only after LogPrivado has checked it or made it.
 * The five methods that take numeric keys skip the API and forward straight to dmGeral, and
 * AbreTelaExternaConsultaMovimentoBiTributacao opens the web inquiry in a browser.
 */
#include "uBitributacaoMetodos.h"

#include "EIdHTTPProtocolException.h"
#include "EInOutError.h"
#include "Exception.h"
#include "OmbrilSettings.h"
#include "TDadosExternalLogin.h"
#include "TNavegador.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{

// Each request method appends its own name to this prefix, so the full URL is the API base, then
// this prefix, then the method's name.
const QString kGrupo = QStringLiteral("/Pecas/PecPecaDuasTributacoes/");

// Owner read and write only. It is used for the log and for the error files, and with ExeOwner
// added for a folder that LogPrivado creates.
const QFile::Permissions kSoDono = QFile::ReadOwner | QFile::WriteOwner;

// Whether `arquivo` is (or has just been made) a regular file of this user
// that only this user can read and write. A link is never followed, nor a
// file of another user written into.
bool LogPrivado(const QString &arquivo)
{
    // An empty setting turns logging off outright.
    if (arquivo.isEmpty())
        return false;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // The folder and any missing parents are made only when absent. Only a folder made here is
    // narrowed to its owner; an existing folder keeps its permissions.
    if (!QFileInfo::exists(pasta)) {
        if (!QDir().mkpath(pasta))
            return false;
        QFile::setPermissions(pasta, kSoDono | QFile::ExeOwner);
    }
    const QFileInfo info(arquivo);
    // This is checked before exists(), which follows links, so a link, even a dangling one, is
    // refused instead of being treated as missing.
    if (info.isSymLink())
        return false;
    if (!info.exists()) {
        // Created anew or not at all: a name someone else took meanwhile
        // (a link included) makes this fail rather than be followed.
        QFile novo(arquivo);
        // NewOnly fails if the name already exists, and the file is made with owner read and write
        // only; the empty file is closed when novo goes out of scope.
        return novo.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSoDono);
    }
    // A directory or any other non-regular entry under the log's name is refused.
    if (!info.isFile())
        return false;
#ifdef Q_OS_UNIX
    // On Unix a file owned by another account is refused even when it is writable; elsewhere this
    // check is skipped.
    if (info.ownerId() != uint(::getuid()))
        return false;
#endif
    // If any group or other bit is set, the file is reset to owner read and write, which also
    // drops an owner execute bit; for example, 0644 becomes 0600. The function returns false only
    // when that reset fails.
    const QFile::Permissions alheias = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return !(info.permissions() & alheias) || QFile::setPermissions(arquivo, kSoDono);
}

} // namespace

QString GeraGuidSemChaves()
{
    const QUuid guid = QUuid::createUuid();
    if (guid.isNull())
        return QString();
    // WithoutBraces gives the 8-4-4-4-12 hex groups; toUpper changes only the hex letters.
    return guid.toString(QUuid::WithoutBraces).toUpper();
}

// The default path is only built here; its folder is made later, by LogPrivado.
QString TBitributacaoMetodos::ArquivoLog()
{
    const QDir pasta(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    return OmbrilSetting(QStringLiteral("Bitributacao/ArquivoLog"),
                         pasta.filePath(QStringLiteral("LogProcessoBitributacao.txt")));
}

void TBitributacaoMetodos::GravaLogProcesso(const QString &rotulo, const QString &texto)
{
    const QString arquivo = ArquivoLog();
    // The check runs on every call, so a log that was deleted, replaced by a link or widened
    // between two lines is caught again before the next write.
    if (LogPrivado(arquivo))
        GravaLog(arquivo, rotulo, texto);
}

// A pointer equal to the current one returns early, because reset() would otherwise delete the
// very object it is asked to keep. Clearing the Qt parent leaves FError as the only owner, so no
// parent also deletes the object.
void TBitributacaoMetodos::SetError(TBitributacaoError *error)
{
    if (error == FError.get())
        return;
    if (error)
        error->setParent(nullptr);
    FError.reset(error);
}

// Like the other five request wrappers, it returns the reply text on success and the "Código
// Erro:" text on failure; callers tell the two apart only by that text and by Error().
QString TBitributacaoMetodos::ExclusaoNotaEntrada(const QString &PJSONEnvio)
{
    ExecutaRequisicao(kGrupo + QStringLiteral("ExcluiNotaEntrada"), QStringLiteral("POST"),
                      PJSONEnvio);
    return FResponse;
}

QString TBitributacaoMetodos::GravaNotaPecPecaDuasTributacoes(const QString &PJSONEnvio)
{
    ExecutaRequisicao(kGrupo + QStringLiteral("GravaNotaPecPecaDuasTributacoes"),
                      QStringLiteral("POST"), PJSONEnvio);
    return FResponse;
}

QString
TBitributacaoMetodos::PermiteCancelarExcluirNotaPecPecaDuasTributacoes(const QString &PJSONEnvio)
{
    ExecutaRequisicao(kGrupo + QStringLiteral("PermiteCancelarExcluirNotaPecPecaDuasTributacoes"),
                      QStringLiteral("POST"), PJSONEnvio);
    return FResponse;
}

QString TBitributacaoMetodos::CancelaNotaPecPecaDuasTributacoes(const QString &PJSONEnvio)
{
    ExecutaRequisicao(kGrupo + QStringLiteral("CancelaNotaPecPecaDuasTributacoes"),
                      QStringLiteral("POST"), PJSONEnvio);
    return FResponse;
}

QString TBitributacaoMetodos::ReprocessaNotasPendentes(const QString &PJSONEnvio)
{
    ExecutaRequisicao(kGrupo + QStringLiteral("ReprocessaNotasPendentes"), QStringLiteral("POST"),
                      PJSONEnvio);
    return FResponse;
}

QString TBitributacaoMetodos::SelecionaNotaBiTributacoesPendetes(const QString &PJSONEnvio)
{
    ExecutaRequisicao(kGrupo + QStringLiteral("SelecionaNotaBiTributacoesPendetes"),
                      QStringLiteral("POST"), PJSONEnvio);
    return FResponse;
}

QString TBitributacaoMetodos::ChamaGravaOSOfiPecaDuasTributacoes(const QString &PJSONEnvio)
{
    // No request is made, nothing is logged, and FResponse and FError stay as they were.
    Q_UNUSED(PJSONEnvio);
    return QString();
}

void TBitributacaoMetodos::SubtraiQuantidadePecPecaDuasTributacoes(
    int Empresa, int Revenda, int NumeroNotaFiscal, const QString &SerieNotaFiscal,
    const QString &TipoTransacao, int Contador, int ItemEstoque, int OrdemItemNf,
    double quantidadeUtilizada)
{
    // Forwarded unchanged to dmGeral. Neither FResponse nor FError is touched, so Error() still
    // describes the last web request.
    dmGeral->SubtraiQuantidadePecPecaDuasTributacoes(Empresa, Revenda, NumeroNotaFiscal,
                                                     SerieNotaFiscal, TipoTransacao, Contador,
                                                     ItemEstoque, OrdemItemNf, quantidadeUtilizada);
}

void TBitributacaoMetodos::SomaQuantidadePecPecaDuasTributacoes(
    int Empresa, int Revenda, int NumeroNotaFiscal, const QString &SerieNotaFiscal,
    const QString &TipoTransacao, int Contador, int ItemEstoque, int OrdemItemNf,
    double quantidadeDevolvida)
{
    dmGeral->SomaQuantidadePecPecaDuasTributacoes(Empresa, Revenda, NumeroNotaFiscal,
                                                  SerieNotaFiscal, TipoTransacao, Contador,
                                                  ItemEstoque, OrdemItemNf, quantidadeDevolvida);
}

bool TBitributacaoMetodos::ExclusaoItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao,
                                          int NroLancamento)
{
    // Returns dmGeral's result as is; the same holds for DevolveItemOS and
    // Orcamento_OperacoesNaPecPecaDuasTrib.
    return dmGeral->ExclusaoItemOS(Empresa, Revenda, Contato, NroSolicitacao, NroLancamento);
}

bool TBitributacaoMetodos::DevolveItemOS(int Empresa, int Revenda, int Contato, int NroSolicitacao,
                                         int NroLancamento, double Quantidade)
{
    return dmGeral->DevolveItemOS(Empresa, Revenda, Contato, NroSolicitacao, NroLancamento,
                                  Quantidade);
}

bool TBitributacaoMetodos::Orcamento_OperacoesNaPecPecaDuasTrib(int Empresa, int Revenda,
                                                                int Contato, int NroOrcamento,
                                                                int NroSolicitacao,
                                                                int NroLancamento, int ItemEstoque,
                                                                const QString &TipoOperacao)
{
    return dmGeral->Orcamento_OperacoesNaPecPecaDuasTrib(Empresa, Revenda, Contato, NroOrcamento,
                                                         NroSolicitacao, NroLancamento, ItemEstoque,
                                                         TipoOperacao);
}

void TBitributacaoMetodos::AbreTelaExternaConsultaMovimentoBiTributacao(
    TFiltrosConsultaMovimentoBiTributacao *FiltrosConsultaMovimentoBiTributacao)
{
    // dados is local; only its JSON, encoded into the token, outlives this call.
    TDadosExternalLogin dados;
    dados.empresa = Aplicacao->Empresa();
    dados.revenda = Aplicacao->Revenda();
    dados.user->login = Aplicacao->LoginUsuario();
    dados.pathFrontend = QStringLiteral("consulta-bi-tributacao");
    dados.data = FiltrosConsultaMovimentoBiTributacao;
    const QString endereco = Aplicacao->URLVornDMS();
    const QString token = TdmGeral::CodificaToken(dados.AsJSON());
    // The address is the web front end's URL, then its hash route externallogin, with the token as
    // the query.
    const QString alvo = endereco + QStringLiteral("/#/externallogin?token=") + token;
    // Without chrome the desktop's default browser opens the same whole
    // address, token and inquiry included, as the partner pages do; it gets
    // the address as a browser reads it, without the token's line breaks.
    // The outcome of the start is not reported to the user.
    const QString semQuebras = QString(alvo).remove(u'\r').remove(u'\n');
    TNavegador::Atual().Abre(QStringLiteral("chrome.exe"), semQuebras,
                             {QStringLiteral("--app=") + alvo});
}

void TBitributacaoMetodos::ExecutaRequisicao(const QString &rota, const QString &metodo,
                                             const QString &corpo)
{
    // FResponse is cleared and FError is replaced before anything else, so a failure never leaves
    // an earlier call's reply behind. A pointer taken from Error() before this call refers to an
    // object that is freed here.
    FResponse.clear();
    // A non-empty URL_API_VORN takes precedence over APIVornDMS.
    const QString base =
        Aplicacao->URL_API_VORN().isEmpty() ? Aplicacao->APIVornDMS() : Aplicacao->URL_API_VORN();
    FError = std::make_unique<TBitributacaoError>();
    TRetornoBitributacao retorno;
    const QString url = base + rota;
    // For GET the error file records the route; for any other method it records the JSON body.
    const QString enviado = metodo != u"GET" ? corpo : rota;
    try {
        // This check comes before any network call; only GET and POST get past it.
        if (metodo != u"GET" && metodo != u"POST")
            throw Exception(QStringLiteral("Invalid Method"));
        // Short-circuit: AutenticaVornDMS is called only when URL_API_VORN is set. With the
        // APIVornDMS base the request counts as authenticated without that call.
        const bool autenticado =
            Aplicacao->URL_API_VORN().isEmpty() || Aplicacao->AutenticaVornDMS();
        const QString resposta = dmGeral->RequisicaoJSON(url, metodo, corpo, true, autenticado);
        if (rota.contains(QLatin1String("ReprocessaNotasPendentes"))) {
            // This route's reply is matched by text. A reply starting with [{"Codigo":0, logs OK;
            // the same reply with a space after the colon, or any other code, logs "não OK".
            // FResponse gets the reply either way.
            if (resposta.contains(QLatin1String("[{\"Codigo\":0,")))
                GravaLogProcesso(QStringLiteral("ReprocessaNotasPendentes Retorno OK "), resposta);
            else
                GravaLogProcesso(QStringLiteral("ReprocessaNotasPendentes Retorno não OK "),
                                 resposta);
        } else {
            // Other replies are parsed into the local retorno only for the log: Codigo 0 logs
            // Mensagem, and anything else logs the whole reply.
            retorno.AssignFromJSON(resposta);
            if (retorno.Codigo == 0)
                GravaLogProcesso(QStringLiteral("Retorno OK "), retorno.Mensagem);
            else
                GravaLogProcesso(QStringLiteral("Retorno com Erro : "), resposta);
        }
        // The caller gets the raw reply, not retorno, and only when nothing above threw.
        FResponse = resposta;
    } catch (const EIdHTTPProtocolException &e) {
        // Handlers are tried in order, so this one stays above std::exception; it is the only one
        // that records the HTTP status in code.
        TBitributacaoErrorModel *erro = FError->error;
        erro->code = QString::number(e.ErrorCode());
        // The server's body, passed through TrataRetornoVornDMS, takes precedence; when there is
        // no body, the exception's own text is used.
        erro->_message = e.ErrorMessage().isEmpty()
                             ? e.Message()
                             : TdmGeral::TrataRetornoVornDMS(e.ErrorMessage());
        GravaArquivoErro(enviado, erro->_message);
        // For status 404 and message x, FResponse becomes "Código Erro:404x}", with no separator
        // between the code and the message.
        FResponse = QStringLiteral("Código Erro:") + erro->code + erro->_message + u'}';
        GravaLogProcesso(QStringLiteral("Erro do retorno do Envio JSON Exception 1:"), FResponse);
    } catch (const std::exception &e) {
        // Here code stays empty and the text comes from TextoDoErro.
        TBitributacaoErrorModel *erro = FError->error;
        erro->_message = TextoDoErro(e);
        GravaArquivoErro(enviado, erro->_message);
        FResponse = QStringLiteral("Código Erro:") + erro->_message + u'}';
        GravaLogProcesso(QStringLiteral("Erro do retorno do Envio JSON Exception 2:"), FResponse);
        // Only this branch shows a dialog; an HTTP status error is reported only through the
        // return text and the log.
        MensagemDialogo(QStringLiteral("Informação da BITRIBUTAÇÃO não foi gravada\r\n"
                                       "Possível causa - acesso ao VORN DMS WEB"),
                        mtWarning, mbOK, 0);
    }
}

// Every failure, from creating the folder to the flush, throws EInOutError. The folder is relative
// to the process's current directory, not to the log's folder.
void TBitributacaoMetodos::GravaArquivoErro(const QString &enviado, const QString &erro)
{
    // Only the GUID and the time make the name: nothing of a reply reaches
    // the path.
    const QDir pasta(QDir::current().filePath(QStringLiteral("BitributacaoErrors")));
    if (!QDir().mkpath(pasta.path()))
        throw EInOutError(QStringLiteral("Não foi possível criar a pasta ") + pasta.path());
    // Two calls in the same second still differ by their GUID. If GeraGuidSemChaves returns empty
    // text, the name becomes "Bitributacao--<stamp>.txt", and a second error within that second
    // fails the NewOnly open below.
    const QString nome =
        pasta.filePath(QStringLiteral("Bitributacao-") + GeraGuidSemChaves() + u'-' +
                       QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss")) +
                       QStringLiteral(".txt"));
    // It holds what was sent (an invoice's items), so, as the log, it is
    // readable by its owner alone.
    QFile arquivo(nome);
    // NewOnly never overwrites an existing file.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSoDono))
        throw EInOutError(QStringLiteral("Não foi possível criar o arquivo ") + nome);
    const QByteArray texto = (QStringLiteral("Envio: ") + enviado + QStringLiteral("\r\nErro: ") +
                              erro + QStringLiteral("\r\n"))
                                 .toUtf8();
    // A short write or a failed flush counts as a failure; the file is closed when arquivo goes
    // out of scope.
    if (arquivo.write(texto) != texto.size() || !arquivo.flush())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo ") + nome);
}
