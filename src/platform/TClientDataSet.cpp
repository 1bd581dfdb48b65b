#include "TClientDataSet.h"

#include "EDatabaseError.h"
#include "TCustomProvider.h"
#include "TCustomRemoteServer.h"
#include "TField.h"
#include "ValueConv.h"
#include "Variants.h"

TClientDataSet::TClientDataSet(QObject *owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::SetCommandText(const QString &text)
{
    m_commandText = text;
    m_params.UpdateFromSQL(text);
}

TCustomProvider *TClientDataSet::LocalProvider() const
{
    if (m_providerName.isEmpty() || !parent())
        return nullptr;
    return parent()->findChild<TCustomProvider *>(m_providerName);
}

bool TClientDataSet::HasProvider() const
{
    return !m_providerName.isEmpty() && (m_remoteServer || LocalProvider());
}

TDataPacket TClientDataSet::FetchPacket()
{
    if (m_remoteServer && !m_providerName.isEmpty())
        return m_remoteServer->AS_GetRecords(m_providerName, m_commandText, m_params);
    if (TCustomProvider *p = LocalProvider())
        return p->GetRecords(m_commandText, m_params);
    DatabaseError(QStringLiteral("Provedor de dados ou pacote de dados ausente"));
}

void TClientDataSet::FetchParams()
{
    if (m_remoteServer && !m_providerName.isEmpty())
        m_params = m_remoteServer->AS_GetParams(m_providerName, m_commandText);
    else if (TCustomProvider *p = LocalProvider())
        m_params = p->GetParams(m_commandText);
    else
        DatabaseError(QStringLiteral("Provedor de dados ausente"));
}

int TClientDataSet::Execute()
{
    if (m_remoteServer && !m_providerName.isEmpty())
        return m_remoteServer->AS_Execute(m_providerName, m_commandText, m_params);
    if (TCustomProvider *p = LocalProvider())
        return p->Execute(m_commandText, m_params);
    DatabaseError(QStringLiteral("Provedor de dados ausente"));
}

void TClientDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    if (ChangeCount() > 0)
        DatabaseError(QStringLiteral("É preciso aplicar as alterações antes de reler os dados"));
    TDataSet::Refresh();
}

int TClientDataSet::ApplyUpdates(int MaxErrors)
{
    CheckActive();
    CheckBrowseMode();
    const std::vector<Row *> rows = DeltaRows();
    if (rows.empty())
        return 0;
    const TDataPacket delta = Delta();
    TApplyResult result;
    if (m_remoteServer && !m_providerName.isEmpty())
        result = m_remoteServer->AS_ApplyUpdates(m_providerName, delta, MaxErrors);
    else if (TCustomProvider *p = LocalProvider())
        result = p->ApplyUpdates(delta, MaxErrors);
    else
        DatabaseError(QStringLiteral("Provedor de dados ausente"));

    const TBookmark keep = GetBookmark();
    std::vector<const TUpdateErrorInfo *> errorOf(rows.size(), nullptr);
    for (const TUpdateErrorInfo &e : result.Errors) {
        if (e.Row < 0 || e.Row >= int(rows.size()))
            DatabaseError(QStringLiteral("Resposta do provedor inválida: linha %1 fora do pacote")
                              .arg(e.Row));
        errorOf[size_t(e.Row)] = &e;
    }
    // Settle the applied rows first; refused rows are not touched by it.
    if (!result.Aborted) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!errorOf[i])
                MergeRow(rows[i]);
        }
    }
    bool abort = false;
    try {
        for (size_t i = 0; i < rows.size() && !abort; ++i) {
            if (errorOf[i])
                Reconcile(rows[i], *errorOf[i], &abort);
        }
    } catch (...) {
        ResyncAfterRowChanges(keep);
        throw;
    }
    ResyncAfterRowChanges(keep);
    return result.ErrorCount > 0 ? result.ErrorCount : int(result.Errors.size());
}

void TClientDataSet::Reconcile(Row *row, const TUpdateErrorInfo &error, bool *abort)
{
    const int ncols = FieldDefs().Count();
    ReconcileContext ctx;
    ctx.row = row;
    ctx.kind =
        row->status == usInserted ? ukInsert : (row->status == usDeleted ? ukDelete : ukModify);
    ctx.corrections.assign(size_t(ncols), QVariant());
    ctx.curValues.assign(size_t(ncols), QVariant());
    for (int c = 0; c < ncols && c < int(error.CurValues.size()); ++c) {
        const QVariant &v = error.CurValues[size_t(c)];
        if (VarIsEmpty(v))
            continue;
        if (VarIsNull(v)) {
            ctx.curValues[size_t(c)] = VarNull();
            continue;
        }
        const QVariant k = ValueConv::ToKind(v, ValueKindOf(FieldDefs()[c].DataType));
        ctx.curValues[size_t(c)] = k.isValid() ? k : VarNull();
    }
    EReconcileError err(error.Message, error.Context, error.ErrorCode);
    TReconcileAction action = raSkip;
    SetReconcileContext(&ctx);
    try {
        if (OnReconcileError)
            OnReconcileError(this, err, ctx.kind, action);
    } catch (...) {
        SetReconcileContext(nullptr);
        throw;
    }
    SetReconcileContext(nullptr);

    auto stored = [](const QVariant &v) { return VarIsNull(v) ? QVariant() : v; };
    switch (action) {
    case raSkip:
        break;
    case raAbort:
        *abort = true;
        break;
    case raCancel:
        RevertRow(row);
        break;
    case raCorrect: {
        std::vector<QVariant> values = CurValues(row);
        for (int c = 0; c < ncols; ++c) {
            if (ctx.corrections[size_t(c)].isValid())
                values[size_t(c)] = stored(ctx.corrections[size_t(c)]);
        }
        row->cur = StoreValues(values, row->cur);
        RecalcRow(row);
        break;
    }
    case raMerge: {
        if (row->orig == TRowStore::NoSlot)
            break; // an insert has no original to merge into
        std::vector<QVariant> cur = CurValues(row);
        std::vector<QVariant> orig = OrigValues(row);
        for (int c = 0; c < ncols; ++c) {
            const QVariant &cv = ctx.curValues[size_t(c)];
            if (!cv.isValid())
                continue;
            const TValueKind kind = ValueKindOf(FieldDefs()[c].DataType);
            const bool clientChanged =
                ValueConv::Compare(cur[size_t(c)], orig[size_t(c)], kind) != 0;
            orig[size_t(c)] = stored(cv);
            if (!clientChanged)
                cur[size_t(c)] = stored(cv);
        }
        row->orig = StoreValues(orig, row->orig);
        row->cur = StoreValues(cur, row->cur);
        RecalcRow(row);
        break;
    }
    case raRefresh: {
        if (row->status == usInserted) {
            EraseRow(row); // nothing in the database to refresh from
            break;
        }
        std::vector<QVariant> values =
            row->orig != TRowStore::NoSlot ? OrigValues(row) : CurValues(row);
        for (int c = 0; c < ncols; ++c) {
            if (ctx.curValues[size_t(c)].isValid())
                values[size_t(c)] = stored(ctx.curValues[size_t(c)]);
        }
        row->cur = StoreValues(values, row->orig != TRowStore::NoSlot ? row->orig : row->cur);
        row->orig = TRowStore::NoSlot;
        row->status = usUnmodified;
        row->changeSeq = 0;
        RecalcRow(row);
        break;
    }
    }
}
