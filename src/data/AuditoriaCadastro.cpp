#include "AuditoriaCadastro.h"

#include "EDatabaseError.h"
#include "LogCadastros.h"
#include "PassoTransacao.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "udmConexao.h"

#include <QScopeGuard>

#include <optional>
#include <utility>

namespace
{

void Audita(TDataSet *DataSet, const QString &tabela, const QString &chave, const QString &tipo)
{
    if (!GravaLogAlteracao(DataSet, tabela, chave, tipo, -1, -1))
        throw EDatabaseError(dmConexao->GetMensagemErro());
}

} // namespace

QString ChaveRegistro(const TDataSet *DataSet, const QStringList &campos)
{
    QStringList pedacos;
    for (const QString &campo : campos)
        pedacos << DataSet->FieldByName(campo)->AsString();
    return pedacos.join(u'-');
}

void AuditaGravacao(TDataSet *DataSet, const QString &tabela, const QStringList &campos)
{
    QString tipo;
    if (DataSet->State() == dsEdit)
        tipo = QStringLiteral("A");
    else if (DataSet->State() == dsInsert)
        tipo = QStringLiteral("I");
    else
        return;
    Audita(DataSet, tabela, ChaveRegistro(DataSet, campos), tipo);
}

std::unique_ptr<TClientDataSet> CopiaParaExclusao(TDataSet *DataSet)
{
    auto copia = std::make_unique<TClientDataSet>();
    copia->SetData(DataSet->Data());
    // Data() is in natural order, unfiltered; the source's RecNo counts in
    // its filtered, sorted view and would name another row of the copy.
    copia->SetRecNo(DataSet->DataRecNo());
    return copia;
}

void AplicaEAuditaExclusao(TDataSet *DataSet, TClientDataSet *copia, const QString &tabela,
                           const QStringList &campos)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    // The deletion and its audit record stand or fall together: both go in
    // one step, a transaction of its own or a savepoint of the caller's.
    // The record goes first, so that a refused record finds the deletion
    // still pending and the row comes back; a refused deletion takes the
    // record with it.
    std::optional<TPassoTransacao> passo;
    try {
        passo.emplace(QStringLiteral("EXCLUSAO_AUDITADA"));
    } catch (...) {
        if (cds)
            cds->CancelUpdates(); // not deleted: the row comes back
        throw;
    }
    const bool propria = passo->Propria();
    try {
        if (copia)
            Audita(copia, tabela, ChaveRegistro(copia, campos), QStringLiteral("E"));
        bool recusada = false;
        QString motivo;
        if (cds) {
            // No dialog may wait on the user while the transaction holds the
            // database's write lock: in its own transaction a refused row
            // ends the transaction (the audit record goes with it) before
            // the dataset's handler shows why; in the caller's transaction,
            // which only the caller can end, the step is undone, the row
            // comes back and the caller hears the server's reason below.
            TClientDataSet::TReconcileErrorEvent reconcilia = cds->OnReconcileError;
            const auto devolve = qScopeGuard([&] { cds->OnReconcileError = reconcilia; });
            if (propria && reconcilia)
                cds->OnReconcileError = [&](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                            TReconcileAction &a) {
                    passo->Desfaz();
                    reconcilia(d, e, k, a);
                };
            else
                cds->OnReconcileError = [&](TClientDataSet *, EReconcileError &e, TUpdateKind,
                                            TReconcileAction &) {
                    if (motivo.isEmpty())
                        motivo = e.Message();
                };
            recusada = cds->ApplyUpdates(-1) > 0;
        }
        if (recusada) {
            passo->Desfaz();
            cds->CancelUpdates();
            if (!propria)
                throw EDatabaseError(
                    QStringLiteral("A exclusão em %1 foi recusada pelo banco de dados: %2")
                        .arg(tabela, motivo));
            return;
        }
        passo->Confirma();
    } catch (...) {
        passo->Desfaz();
        if (cds && cds->ChangeCount() > 0)
            cds->CancelUpdates();
        throw;
    }
}
