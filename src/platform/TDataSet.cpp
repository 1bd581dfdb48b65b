/*
 * Implements an in-memory dataset whose rows live as slots of a TRowStore, each Row pointing at
 * its current slot and, while a change is pending, at its original one. m_rows holds every row,
 * deleted ones included, sorted by ord in natural order; m_view holds the rows that pass the
 * filter, sorted by the active index, and m_cur indexes into m_view. Opening loads a TDataPacket
 * into fields, store and rows; Edit and Insert copy values into m_buf, WriteField changes that
 * buffer, and Post writes it back as a new slot, logging the change with a sequence number. Data,
 * Delta and TakeData turn rows back into packets, and notifications to controls are held while
 * DisableControls is in force.
 */
#include "TDataSet.h"

#include "DataSetExpression.h"
#include "EDatabaseError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "ValueConv.h"
#include "Variants.h"

#include <algorithm>

namespace
{

// Spacing between the ord numbers of consecutive rows, leaving room for OrdBefore to place
// inserted rows halfway between neighbours many times before RenumberOrds must run.
constexpr qint64 kOrdGap = qint64(1) << 20;

// The nested rows of the record being inserted, until it is posted: row
// ids start at 1.
constexpr quint64 kRegistroNovo = 0;

// Two nulls are equal, a null and a value are not; otherwise ValueConv::Compare under the column's
// value kind decides.
bool SameValue(const QVariant &a, const QVariant &b, TValueKind kind)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || ValueConv::Compare(a, b, kind) == 0;
}

// Splits a semicolon list of field names, trimming each and dropping empty parts: "A; ;B;" gives A
// and B.
QStringList SplitNames(const QString &names)
{
    QStringList out;
    for (const QString &part : names.split(u';')) {
        const QString n = part.trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

// Turns the internal null (an invalid QVariant) into VarNull() for callers outside the dataset;
// valid values pass unchanged.
QVariant External(const QVariant &raw)
{
    return raw.isValid() ? raw : VarNull();
}

} // namespace

TDataSet::TDataSet(QObject *owner) : QObject(owner), m_aggregates(this)
{
    // Re-sorts an open dataset using a named index around its current record whenever the index
    // definitions change.
    m_indexDefs.SetOnChange([this] {
        // An index in use whose definition went away stops ordering.
        if (!m_indexName.isEmpty() && !m_indexDefs.Find(m_indexName))
            m_indexName.clear();
        if (Active() && !m_indexName.isEmpty())
            RebuildView(GetBookmark());
    });
}

TDataSet::~TDataSet()
{
    // Fields may point at other datasets (lookups) but never the reverse;
    // nothing to notify.
}

void TDataSet::DatabaseError(const QString &message) const
{
    // Always throws; the dataset's object name, when set, prefixes the message.
    if (objectName().isEmpty())
        throw EDatabaseError(message);
    throw EDatabaseError(objectName() + QStringLiteral(": ") + message);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral(
            "Não é possível executar esta operação em um conjunto de dados fechado"));
}

void TDataSet::Fire(const TDataSetNotifyEvent &event)
{
    if (event)
        event(this);
}

void TDataSet::NotifyDataSet()
{
    // With controls disabled the signal is only recorded; EnableControls sends it later.
    if (m_disableCount > 0) {
        m_pendingDataSetChange = true;
        return;
    }
    emit DataSetChanged();
}

void TDataSet::NotifyRecord()
{
    // A held record change is recorded as a whole-dataset change: EnableControls emits
    // DataSetChanged, not RecordChanged.
    if (m_disableCount > 0) {
        m_pendingDataSetChange = true;
        return;
    }
    emit RecordChanged();
}

void TDataSet::SetState(TDataSetState state)
{
    if (m_state == state)
        return;
    // The state changes at once even with controls disabled; only the signal waits.
    m_state = state;
    if (m_disableCount == 0)
        emit StateChanged();
    else
        m_pendingDataSetChange = true;
}

void TDataSet::DisableControls()
{
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // Calls past zero are ignored. When the count returns to zero with anything held, StateChanged
    // and DataSetChanged go out once each, whatever was held.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingDataSetChange) {
        m_pendingDataSetChange = false;
        emit StateChanged();
        emit DataSetChanged();
    }
}

// --- fields -------------------------------------------------------------------

TField *TDataSet::Fields(int index) const
{
    // Out-of-range indexes throw rather than return null.
    if (index < 0 || index >= int(m_fields.size()))
        DatabaseError(QStringLiteral("Índice de campo fora do intervalo: %1").arg(index));
    return m_fields[size_t(index)].get();
}

TField *TDataSet::FindField(const QString &name) const
{
    // Case-insensitive linear search in creation order; CreateField rejects duplicates, so at most
    // one field matches.
    for (const auto &f : m_fields) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return f;
}

QStringList TDataSet::FieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f->FieldName();
    return out;
}

TField *TDataSet::CreateField(const QString &name, TFieldType type, int size, TFieldKind kind)
{
    // Only allowed while closed, since LoadPacket binds fields to columns on opening. Only data,
    // calculated and lookup kinds pass; m_fields owns the field, and the returned pointer lives
    // until the field is removed or the fields cleared.
    if (Active())
        DatabaseError(
            QStringLiteral("Não é possível incluir o campo '%1' com o conjunto de dados aberto")
                .arg(name));
    if (name.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Nome de campo em branco"));
    if (FindField(name))
        DatabaseError(QStringLiteral("Nome de campo duplicado: '%1'").arg(name));
    // A dataset field holds no value of its own: it is a data field whose
    // nested rows are kept per record beside the stored row values.
    const bool aninhado = type == ftDataSet && kind == fkData;
    if (!IsSupportedFieldType(type) && !aninhado)
        DatabaseError(QStringLiteral("Tipo de campo não suportado: %1 (campo '%2')")
                          .arg(FieldTypeName(type), name));
    if (kind != fkData && kind != fkCalculated && kind != fkLookup)
        DatabaseError(QStringLiteral("Tipo de campo não suportado (campo '%1')").arg(name));
    m_fields.push_back(std::unique_ptr<TField>(new TField(this, name, type, size, kind)));
    return m_fields.back().get();
}

void TDataSet::RemoveField(TField *field)
{
    if (Active())
        DatabaseError(
            QStringLiteral("Não é possível remover campos com o conjunto de dados aberto"));
    // A pointer not owned by this dataset is ignored silently.
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (it->get() == field) {
            m_fields.erase(it);
            return;
        }
    }
}

void TDataSet::ClearFields()
{
    if (Active())
        DatabaseError(
            QStringLiteral("Não é possível remover campos com o conjunto de dados aberto"));
    m_fields.clear();
}

void TDataSet::DestroyDynamicFields()
{
    // Removes only the fields LoadPacket made from a packet's columns; fields made by CreateField
    // stay.
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [](const auto &f) { return f->m_dynamic; }),
                   m_fields.end());
}

std::vector<const TField *> TDataSet::ParseFieldList(const QString &names) const
{
    std::vector<const TField *> out;
    // Throws on the first unknown name; a blank list gives an empty vector.
    for (const QString &n : SplitNames(names))
        out.push_back(FieldByName(n));
    return out;
}

// --- reading and writing field values -----------------------------------------

QVariant TDataSet::LookupFieldValue(const TField *field,
                                    const std::function<QVariant(const TField *)> &read) const
{
    // Reads this dataset's key fields through read, so the caller chooses the row or buffer, then
    // asks the lookup dataset for the result field. A closed lookup dataset, a null key, no key
    // fields or no matching row all give null; one key goes as a plain value, several as a list.
    TDataSet *lk = field->LookupDataSet();
    if (!lk || !lk->Active())
        return QVariant();
    QVariantList keys;
    for (const QString &n : SplitNames(field->KeyFields())) {
        const TField *kf = FieldByName(n);
        const QVariant v = read(kf);
        if (!v.isValid())
            return QVariant(); // no key, no description
        keys << v;
    }
    if (keys.isEmpty())
        return QVariant();
    const QVariant r =
        lk->Lookup(field->LookupKeyFields(), keys.size() == 1 ? keys.front() : QVariant(keys),
                   field->LookupResultField());
    if (VarIsClear(r))
        return QVariant();
    // The result is converted to this field's value kind so it reads like a value of its own type.
    return ValueConv::ToKind(r, field->Kind());
}

QVariant TDataSet::RowFieldValue(const Row *row, const TField *field) const
{
    // Reads a stored row rather than the cursor: data from the row's current slot, calculated
    // values from its cache (null when the cache is missing or too short), lookups resolved
    // against this same row.
    switch (field->FieldKind()) {
    case fkData:
        if (field->m_column < 0)
            return QVariant(); // a dataset field
        return CurValue(row, size_t(field->m_column));
    case fkCalculated:
        return row->calc && size_t(field->m_calcSlot) < row->calc->size()
                   ? (*row->calc)[size_t(field->m_calcSlot)]
                   : QVariant();
    case fkLookup:
        return LookupFieldValue(field,
                                [this, row](const TField *f) { return RowFieldValue(row, f); });
    default:
        return QVariant();
    }
}

QVariant TDataSet::ReadField(const TField *field) const
{
    // Closed datasets and dataset fields read null. Otherwise the source depends on state: the
    // reconcile row (its original values for a delete), the OnCalcFields vectors, the edit
    // buffers, or the row at m_peek or the cursor.
    if (m_state == dsInactive || (field->FieldKind() == fkData && field->m_column < 0))
        return QVariant();
    if (field->FieldKind() == fkLookup)
        return LookupFieldValue(field, [this](const TField *f) { return ReadField(f); });
    if (m_reconcile) {
        const Row *r = m_reconcile->row;
        if (field->FieldKind() == fkData)
            return m_reconcile->kind == ukDelete ? OrigValue(r, size_t(field->m_column))
                                                 : CurValue(r, size_t(field->m_column));
        return RowFieldValue(r, field);
    }
    const bool data = field->FieldKind() == fkData;
    const size_t idx = size_t(data ? field->m_column : field->m_calcSlot);
    const std::vector<QVariant> *src = nullptr;
    switch (m_state) {
    case dsCalcFields:
        src = data ? m_calcSource : m_calcTarget;
        break;
    case dsEdit:
    case dsInsert:
        // No peek, or a peek at the edited row, reads the unposted buffer; a peek at any other row
        // while editing or inserting reads that row from the store.
        if (m_peek < 0 || (m_state == dsEdit && m_peek == m_cur)) {
            src = data ? &m_buf : &m_calcBuf;
            break;
        }
        [[fallthrough]];
    default: {
        const Row *r =
            m_peek >= 0 && m_peek < int(m_view.size()) ? m_view[size_t(m_peek)] : CurrentRow();
        if (!r)
            return QVariant();
        // A column the store does not have reads as null.
        if (data)
            return idx < m_store->ColumnCount() ? CurValue(r, idx) : QVariant();
        src = r->calc.get();
        break;
    }
    }
    if (!src || idx >= src->size())
        return QVariant();
    return (*src)[idx];
}

// Routes a write by kind: calculated values go to the calc target or calc buffer, lookup values
// become key values, data values go to m_buf. Nothing reaches the store before Post.
void TDataSet::WriteField(TField *field, const QVariant &value)
{
    if (field->DataType() == ftDataSet)
        DatabaseError(
            QStringLiteral("O campo '%1' não pode ser modificado").arg(field->DisplayName()));
    if (m_reconcile) {
        SetFieldNewValue(field, value);
        return;
    }
    CheckActive();
    const TFieldKind kind = field->FieldKind();
    if (kind == fkCalculated) {
        if (m_state == dsCalcFields && m_calcTarget) {
            (*m_calcTarget)[size_t(field->m_calcSlot)] = value;
            return;
        }
        if (m_state == dsEdit || m_state == dsInsert) {
            m_calcBuf[size_t(field->m_calcSlot)] = value;
            m_modified = true;
            NotifyRecord();
            return;
        }
        DatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão"));
    }
    if (m_state != dsEdit && m_state != dsInsert)
        DatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão"));
    if (field->ReadOnly())
        DatabaseError(
            QStringLiteral("O campo '%1' não pode ser modificado").arg(field->DisplayName()));
    if (kind == fkLookup) {
        // Writing a description writes the key of the lookup row that has it.
        TDataSet *lk = field->LookupDataSet();
        const QStringList keys = SplitNames(field->KeyFields());
        const QStringList lkKeys = SplitNames(field->LookupKeyFields());
        if (!lk || keys.size() != lkKeys.size() || keys.isEmpty())
            DatabaseError(
                QStringLiteral("Campo de busca '%1' mal definido").arg(field->FieldName()));
        if (!value.isValid()) {
            for (const QString &k : keys)
                FieldByName(k)->Clear();
            return;
        }
        // Searches the lookup dataset the other way round: the row whose result field equals value
        // gives its key fields, which are then written to this dataset's key fields with SetValue.
        const QVariant found =
            lk->Lookup(field->LookupResultField(), value, field->LookupKeyFields());
        if (VarIsClear(found))
            DatabaseError(QStringLiteral("Valor '%1' não encontrado para o campo '%2'")
                              .arg(ValueConv::ToText(value), field->FieldName()));
        // With several keys Lookup returns a list; vals.value(i) gives an invalid variant where
        // the list is short.
        const QVariantList vals = keys.size() == 1 ? QVariantList{found} : found.toList();
        for (int i = 0; i < keys.size(); ++i)
            FieldByName(keys[i])->SetValue(vals.value(i));
        return;
    }
    m_buf[size_t(field->m_column)] = value;
    m_modified = true;
    // Example: with two calculated fields, a fresh two-slot vector is filled by OnCalcFields
    // reading m_buf and replaces m_calcBuf only on success; an exception restores the state and
    // leaves m_calcBuf as it was.
    if (m_calcCount > 0 && OnCalcFields) {
        // Calculated fields follow the edit buffer, as the user types.
        std::vector<QVariant> calc(static_cast<size_t>(m_calcCount));
        const TDataSetState saved = m_state;
        m_calcSource = &m_buf;
        m_calcTarget = &calc;
        m_state = dsCalcFields;
        try {
            OnCalcFields(this);
        } catch (...) {
            m_state = saved;
            m_calcSource = nullptr;
            m_calcTarget = nullptr;
            throw;
        }
        m_state = saved;
        m_calcSource = nullptr;
        m_calcTarget = nullptr;
        m_calcBuf = std::move(calc);
    }
    NotifyRecord();
}

QVariant TDataSet::FieldOldValue(const TField *field) const
{
    // Non-data fields fall back to the current value. For data fields: the original slot of a
    // modified or deleted row, null for an inserted row or during insert, the current value of an
    // unchanged row.
    if (field->FieldKind() != fkData || field->m_column < 0)
        return External(ReadField(field));
    const size_t col = size_t(field->m_column);
    if (m_reconcile) {
        const Row *r = m_reconcile->row;
        // In reconciliation an insert has no old value, and a row with no original slot reports
        // its current one.
        if (m_reconcile->kind == ukInsert)
            return VarUnassigned();
        return External(r->orig == TRowStore::NoSlot ? CurValue(r, col) : OrigValue(r, col));
    }
    if (m_state == dsInsert || m_state == dsInactive)
        return VarNull();
    const Row *r = m_state == dsEdit ? m_editRow : CurrentRow();
    if (!r)
        return VarNull();
    if (r->status == usModified || r->status == usDeleted)
        return External(OrigValue(r, col));
    if (r->status == usInserted)
        return VarNull();
    return External(CurValue(r, col));
}

QVariant TDataSet::FieldNewValue(const TField *field) const
{
    // Outside reconciliation this is the field's current value. Inside it, a correction from
    // SetFieldNewValue wins; otherwise inserts give their values, deletes nothing, and modifies
    // only the columns that differ from the original.
    if (!m_reconcile || field->FieldKind() != fkData || field->m_column < 0)
        return External(ReadField(field));
    const size_t col = size_t(field->m_column);
    if (m_reconcile->corrections[col].isValid())
        return m_reconcile->corrections[col];
    const Row *r = m_reconcile->row;
    switch (m_reconcile->kind) {
    case ukDelete:
        return VarUnassigned();
    case ukInsert:
        return External(CurValue(r, col));
    case ukModify: {
        const QVariant cur = CurValue(r, col);
        if (SameValue(cur, OrigValue(r, col), field->Kind()))
            return VarUnassigned();
        return External(cur);
    }
    }
    return VarUnassigned();
}

void TDataSet::SetFieldNewValue(TField *field, const QVariant &value)
{
    // In reconciliation a correction is kept per column instead of writing the row; fields without
    // a column are ignored.
    if (!m_reconcile) {
        field->SetValue(value);
        return;
    }
    if (field->FieldKind() != fkData || field->m_column < 0)
        return;
    // Kept in the field's type; null stays a (assigned) null.
    const QVariant v = field->Coerce(value);
    m_reconcile->corrections[size_t(field->m_column)] = v.isValid() ? v : VarNull();
}

QVariant TDataSet::FieldCurValue(const TField *field) const
{
    // Holds only in reconciliation, for bound data fields: the per-column values reconciliation
    // supplies; unassigned elsewhere or past the end.
    if (!m_reconcile || field->FieldKind() != fkData || field->m_column < 0)
        return VarUnassigned();
    const size_t col = size_t(field->m_column);
    return col < m_reconcile->curValues.size() ? m_reconcile->curValues[col] : VarUnassigned();
}

// --- opening and closing -----------------------------------------------------

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

TDataPacket TDataSet::FetchPacket()
{
    // Always throws, so Open and Refresh fail here unless a packet is supplied another way.
    DatabaseError(QStringLiteral("Provedor de dados ou pacote de dados ausente"));
}

void TDataSet::Open()
{
    if (Active())
        return;
    DoOpen(nullptr);
}

void TDataSet::DoOpen(TDataPacket *packet)
{
    // Order matters: BeforeOpen runs before fetching, a failed load leaves the dataset closed
    // without dynamic fields, and only a complete load sets browse state, puts the cursor on the
    // first row and fires AfterOpen, then AfterScroll when a row exists.
    Fire(BeforeOpen);
    TDataPacket fetched;
    if (!packet) {
        fetched = FetchPacket();
        packet = &fetched;
    }
    try {
        LoadPacket(std::move(*packet));
    } catch (...) {
        m_rows.clear();
        m_view.clear();
        m_store.reset();
        DestroyDynamicFields();
        throw;
    }
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    SetState(dsBrowse);
    NotifyDataSet();
    Fire(AfterOpen);
    if (!IsEmpty())
        Fire(AfterScroll);
}

void TDataSet::LoadPacket(TDataPacket &&packet)
{
    // Rebuilds definitions, fields, store and rows from the packet. Three field cases: the same
    // dynamic fields as before (a refresh) are kept and updated; no fields at all make one dynamic
    // field per column; persistent fields are bound to columns by name.
    if (packet.Fields.isEmpty())
        DatabaseError(QStringLiteral("Pacote de dados sem campos"));
    if (!packet.ChangeOrderValid())
        DatabaseError(QStringLiteral("Pacote de dados inválido: ordem das alterações"));
    // A packet written elsewhere may repeat a column name; it loads under
    // the names the server's writer would have given.
    TDataPacket::TornaNomesUnicos(packet.Fields);
    m_fieldDefs.Clear();
    for (const auto &pf : packet.Fields) {
        TFieldDef &d = m_fieldDefs.Add(pf.Name, pf.DataType, pf.Size, pf.Required);
        d.Precision = pf.Precision;
    }
    m_columns = packet.Fields;

    // Bind the fields; a persistent field of another type than its column
    // takes the column over in its own type. Fields made by an earlier
    // opening stay when the columns are the same (a refresh), so that
    // pointers the caller holds remain good.
    bool sameDynamic = !m_fields.empty() && m_fields.size() == size_t(m_columns.size());
    for (size_t i = 0; sameDynamic && i < m_fields.size(); ++i) {
        const TField *f = m_fields[i].get();
        sameDynamic = f->m_dynamic && f->m_column == int(i) &&
                      f->FieldName() == m_columns[int(i)].Name &&
                      f->DataType() == m_columns[int(i)].DataType;
    }
    if (!sameDynamic)
        DestroyDynamicFields();
    std::vector<TValueKind> convert(size_t(m_columns.size()), TValueKind::None);
    // Fields that remain and are not the earlier dynamic ones were made by CreateField.
    const bool persistent = !m_fields.empty() && !sameDynamic;
    m_calcCount = 0;
    if (sameDynamic) {
        for (int c = 0; c < m_columns.size(); ++c) {
            TField *f = m_fields[size_t(c)].get();
            f->m_size = m_columns[c].Size;
            f->m_required = m_columns[c].Required;
        }
    } else if (!persistent) {
        for (int c = 0; c < m_columns.size(); ++c) {
            const auto &pf = m_columns[c];
            auto f =
                std::unique_ptr<TField>(new TField(this, pf.Name, pf.DataType, pf.Size, fkData));
            f->m_dynamic = true;
            f->m_column = c;
            f->m_precision = pf.Precision;
            f->m_required = pf.Required;
            f->m_readOnly = pf.ReadOnly;
            f->m_providerFlags = pf.ProviderFlags;
            m_fields.push_back(std::move(f));
        }
    } else {
        // Calculated fields get consecutive slots from 0; dataset and lookup fields keep no
        // column; a data field with no column of its name makes the open fail.
        for (const auto &f : m_fields) {
            f->m_column = -1;
            f->m_calcSlot = -1;
            if (f->FieldKind() == fkCalculated) {
                f->m_calcSlot = m_calcCount++;
            } else if (f->FieldKind() == fkData && f->DataType() != ftDataSet) {
                const int c = m_fieldDefs.IndexOf(f->FieldName());
                if (c < 0)
                    DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(f->FieldName()));
                f->m_column = c;
                // Example: a text column read by a field of another value kind: convert records
                // the field's kind for that column, and the column and its definition take the
                // field's type, so the store is built in the field's kind.
                if (ValueKindOf(m_columns[c].DataType) != f->Kind()) {
                    convert[size_t(c)] = f->Kind();
                    m_columns[c].DataType = f->DataType();
                    m_fieldDefs[c].DataType = f->DataType();
                }
            }
        }
    }

    m_rows.clear();
    m_nested.clear();
    const size_t ncols = size_t(m_columns.size());
    std::vector<TValueKind> kinds(ncols);
    for (size_t c = 0; c < ncols; ++c)
        kinds[c] = ValueKindOf(m_columns[int(c)].DataType);
    const bool converting = std::any_of(convert.begin(), convert.end(),
                                        [](TValueKind k) { return k != TValueKind::None; });
    qint64 ord = 0;
    // The changes are numbered in the order the packet gives, or else in
    // the rows' order.
    const std::vector<quint32> changeOrder = std::move(packet.ChangeOrder);
    // Each row gets an ord spaced kOrdGap apart (kOrdGap, 2*kOrdGap, ...) and a fresh id; changed
    // rows are numbered here only when the packet gives no change order.
    const auto addRow = [&](TRowStore::TSlot cur, TRowStore::TSlot orig, TUpdateStatus status) {
        auto row = std::make_unique<Row>();
        row->cur = cur;
        row->orig = orig;
        row->status = status;
        if (row->status != usUnmodified && changeOrder.empty())
            row->changeSeq = NextChangeSeq();
        ord += kOrdGap;
        row->ord = ord;
        row->id = m_nextId++;
        m_rows.push_back(std::move(row));
    };
    // Fast path: the store already has exactly these value kinds and nothing needs converting, so
    // no values are read. ChangeOrderValid rejected any change order with a Store, so none is
    // pending here.
    if (packet.Store && packet.Store->Kinds() == kinds && !converting) {
        // Compact rows are taken over as they are; a store another packet
        // still shares is copied first, as the dataset writes to it.
        if (packet.Store.use_count() > 1)
            m_store = std::make_shared<TRowStore>(*packet.Store);
        else
            m_store = std::move(packet.Store);
        packet.Store.reset();
        const size_t n = m_store->SlotCount();
        m_rows.reserve(n);
        for (size_t i = 0; i < n; ++i)
            addRow(TRowStore::TSlot(i), TRowStore::NoSlot, usUnmodified);
    } else {
        // Otherwise every row is expanded, checked, converted and appended; modified and deleted
        // rows take a second slot for their original values.
        packet.ExpandRows();
        m_store = std::make_shared<TRowStore>(kinds);
        m_rows.reserve(packet.Rows.size());
        for (auto &pr : packet.Rows) {
            if (pr.Values.size() != ncols)
                DatabaseError(
                    QStringLiteral("Pacote de dados inválido: linha com %1 valores para %2 campos")
                        .arg(pr.Values.size())
                        .arg(ncols));
            const TUpdateStatus status = packet.HasChangeLog ? pr.Status : usUnmodified;
            const bool withOriginal = status == usModified || status == usDeleted;
            if (withOriginal && pr.Original.size() != ncols)
                DatabaseError(
                    QStringLiteral("Pacote de dados inválido: valores originais ausentes"));
            for (size_t c = 0; c < ncols; ++c) {
                if (convert[c] == TValueKind::None)
                    continue;
                pr.Values[c] = ValueConv::ToKind(pr.Values[c], convert[c]);
                if (withOriginal)
                    pr.Original[c] = ValueConv::ToKind(pr.Original[c], convert[c]);
            }
            const TRowStore::TSlot cur = m_store->Append(pr.Values);
            const TRowStore::TSlot orig =
                withOriginal ? m_store->Append(pr.Original, cur) : TRowStore::NoSlot;
            addRow(cur, orig, status);
            // Each packet row is freed as soon as it is stored, so its values are not held twice.
            pr = TDataPacket::Row();
        }
        packet.Rows.clear();
        // ChangeOrderValid made sure each index names a changed row once, so numbering in this
        // order gives the pending changes the packet's sequence.
        for (const quint32 i : changeOrder)
            m_rows[i]->changeSeq = NextChangeSeq();
    }
    // The baseline CompactStore measures the store's growth against.
    m_liveBytes = m_store->ByteCount();

    // The filter is prepared and every row's calculated fields computed before the view is built,
    // as filtering and sorting read them.
    PrepareFilter();
    if (m_calcCount > 0) {
        for (const auto &r : m_rows)
            RecalcRow(r.get());
    }
    RebuildView(0);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // BeforeClose runs with the rows still readable; then buffer, rows, nested datasets, view,
    // store, filter and dynamic fields go. Persistent fields, field definitions and the filter
    // text remain for the next open.
    Fire(BeforeClose);
    DiscardBuffer();
    m_rows.clear();
    m_nested.clear();
    m_view.clear();
    m_store.reset();
    m_cur = -1;
    m_bof = m_eof = true;
    m_filterExpr.reset();
    m_filterFields.clear();
    DestroyDynamicFields();
    SetState(dsInactive);
    NotifyDataSet();
    Fire(AfterClose);
}

void TDataSet::CreateDataSet()
{
    // Opens an empty dataset from FieldDefs or, when there are none, from the persistent data
    // fields; the packet built has fields and no rows.
    Close();
    if (m_fieldDefs.Count() == 0) {
        for (const auto &f : m_fields) {
            if (f->FieldKind() != fkData || f->DataType() == ftDataSet)
                continue;
            TFieldDef &d = m_fieldDefs.Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
            d.Precision = f->Precision();
        }
    }
    if (m_fieldDefs.Count() == 0)
        DatabaseError(QStringLiteral("Nenhuma definição de campo para criar o conjunto de dados"));
    TDataPacket p;
    for (int i = 0; i < m_fieldDefs.Count(); ++i) {
        const TFieldDef &d = m_fieldDefs[i];
        TDataPacket::Field pf;
        pf.Name = d.Name;
        pf.DataType = d.DataType;
        pf.Size = d.Size;
        pf.Precision = d.Precision;
        pf.Required = d.Required;
        p.Fields << pf;
    }
    DoOpen(&p);
}

void TDataSet::Refresh()
{
    // Posts or cancels a pending edit, reloads, and keeps the cursor index where possible: at
    // index 7 of 10 rows, a refreshed 5-row view lands on index 4.
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeRefresh);
    const int recNo = m_cur;
    TDataPacket p = FetchPacket();
    LoadPacket(std::move(p));
    m_cur = m_view.empty() ? -1 : std::clamp(recNo, 0, int(m_view.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    NotifyDataSet();
    Fire(AfterRefresh);
}

// --- data packets ----------------------------------------------------------------

TDataPacket::Field TDataSet::PacketField(int column) const
{
    // Starts from the column as loaded, then takes provider flags, read-only and required from the
    // data field bound to the column, when one is.
    TDataPacket::Field pf = m_columns[column];
    for (const auto &f : m_fields) {
        if (f->m_column == column && f->FieldKind() == fkData) {
            pf.ProviderFlags = f->ProviderFlags();
            pf.ReadOnly = f->ReadOnly();
            pf.Required = f->Required();
            break;
        }
    }
    return pf;
}

// The packet of the stored rows; `take` moves their values out instead of
// copying them (the caller closes the dataset right after).
TDataPacket TDataSet::BuildPacket(bool take, bool compact)
{
    TDataPacket p;
    for (int c = 0; c < m_columns.size(); ++c)
        p.Fields << PacketField(c);
    // A change log is written only when changes are pending.
    p.HasChangeLog = ChangeCount() > 0;
    if (compact && !p.HasChangeLog) {
        // The store goes over whole when it holds exactly the rows in
        // natural order; otherwise the rows are copied into a new one,
        // still without building their values.
        bool whole = m_store->SlotCount() == m_rows.size();
        // Example: three rows pointing at slots 0, 1 and 2 of a three-slot store go over whole;
        // after an edit a row points at a newer slot and the rows are copied instead.
        for (size_t i = 0; whole && i < m_rows.size(); ++i)
            whole = m_rows[i]->cur == TRowStore::TSlot(i);
        // The store is shared with the packet only when taking; otherwise the packet gets its own
        // copy, squeezed.
        if (whole && take) {
            p.Store = m_store;
        } else {
            p.Store = std::make_shared<TRowStore>(m_store->Kinds());
            for (const auto &r : m_rows)
                p.Store->AppendFrom(*m_store, r->cur);
            p.Store->Squeeze();
        }
        return p;
    }
    p.Rows.reserve(m_rows.size());
    // The rows go in natural order; the changes, when made in another
    // order, say in which (by the row's index in the packet).
    std::vector<std::pair<quint32, quint32>> changes; // change number, row
    for (const auto &r : m_rows) {
        if (!p.HasChangeLog && r->status == usDeleted)
            continue;
        if (p.HasChangeLog && r->status != usUnmodified)
            changes.emplace_back(r->changeSeq, quint32(p.Rows.size()));
        TDataPacket::Row pr;
        pr.Status = r->status;
        pr.Values = CurValues(r.get());
        if (p.HasChangeLog && r->orig != TRowStore::NoSlot)
            pr.Original = OrigValues(r.get());
        p.Rows.push_back(std::move(pr));
    }
    // ChangeOrder is written only when change numbers are not already ascending in row order.
    // Example: rows 0 and 2 changed as numbers 5 and 3 sort to (3, 2), (5, 0) and give ChangeOrder
    // 2, 0.
    if (!std::is_sorted(changes.begin(), changes.end())) {
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        p.ChangeOrder.reserve(changes.size());
        for (const auto &c : changes)
            p.ChangeOrder.push_back(c.second);
    }
    return p;
}

TDataPacket TDataSet::Data() const
{
    if (!Active())
        return TDataPacket();
    // Copying leaves the rows as they are.
    return const_cast<TDataSet *>(this)->BuildPacket(false);
}

TDataPacket TDataSet::TakeData()
{
    if (!Active())
        return TDataPacket();
    // A BeforeClose handler may still read the rows: they are copied then.
    TDataPacket p = BuildPacket(!BeforeClose);
    // Closing right after building frees what the packet did not take.
    Close();
    return p;
}

TDataPacket TDataSet::TakeCompactData()
{
    if (!Active())
        return TDataPacket();
    TDataPacket p = BuildPacket(!BeforeClose, true);
    Close();
    return p;
}

void TDataSet::SetData(const TDataPacket &packet)
{
    // The packet is copied, so the caller's one stays as it was.
    TDataPacket copy = packet;
    SetData(std::move(copy));
}

void TDataSet::SetData(TDataPacket &&packet)
{
    // Any open data is closed first; a packet without fields leaves the dataset closed.
    Close();
    if (packet.IsEmpty())
        return;
    DoOpen(&packet);
}

std::vector<TDataSet::Row *> TDataSet::DeltaRows() const
{
    // Every pending row, ordered by change number; the stable sort keeps natural order for equal
    // numbers.
    std::vector<Row *> rows;
    for (const auto &r : m_rows) {
        if (r->status != usUnmodified)
            rows.push_back(r.get());
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row *a, const Row *b) { return a->changeSeq < b->changeSeq; });
    return rows;
}

TDataPacket TDataSet::Delta() const
{
    // Unlike Data, holds only the changed rows, deleted ones included, already in change order, so
    // it never needs ChangeOrder.
    TDataPacket p;
    if (!Active())
        return p;
    for (int c = 0; c < m_columns.size(); ++c)
        p.Fields << PacketField(c);
    p.HasChangeLog = true;
    for (const Row *r : DeltaRows()) {
        TDataPacket::Row pr;
        pr.Status = r->status;
        pr.Values = CurValues(r);
        if (r->orig != TRowStore::NoSlot)
            pr.Original = OrigValues(r);
        p.Rows.push_back(std::move(pr));
    }
    return p;
}

TDataPacket TDataSet::DeletedRow() const
{
    TDataPacket p;
    // A one-row packet with the original values of the row the last Delete marked; empty when that
    // delete erased the row outright, or when the row is no longer a pending delete (merged away
    // or reverted).
    if (!Active() || m_lastDeletedId == 0)
        return p;
    for (const auto &r : m_rows) {
        if (r->id != m_lastDeletedId)
            continue;
        if (r->status != usDeleted)
            return p;
        for (int c = 0; c < m_columns.size(); ++c)
            p.Fields << PacketField(c);
        TDataPacket::Row pr;
        pr.Values = OrigValues(r.get());
        p.Rows.push_back(std::move(pr));
        return p;
    }
    return p;
}

// --- change log ------------------------------------------------------------------

int TDataSet::ChangeCount() const
{
    int n = 0;
    for (const auto &r : m_rows)
        n += r->status != usUnmodified ? 1 : 0;
    return n;
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    // During insert the record is not in m_rows yet but already reports usInserted.
    if (m_state == dsInsert)
        return usInserted;
    const Row *r = CurrentRow();
    return r ? r->status : usUnmodified;
}

void TDataSet::MergeRow(Row *row)
{
    // Accepts a change: a deleted row leaves for good, any other becomes unmodified and drops its
    // original slot.
    if (row->status == usDeleted) {
        EraseRow(row);
        return;
    }
    row->status = usUnmodified;
    row->orig = TRowStore::NoSlot;
    row->changeSeq = 0;
}

void TDataSet::RevertRow(Row *row)
{
    // Undoes a change: an inserted row is erased, a modified or deleted row points back at its
    // original slot and recomputes its calculated values. The view is not updated here;
    // ResyncAfterRowChanges rebuilds it.
    switch (row->status) {
    case usInserted:
        EraseRow(row);
        return;
    case usModified:
    case usDeleted:
        row->cur = row->orig;
        row->orig = TRowStore::NoSlot;
        break;
    case usUnmodified:
        break;
    }
    row->status = usUnmodified;
    row->changeSeq = 0;
    RecalcRow(row);
}

void TDataSet::EraseRow(Row *row)
{
    // Nested datasets of the row go and it leaves the view first; m_rows is sorted by ord, so a
    // binary search finds it. m_rows owns the row, so pointers to it dangle afterwards.
    m_nested.erase(row->id);
    RemoveFromView(row);
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row->ord,
                                     [](const auto &r, qint64 ord) { return r->ord < ord; });
    if (it != m_rows.end() && it->get() == row)
        m_rows.erase(it);
}

void TDataSet::MergeChangeLog()
{
    CheckActive();
    CheckBrowseMode();
    for (Row *r : DeltaRows())
        MergeRow(r);
    NotifyDataSet();
}

void TDataSet::CancelUpdates()
{
    CheckActive();
    if (m_state == dsEdit || m_state == dsInsert)
        Cancel();
    // Taken after the edit is cancelled; if it names an inserted row, that row is erased and
    // RebuildView falls back to the first row.
    const TBookmark keep = GetBookmark();
    for (Row *r : DeltaRows())
        RevertRow(r);
    ResyncAfterRowChanges(keep);
}

void TDataSet::ResyncAfterRowChanges(TBookmark keep)
{
    RebuildView(keep);
    NotifyDataSet();
}

void TDataSet::EmptyDataSet()
{
    CheckActive();
    // Drops every row without logging deletes, so no change is left to apply; fields and filter
    // stay.
    DiscardBuffer();
    SetState(dsBrowse);
    m_rows.clear();
    m_nested.clear();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    NotifyDataSet();
}

// --- cursor --------------------------------------------------------------------------

TDataSet::Row *TDataSet::CurrentRow() const
{
    if (m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_cur)];
}

int TDataSet::ViewIndexOf(const Row *row) const
{
    // The current index is tried first, avoiding a scan in the usual case.
    if (const Row *c = CurrentRow(); c == row)
        return m_cur;
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i] == row)
            return int(i);
    }
    return -1;
}

void TDataSet::AfterMove(bool moved)
{
    // Calculated fields of the newly current row are recomputed before controls hear of the move;
    // AfterScroll fires either way.
    if (moved) {
        if (Row *r = CurrentRow(); r && m_calcCount > 0)
            RecalcRow(r);
        NotifyRecord();
    }
    Fire(AfterScroll);
}

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    AfterMove(true);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    // On an empty view m_cur becomes -1 and both flags are set.
    m_cur = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    AfterMove(true);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    // Clamps to the view and returns how far the cursor went: at index 8 of 10, MoveBy(5) moves 1
    // and sets Eof. BeforeScroll fires even when clamping leaves the cursor in place, AfterMove
    // only when it moved.
    if (distance == 0 || m_view.empty()) {
        if (m_view.empty())
            m_bof = m_eof = true;
        return 0;
    }
    Fire(BeforeScroll);
    const int count = int(m_view.size());
    int target = m_cur + distance;
    m_bof = m_eof = false;
    if (target >= count) {
        target = count - 1;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    const int moved = target - m_cur;
    m_cur = target;
    if (moved != 0)
        AfterMove(true);
    return moved;
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::RecNo() const
{
    // 1-based position in the view; -1 while inserting or with no current row.
    if (m_state == dsInsert || m_view.empty() || m_cur < 0)
        return -1;
    return m_cur + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    if (m_view.empty())
        return;
    // Out-of-range numbers clamp: 0 or less goes to record 1, too large to the last.
    const int target = std::clamp(recNo, 1, int(m_view.size())) - 1;
    if (target == m_cur)
        return;
    Fire(BeforeScroll);
    m_cur = target;
    m_bof = m_eof = false;
    AfterMove(true);
}

int TDataSet::DataRecNo() const
{
    if (m_state == dsInsert)
        return -1;
    const Row *atual = m_state == dsEdit ? m_editRow : CurrentRow();
    if (!atual)
        return -1;
    // m_rows is in natural order, the order Data() writes; deleted rows
    // travel only as the change log and are not shown by the copy.
    int n = 0;
    // Example: rows A, B (deleted), C in natural order: C is number 2, whatever the index or
    // filter shows.
    for (const auto &r : m_rows) {
        if (r->status == usDeleted)
            continue;
        ++n;
        if (r.get() == atual)
            return n;
    }
    return -1;
}

TDataSet::TBookmark TDataSet::GetBookmark() const
{
    // Row ids start at 1, so 0 stands for no record; during edit it is the edited row's id.
    const Row *r = m_state == dsEdit ? m_editRow : CurrentRow();
    return r ? r->id : 0;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    // Valid only for a row in the current view: a row hidden by the filter or deleted gives false.
    if (bookmark == 0)
        return false;
    return std::any_of(m_view.begin(), m_view.end(),
                       [bookmark](const Row *r) { return r->id == bookmark; });
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckActive();
    CheckBrowseMode();
    // Throws when the row is not in the view; the cursor stays.
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->id == bookmark) {
            Fire(BeforeScroll);
            m_cur = int(i);
            m_bof = m_eof = false;
            AfterMove(true);
            return;
        }
    }
    DatabaseError(QStringLiteral("Registro não encontrado"));
}

// --- editing ---------------------------------------------------------------------------

void TDataSet::CheckEditable() const
{
    CheckActive();
    if (m_readOnly)
        DatabaseError(
            QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
}

void TDataSet::DiscardBuffer()
{
    // Nested rows given to a record that was never posted go with it.
    m_nested.erase(kRegistroNovo);
    m_buf.clear();
    m_calcBuf.clear();
    m_editRow = nullptr;
    m_insertBefore = nullptr;
    m_modified = false;
}

void TDataSet::UpdateRecord()
{
    CheckActive();
    // Lets listeners of UpdatingRecord write into the edit buffer before it is checked or posted.
    if (m_state == dsEdit || m_state == dsInsert)
        emit UpdatingRecord();
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    // Ends an edit before moving or reloading: posts when anything was written, cancels otherwise.
    // A failed post leaves edit state, and the caller's operation aborts with the error.
    if (m_state == dsEdit || m_state == dsInsert) {
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    CheckActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    CheckEditable();
    // An empty dataset starts an insert instead. The edit copies the row's current values and
    // calculated cache into the buffers; the row changes only on Post.
    if (IsEmpty()) {
        Insert();
        return;
    }
    Fire(BeforeEdit);
    Row *r = CurrentRow();
    m_buf = CurValues(r);
    m_calcBuf = r->calc ? *r->calc : std::vector<QVariant>();
    m_calcBuf.resize(size_t(m_calcCount));
    m_editRow = r;
    m_modified = false;
    SetState(dsEdit);
    Fire(AfterEdit);
}

void TDataSet::Insert()
{
    BeginInsert(false);
}

void TDataSet::Append()
{
    BeginInsert(true);
}

void TDataSet::BeginInsert(bool append)
{
    // A pending edit is posted first. The new record goes before the current row, or at the end
    // for Append or an empty view. m_modified is reset after OnNewRecord, so defaults alone make
    // CheckBrowseMode cancel rather than post; a throwing OnNewRecord returns to browse.
    CheckActive();
    CheckBrowseMode();
    CheckEditable();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    m_buf.assign(size_t(m_columns.size()), QVariant());
    m_calcBuf.assign(size_t(m_calcCount), QVariant());
    m_editRow = nullptr;
    m_insertAppend = append || m_view.empty();
    m_insertBefore = m_insertAppend ? nullptr : CurrentRow();
    SetState(dsInsert);
    try {
        Fire(OnNewRecord);
    } catch (...) {
        DiscardBuffer();
        SetState(dsBrowse);
        throw;
    }
    m_modified = false;
    NotifyRecord();
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::CheckRequired() const
{
    // Only bound data fields are checked, read-only ones skipped; a null in the buffer counts as
    // missing.
    for (const auto &f : m_fields) {
        if (f->FieldKind() == fkData && f->m_column >= 0 && f->Required() && !f->ReadOnly() &&
            !m_buf[size_t(f->m_column)].isValid())
            DatabaseError(
                QStringLiteral("O campo '%1' precisa ter um valor").arg(f->DisplayName()));
    }
}

void TDataSet::CheckUnique(const std::vector<QVariant> &values, const Row *self) const
{
    // For each unique or primary index, scans every row not deleted (filtered-out ones included),
    // skipping self, the row being edited. Index fields without a column are not compared.
    for (int i = 0; i < m_indexDefs.Count(); ++i) {
        const TIndexDef &def = m_indexDefs[i];
        if (!(def.Options & (ixUnique | ixPrimary)))
            continue;
        std::vector<const TField *> fields = ParseFieldList(def.Fields);
        const bool ci = def.Options & ixCaseInsensitive;
        for (const auto &r : m_rows) {
            if (r.get() == self || r->status == usDeleted)
                continue;
            bool same = true;
            for (const TField *f : fields) {
                if (f->FieldKind() != fkData || f->m_column < 0)
                    continue;
                const size_t c = size_t(f->m_column);
                if (ValueConv::Compare(values[c], CurValue(r.get(), c), f->Kind(), ci) != 0) {
                    same = false;
                    break;
                }
            }
            if (same)
                DatabaseError(QStringLiteral("Violação de chave (índice '%1')").arg(def.Name));
        }
    }
}

void TDataSet::Post()
{
    // Runs UpdateRecord and BeforePost before checking; OnPostError fires only for failed checks.
    // A BeforePost that cancels ends Post quietly.
    CheckActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    UpdateRecord();
    Fire(BeforePost);
    if (m_state != dsEdit && m_state != dsInsert)
        return; // the handler cancelled
    try {
        CheckRequired();
        CheckUnique(m_buf, m_editRow);
    } catch (...) {
        Fire(OnPostError);
        throw;
    }

    // An edit that changed no column leaves the row, its slot and its log untouched.
    if (m_state == dsEdit) {
        Row *r = m_editRow;
        bool changed = false;
        for (int c = 0; c < m_columns.size() && !changed; ++c)
            changed = !SameValue(m_buf[size_t(c)], CurValue(r, size_t(c)),
                                 ValueKindOf(m_columns[c].DataType));
        if (changed) {
            const int oldIndex = ViewIndexOf(r);
            RemoveFromView(r);
            // The first change of an unmodified row keeps its current slot as original and takes a
            // change number; later edits keep both.
            if (m_logChanges && r->status == usUnmodified) {
                r->orig = r->cur;
                r->status = usModified;
                r->changeSeq = NextChangeSeq();
            }
            // The values go to a new slot; the replaced one stays as original or is left for
            // CompactStore.
            r->cur = StoreValues(m_buf, r->cur);
            m_buf.clear();
            if (r->status == usModified) {
                // Back to its original values: nothing is pending any more.
                bool same = true;
                for (int c = 0; c < m_columns.size() && same; ++c)
                    same = m_store->Compare(r->cur, r->orig, size_t(c), false) == 0;
                if (same) {
                    r->status = usUnmodified;
                    r->orig = TRowStore::NoSlot;
                    r->changeSeq = 0;
                }
            }
            RecalcRow(r);
            InsertIntoView(r);
            const int idx = ViewIndexOf(r);
            // The row is taken out and reinserted so a changed key moves it to its sorted place;
            // if the filter now hides it, the cursor stays near its old index.
            m_cur = idx >= 0 ? idx : std::min(oldIndex, int(m_view.size()) - 1);
        }
    } else {
        auto row = std::make_unique<Row>();
        row->cur = StoreValues(m_buf);
        m_buf.clear();
        row->id = m_nextId++;
        if (m_logChanges) {
            row->status = usInserted;
            row->changeSeq = NextChangeSeq();
        }
        // Appended rows go after the last ord; inserted ones take an ord between the row they
        // precede and its predecessor, keeping m_rows sorted by ord.
        if (m_insertAppend || !m_insertBefore) {
            row->ord = (m_rows.empty() ? 0 : m_rows.back()->ord) + kOrdGap;
        } else {
            row->ord = OrdBefore(m_insertBefore);
        }
        Row *r = row.get();
        // Nested datasets opened during the insert move from key 0 to the new row's id.
        if (auto novo = m_nested.extract(kRegistroNovo)) {
            novo.key() = r->id;
            m_nested.insert(std::move(novo));
        }
        const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), r->ord,
                                         [](const auto &x, qint64 ord) { return x->ord < ord; });
        m_rows.insert(it, std::move(row));
        RecalcRow(r);
        InsertIntoView(r);
        const int idx = ViewIndexOf(r);
        if (idx >= 0)
            m_cur = idx;
        else
            m_cur = m_view.empty() ? -1 : std::clamp(m_cur, 0, int(m_view.size()) - 1);
    }
    DiscardBuffer();
    // Runs once every row points at its final slot, as compacting renumbers slots.
    CompactStore();
    m_bof = m_eof = false;
    if (m_view.empty())
        m_bof = m_eof = true;
    SetState(dsBrowse);
    NotifyRecord();
    Fire(AfterPost);
}

void TDataSet::CompactStore()
{
    // Every post writes a slot and leaves the one it replaced; the texts
    // and byte strings it did not change it reads where that one keeps
    // them, the ones it did it holds itself. Once the kept left outnumber
    // the used ones, or the bytes written since the store last held only
    // live values outgrow those, the live kept move to a new store (what
    // several of them read at one place stays at one place).
    constexpr size_t kMinBytes = 64 * 1024;
    const size_t used = m_store->SlotCount();
    const size_t bytes = m_store->ByteCount();
    // Example: after loading 100 000 bytes, compacting starts once the store passes 2*100 000 + 65
    // 536 = 265 536 bytes.
    bool compact = bytes > 2 * m_liveBytes + kMinBytes;
    // Counting live slots is done only with at least 1024 slots and twice as many slots as rows; a
    // row with a distinct original counts two.
    if (!compact && used >= 1024 && used / 2 >= m_rows.size()) {
        size_t live = 0;
        for (const auto &r : m_rows)
            live += r->orig != TRowStore::NoSlot && r->orig != r->cur ? 2 : 1;
        compact = used / 2 >= live;
    }
    if (!compact)
        return;
    std::vector<TRowStore::TSlot> kept;
    kept.reserve(2 * m_rows.size());
    for (const auto &r : m_rows) {
        kept.push_back(r->cur);
        kept.push_back(r->orig);
    }
    // kept holds each row's cur and orig in pairs and is read back pair by pair once Compacted has
    // given the new slots.
    m_store = m_store->Compacted(kept);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->cur = kept[2 * i];
        m_rows[i]->orig = kept[2 * i + 1];
    }
    m_liveBytes = m_store->ByteCount();
}

qint64 TDataSet::OrdBefore(const Row *next)
{
    // Halfway between next and the row before it; before the first row the gap is taken as
    // 2*kOrdGap. Example: neighbours at 1048576 and 2097152 give 1572864. When the ords leave no
    // room, all rows are renumbered and the search runs again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), next->ord,
                                         [](const auto &x, qint64 ord) { return x->ord < ord; });
        const qint64 hi = next->ord;
        const qint64 lo = it == m_rows.begin() ? hi - 2 * kOrdGap : (*(it - 1))->ord;
        if (hi - lo >= 2)
            return lo + (hi - lo) / 2;
        RenumberOrds();
    }
    return next->ord; // unreachable: renumbering leaves gaps
}

void TDataSet::RenumberOrds()
{
    qint64 ord = 0;
    for (auto &r : m_rows) {
        ord += kOrdGap;
        r->ord = ord;
    }
}

void TDataSet::Cancel()
{
    CheckActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    Fire(BeforeCancel);
    // Drops the buffers and nested data of an unposted insert; the cursor stays where it was.
    DiscardBuffer();
    SetState(dsBrowse);
    if (m_view.empty())
        m_bof = m_eof = true;
    NotifyRecord();
    Fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // While inserting, Delete cancels the insert.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        DatabaseError(
            QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
    CheckEditable();
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    if (m_state == dsEdit) {
        DiscardBuffer();
        SetState(dsBrowse);
    }
    Row *r = CurrentRow();
    const int idx = m_cur;
    // Without change logging, or for a row inserted since the last merge, the row is erased
    // outright; otherwise it is hidden and marked deleted, keeping its values as original for the
    // delta or a revert.
    if (!m_logChanges || r->status == usInserted) {
        m_lastDeletedId = 0;
        EraseRow(r);
    } else {
        RemoveFromView(r);
        // A modified row already has its original and change number; deleting it keeps both.
        if (r->status == usUnmodified) {
            r->orig = r->cur;
            r->changeSeq = NextChangeSeq();
        }
        r->status = usDeleted;
        m_lastDeletedId = r->id;
    }
    // The cursor stays at the same index, or the last row when it was at the end.
    m_cur = m_view.empty() ? -1 : std::min(idx, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    NotifyDataSet();
    Fire(AfterDelete);
    Fire(AfterScroll);
}

// --- nested datasets -----------------------------------------------------------------

TClientDataSet *TDataSet::NestedDataSet(const TField *field)
{
    // One child dataset per record and field, made on first use from the field's child definitions
    // and kept in m_nested until the record is erased or the dataset closed or emptied. During
    // insert the key is kRegistroNovo until Post gives the row its id.
    CheckActive();
    quint64 id = kRegistroNovo;
    if (m_state != dsInsert) {
        const Row *r = m_state == dsEdit ? m_editRow : CurrentRow();
        if (!r)
            DatabaseError(QStringLiteral(
                "Não é possível executar esta operação em um conjunto de dados vazio"));
        id = r->id;
    }
    std::vector<TNested> &doRegistro = m_nested[id];
    for (const TNested &n : doRegistro)
        if (n.Campo == field)
            return n.Dados.get();
    auto dados = std::make_unique<TClientDataSet>();
    dados->SetName(field->Name().isEmpty() ? field->FieldName() : field->Name());
    const TFieldDefs &defs = field->m_childDefs;
    for (int i = 0; i < defs.Count(); ++i) {
        TFieldDef &d =
            dados->FieldDefs().Add(defs[i].Name, defs[i].DataType, defs[i].Size, defs[i].Required);
        d.Precision = defs[i].Precision;
    }
    dados->CreateDataSet();
    doRegistro.push_back({field, std::move(dados)});
    return doRegistro.back().Dados.get();
}

// --- calculated fields ---------------------------------------------------------------

void TDataSet::RecalcRow(Row *row)
{
    // Gives the row a fresh cache of m_calcCount values: all null without OnCalcFields, otherwise
    // filled by OnCalcFields from the row's current values. Restore resets state and pointers even
    // when the handler throws, and the row then keeps its old cache.
    if (m_calcCount == 0) {
        row->calc.reset();
        return;
    }
    auto calc = std::make_unique<std::vector<QVariant>>(size_t(m_calcCount));
    if (!OnCalcFields) {
        row->calc = std::move(calc);
        return;
    }
    const std::vector<QVariant> values = CurValues(row);
    const TDataSetState saved = m_state;
    m_calcSource = &values;
    m_calcTarget = calc.get();
    m_state = dsCalcFields;
    struct Restore {
        TDataSet *ds;
        TDataSetState state;
        ~Restore()
        {
            ds->m_state = state;
            ds->m_calcSource = nullptr;
            ds->m_calcTarget = nullptr;
        }
    } restore{this, saved};
    OnCalcFields(this);
    row->calc = std::move(calc);
}

quint32 TDataSet::NextChangeSeq()
{
    // At the counter's maximum, pending rows are numbered again 1..n in their order, so new
    // changes still sort after them.
    if (m_changeSeq == std::numeric_limits<quint32>::max()) {
        // Numbered again from 1, keeping their order.
        std::vector<Row *> pending = DeltaRows();
        m_changeSeq = 0;
        for (Row *r : pending)
            r->changeSeq = ++m_changeSeq;
    }
    return ++m_changeSeq;
}

// --- order and filter ------------------------------------------------------------------

std::vector<TDataSet::SortKey> TDataSet::CurrentSortKeys() const
{
    // IndexFieldNames wins over IndexName; plain field names give ascending, case-sensitive keys,
    // a named index applies its options to every key. Only bound data fields can be keys.
    std::vector<SortKey> keys;
    QString names = m_indexFieldNames;
    TIndexOptions options;
    if (names.isEmpty() && !m_indexName.isEmpty()) {
        const TIndexDef *def = m_indexDefs.Find(m_indexName);
        if (!def)
            DatabaseError(QStringLiteral("Índice '%1' não encontrado").arg(m_indexName));
        names = def->Fields;
        options = def->Options;
    }
    for (const TField *f : ParseFieldList(names)) {
        if (f->FieldKind() != fkData || f->m_column < 0)
            DatabaseError(
                QStringLiteral("O campo '%1' não pode ser usado em um índice").arg(f->FieldName()));
        keys.push_back(SortKey{f->m_column, f->Kind(), bool(options & ixDescending),
                               bool(options & ixCaseInsensitive)});
    }
    return keys;
}

bool TDataSet::RowLess(const Row *a, const Row *b) const
{
    for (const SortKey &k : m_sortKeys) {
        const int c = m_store->Compare(a->cur, b->cur, size_t(k.column), k.caseInsensitive);
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    // Ties fall back to ord, so equal keys keep natural order and no two rows compare equal.
    return a->ord < b->ord;
}

bool TDataSet::RowPasses(const Row *row) const
{
    // Deleted rows never show; the filter reads fields through the slots PrepareFilter gave them.
    if (row->status == usDeleted)
        return false;
    if (!m_filterExpr)
        return true;
    return m_filterExpr->Matches(
        [this, row](int slot) { return RowFieldValue(row, m_filterFields[size_t(slot)]); },
        bool(m_filterOptions & foCaseInsensitive));
}

void TDataSet::PrepareFilter()
{
    m_filterExpr.reset();
    m_filterFields.clear();
    if (!m_filtered || m_filter.trimmed().isEmpty())
        return;
    // Slots name fields, not positions: reordering fields keeps the filter.
    std::vector<const TField *> fields;
    // The resolver gives each known name a new slot in fields, -1 for an unknown name.
    m_filterExpr = DataSetExpression::Parse(m_filter, [this, &fields](const QString &name) {
        const TField *f = FindField(name);
        if (!f)
            return -1;
        fields.push_back(f);
        return int(fields.size()) - 1;
    });
    m_filterFields = std::move(fields);
}

void TDataSet::RebuildView(TBookmark keep)
{
    // Filters m_rows, sorts when an index is active (natural order otherwise), and puts the cursor
    // on the row with id keep, or on the first row when keep is 0 or no longer visible.
    m_sortKeys = CurrentSortKeys();
    std::vector<Row *> view;
    view.reserve(m_rows.size());
    for (const auto &r : m_rows) {
        if (RowPasses(r.get()))
            view.push_back(r.get());
    }
    if (!m_sortKeys.empty())
        std::sort(view.begin(), view.end(),
                  [this](const Row *a, const Row *b) { return RowLess(a, b); });
    m_view = std::move(view);
    m_cur = -1;
    if (keep != 0) {
        for (size_t i = 0; i < m_view.size(); ++i) {
            if (m_view[i]->id == keep) {
                m_cur = int(i);
                break;
            }
        }
    }
    if (m_cur < 0)
        m_cur = m_view.empty() ? -1 : 0;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
}

void TDataSet::InsertIntoView(Row *row)
{
    // Binary insertion under the same RowLess order, so a post needs no full sort.
    if (!RowPasses(row))
        return;
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), row,
                                     [this](const Row *a, const Row *b) { return RowLess(a, b); });
    m_view.insert(it, row);
}

void TDataSet::RemoveFromView(const Row *row)
{
    const int i = ViewIndexOf(row);
    if (i >= 0)
        m_view.erase(m_view.begin() + i);
}

void TDataSet::CheckIndexUnique(const std::vector<SortKey> &keys, const QString &indexName) const
{
    // The view is sorted by these keys: duplicates are neighbours.
    for (size_t i = 1; i < m_view.size(); ++i) {
        bool same = true;
        for (const SortKey &k : keys) {
            if (m_store->Compare(m_view[i - 1]->cur, m_view[i]->cur, size_t(k.column),
                                 k.caseInsensitive) != 0) {
                same = false;
                break;
            }
        }
        if (same)
            DatabaseError(QStringLiteral("Violação de chave (índice '%1')").arg(indexName));
    }
}

void TDataSet::SetIndexFieldNames(const QString &names)
{
    // Clears IndexName; if the new order cannot be built, for example on an unknown field, the old
    // settings and view come back and the error is rethrown.
    const QString oldNames = m_indexFieldNames;
    const QString oldIndex = m_indexName;
    m_indexFieldNames = names;
    m_indexName.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    try {
        RebuildView(GetBookmark());
    } catch (...) {
        m_indexFieldNames = oldNames;
        m_indexName = oldIndex;
        RebuildView(GetBookmark());
        throw;
    }
    NotifyDataSet();
}

void TDataSet::SetIndexName(const QString &name)
{
    // Like SetIndexFieldNames, but a unique or primary index also checks the visible rows for
    // duplicate keys, only when unfiltered.
    const QString oldNames = m_indexFieldNames;
    const QString oldIndex = m_indexName;
    m_indexName = name;
    m_indexFieldNames.clear();
    if (!Active())
        return;
    CheckBrowseMode();
    const TBookmark keep = GetBookmark();
    try {
        RebuildView(keep);
        const TIndexDef *def = m_indexDefs.Find(name);
        if (def && (def->Options & (ixUnique | ixPrimary)) && !m_filterExpr)
            CheckIndexUnique(m_sortKeys, name);
    } catch (...) {
        m_indexFieldNames = oldNames;
        m_indexName = oldIndex;
        RebuildView(keep);
        throw;
    }
    NotifyDataSet();
}

void TDataSet::SetFilter(const QString &filter)
{
    // The text is stored even when closed or unfiltered and parsed only when it takes effect; a
    // bad expression restores the old text. A new filter puts the cursor on the first row.
    if (filter == m_filter)
        return;
    const QString old = m_filter;
    m_filter = filter;
    if (!Active() || !m_filtered)
        return;
    CheckBrowseMode();
    try {
        PrepareFilter();
    } catch (...) {
        m_filter = old;
        PrepareFilter();
        throw;
    }
    RebuildView(0);
    NotifyDataSet();
    AfterMove(true);
}

void TDataSet::SetFiltered(bool filtered)
{
    // A filter that fails to parse restores the previous flag and filter before rethrowing.
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (!Active())
        return;
    CheckBrowseMode();
    try {
        PrepareFilter();
    } catch (...) {
        m_filtered = !filtered;
        PrepareFilter();
        throw;
    }
    RebuildView(0);
    NotifyDataSet();
    AfterMove(true);
}

void TDataSet::SetFilterOptions(TFilterOptions options)
{
    if (options == m_filterOptions)
        return;
    m_filterOptions = options;
    // Without a prepared filter the options are only stored.
    if (!Active() || !m_filterExpr)
        return;
    CheckBrowseMode();
    RebuildView(0);
    NotifyDataSet();
    AfterMove(true);
}

// --- search ----------------------------------------------------------------------------

bool TDataSet::RowMatches(const Row *row, const std::vector<const TField *> &fields,
                          const QVariantList &values, TLocateOptions options) const
{
    // A null key matches only null values; text fields compare as text, loPartialKey meaning a
    // prefix and loCaseInsensitive ignoring case; other kinds convert the key to the field's kind
    // first. Example: "ab" with loPartialKey matches "abc" but not "xab".
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField *f = fields[i];
        const QVariant key = values[int(i)];
        const QVariant v = RowFieldValue(row, f);
        if (VarIsClear(key)) {
            if (v.isValid())
                return false;
            continue;
        }
        if (!v.isValid())
            return false;
        if (f->Kind() == TValueKind::Text) {
            const QString text = v.toString();
            const QString k = ValueConv::ToText(key);
            const Qt::CaseSensitivity cs =
                options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options & loPartialKey) {
                if (!text.startsWith(k, cs))
                    return false;
            } else if (text.compare(k, cs) != 0) {
                return false;
            }
            continue;
        }
        QVariant k;
        try {
            k = ValueConv::ToKind(key, f->Kind());
        } catch (const EDatabaseError &) {
            return false; // a key that is no value of this field matches no row
        }
        if (ValueConv::Compare(v, k, f->Kind()) != 0)
            return false;
    }
    return true;
}

namespace
{

QVariantList KeyList(const QVariant &keyValues, int count)
{
    // One field takes the value as it is unless it is already a list; several fields expect a
    // list.
    if (count > 1 || keyValues.typeId() == QMetaType::QVariantList)
        return keyValues.toList();
    return QVariantList{keyValues};
}

} // namespace

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    // Scans the view in order and moves to the first match; with none the cursor stays and false
    // is returned.
    CheckActive();
    CheckBrowseMode();
    const std::vector<const TField *> fields = ParseFieldList(keyFields);
    const QVariantList values = KeyList(keyValues, int(fields.size()));
    if (fields.empty() || values.size() != int(fields.size()))
        DatabaseError(
            QStringLiteral("Locate: %1 campos e %2 valores").arg(fields.size()).arg(values.size()));
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (RowMatches(m_view[i], fields, values, options)) {
            Fire(BeforeScroll);
            m_cur = int(i);
            m_bof = m_eof = false;
            AfterMove(true);
            return true;
        }
    }
    return false;
}

QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues,
                          const QString &resultFields) const
{
    // Like Locate but exact, case-sensitive and without moving; one result field gives its value,
    // several a list, no match null.
    CheckActive();
    const std::vector<const TField *> fields = ParseFieldList(keyFields);
    const QVariantList values = KeyList(keyValues, int(fields.size()));
    if (fields.empty() || values.size() != int(fields.size()))
        DatabaseError(
            QStringLiteral("Lookup: %1 campos e %2 valores").arg(fields.size()).arg(values.size()));
    const std::vector<const TField *> results = ParseFieldList(resultFields);
    for (const Row *row : m_view) {
        if (!RowMatches(row, fields, values, {}))
            continue;
        if (results.size() == 1)
            return External(RowFieldValue(row, results.front()));
        QVariantList out;
        for (const TField *f : results)
            out << External(RowFieldValue(row, f));
        return out;
    }
    return VarNull();
}

bool TDataSet::FindKey(const QVariantList &keyValues)
{
    // Binary search in the active sort: compares the first n keys, n being the fewer of values and
    // index fields, so a shorter key finds the first row with that prefix. A value that cannot
    // convert to its key's kind finds nothing.
    CheckActive();
    CheckBrowseMode();
    if (m_sortKeys.empty())
        DatabaseError(QStringLiteral("Nenhum índice ativo para a busca"));
    const size_t n = std::min(size_t(keyValues.size()), m_sortKeys.size());
    if (n == 0)
        return false;
    std::vector<QVariant> key(n);
    for (size_t i = 0; i < n; ++i) {
        try {
            key[i] = ValueConv::ToKind(keyValues[int(i)], m_sortKeys[i].kind);
        } catch (const EDatabaseError &) {
            return false;
        }
    }
    auto cmp = [this, &key, n](const Row *r) {
        for (size_t i = 0; i < n; ++i) {
            const SortKey &k = m_sortKeys[i];
            int c = ValueConv::Compare(CurValue(r, size_t(k.column)), key[i], k.kind,
                                       k.caseInsensitive);
            if (c != 0)
                return k.descending ? -c : c;
        }
        return 0;
    };
    const auto it = std::partition_point(m_view.begin(), m_view.end(),
                                         [&cmp](const Row *r) { return cmp(r) < 0; });
    if (it == m_view.end() || cmp(*it) != 0)
        return false;
    Fire(BeforeScroll);
    m_cur = int(it - m_view.begin());
    m_bof = m_eof = false;
    AfterMove(true);
    return true;
}

// --- aggregates -------------------------------------------------------------------------

QVariant TDataSet::ComputeAggregate(const QString &expression) const
{
    // Parses the expression in aggregate mode, each field name resolved to a slot, and evaluates
    // it over the rows of the view, so the filter applies.
    CheckActive();
    std::vector<const TField *> fields;
    auto expr = DataSetExpression::Parse(
        expression,
        [this, &fields](const QString &name) {
            const TField *f = FindField(name);
            if (!f)
                return -1;
            fields.push_back(f);
            return int(fields.size()) - 1;
        },
        true);
    return External(expr->EvaluateAggregate(int(m_view.size()), [this, &fields](int row, int slot) {
        return RowFieldValue(m_view[size_t(row)], fields[size_t(slot)]);
    }));
}
