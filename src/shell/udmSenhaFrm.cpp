/*
 * Backs the password-change form. PreparaSenha reads the installation's password policy and
 * reopens dmGeral's shared user dataset for changes. TrocaSenha checks a request against that
 * policy and has the server store the new password. FinalizaMntSenha puts the dataset back on its
 * read-only query. TrocaSenha locates the user in that dataset, so PreparaSenha must run first,
 * and FinalizaMntSenha is the call that undoes its change.
 */
#include "udmSenhaFrm.h"

#include "CriterioSenha.h"
#include "PrimeiraLinhaServidor.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"
#include "udmGeral.h"

namespace
{

double Numero(const QVariantMap &linha, const char *nome)
{
    const QVariant v = linha.value(QLatin1String(nome));
    return v.isNull() ? 0.0 : v.toString().trimmed().toDouble();
}

} // namespace

TdmSenhaFrm::TdmSenhaFrm(QObject *AOwner) : QObject(AOwner)
{
    // dtsUsuario shows dmGeral's shared user dataset, so it follows every query that PreparaSenha
    // and FinalizaMntSenha put on that dataset.
    dtsUsuario = new TDataSource(this);
    dtsUsuario->SetDataSet(dmGeral->cdsUsuarioConAlt);
}

TdmSenhaFrm::~TdmSenhaFrm() = default;

std::unique_ptr<TPreparaSenhaResposta> TdmSenhaFrm::PreparaSenha()
{
    auto resposta = std::make_unique<TPreparaSenhaResposta>();
    std::optional<QVariantMap> linha;
    try {
        linha = PrimeiraLinhaServidor(
            QStringLiteral("select CRITERIO_SEGURANCA_SENHA, USA_CONTROLE_SENHAS, "
                           "NRO_SENHAS_UTILIZADAS, LIMITE_SENHAS_DIGITADAS from GER_REVENDA "
                           "where EMPRESA = 1 and REVENDA = 1"));
    } catch (const std::exception &e) {
        // A failed policy query returns at once, leaving the user dataset as it was.
        resposta->MensagemErro = TextoDoErro(e);
        return resposta;
    }
    // With no GER_REVENDA row the response keeps its defaults: no strength criterion, control "N"
    // and zero counts.
    if (linha) {
        // Read as the server reads it for the case of the current password.
        resposta->ForcaSenha =
            CriterioSegurancaSenha(linha->value(QStringLiteral("CRITERIO_SEGURANCA_SENHA")));
        resposta->UsaControleSenhas =
            linha->value(QStringLiteral("USA_CONTROLE_SENHAS")).toString();
        resposta->NroSenhas = Numero(*linha, "NRO_SENHAS_UTILIZADAS");
        resposta->LimiteSenhas = Numero(*linha, "LIMITE_SENHAS_DIGITADAS");
    }
    TClientDataSet *cds = dmGeral->cdsUsuarioConAlt;
    // The dataset is closed before its flag and command change and then reopened writable, on the
    // query that TrocaSenha locates the user in.
    cds->Close();
    cds->SetReadOnly(false);
    cds->SetCommandText(QStringLiteral(
        "select USUARIO, SENHA, DTA_ULT_TROCA_SENHA from GER_USUARIO where USUARIO >= 0 "
        "order by NOME"));
    cds->Open();
    return resposta;
}

std::unique_ptr<TTrocaSenhaResposta> TdmSenhaFrm::TrocaSenha(const TTrocaSenha &pTroca)
{
    auto resposta = std::make_unique<TTrocaSenhaResposta>();
    // Each refusal sets arRetry and leaves Ok false; the response is moved out, so only one return
    // can use it.
    const auto recusa = [&](const QString &texto) {
        resposta->MensagemErro = texto;
        resposta->Acao = arRetry;
        return std::move(resposta);
    };
    const int usuario = Aplicacao->Usuario();
    TClientDataSet *cds = dmGeral->cdsUsuarioConAlt;
    // A user missing from the dataset that PreparaSenha opened is refused like a wrong current
    // password.
    if (!cds->Locate(QStringLiteral("USUARIO"), usuario))
        return recusa(QStringLiteral("Senha atual não é válida."));
    // The stored form never leaves the server: the server compares, with
    // the same case rule (case ignored without a strength criterion).
    if (!dmGeral->ValidaSenhaUsuario(usuario, pTroca.SenhaAtual))
        return recusa(QStringLiteral("Senha atual não é válida."));
    if (pTroca.SenhaNova.trimmed().isEmpty())
        return recusa(QStringLiteral("Senha não pode estar em branco."));
    const int forca = ForcadaSenhaFrm(pTroca.SenhaNova);
    const QString minimo = QStringLiteral(
        "Nível mínimo de segurança da senha exigido deve ser igual ou superior a [%1]");
    // Only criteria 1 and 2 demand a strength. Under criterion 2, a new password scoring 1 is
    // refused naming "Forte"; under 0 or any other value every strength passes.
    if (int(pTroca.ForcaSenha) == 1 && forca < 1)
        return recusa(minimo.arg(QStringLiteral("Média")));
    if (int(pTroca.ForcaSenha) == 2 && forca < 2)
        return recusa(minimo.arg(QStringLiteral("Forte")));
    // The same encrypted form is compared with the history and sent to the server.
    const QString cifra = Cript(pTroca.SenhaNova);
    const int nroSenhas = int(pTroca.NroSenhas);
    // The history is checked only when control is exactly "S" and a count is set; the count is
    // truncated, so 3.0 checks the last 3 passwords.
    if (pTroca.UsaControleSenhas == u"S" && pTroca.NroSenhas > 0 &&
        !dmGeral->VerificaUltimasSenhas(usuario, nroSenhas, cifra))
        return recusa(QStringLiteral("A nova senha não pode ser igual a uma das últimas [%1] "
                                     "senhas já utilizadas.")
                          .arg(nroSenhas));

    // The server stores the password, its date and its history row in one
    // transaction, once it has checked the current password again: a
    // client's own statement cannot write a stored password.
    if (!dmGeral->xPbGeralSC->TrocaSenhaUsuario(usuario, pTroca.SenhaAtual, cifra))
        return recusa(QStringLiteral("Senha atual não é válida."));
    // Runs only after the server has stored the password, and clears the first-access change flag.
    dmConexao->ExecutaDML(
        QStringLiteral(
            " update ger_usuario  set ALTERA_SENHA_PRIMEIRO_ACESSO ='N' where usuario = ") +
        QString::number(usuario));
    resposta->MensagemErro = QStringLiteral("Senha alterada com sucesso.");
    resposta->Ok = true;
    resposta->Acao = arNone;
    return resposta;
}

int TdmSenhaFrm::ForcadaSenhaFrm(const QString &pSenha) const
{
    // Delegates to the shared ForcaSenha rule, so the form and TrocaSenha's check score passwords
    // alike.
    return ForcaSenha(pSenha);
}

// Reopens the dataset read-only, with NOME among its columns.
void TdmSenhaFrm::FinalizaMntSenha()
{
    TClientDataSet *cds = dmGeral->cdsUsuarioConAlt;
    cds->Close();
    cds->SetReadOnly(true);
    cds->SetCommandText(QStringLiteral("select NOME, USUARIO, SENHA, DTA_ULT_TROCA_SENHA   from "
                                       "GER_USUARIO where USUARIO >= 0 order by NOME"));
    cds->Open();
}
