/*
 * Wires the general registers to a shared post and delete protocol, and holds each register's own
 * rules. For each audited register, the before-post opens a transaction when none is open and
 * writes the audit record inside it. The after-post applies the cached changes and then commits or
 * rolls back, while cancel, post error and close roll back a transaction that the same dataset
 * left open. FPostagemEmTransacao names the dataset whose post owns the open transaction; it is
 * the only state these steps share, and it is set only when AuditaPostagem started the transaction
 * itself. Deletes copy the row before it goes and apply and audit the copy afterwards, and
 * LigaEventosCadastros must run before any of these datasets is used.
 */
#include "udmGeral.h"

#include "AuditoriaCadastro.h"
#include "EAbort.h"
#include "EDatabaseError.h"
#include "EReconcileError.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TParam.h"
#include "TParams.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "ValueConv.h"
#include "Variants.h"
#include "udmConexao.h"

#include <QDate>
#include <QScopeGuard>

#include <utility>

// The general registers' maintenance: the audit family on every register,
// each register's defaults and refusals, and the company and dealership
// rules (defaults, CNPJ checks, head office, the copy of a master company's
// dealership parameters).

namespace
{

// Field and parameter names that several handlers use.
const QString kEmpresa = QStringLiteral("EMPRESA");
const QString kRevenda = QStringLiteral("REVENDA");

// The key fields of each audited table, in key-text order.
QStringList Chave(std::initializer_list<const char *> campos)
{
    // Builds a key list from literal field names; the macros below pass their trailing arguments
    // here.
    QStringList lista;
    for (const char *c : campos)
        lista << QString::fromLatin1(c);
    return lista;
}

// The first column of the first row of a query in cdsAux, as an integer;
// -1 when the query gives no row.
int ContaNoAux(TClientDataSet *cdsAux, const QString &sql)
{
    // A count query always gives a row, so -1 only comes from a plain select that finds nothing,
    // which is how the EIS_EMPRESA check below uses it. cdsAux is left closed either way.
    cdsAux->Close();
    cdsAux->SetCommandText(sql);
    cdsAux->Open();
    const int contagem = cdsAux->IsEmpty() ? -1 : cdsAux->Fields(0)->AsInteger();
    cdsAux->Close();
    return contagem;
}

// Unassigned and null count as the same empty value, and a null against any other value differs.
// Two filled values differ when their text forms differ.
bool ValoresDiferem(const QVariant &a, const QVariant &b)
{
    const bool nuloA = VarIsClear(a) || VarIsNull(a);
    const bool nuloB = VarIsClear(b) || VarIsNull(b);
    if (nuloA || nuloB)
        return nuloA != nuloB;
    return ValueConv::ToText(a) != ValueConv::ToText(b);
}

// A null field takes the parameter's value; a field or a parameter the
// dataset lacks leaves things as they are.
void NuloDoParametro(TDataSet *DataSet, const QString &campo, const QString &parametro)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    TField *f = DataSet->FindField(campo);
    // Only a TClientDataSet has parameters, and a field that already holds a value is kept as
    // typed.
    if (!cds || !f || !f->IsNull())
        return;
    if (const TParam *p = cds->Params().FindParam(parametro))
        f->SetValue(p->Value());
}

// The user number shows in a column seven characters wide.
void LarguraUsuario(TDataSet *DataSet)
{
    if (TField *usuario = DataSet->FindField(QStringLiteral("USUARIO")))
        usuario->SetDisplayWidth(7);
}

} // namespace

// ---------------------------------------------------------------------------
// The family: audit and apply of a post in one transaction
// ---------------------------------------------------------------------------

void TdmGeral::AuditaPostagem(TDataSet *DataSet, const QString &tabela, const QStringList &campos)
{
    // Only a dataset in edit or insert is audited; a call in browse state returns at once.
    if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
        return;
    // A post that raised after its before-post (a required field, say)
    // never reached its after-post: its transaction goes now.
    DesfazTransacaoPendente();
    // A transaction that is already open is joined, not owned: FPostagemEmTransacao stays unset,
    // so neither AplicaPostagem nor the rollback helpers end it.
    if (!dmConexao->EmTransacao()) {
        if (!dmConexao->IniciaTransacao())
            throw EDatabaseError(dmConexao->GetMensagemErro());
        // Set only after the transaction has really started, so a failed start leaves no owner
        // behind.
        FPostagemEmTransacao = DataSet;
    }
    try {
        // The audit record is written inside the post's transaction. If writing it fails, the
        // transaction is rolled back only when this post owns it, and the error goes on to stop
        // the post.
        AuditaGravacao(DataSet, tabela, campos);
    } catch (...) {
        DesfazTransacaoPendente();
        throw;
    }
}

// Rolls back only when DataSet is the owner, so closing or failing another register leaves a post
// in progress alone.
void TdmGeral::DesfazTransacaoDe(TDataSet *DataSet)
{
    if (FPostagemEmTransacao == DataSet)
        DesfazTransacaoPendente();
}

void TdmGeral::DesfazTransacaoPendente()
{
    if (!FPostagemEmTransacao)
        return;
    // The owner is forgotten before the rollback, so a second call does nothing even when the
    // rollback raises.
    FPostagemEmTransacao = nullptr;
    if (dmConexao->EmTransacao())
        dmConexao->RollbackTransacao();
}

bool TdmGeral::AplicaPostagem(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    // A transaction still owned by another dataset is rolled back first: its after-post never
    // came, and its changes must not commit along with these.
    if (FPostagemEmTransacao && FPostagemEmTransacao != DataSet)
        DesfazTransacaoPendente();
    // A dataset without cached updates has nothing to apply and counts as applied.
    if (!cds)
        return true;
    bool aberta = FPostagemEmTransacao == DataSet;
    // Clearing aberta and the owner before ending the transaction keeps the reconcile wrapper and
    // the catch below from ending it twice. The lambda returns the success of the commit or
    // rollback.
    const auto encerra = [&](bool confirma) {
        aberta = false;
        FPostagemEmTransacao = nullptr;
        if (!confirma)
            return dmConexao->RollbackTransacao();
        return dmConexao->ComitaTransacao();
    };
    // A refused row ends the transaction before its dialog shows: no user
    // waits on a dialog while the transaction holds the database's write
    // lock, and the audit record goes with the refused change.
    TClientDataSet::TReconcileErrorEvent reconcilia = cds->OnReconcileError;
    // The register's own reconcile handler comes back on every exit, including an exception.
    const auto devolve = qScopeGuard([&] { cds->OnReconcileError = reconcilia; });
    if (aberta) {
        cds->OnReconcileError = [&](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                    TReconcileAction &a) {
            if (aberta)
                encerra(false);
            if (reconcilia)
                reconcilia(d, e, k, a);
        };
    }
    int erros = 0;
    try {
        // With -1, every row is tried and the call returns how many failed.
        erros = cds->ApplyUpdates(-1);
    } catch (...) {
        if (aberta)
            encerra(false);
        throw;
    }
    // With zero errors the transaction commits; otherwise it rolls back, unless the reconcile
    // wrapper already did. A failed commit or rollback raises with the connection's message. When
    // no transaction is owned, nothing is committed or rolled back here.
    if (aberta && !encerra(erros == 0))
        throw EDatabaseError(dmConexao->GetMensagemErro());
    // A refused apply puts the dataset back into edit so the row can be corrected, and false tells
    // cdsRevendaAfterPost to skip its follow-up.
    if (erros > 0)
        cds->Edit();
    return erros == 0;
}

// ---------------------------------------------------------------------------
// Wiring
// ---------------------------------------------------------------------------

void TdmGeral::LigaEventosCadastros()
{
    // The audited registers: before post, before delete, after delete, and
    // the after post that ends the post's transaction.
    struct TFamilia {
        // Each member pointer is captured by value in its lambda, so the table can live on the
        // stack.
        TClientDataSet *cds;
        void (TdmGeral::*antesGravar)(TDataSet *);
        void (TdmGeral::*antesExcluir)(TDataSet *);
        void (TdmGeral::*depoisExcluir)(TDataSet *);
    };
    // cdsMarcaCumpas shares cdsMarca's handlers, and all five tax-code datasets share
    // cdsCodigoTributacao's, so they audit into the same tables with the same keys.
    const TFamilia familias[] = {
        {cdsImpressora, &TdmGeral::cdsImpressoraBeforePost, &TdmGeral::cdsImpressoraBeforeDelete,
         &TdmGeral::cdsImpressoraAfterDelete},
        {cdsMarca, &TdmGeral::cdsMarcaBeforePost, &TdmGeral::cdsMarcaBeforeDelete,
         &TdmGeral::cdsMarcaAfterDelete},
        {cdsMarcaCumpas, &TdmGeral::cdsMarcaBeforePost, &TdmGeral::cdsMarcaBeforeDelete,
         &TdmGeral::cdsMarcaAfterDelete},
        {cdsEstado, &TdmGeral::cdsEstadoBeforePost, &TdmGeral::cdsEstadoBeforeDelete,
         &TdmGeral::cdsEstadoAfterDelete},
        {cdsTipoVia, &TdmGeral::cdsTipoViaBeforePost, &TdmGeral::cdsTipoViaBeforeDelete,
         &TdmGeral::cdsTipoViaAfterDelete},
        {cdsDepartamento, &TdmGeral::cdsDepartamentoBeforePost,
         &TdmGeral::cdsDepartamentoBeforeDelete, &TdmGeral::cdsDepartamentoAfterDelete},
        {cdsObservacaoPadrao, &TdmGeral::cdsObservacaoPadraoBeforePost,
         &TdmGeral::cdsObservacaoPadraoBeforeDelete, &TdmGeral::cdsObservacaoPadraoAfterDelete},
        {cdsCodigoTributacao, &TdmGeral::cdsCodigoTributacaoBeforePost,
         &TdmGeral::cdsCodigoTributacaoBeforeDelete, &TdmGeral::cdsCodigoTributacaoAfterDelete},
        {cdsCodigoTributacaoSai, &TdmGeral::cdsCodigoTributacaoBeforePost,
         &TdmGeral::cdsCodigoTributacaoBeforeDelete, &TdmGeral::cdsCodigoTributacaoAfterDelete},
        {cdsCodigoTributacaoBonif, &TdmGeral::cdsCodigoTributacaoBeforePost,
         &TdmGeral::cdsCodigoTributacaoBeforeDelete, &TdmGeral::cdsCodigoTributacaoAfterDelete},
        {cdsCSTCBSIBS, &TdmGeral::cdsCodigoTributacaoBeforePost,
         &TdmGeral::cdsCodigoTributacaoBeforeDelete, &TdmGeral::cdsCodigoTributacaoAfterDelete},
        {cdsCSTIS, &TdmGeral::cdsCodigoTributacaoBeforePost,
         &TdmGeral::cdsCodigoTributacaoBeforeDelete, &TdmGeral::cdsCodigoTributacaoAfterDelete},
        {cdsDocumento, &TdmGeral::cdsDocumentoBeforePost, &TdmGeral::cdsDocumentoBeforeDelete,
         &TdmGeral::cdsDocumentoAfterDelete},
        {cdsICMSSimplesNac, &TdmGeral::cdsICMSSimplesNacBeforePost,
         &TdmGeral::cdsICMSSimplesNacBeforeDelete, &TdmGeral::cdsICMSSimplesNacAfterDelete},
        {cdsMenu, &TdmGeral::cdsMenuBeforePost, &TdmGeral::cdsMenuBeforeDelete,
         &TdmGeral::cdsMenuAfterDelete},
        {cdsEmpresa, &TdmGeral::cdsEmpresaBeforePost, &TdmGeral::cdsEmpresaBeforeDelete,
         &TdmGeral::cdsEmpresaAfterDelete},
        {cdsRevenda, &TdmGeral::cdsRevendaBeforePost, &TdmGeral::cdsRevendaBeforeDelete,
         &TdmGeral::cdsRevendaAfterDelete},
        {cdsRevendaAtual, &TdmGeral::cdsRevendaAtualBeforePost,
         &TdmGeral::cdsRevendaAtualBeforeDelete, &TdmGeral::cdsRevendaAtualAfterDelete},
        {cdsMntNumerador, &TdmGeral::cdsMntNumeradorBeforePost,
         &TdmGeral::cdsMntNumeradorBeforeDelete, &TdmGeral::cdsMntNumeradorAfterDelete},
    };
    for (const TFamilia &f : familias) {
        f.cds->BeforePost = [this, m = f.antesGravar](TDataSet *d) { (this->*m)(d); };
        f.cds->BeforeDelete = [this, m = f.antesExcluir](TDataSet *d) { (this->*m)(d); };
        f.cds->AfterDelete = [this, m = f.depoisExcluir](TDataSet *d) { (this->*m)(d); };
        // The shared after-post applies the changes and ends the transaction; cdsRevenda's
        // after-post is replaced after the loop.
        f.cds->AfterPost = [this](TDataSet *d) { AplicaPostagem(d); };
        // Cancel rolls back whichever post owns the transaction, not only this dataset's.
        f.cds->AfterCancel = [this](TDataSet *d) {
            DesfazTransacaoPendente();
            cdsPadraoAfterCacel(d);
        };
        // A post refused after its before-post, or a register closed with
        // its post unfinished, ends the post's transaction at once: other
        // stations' writes wait on it, and this session's next statements
        // would join it.
        f.cds->OnPostError = [this](TDataSet *d) { DesfazTransacaoDe(d); };
        f.cds->BeforeClose = [this](TDataSet *d) { DesfazTransacaoDe(d); };
    }
    // cdsRevendaAfterPost still calls AplicaPostagem first, then handles the head office and the
    // parameter copy.
    cdsRevenda->AfterPost = [this](TDataSet *d) { cdsRevendaAfterPost(d); };

    // While AplicaPostagem holds a transaction, it wraps this handler and calls it after the
    // rollback.
    for (TClientDataSet *cds : {cdsCodigoTributacao, cdsCodigoTributacaoSai,
                                cdsCodigoTributacaoBonif, cdsCSTCBSIBS, cdsCSTIS})
        cds->OnReconcileError = [this](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                       TReconcileAction &a) {
            cdsCodigoTributacaoReconcileError(d, e, k, a);
        };

    // The three department datasets share the insert defaults, but only cdsDepartamento is in the
    // audited family; cdsCadDepartamento's before-post only fills MODALIDADE.
    for (TClientDataSet *cds : {cdsDepartamento, cdsCadDepartamento, cdsConDepartamento})
        cds->AfterInsert = [this](TDataSet *d) { cdsDepartamentoAfterInsert(d); };
    cdsCadDepartamento->BeforePost = [this](TDataSet *d) { cdsCadDepartamentoBeforePost(d); };
    cdsDocumento->AfterInsert = [this](TDataSet *d) { cdsDocumentoAfterInsert(d); };

    cdsEmpresa->AfterScroll = [this](TDataSet *d) { cdsEmpresaAfterScroll(d); };
    cdsRevenda->BeforeOpen = [this](TDataSet *d) { cdsRevendaBeforeOpen(d); };
    cdsRevenda->AfterOpen = [this](TDataSet *d) { cdsRevendaAfterOpen(d); };
    cdsRevenda->AfterInsert = [this](TDataSet *d) { cdsRevendaAfterInsert(d); };

    cdsGrupo->AfterScroll = [this](TDataSet *d) { cdsGrupoAfterScroll(d); };
    cdsGrupoMenu->BeforeOpen = [this](TDataSet *d) { cdsGrupoMenuBeforeOpen(d); };
    cdsGrupoMenu->AfterInsert = [this](TDataSet *d) { cdsGrupoMenuAfterInsert(d); };
    for (TClientDataSet *cds : {cdsMotivo, cdsMotivo1})
        cds->AfterInsert = [this](TDataSet *d) { cdsMotivoAfterInsert(d); };
    // These registers are outside the family: their before-posts only fill key fields and dates.
    cdsRomaneioUsuario->BeforePost = [this](TDataSet *d) { cdsRomaneioUsuarioBeforePost(d); };
    for (TClientDataSet *cds : {cdsAprovacao, cdsAprovacoes, cdsConAprovacao})
        cds->BeforePost = [this](TDataSet *d) { cdsAprovacaoBeforePost(d); };
    cdsMntAprovacao->BeforePost = [this](TDataSet *d) { cdsMntAprovacaoBeforePost(d); };
    cdsServidorNFe->AfterInsert = [this](TDataSet *d) { cdsServidorNFeAfterInsert(d); };

    // LarguraUsuario already has the handler's signature, so it is attached without a lambda.
    cdsUsuarioConfirmacaoEntrega->AfterOpen = LarguraUsuario;
    for (TClientDataSet *cds : {cdsUsuario, cdsUsuarioV})
        cds->AfterOpen = [this](TDataSet *) { LarguraUsuario(cdsUsuario); };
    for (TClientDataSet *cds : {cdsBuscaCliente, cdsDigitroStatus, cdsContatosAbertos})
        cds->AfterOpen = [this](TDataSet *d) { cdsSemLogAfterOpen(d); };
    cdsRealizaChamada->AfterPost = [this](TDataSet *d) { cdsRealizaChamadaAfterPost(d); };
}

// ---------------------------------------------------------------------------
// Registers of the family
// ---------------------------------------------------------------------------

#define OMBRIL_FAMILIA(Nome, Tabela, ...)                                                          \
    void TdmGeral::Nome##BeforeDelete(TDataSet *DataSet)                                           \
    {                                                                                              \
        cdsLcDelete = CopiaParaExclusao(DataSet);                                                  \
    }                                                                                              \
    void TdmGeral::Nome##AfterDelete(TDataSet *DataSet)                                            \
    {                                                                                              \
        AplicaEAuditaExclusao(DataSet, cdsLcDelete.get(), QStringLiteral(Tabela),                  \
                              Chave({__VA_ARGS__}));                                               \
    }

// Generates a register's handlers. The before-post audits the post in the given table with the
// given key fields. The before-delete keeps a copy of the row in cdsLcDelete, which is a single
// member, and the after-delete hands that copy, with the same table and keys, to
// AplicaEAuditaExclusao. The copy has to be taken while the row is still in the dataset.
#define OMBRIL_FAMILIA_GRAVA(Nome, Tabela, ...)                                                    \
    void TdmGeral::Nome##BeforePost(TDataSet *DataSet)                                             \
    {                                                                                              \
        AuditaPostagem(DataSet, QStringLiteral(Tabela), Chave({__VA_ARGS__}));                     \
    }                                                                                              \
    OMBRIL_FAMILIA(Nome, Tabela, __VA_ARGS__)

// cdsRevenda gets only the delete pair, because its before-post carries the CNPJ rules; cdsMenu's
// handlers are all written by hand below.
OMBRIL_FAMILIA_GRAVA(cdsImpressora, "GER_IMPRESSORA", "EMPRESA", "REVENDA", "IMPRESSORA")
OMBRIL_FAMILIA_GRAVA(cdsMarca, "GER_MARCA", "MARCA")
OMBRIL_FAMILIA_GRAVA(cdsEstado, "GER_ESTADO", "UF")
OMBRIL_FAMILIA_GRAVA(cdsTipoVia, "GER_TIPOVIA", "TIPOVIA")
OMBRIL_FAMILIA_GRAVA(cdsDepartamento, "GER_DEPARTAMENTO", "EMPRESA", "REVENDA", "DEPARTAMENTO")
OMBRIL_FAMILIA_GRAVA(cdsObservacaoPadrao, "GER_OBSERVACAO_PADRAO", "EMPRESA", "REVENDA",
                     "OBSERVACAO_PADRAO")
OMBRIL_FAMILIA_GRAVA(cdsCodigoTributacao, "GER_CODIGO_TRIBUTACAO", "EMPRESA", "CODIGO_TRIBUTACAO")
OMBRIL_FAMILIA_GRAVA(cdsDocumento, "GER_DOCUMENTO", "EMPRESA", "DOCUMENTO")
OMBRIL_FAMILIA_GRAVA(cdsICMSSimplesNac, "FAT_ICMS_SIMPLES_NACIONAL", "EMPRESA", "REVENDA", "ANO",
                     "MES")
OMBRIL_FAMILIA_GRAVA(cdsEmpresa, "GER_EMPRESA", "EMPRESA")
OMBRIL_FAMILIA_GRAVA(cdsRevendaAtual, "GER_REVENDA", "EMPRESA", "REVENDA")
OMBRIL_FAMILIA(cdsRevenda, "GER_REVENDA", "EMPRESA", "REVENDA")

#undef OMBRIL_FAMILIA_GRAVA
#undef OMBRIL_FAMILIA

void TdmGeral::cdsCodigoTributacaoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                                 TUpdateKind UpdateKind, TReconcileAction &Action)
{
    // An error message that contains CHECK, in any case, gets the version-script notice and
    // returns without the default handling; any other error goes to cdsPadraoReconcileError.
    if (E.Message().toUpper().contains(QStringLiteral("CHECK"))) {
        MensagemDlg(QStringLiteral("Execute o scrip complementar da versão 2.07."), mtError, mbOK,
                    0);
        return;
    }
    cdsPadraoReconcileError(DataSet, E, UpdateKind, Action);
}

void TdmGeral::cdsDepartamentoAfterInsert(TDataSet *DataSet)
{
    // A new department starts without a fee and with the dealership's NFE_ENVIA_PDF setting.
    DataSet->FieldByName(QStringLiteral("COBRA_TAXA"))->SetAsString(QStringLiteral("N"));
    QString enviaPdf;
    BuscaNfeEnviaPdf(enviaPdf);
    DataSet->FieldByName(QStringLiteral("NFE_ENVIA_PDF"))->SetAsString(enviaPdf);
}

void TdmGeral::cdsCadDepartamentoBeforePost(TDataSet *DataSet)
{
    // Only an empty MODALIDADE becomes V; a value already chosen stays.
    TField *modalidade = DataSet->FieldByName(QStringLiteral("MODALIDADE"));
    if (modalidade->IsNull())
        modalidade->SetAsString(QStringLiteral("V"));
}

void TdmGeral::cdsDocumentoAfterInsert(TDataSet *DataSet)
{
    // New documents belong to the session's company and start with type C.
    DataSet->FieldByName(kEmpresa)->SetAsInteger(Aplicacao->Empresa());
    DataSet->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("C"));
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

void TdmGeral::cdsMenuBeforePost(TDataSet *DataSet)
{
    // Only a menu being set inactive is checked: its active sub-menus are counted, and any count
    // above zero refuses the post.
    const TField *ativo = DataSet->FindField(QStringLiteral("ATIVO"));
    if (ativo && ativo->AsString() == u"N") {
        const int ativos = ContaNoAux(
            cdsAux, QStringLiteral("select count(distinct MENU) from GER_MENU where MENU_PAI = ") +
                        DataSet->FieldByName(QStringLiteral("MENU"))->AsString() +
                        QStringLiteral(" and ATIVO = 'S'"));
        if (ativos > 0) {
            MensagemDlg(
                QStringLiteral("Este item de menu possui [%1] sub-menus. Impossível Desativá-lo")
                    .arg(ativos),
                mtWarning, mbOK, 0);
            // The edit is cancelled before Abort, so the row reverts. Because the audit below is
            // never reached, no transaction was opened for the refused post.
            DataSet->Cancel();
            Abort();
        }
    }
    AuditaPostagem(DataSet, QStringLiteral("GER_MENU"), Chave({"MENU"}));
}

void TdmGeral::cdsMenuBeforeDelete(TDataSet *DataSet)
{
    // The menu number goes into the three queries as text.
    const QString menu = DataSet->FieldByName(QStringLiteral("MENU"))->AsString();
    const struct {
        QString sql;
        const char *aviso;
    } recusas[] = {
        {QStringLiteral("select count(distinct MENU) from GER_MENU where MENU_PAI = ") + menu,
         "Este item de menu possui [%1] sub-menus. Impossível excluir."},
        {QStringLiteral("select count(distinct GRUPO) from GER_GRUPO_MENU where MENU = ") + menu,
         "Este item de menu está liberado para [%1] Grupos de Usuários. Impossível excluir."},
        {QStringLiteral("select count(distinct USUARIO) from GER_USUARIO_MENU where MENU = ") +
             menu,
         "Este item de menu está liberado para [%1] Usuários. Impossível excluir."},
    };
    // The checks run in order, and the first one with a count above zero shows its message and
    // aborts. The row is copied for the audit only when all three pass.
    for (const auto &recusa : recusas) {
        const int contagem = ContaNoAux(cdsAux, recusa.sql);
        if (contagem > 0) {
            MensagemDlg(QString::fromUtf8(recusa.aviso).arg(contagem), mtWarning, mbOK, 0);
            Abort();
        }
    }
    cdsLcDelete = CopiaParaExclusao(DataSet);
}

void TdmGeral::cdsMenuAfterDelete(TDataSet *DataSet)
{
    AplicaEAuditaExclusao(DataSet, cdsLcDelete.get(), QStringLiteral("GER_MENU"), Chave({"MENU"}));
}

// ---------------------------------------------------------------------------
// Groups, reasons, approvals, NF-e servers, users, calls
// ---------------------------------------------------------------------------

void TdmGeral::cdsGrupoAfterScroll(TDataSet *DataSet)
{
    // The group menus follow the current group: they are closed, given the group's number, and
    // reopened.
    cdsGrupoMenu->Close();
    cdsGrupoMenu->Params()
        .ParamByName(QStringLiteral("GRUPO"))
        ->SetValue(DataSet->FieldByName(QStringLiteral("GRUPO"))->Value());
    cdsGrupoMenu->Open();
}

void TdmGeral::cdsGrupoMenuBeforeOpen(TDataSet *)
{
    // Opening the menus opens the groups first when those are closed.
    if (!cdsGrupo->Active()) {
        // The groups' scroll handler would reopen the menus being opened.
        auto rolagem = std::exchange(cdsGrupo->AfterScroll, nullptr);
        const auto devolve = qScopeGuard([&] { cdsGrupo->AfterScroll = std::move(rolagem); });
        cdsGrupo->Open();
    }
    // The menus' parameter takes the current group's number, which is the first group right after
    // a fresh open.
    cdsGrupoMenu->Params()
        .ParamByName(QStringLiteral("GRUPO"))
        ->SetValue(cdsGrupo->FieldByName(QStringLiteral("GRUPO"))->Value());
}

void TdmGeral::cdsGrupoMenuAfterInsert(TDataSet *DataSet)
{
    // A new menu row belongs to the current group.
    DataSet->FieldByName(QStringLiteral("GRUPO"))
        ->SetValue(cdsGrupo->FieldByName(QStringLiteral("GRUPO"))->Value());
}

void TdmGeral::cdsMotivoAfterInsert(TDataSet *DataSet)
{
    // New reasons start with type T.
    DataSet->FieldByName(QStringLiteral("TIPO_MOTIVO"))->SetAsString(QStringLiteral("T"));
}

void TdmGeral::cdsRomaneioUsuarioBeforePost(TDataSet *DataSet)
{
    // The parameter names differ in case from the field names: Empresa, Revenda, Usuario.
    NuloDoParametro(DataSet, kEmpresa, QStringLiteral("Empresa"));
    NuloDoParametro(DataSet, kRevenda, QStringLiteral("Revenda"));
    NuloDoParametro(DataSet, QStringLiteral("USUARIO"), QStringLiteral("Usuario"));
}

void TdmGeral::cdsAprovacaoBeforePost(TDataSet *DataSet)
{
    NuloDoParametro(DataSet, kEmpresa, QStringLiteral("Empresa"));
    NuloDoParametro(DataSet, kRevenda, QStringLiteral("Revenda"));
    NuloDoParametro(DataSet, QStringLiteral("APROVACAO"), QStringLiteral("Aprovacao"));
    // Only an empty inclusion date is filled, with today at midnight.
    if (TField *inclusao = DataSet->FindField(QStringLiteral("DTA_INCLUSAO"));
        inclusao && inclusao->IsNull())
        inclusao->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TdmGeral::cdsMntAprovacaoBeforePost(TDataSet *DataSet)
{
    NuloDoParametro(DataSet, kEmpresa, QStringLiteral("Empresa"));
    NuloDoParametro(DataSet, kRevenda, QStringLiteral("Revenda"));
    NuloDoParametro(DataSet, QStringLiteral("APROVACAO"), QStringLiteral("Aprovacao"));
}

void TdmGeral::cdsServidorNFeAfterInsert(TDataSet *DataSet)
{
    // A new NF-e server starts neither created nor active.
    DataSet->FieldByName(QStringLiteral("CRIADO"))->SetAsString(QStringLiteral("N"));
    DataSet->FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("N"));
}

void TdmGeral::cdsSemLogAfterOpen(TDataSet *DataSet)
{
    DataSet->SetLogChanges(false);
}

void TdmGeral::cdsRealizaChamadaAfterPost(TDataSet *DataSet)
{
    // The standard after-post runs first; the phone update follows only when bPbAtualizaTelefone
    // is set.
    cdsPadraoAfterPost(DataSet);
    if (!bPbAtualizaTelefone)
        return;
    // FISJUR F writes the person's business-phone columns; any other value writes the company's
    // LOCADOR columns.
    const bool fisica = DataSet->FieldByName(QStringLiteral("FISJUR"))->AsString() == u"F";
    const TField *ddd = DataSet->FieldByName(QStringLiteral("DDD_PESSOA"));
    const TField *fone = DataSet->FieldByName(QStringLiteral("FONE_PESSOA"));
    // The phone texts come from the call's data: quoted, never bare.
    const auto atribui = [](const char *coluna, const TField *valor) {
        // A DDD of 11 gives DDD_COMERCIAL = '11', and a null field gives DDD_COMERCIAL = null.
        return QStringLiteral(" %1 = ").arg(QLatin1String(coluna)) +
               (valor->IsNull() ? QStringLiteral("null") : QuotedStr(valor->AsString()));
    };
    const QString sql =
        QStringLiteral(" update ") +
        (fisica ? QStringLiteral(" FAT_PESSOA_FISICA ") : QStringLiteral(" FAT_PESSOA_JURIDICA ")) +
        QStringLiteral(" set ") + atribui(fisica ? "DDD_COMERCIAL" : "DDD_LOCADOR", ddd) +
        QStringLiteral(", ") + atribui(fisica ? "TELEFONE_COMERCIAL" : "TELEFONE_LOCADOR", fone) +
        QStringLiteral(" where CLIENTE = ") +
        QString::number(DataSet->FieldByName(QStringLiteral("CLIENTE"))->AsInteger());
    // The client number goes in as an integer, so only that client's row changes.
    dmConexao->ExecutaDML(sql);
}

// ---------------------------------------------------------------------------
// Parameters the registers read, e-commerce stamp
// ---------------------------------------------------------------------------

void TdmGeral::BuscaNfeEnviaPdf(QString &pNfeEnviaPdf)
{
    const QString valor = dmConexao->ExecutaSQLString(
        QStringLiteral("select NFE_ENVIA_PDF from GER_REVENDA where EMPRESA = ") +
        QString::number(Aplicacao->Empresa()) + QStringLiteral(" and REVENDA = ") +
        QString::number(Aplicacao->Revenda()));
    // Only S gives S; N, an empty answer or any other text gives N.
    pNfeEnviaPdf = valor == u"S" ? QStringLiteral("S") : QStringLiteral("N");
}

void TdmGeral::MarcaAlteracaoPrecoEcommerce()
{
    // One timestamp serves all three updates, so items, kits and groups carry the same change
    // time.
    const QString agora = DataHoraPSql(Aplicacao->BancoDados(), DataHoraBD(false, true));
    const QString empresa = QString::number(Aplicacao->Empresa());
    const QString revenda = QString::number(Aplicacao->Revenda());
    // The company's items with no INDICE_VORNCOMMERCE (null or 0) are stamped when this dealership
    // has them integrated. Kits have to be active and integrated, and groups only have to belong
    // to this dealership.
    dmConexao->ExecutaDML(
        QStringLiteral("update PEC_ITEM_ESTOQUE set DTA_ALTER_PRECO_ECOMMERCE = ") + agora +
        QStringLiteral(" where EMPRESA = ") + empresa +
        QStringLiteral("   and nvl(INDICE_VORNCOMMERCE, 0) = 0"
                       "   and ITEM_ESTOQUE in (select PIR.ITEM_ESTOQUE"
                       "                          from PEC_ITEM_REVENDA PIR,"
                       "                               PEC_ITENS_INTEGRADOS PII"
                       "                         where PIR.EMPRESA = ") +
        empresa + QStringLiteral("                           and PIR.REVENDA = ") + revenda +
        QStringLiteral("                           and PII.EMPRESA = PIR.EMPRESA"
                       "                           and PII.REVENDA = PIR.REVENDA"
                       "                           and PII.ITEM_ESTOQUE = PIR.ITEM_ESTOQUE"
                       "                           and PII.INTEGRADO = 'S')"));
    dmConexao->ExecutaDML(QStringLiteral("update PEC_KIT set DTA_ULTIMA_ALTERACAO = ") + agora +
                          QStringLiteral(" where EMPRESA = ") + empresa +
                          QStringLiteral("   and KIT_ATIVO = 'S'"
                                         "   and KIT in (select KIT from PEC_KITS_INTEGRADOS"
                                         "                where EMPRESA = ") +
                          empresa + QStringLiteral("                  and INTEGRADO = 'S')"));
    dmConexao->ExecutaDML(QStringLiteral("update PEC_GRUPOS_INTEGRADOS set DTA_ALTERACAO = ") +
                          agora + QStringLiteral(" where EMPRESA = ") + empresa +
                          QStringLiteral("   and REVENDA = ") + revenda);
}

// ---------------------------------------------------------------------------
// Companies and dealerships
// ---------------------------------------------------------------------------

void TdmGeral::cdsEmpresaAfterScroll(TDataSet *DataSet)
{
    // Closed first, so that the new company parameter takes effect when the dataset opens.
    cdsRevenda->Close();
    const QVariant empresa = DataSet->FieldByName(kEmpresa)->Value();
    cdsRevenda->Params().ParamByName(kEmpresa)->SetValue(empresa);
    // The dealerships' before-open reads the session's company.
    const int daSessao = Aplicacao->Empresa();
    // The guard puts the session company back even when the open raises.
    const auto restaura = qScopeGuard([daSessao] { Aplicacao->SetEmpresa(daSessao); });
    Aplicacao->SetEmpresa(DataSet->FieldByName(kEmpresa)->AsInteger());
    cdsRevenda->Open();
}

void TdmGeral::cdsRevendaBeforeOpen(TDataSet *DataSet)
{
    if (!cdsEmpresa->Active()) {
        // Opening the companies here must not reopen the dealerships that
        // are being opened: the scroll handler waits until the company is
        // found.
        auto rolagem = std::exchange(cdsEmpresa->AfterScroll, nullptr);
        const auto devolve = qScopeGuard([&] { cdsEmpresa->AfterScroll = std::move(rolagem); });
        cdsEmpresa->Open();
        // The companies stop at the session's company, the one the dealerships are opened for.
        cdsEmpresa->Locate(kEmpresa, Aplicacao->Empresa());
    }
    // The filter is the session company; when the companies' scroll is the caller, that company
    // has just been switched to the scrolled row.
    if (auto *cds = qobject_cast<TClientDataSet *>(DataSet))
        cds->Params().ParamByName(kEmpresa)->SetAsInteger(Aplicacao->Empresa());
}

void TdmGeral::cdsRevendaAfterOpen(TDataSet *DataSet)
{
    // CNPJ is stored without the mask's literals (;0), while the block hours keep them (;1).
    DataSet->FieldByName(QStringLiteral("CNPJ"))
        ->SetEditMask(QStringLiteral("99\\.999\\.999\\.0000\\-00;0;_"));
    for (const char *campo : {"HORARIO_BLOQUEIO_INI", "HORARIO_BLOQUEIO_FIM"})
        DataSet->FieldByName(QLatin1String(campo))
            ->SetEditMask(QStringLiteral("!90:00:\\0\\0;1;_"));
}

void TdmGeral::cdsRevendaAfterInsert(TDataSet *DataSet)
{
    // A new dealership takes the company of the current cdsEmpresa row and the CNPJ root of that
    // company's dealership 1; when there is no dealership 1, the root is empty.
    const QString empresa = cdsEmpresa->FieldByName(kEmpresa)->AsString();
    cdsAux->Close();
    cdsAux->SetCommandText(QStringLiteral("select CNPJ from GER_REVENDA  where EMPRESA = ") +
                           empresa + QStringLiteral(" and   REVENDA = 1"));
    cdsAux->Open();
    const QString raiz =
        cdsAux->IsEmpty()
            ? QString()
            : TAplicacao::BuscaCnpjBase(cdsAux->FieldByName(QStringLiteral("CNPJ"))->AsString());
    cdsAux->Close();

    DataSet->FieldByName(kEmpresa)->SetValue(cdsEmpresa->FieldByName(kEmpresa)->Value());
    DataSet->FieldByName(QStringLiteral("DTA_PROCESSAMENTO"))
        ->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The yes-or-no flags start at N, and the tax percentages and the margin start at 0.
    for (const char *campo :
         {"DESC_ICMS", "SEPARAR_NOTAS_PECAS_ST", "BLOQ_VENDA_VEIC_NOVO_OS_INT",
          "BLOQ_VENDA_VEIC_USADO_OS_INT", "CDCI_AUTOMATICO", "ESTPECAS_ST", "SOMA_FRETEPF_ICMRET"})
        DataSet->FieldByName(QLatin1String(campo))->SetAsString(QStringLiteral("N"));
    DataSet->FieldByName(QStringLiteral("CNPJ"))->SetAsString(raiz);
    for (const char *campo : {"PCT_IR", "PCT_IR_SERVICOS_GOVERNO", "PCT_ISSQN", "PCT_PIS",
                              "PCT_COFINS", "MARGEM_LUCRO"})
        DataSet->FieldByName(QLatin1String(campo))->SetAsFloat(0);
    // EH_ENCERRAMES_CONVERSAO is optional and starts at S when present.
    if (TField *encerra = DataSet->FindField(QStringLiteral("EH_ENCERRAMES_CONVERSAO")))
        encerra->SetAsString(QStringLiteral("S"));
}

void TdmGeral::cdsRevendaBeforePost(TDataSet *DataSet)
{
    const QString cnpj = DataSet->FieldByName(QStringLiteral("CNPJ"))->AsString();
    // The checks run in order, and each one ends the post with Abort: first a valid CNPJ, then the
    // same root as the company's other dealerships, then the integration fields.
    if (!ValidaCNPJ(cnpj)) {
        MensagemDlg(QStringLiteral("CNPJ informado não é válido."), mtWarning, mbOK, 0);
        Abort();
    }

    const QString raiz = TAplicacao::BuscaCnpjBase(cnpj);
    cdsAux->Close();
    // The stored rows are read, so the row being edited compares with its saved CNPJ; the loop
    // ends at the first root that differs.
    cdsAux->SetCommandText(QStringLiteral("select CNPJ from GER_REVENDA where EMPRESA = ") +
                           DataSet->FieldByName(kEmpresa)->AsString());
    cdsAux->Open();
    bool outraRaiz = false;
    for (cdsAux->First(); !cdsAux->Eof() && !outraRaiz; cdsAux->Next())
        outraRaiz = TAplicacao::BuscaCnpjBase(
                        cdsAux->FieldByName(QStringLiteral("CNPJ"))->AsString()) != raiz;
    cdsAux->Close();
    if (outraRaiz) {
        MensagemDlg(QStringLiteral("[Erro 2011] Parte inicial do CNPJ deve ser igual em todas as "
                                   "revendas cadastradas."),
                    mtError, mbOK, 0);
        Abort();
    }

    if (const TField *usa = DataSet->FindField(QStringLiteral("USA_INTEGRACAO_MURVANE"));
        usa && usa->AsString() == u"S") {
        const QString fim = QStringLiteral("\r\n");
        QString faltam;
        // Every missing field is gathered, one per line, before a single message shows them all.
        if (DataSet->FieldByName(QStringLiteral("TIPO_TRANSACAO_MURVANE"))->AsString().isEmpty())
            faltam += QStringLiteral("Tipos de Transação na aba Murvanes.") + fim;
        if (DataSet->FieldByName(QStringLiteral("USUARIO_MURVANE"))->AsInteger() == 0)
            faltam += QStringLiteral("Usuário na aba Murvanes.") + fim;
        if (DataSet->FieldByName(QStringLiteral("VENDEDORES_MURVANE"))->AsString().isEmpty())
            faltam += QStringLiteral("Vendedores na aba Murvanes.") + fim;
        if (DataSet->FieldByName(QStringLiteral("DEPARTAMENTO_MURVANE"))->AsInteger() == 0)
            faltam += QStringLiteral("Departamento na aba Murvanes.") + fim;
        if (!faltam.isEmpty()) {
            MensagemDlg(QStringLiteral("ATENÇÃO. É necessário informar os campos abaixo: ") + fim +
                            faltam,
                        mtWarning, mbOK, 0);
            Abort();
        }
    }

    const auto mudou = [DataSet](const char *campo) {
        const TField *f = DataSet->FieldByName(QLatin1String(campo));
        return ValoresDiferem(f->OldValue(), f->Value());
    };
    // The e-commerce stamp runs only when either price setting has changed, and it runs before
    // AuditaPostagem opens the post's transaction.
    if (mudou("COEF_PADRAO_VORNCOMMERCE") || mudou("PRECIFICACAO_VORNCOMMERCE"))
        MarcaAlteracaoPrecoEcommerce();

    AuditaPostagem(DataSet, QStringLiteral("GER_REVENDA"), Chave({"EMPRESA", "REVENDA"}));
}

void TdmGeral::cdsRevendaAfterPost(TDataSet *DataSet)
{
    // The management-information link upkeep (AtualizaVinculoEIS) needs the
    // maintenance window's four values; no window of this system has them.
    if (!AplicaPostagem(DataSet))
        return;
    // Reached only after a successful apply; the head office and the copies follow only a stored
    // row.
    const int empresa = DataSet->FieldByName(kEmpresa)->AsInteger();
    const int revenda = DataSet->FieldByName(kRevenda)->AsInteger();
    // One statement over the whole table leaves this dealership as the only one marked S. A row
    // that is not marked S changes nothing.
    if (DataSet->FieldByName(QStringLiteral("EMPRESA_REVENDA_MATRIZ"))->AsString() == u"S")
        dmConexao->ExecutaDML(
            QStringLiteral("update GER_REVENDA\n"
                           "   set EMPRESA_REVENDA_MATRIZ = case\n"
                           "         when EMPRESA = %1 and REVENDA = %2 then 'S'\n"
                           "         else 'N'\n"
                           "       end")
                .arg(empresa)
                .arg(revenda));
    // Each destination company gets its copy; a failure shows the connection's message, and the
    // loop goes on to the next destination.
    for (const int destino : EmpresasDuplicacao(empresa)) {
        if (!ReplicaParametrosRevenda(empresa, revenda, destino))
            MensagemDlg(QStringLiteral("Os parâmetros da revenda não foram copiados para a "
                                       "empresa %1: %2")
                            .arg(destino)
                            .arg(dmConexao->GetMensagemErro()),
                        mtError, mbOK, 0);
    }
}

QList<int> TdmGeral::EmpresasDuplicacao(int PEmpresaOrigem)
{
    // Only a master company has destinations. An answer of "2, 5" gives 2 and 5, and an empty
    // answer gives none.
    const QString destino = dmConexao->ExecutaSQLString(
        QStringLiteral("SELECT EMPRESAS_DESTINO   FROM GER_EMPRESA  WHERE EMPRESA = ") +
        QString::number(PEmpresaOrigem) + QStringLiteral("   AND EMPRESA_MASTER = 'S' "));
    QList<int> empresas;
    if (destino.isEmpty())
        return empresas;
    for (const QString &pedaco : destino.split(u','))
        empresas << pedaco.trimmed().toInt(); // not a number: 0
    return empresas;
}

bool TdmGeral::ReplicaParametrosRevenda(int PEmpresaOrigem, int PRevenda, int PEmpresaDestino)
{
    // Success is whatever ExecutaDML reports for the generated statement.
    return dmConexao->ExecutaDML(SQLReplicaParametrosRevenda(
        Aplicacao->BancoDados(), PEmpresaOrigem, PRevenda, PEmpresaDestino));
}

QString TdmGeral::SQLReplicaParametrosRevenda(const QString &PBanco, int PEmpresaOrigem,
                                              int PRevenda, int PEmpresaDestino)
{
    // Every column that ColunasParametrosRevenda names is copied, in the same way in both database
    // forms.
    const QStringList &colunas = ColunasParametrosRevenda();
    const QString origem = QString::number(PEmpresaOrigem);
    const QString revenda = QString::number(PRevenda);
    const QString destino = QString::number(PEmpresaDestino);
    QStringList itens, atribuicoes;
    // With origin 1, dealership 2 and destination 5, the row of company 5 with dealership 2 takes
    // the columns of company 1, dealership 2. A destination without that dealership number is left
    // unchanged.
    if (PBanco == u"ORACLE") {
        // An update of a join view: the destination's columns (_d) take the
        // origin's (_o).
        itens << QStringLiteral("d.EMPRESA EMPRESA_d") << QStringLiteral("d.REVENDA REVENDA_d");
        for (const QString &c : colunas)
            itens << QStringLiteral("d.%1 %1_d").arg(c);
        itens << QStringLiteral("o.EMPRESA EMPRESA_o") << QStringLiteral("o.REVENDA REVENDA_o");
        for (const QString &c : colunas) {
            itens << QStringLiteral("o.%1 %1_o").arg(c);
            atribuicoes << QStringLiteral("%1_d = %1_o").arg(c);
        }
        return QStringLiteral("update (select ") +
               itens.join(QStringLiteral(",\n               ")) +
               QStringLiteral("\n          from GER_REVENDA d, GER_REVENDA o\n"
                              "         where o.EMPRESA = ") +
               origem + QStringLiteral("\n           and o.REVENDA = ") + revenda +
               QStringLiteral("\n           and d.EMPRESA = ") + destino +
               QStringLiteral("\n           and d.REVENDA = o.REVENDA)\n   set ") +
               atribuicoes.join(QStringLiteral(",\n       "));
    }
    // Other databases use update with from, matching the destination row by company and by the
    // origin's dealership number.
    for (const QString &c : colunas)
        atribuicoes << QStringLiteral("%1 = o.%1").arg(c);
    return QStringLiteral("update GER_REVENDA\n   set ") +
           atribuicoes.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  from (select * from GER_REVENDA) as o\n where o.EMPRESA = ") +
           origem + QStringLiteral("\n   and o.REVENDA = ") + revenda +
           QStringLiteral("\n   and GER_REVENDA.EMPRESA = ") + destino +
           QStringLiteral("\n   and GER_REVENDA.REVENDA = o.REVENDA");
}

void TdmGeral::AtualizaVinculoEIS(int PEmpresa, int PRevenda, int PEmpresaEIS, int PRevendaEIS)
{
    // 1. The old link of this dealership is cleared.
    cdsRevendaEIS->Close();
    // Any EIS row that points at this dealership is looked for, but only the current row, the
    // first one after open, is unlinked by setting both links to 0.
    cdsRevendaEIS->SetCommandText(
        QStringLiteral(" select *                   from EIS_REVENDA        where EMPRESA_OMBRIL "
                       "= ") +
        QString::number(PEmpresa) + QStringLiteral("    and REVENDA_OMBRIL = ") +
        QString::number(PRevenda));
    cdsRevendaEIS->Open();
    // No row means there is no old link to clear.
    if (!cdsRevendaEIS->IsEmpty()) {
        cdsRevendaEIS->Edit();
        cdsRevendaEIS->FieldByName(QStringLiteral("EMPRESA_OMBRIL"))->SetAsInteger(0);
        cdsRevendaEIS->FieldByName(QStringLiteral("REVENDA_OMBRIL"))->SetAsInteger(0);
        cdsRevendaEIS->Post();
    }
    // 2. The register's dealership is linked to this one.
    if (PEmpresaEIS <= 0 || PRevendaEIS <= 0)
        return;
    cdsRevendaEIS->Close();
    cdsRevendaEIS->SetCommandText(
        QStringLiteral(" select *              from EIS_REVENDA   where EMPRESA =   ") +
        QString::number(PEmpresaEIS) + QStringLiteral("    and REVENDA =   ") +
        QString::number(PRevendaEIS));
    cdsRevendaEIS->Open();
    if (!cdsRevendaEIS->IsEmpty()) {
        cdsRevendaEIS->Edit();
    } else {
        // A result of -1 from ContaNoAux means the EIS company row is missing, so it is inserted
        // before the dealership row is appended.
        if (ContaNoAux(cdsAux, QStringLiteral(" select EMPRESA from EIS_EMPRESA where EMPRESA = ") +
                                   QString::number(PEmpresaEIS)) < 0)
            dmConexao->ExecutaDML(QStringLiteral(" insert into EIS_EMPRESA (EMPRESA) values (") +
                                  QString::number(PEmpresaEIS) + QStringLiteral(") "));
        cdsRevendaEIS->Append();
    }
    // An existing row and a new one both end with the same four values and a single post.
    cdsRevendaEIS->FieldByName(kEmpresa)->SetAsInteger(PEmpresaEIS);
    cdsRevendaEIS->FieldByName(kRevenda)->SetAsInteger(PRevendaEIS);
    cdsRevendaEIS->FieldByName(QStringLiteral("EMPRESA_OMBRIL"))->SetAsInteger(PEmpresa);
    cdsRevendaEIS->FieldByName(QStringLiteral("REVENDA_OMBRIL"))->SetAsInteger(PRevenda);
    cdsRevendaEIS->Post();
}
