/*
 * Connects the three register datasets (cost per department and month, the same per economic lot,
 * and department objectives) to one shared family of handlers. Before a post, the family checks
 * the key, opens a transaction if none is active and writes the audit record. After the post, it
 * applies the change and commits or rolls back. A cancel, a failed post or a close rolls back a
 * transaction left open. FPostagemEmTransacao names the register whose post owns the transaction,
 * so only that register ends it. The after-open handlers only set display formats.
 */
#include "udmGeralBD.h"

#include "AuditoriaCadastro.h"
#include "EAbort.h"
#include "EDatabaseError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "udmConexao.h"

#include <QScopeGuard>

namespace
{

// The audit table names, which are passed to the audit together with each register's key.
const QString kTabelaCusto = QStringLiteral("GER_CUSTO_RENTABILIDADE");
const QString kTabelaCustoLote = QStringLiteral("GER_CUSTO_RENTABILIDADE_LOTE");
const QString kTabelaObjetivo = QStringLiteral("GER_OBJETIVO_DEPARTAMENTO");

// The audit keys, in their order; every part is required before a post.
const QStringList kChaveDepartamentoMes{QStringLiteral("EMPRESA"), QStringLiteral("REVENDA"),
                                        QStringLiteral("DEPARTAMENTO"), QStringLiteral("ANO_MES")};
// The lot key is the department-and-month key plus LOTE_ECONOMICO.
const QStringList kChaveLote{QStringLiteral("EMPRESA"), QStringLiteral("REVENDA"),
                             QStringLiteral("DEPARTAMENTO"), QStringLiteral("ANO_MES"),
                             QStringLiteral("LOTE_ECONOMICO")};

const QString kAnoMes = QStringLiteral("0000/00");
const QString kInteiro = QStringLiteral("##,##0");
const QString kValor = QStringLiteral("###,###,##0.00");

// Applies one display format to every named field of DataSet.
void Formata(TDataSet *DataSet, std::initializer_list<const char *> campos, const QString &formato)
{
    for (const char *campo : campos)
        DataSet->FieldByName(QLatin1String(campo))->SetDisplayFormat(formato);
}

} // namespace

void TdmGeralBD::LigaEventosRegistros()
{
    // Each register's handlers only forward to the family, along with that register's table name
    // and key.
    cdscustoRentabilidade->AfterOpen = [this](TDataSet *d) { cdscustoRentabilidadeAfterOpen(d); };
    cdscustoRentabilidade->BeforePost = [this](TDataSet *d) { cdscustoRentabilidadeBeforePost(d); };
    cdscustoRentabilidade->AfterPost = [this](TDataSet *d) { cdscustoRentabilidadeAfterPost(d); };
    cdscustoRentabilidade->AfterCancel = [this](TDataSet *d) {
        cdscustoRentabilidadeAfterCancel(d);
    };
    cdscustoRentabilidade->BeforeDelete = [this](TDataSet *d) {
        cdscustoRentabilidadeBeforeDelete(d);
    };
    cdscustoRentabilidade->AfterDelete = [this](TDataSet *d) {
        cdscustoRentabilidadeAfterDelete(d);
    };

    cdsCustoRentabilidadeLote->AfterOpen = [this](TDataSet *d) {
        cdsCustoRentabilidadeLoteAfterOpen(d);
    };
    cdsCustoRentabilidadeLote->BeforePost = [this](TDataSet *d) {
        cdsCustoRentabilidadeLoteBeforePost(d);
    };
    cdsCustoRentabilidadeLote->AfterPost = [this](TDataSet *d) {
        cdsCustoRentabilidadeLoteAfterPost(d);
    };
    cdsCustoRentabilidadeLote->AfterCancel = [this](TDataSet *d) {
        cdsCustoRentabilidadeLoteAfterCancel(d);
    };
    cdsCustoRentabilidadeLote->BeforeDelete = [this](TDataSet *d) {
        cdsCustoRentabilidadeLoteBeforeDelete(d);
    };
    cdsCustoRentabilidadeLote->AfterDelete = [this](TDataSet *d) {
        cdsCustoRentabilidadeLoteAfterDelete(d);
    };

    cdsObjetivoDepartamento->AfterOpen = [this](TDataSet *d) {
        cdsObjetivoDepartamentoAfterOpen(d);
    };
    cdsObjetivoDepartamento->BeforePost = [this](TDataSet *d) {
        cdsObjetivoDepartamentoBeforePost(d);
    };
    cdsObjetivoDepartamento->AfterPost = [this](TDataSet *d) {
        cdsObjetivoDepartamentoAfterPost(d);
    };
    cdsObjetivoDepartamento->AfterCancel = [this](TDataSet *d) {
        cdsObjetivoDepartamentoAfterCancel(d);
    };
    cdsObjetivoDepartamento->BeforeDelete = [this](TDataSet *d) {
        cdsObjetivoDepartamentoBeforeDelete(d);
    };
    cdsObjetivoDepartamento->AfterDelete = [this](TDataSet *d) {
        cdsObjetivoDepartamentoAfterDelete(d);
    };

    // A post refused after its before-post, or a register closed with its
    // post unfinished, ends the post's transaction at once: other stations'
    // writes wait on it, and this session's next statements would join it.
    for (TClientDataSet *cds :
         {cdscustoRentabilidade, cdsCustoRentabilidadeLote, cdsObjetivoDepartamento}) {
        cds->OnPostError = [this](TDataSet *d) { DesfazPostagemDe(d); };
        cds->BeforeClose = [this](TDataSet *d) { DesfazPostagemDe(d); };
    }
}

// ---------------------------------------------------------------------------
// The family
// ---------------------------------------------------------------------------

void TdmGeralBD::RegistroBeforePost(TDataSet *DataSet, const QString &tabela,
                                    const QStringList &chave)
{
    // A null key part raises Abort, which cancels the post silently before any transaction is
    // opened, so there is nothing to undo.
    for (const QString &campo : chave)
        if (DataSet->FieldByName(campo)->IsNull())
            Abort();
    // Only a dataset in insert or edit state opens a transaction and writes an audit record.
    if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
        return;
    // A post that raised after its before-post never reached its
    // after-post: its transaction goes now.
    DesfazPostagemPendente();
    // When the caller already holds a transaction, the post joins it. FPostagemEmTransacao stays
    // null, so this family never commits or rolls that transaction back.
    if (!dmConexao->EmTransacao()) {
        if (!dmConexao->IniciaTransacao())
            throw EDatabaseError(dmConexao->GetMensagemErro());
        FPostagemEmTransacao = DataSet;
    }
    // If the audit fails, the transaction opened above is rolled back and the exception fails the
    // post.
    try {
        AuditaGravacao(DataSet, tabela, chave);
    } catch (...) {
        DesfazPostagemPendente();
        throw;
    }
}

void TdmGeralBD::DesfazPostagemDe(TDataSet *DataSet)
{
    // Another register's transaction is left untouched.
    if (FPostagemEmTransacao == DataSet)
        DesfazPostagemPendente();
}

void TdmGeralBD::DesfazPostagemPendente()
{
    if (!FPostagemEmTransacao)
        return;
    // The marker is cleared before the rollback, so a failing rollback cannot leave it set.
    // dmConexao is checked because the destructor also calls this.
    FPostagemEmTransacao = nullptr;
    if (dmConexao && dmConexao->EmTransacao())
        dmConexao->RollbackTransacao();
}

void TdmGeralBD::RegistroAfterPost(TDataSet *DataSet)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    // A transaction still owned by another register's unfinished post is rolled back first.
    if (FPostagemEmTransacao && FPostagemEmTransacao != DataSet)
        DesfazPostagemPendente();
    bool aberta = FPostagemEmTransacao == DataSet;
    // Ends the owned transaction and reports whether the commit or rollback succeeded.
    const auto encerra = [&](bool confirma) {
        aberta = false;
        FPostagemEmTransacao = nullptr;
        return confirma ? dmConexao->ComitaTransacao() : dmConexao->RollbackTransacao();
    };
    // A refused row ends the transaction before any dialog shows, so no
    // user waits on a dialog while the database's write lock is held, and
    // the audit record goes with the refused change.
    TClientDataSet::TReconcileErrorEvent reconcilia = cds->OnReconcileError;
    const auto devolve = qScopeGuard([&] { cds->OnReconcileError = reconcilia; });
    // The wrapper is installed only when this post owns the transaction. In a caller's
    // transaction, a refusal is left to the caller.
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
        // -1 is passed as the error limit, unlike the 0 used by the mail apply.
        erros = cds->ApplyUpdates(-1);
    } catch (...) {
        if (aberta)
            encerra(false);
        throw;
    }
    // Commits when nothing was refused and rolls back otherwise. If the reconcile wrapper already
    // ended the transaction, aberta is false and nothing happens here. A commit or rollback that
    // fails raises EDatabaseError.
    if (aberta && !encerra(erros == 0))
        throw EDatabaseError(dmConexao->GetMensagemErro());
    // After a refusal, the dataset goes back into edit state.
    if (erros > 0)
        cds->Edit();
}

void TdmGeralBD::RegistroAfterCancel(TDataSet *DataSet)
{
    // Undoes the transaction of a post in progress, then drops every pending change of the
    // dataset, not just the current row's.
    DesfazPostagemPendente();
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    if (cds->ChangeCount() > 0)
        cds->CancelUpdates();
}

void TdmGeralBD::RegistroAfterDelete(TDataSet *DataSet, const QString &tabela,
                                     const QStringList &chave)
{
    // Uses the copy taken by the matching before-delete, which must run before this for the key to
    // be available.
    AplicaEAuditaExclusao(DataSet, cdsLcDelete.get(), tabela, chave);
}

// ---------------------------------------------------------------------------
// Cost and profitability per department and month
// ---------------------------------------------------------------------------

void TdmGeralBD::cdscustoRentabilidadeAfterOpen(TDataSet *DataSet)
{
    // ANO_MES and PERCENTUAL are the only fields formatted in this register.
    Formata(DataSet, {"ANO_MES"}, kAnoMes);
    Formata(DataSet, {"PERCENTUAL"}, kInteiro);
}

void TdmGeralBD::cdscustoRentabilidadeBeforePost(TDataSet *DataSet)
{
    RegistroBeforePost(DataSet, kTabelaCusto, kChaveDepartamentoMes);
}

void TdmGeralBD::cdscustoRentabilidadeAfterPost(TDataSet *DataSet)
{
    RegistroAfterPost(DataSet);
}

void TdmGeralBD::cdscustoRentabilidadeAfterCancel(TDataSet *DataSet)
{
    RegistroAfterCancel(DataSet);
}

void TdmGeralBD::cdscustoRentabilidadeBeforeDelete(TDataSet *DataSet)
{
    // Each register takes its own copy into the module's single cdsLcDelete slot.
    cdsLcDelete = CopiaParaExclusao(DataSet);
}

void TdmGeralBD::cdscustoRentabilidadeAfterDelete(TDataSet *DataSet)
{
    RegistroAfterDelete(DataSet, kTabelaCusto, kChaveDepartamentoMes);
}

// ---------------------------------------------------------------------------
// The same per economic lot
// ---------------------------------------------------------------------------

void TdmGeralBD::cdsCustoRentabilidadeLoteAfterOpen(TDataSet *DataSet)
{
    Formata(DataSet, {"ANO_MES"}, kAnoMes);
    Formata(DataSet, {"PERCENTUAL"}, kInteiro);
}

void TdmGeralBD::cdsCustoRentabilidadeLoteBeforePost(TDataSet *DataSet)
{
    RegistroBeforePost(DataSet, kTabelaCustoLote, kChaveLote);
}

void TdmGeralBD::cdsCustoRentabilidadeLoteAfterPost(TDataSet *DataSet)
{
    RegistroAfterPost(DataSet);
}

void TdmGeralBD::cdsCustoRentabilidadeLoteAfterCancel(TDataSet *DataSet)
{
    RegistroAfterCancel(DataSet);
}

void TdmGeralBD::cdsCustoRentabilidadeLoteBeforeDelete(TDataSet *DataSet)
{
    cdsLcDelete = CopiaParaExclusao(DataSet);
}

void TdmGeralBD::cdsCustoRentabilidadeLoteAfterDelete(TDataSet *DataSet)
{
    RegistroAfterDelete(DataSet, kTabelaCustoLote, kChaveLote);
}

// ---------------------------------------------------------------------------
// Department objectives per month
// ---------------------------------------------------------------------------

void TdmGeralBD::cdsObjetivoDepartamentoAfterOpen(TDataSet *DataSet)
{
    // Money fields are shown with two decimals, counts and terms as grouped integers, and ANO_MES
    // as year and month.
    Formata(DataSet,
            {"VAL_OBJETIVO_PECAS", "VAL_DESPESA_PECAS", "VAL_OBJETIVO_SERVICOS",
             "VAL_DESPESA_SERVICOS", "VAL_MARGEM_PECAS", "VAL_OBJETIVO_ESTOQUE",
             "VAL_OBJETIVO_COMPRA", "VAL_FOLHA_PAGAMENTO", "VAL_BONUS_PECAS", "VAL_OUTRAS_DESPESAS",
             "VAL_OUTRAS_RECEITAS", "VAL_DESPESAS_SEMI_FIXAS", "VAL_RATEIO_ADMINISTRATIVO",
             "VAL_DESPESAS_ADM_CONCESSAO", "VAL_COBERTURA_FIXA", "VAL_DWP", "VAL_ISC"},
            kValor);
    Formata(DataSet,
            {"QTD_VENDEDORES", "QTD_PRODUTIVOS", "QTD_FUNCIONARIOS_ADM", "PRAZO_MEDIO_PAGAMENTO",
             "PRAZO_MEDIO_RECEBIMENTO", "QTD_VEICULOS_OBJETIVO", "QTD_VEICULOS_VENDIDOS"},
            kInteiro);
    Formata(DataSet, {"ANO_MES"}, kAnoMes);
}

void TdmGeralBD::cdsObjetivoDepartamentoBeforePost(TDataSet *DataSet)
{
    RegistroBeforePost(DataSet, kTabelaObjetivo, kChaveDepartamentoMes);
}

void TdmGeralBD::cdsObjetivoDepartamentoAfterPost(TDataSet *DataSet)
{
    RegistroAfterPost(DataSet);
}

void TdmGeralBD::cdsObjetivoDepartamentoAfterCancel(TDataSet *DataSet)
{
    RegistroAfterCancel(DataSet);
}

void TdmGeralBD::cdsObjetivoDepartamentoBeforeDelete(TDataSet *DataSet)
{
    // Same copy-before-delete step as the other two registers.
    cdsLcDelete = CopiaParaExclusao(DataSet);
}

void TdmGeralBD::cdsObjetivoDepartamentoAfterDelete(TDataSet *DataSet)
{
    RegistroAfterDelete(DataSet, kTabelaObjetivo, kChaveDepartamentoMes);
}
