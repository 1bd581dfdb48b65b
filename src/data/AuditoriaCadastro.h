#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TClientDataSet;
class TDataSet;

// The handler family of the general modules' maintained datasets: every
// posted or deleted row leaves an audit record (GravaLogAlteracao) under
// its table and key. A refused audit fails the post (or the delete's
// caller) with the server's text, so that no change is kept without its
// record.

// The key text of the current row: the fields' texts joined by "-" (a null
// field gives an empty text in its place).
QString ChaveRegistro(const TDataSet *DataSet, const QStringList &campos);

// Before post: type "A" in edit state, "I" in insert state; nothing in any
// other state.
void AuditaGravacao(TDataSet *DataSet, const QString &tabela, const QStringList &campos);

// Before delete: a copy of the dataset's data on the row being deleted.
std::unique_ptr<TClientDataSet> CopiaParaExclusao(TDataSet *DataSet);

// After delete: the copy's row audited as "E" and the deletion applied with
// no error limit, both in one step: a server transaction of its own, or,
// when the caller holds a transaction, a savepoint of it, so that a refusal
// undoes this step alone and leaves the caller's earlier work and its
// transaction open. When the database refuses the deletion every pending
// change is cancelled (the row comes back) and no record stays: in its own
// transaction the dataset's reconcile handler then tells why; in the
// caller's, EDatabaseError does, with the database's reason. When it
// refuses the record the deletion is not kept either, the row comes back
// and the refusal raises. No reconcile dialog is shown while a transaction
// is open.
void AplicaEAuditaExclusao(TDataSet *DataSet, TClientDataSet *copia, const QString &tabela,
                           const QStringList &campos);
