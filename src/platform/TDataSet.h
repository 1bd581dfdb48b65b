#pragma once

#include "DBTypes.h"
#include "TAggregates.h"
#include "TDataPacket.h"
#include "TFieldDefs.h"
#include "TIndexDefs.h"
#include "TRowStore.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class DataSetExpression;
class TClientDataSet;
class TField;

// The in-memory dataset every module reads and writes: rows held in memory
// with a cursor, the states browse, edit and insert, a change log (each row
// remembers its original values until the log is merged or cancelled),
// indexes, filters, locate, aggregates, calculated and lookup fields, and
// the events the client's code hooks. TClientDataSet adds the provider that
// fills it and takes its changes; TSQLDataSet fills it from a statement.
//
// Invariants:
//  - m_rows holds every stored row, deleted ones (still in the change log)
//    included, in natural order (ascending Row::ord).
//  - m_view holds the rows the cursor walks: not deleted, passing the filter,
//    ordered by the current index and then by natural order.
//  - every Row::cur is a slot of m_store, which has one value per stored
//    column (FieldDefs); an invalid QVariant is null, any other value has
//    its column's storage type. Slots never change: an edit writes a new one.
//  - Row::orig is a slot exactly for usModified and usDeleted rows.
//  - a dataset field (ftDataSet) has no stored column: the nested rows of
//    each record live in m_nested, under the record's row id, in memory
//    only (no packet, delta or apply carries them).
class TDataSet : public QObject
{
    Q_OBJECT
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet *DataSet)>;
    // A bookmark names a row for as long as the row exists; 0 names none.
    using TBookmark = quint64;

    explicit TDataSet(QObject *owner = nullptr);
    ~TDataSet() override;

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }

    // --- opening and closing ---------------------------------------------
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    // An empty in-memory table from FieldDefs (or, when there are none,
    // from the persistent data fields), opened.
    void CreateDataSet();
    TDataSetState State() const { return m_state; }
    // Re-reads the rows from where they came, keeping the record number.
    virtual void Refresh();

    // --- fields ----------------------------------------------------------
    TFieldDefs &FieldDefs() { return m_fieldDefs; }
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const;
    // Case-insensitive. FieldByName raises EDatabaseError naming the dataset
    // and the field; FindField answers nullptr.
    TField *FieldByName(const QString &name) const;
    TField *FindField(const QString &name) const;
    QStringList FieldNames() const;
    // Adds a persistent field (kept across closing); the dataset must be
    // closed and have no field of that name.
    TField *CreateField(const QString &name, TFieldType type, int size = 0,
                        TFieldKind kind = fkData);
    void RemoveField(TField *field);
    void ClearFields();

    // --- cursor ----------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves up to `distance` rows; answers how far it went.
    int MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const { return m_view.empty(); }
    int RecordCount() const { return int(m_view.size()); }
    // 1-based position in the current order; -1 when empty or inserting.
    int RecNo() const;
    void SetRecNo(int recNo);
    // The current row's RecNo in a dataset opened on Data() with no filter
    // and no index: its place among the rows in natural order that are not
    // deleted. A copy of the data is positioned on the same row with it,
    // whatever filter or order this dataset shows. -1 when there is no
    // current row (empty, or inserting).
    int DataRecNo() const;

    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    void FreeBookmark(TBookmark) {}

    // --- editing ---------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified edit buffer, cancels an untouched one.
    void CheckBrowseMode();
    // Asks the controls bound to the record being edited to write what the
    // user typed into their fields (UpdatingRecord). Post and CheckBrowseMode
    // do it first, so a value still in a control is never lost.
    void UpdateRecord();
    bool Modified() const { return m_modified; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // --- change log --------------------------------------------------------
    // Rows with a pending change (inserted, modified or deleted).
    int ChangeCount() const;
    bool LogChanges() const { return m_logChanges; }
    void SetLogChanges(bool log) { m_logChanges = log; }
    // The pending changes, in the order they were first made (a packet of
    // Data() carries that order, so the copy's Delta() is the same).
    TDataPacket Delta() const;
    // The pending changes count as saved.
    void MergeChangeLog();
    // Every pending change is undone.
    void CancelUpdates();
    // Removes every row, change log included.
    void EmptyDataSet();
    TUpdateStatus UpdateStatus() const;
    // The row the last Delete moved into the change log, as a one-row
    // packet of the values it had before any pending change (a dataset
    // opened on it stands on that row); an empty packet once the row has
    // left the change log (applied, merged or cancelled), or when that
    // Delete kept no log.
    TDataPacket DeletedRow() const;

    // --- data packet -------------------------------------------------------
    // All stored rows in natural order, with the change log when there is one.
    TDataPacket Data() const;
    // The same, with the rows moved out rather than copied: the dataset is
    // closed. For a copy whose source would be closed right after it.
    TDataPacket TakeData();
    // As TakeData, with the rows kept compact (TDataPacket::Store) for
    // another dataset's SetData.
    TDataPacket TakeCompactData();
    // Replaces the rows (closing and opening the dataset); an empty packet
    // (no fields) just closes it.
    void SetData(const TDataPacket &packet);
    void SetData(TDataPacket &&packet);

    // --- order -------------------------------------------------------------
    // Fields separated by ";", ascending. Setting it clears IndexName.
    const QString &IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &names);
    // One of IndexDefs. Setting it clears IndexFieldNames.
    const QString &IndexName() const { return m_indexName; }
    void SetIndexName(const QString &name);
    TIndexDefs &IndexDefs() { return m_indexDefs; }

    // --- filter ------------------------------------------------------------
    const QString &Filter() const { return m_filter; }
    void SetFilter(const QString &filter);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return m_filterOptions; }
    void SetFilterOptions(TFilterOptions options);

    // --- search --------------------------------------------------------------
    // Key fields separated by ";"; one value, or a QVariantList of one value
    // per key field. Moves to the first matching row of the current order.
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = {});
    // The result field's value (a QVariantList for several ";"-separated
    // fields) of the first matching row, VarNull() when none; the cursor
    // stays.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues,
                    const QString &resultFields) const;
    // Exact search on the leading fields of the current index.
    bool FindKey(const QVariantList &keyValues);

    // --- aggregates ------------------------------------------------------------
    TAggregates &Aggregates() { return m_aggregates; }
    const TAggregates &Aggregates() const { return m_aggregates; }
    bool AggregatesActive() const { return m_aggregatesActive; }
    void SetAggregatesActive(bool active) { m_aggregatesActive = active; }
    // The value of an aggregate expression over the shown rows.
    QVariant ComputeAggregate(const QString &expression) const;

    // --- data-aware controls ---------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    // Lets a grid read any shown row through the fields without moving the
    // cursor (which would fire the scroll events and move every control):
    // while a 0-based shown row is peeked, the fields read it. The record
    // being edited or inserted still reads its buffer. -1 ends the peek.
    void SetPeekRecord(int viewIndex) { m_peek = viewIndex; }
    int PeekRecord() const { return m_peek; }

    // --- events ------------------------------------------------------------------
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    // A post refused after its before-post (a required field left empty, a
    // key that is taken): fired while the dataset still edits the record,
    // before the error goes on to the caller, so that whatever the
    // before-post started (a transaction) ends before any dialog shows.
    TDataSetNotifyEvent OnPostError;

signals:
    // Rows, order or fields changed (open, close, reload, filter, index).
    void DataSetChanged();
    // The current record moved or its values changed.
    void RecordChanged();
    void StateChanged();
    // Emitted by UpdateRecord while in edit or insert state.
    void UpdatingRecord();

protected:
    // A row's values live in m_store; a row is kept small, as a large
    // answer has many.
    struct Row {
        qint64 ord = 0; // natural order
        quint64 id = 0; // bookmark
        // Only in a dataset with calculated fields.
        std::unique_ptr<std::vector<QVariant>> calc;
        TRowStore::TSlot cur = TRowStore::NoSlot;
        TRowStore::TSlot orig = TRowStore::NoSlot; // for usModified and usDeleted
        quint32 changeSeq = 0;                     // when the pending change was first made
        TUpdateStatus status = usUnmodified;
    };
    QVariant CurValue(const Row *row, size_t column) const
    {
        return m_store->Value(row->cur, column);
    }
    QVariant OrigValue(const Row *row, size_t column) const
    {
        return m_store->Value(row->orig, column);
    }
    std::vector<QVariant> CurValues(const Row *row) const { return m_store->Values(row->cur); }
    std::vector<QVariant> OrigValues(const Row *row) const { return m_store->Values(row->orig); }
    // `like`: the slot the values replace, whose texts and byte strings
    // they keep once where unchanged.
    TRowStore::TSlot StoreValues(const std::vector<QVariant> &values,
                                 TRowStore::TSlot like = TRowStore::NoSlot)
    {
        return m_store->Append(values, like);
    }
    quint32 NextChangeSeq();
    void CompactStore();

    // What a dataset that is opened without a packet reads its rows from;
    // the base has no source and raises.
    virtual TDataPacket FetchPacket();
    void CheckActive() const;
    [[noreturn]] void DatabaseError(const QString &message) const;

    // Reconciling a failed change (used by TClientDataSet): while a context
    // is set, fields read the failed row and their Old/New/Cur values.
    struct ReconcileContext {
        Row *row = nullptr;
        TUpdateKind kind = ukModify;
        std::vector<QVariant> curValues;   // per column; invalid = unassigned
        std::vector<QVariant> corrections; // per column; invalid = unassigned
    };
    void SetReconcileContext(ReconcileContext *context) { m_reconcile = context; }

    // Rows of Delta(), in the same order.
    std::vector<Row *> DeltaRows() const;
    // Settling the change log row by row (after an apply).
    void MergeRow(Row *row);
    void RevertRow(Row *row);
    void EraseRow(Row *row);
    // Rebuilds the view and puts the cursor back on `keep` (or the nearest
    // position) after rows were changed directly.
    void ResyncAfterRowChanges(TBookmark keep);
    void RecalcRow(Row *row);
    TDataPacket::Field PacketField(int column) const;
    TDataPacket BuildPacket(bool take, bool compact = false);

private:
    friend class TField;
    friend class TAggregate;

    // Field access from TField.
    QVariant ReadField(const TField *field) const;
    void WriteField(TField *field, const QVariant &value);
    QVariant FieldOldValue(const TField *field) const;
    QVariant FieldNewValue(const TField *field) const;
    void SetFieldNewValue(TField *field, const QVariant &value);
    QVariant FieldCurValue(const TField *field) const;
    QVariant RowFieldValue(const Row *row, const TField *field) const;
    QVariant LookupFieldValue(const TField *field,
                              const std::function<QVariant(const TField *)> &read) const;
    // The nested dataset of a dataset field for the current record (the
    // record being edited or inserted), made empty on first use.
    TClientDataSet *NestedDataSet(const TField *field);

    void Fire(const TDataSetNotifyEvent &event);
    void NotifyDataSet();
    void NotifyRecord();
    void SetState(TDataSetState state);

    void DoOpen(TDataPacket *packet);
    void LoadPacket(TDataPacket &&packet);
    void BindFields();
    void DestroyDynamicFields();
    void CheckEditable() const;
    void BeginInsert(bool append);
    void DiscardBuffer();
    void CheckRequired() const;
    void CheckUnique(const std::vector<QVariant> &values, const Row *self) const;
    std::vector<const TField *> ParseFieldList(const QString &names) const;

    // Order and filter.
    struct SortKey {
        int column;
        TValueKind kind;
        bool descending;
        bool caseInsensitive;
    };
    std::vector<SortKey> CurrentSortKeys() const;
    bool RowLess(const Row *a, const Row *b) const;
    bool RowPasses(const Row *row) const;
    void PrepareFilter();
    void RebuildView(TBookmark keep);
    void CheckIndexUnique(const std::vector<SortKey> &keys, const QString &indexName) const;
    void InsertIntoView(Row *row);
    void RemoveFromView(const Row *row);
    int ViewIndexOf(const Row *row) const;
    Row *CurrentRow() const;
    qint64 OrdBefore(const Row *next);
    void RenumberOrds();
    void AfterMove(bool moved);
    bool RowMatches(const Row *row, const std::vector<const TField *> &fields,
                    const QVariantList &values, TLocateOptions options) const;

    TFieldDefs m_fieldDefs;
    QList<TDataPacket::Field> m_columns; // stored columns with their packet settings
    std::vector<std::unique_ptr<TField>> m_fields;
    int m_calcCount = 0;

    std::shared_ptr<TRowStore> m_store;
    // The store's bytes when it held only live values (opened or compacted).
    size_t m_liveBytes = 0;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<Row *> m_view;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    TDataSetState m_state = dsInactive;
    quint64 m_nextId = 1;
    quint64 m_lastDeletedId = 0; // the row the last Delete left in the change log
    quint32 m_changeSeq = 0;

    // Edit and insert buffer.
    std::vector<QVariant> m_buf;
    std::vector<QVariant> m_calcBuf;
    Row *m_editRow = nullptr;
    Row *m_insertBefore = nullptr; // insert: the row the new one goes before
    bool m_insertAppend = false;
    bool m_modified = false;

    // Inside OnCalcFields: where data fields are read and calculated fields
    // written.
    const std::vector<QVariant> *m_calcSource = nullptr;
    std::vector<QVariant> *m_calcTarget = nullptr;

    ReconcileContext *m_reconcile = nullptr;

    // The nested datasets of the dataset fields, per row id (0: the record
    // being inserted). A row's go when the row is erased, the dataset
    // closed, emptied or reloaded.
    struct TNested {
        const TField *Campo;
        std::unique_ptr<TClientDataSet> Dados;
    };
    std::map<quint64, std::vector<TNested>> m_nested;

    bool m_readOnly = false;
    bool m_logChanges = true;
    QString m_indexFieldNames;
    QString m_indexName;
    TIndexDefs m_indexDefs;
    QString m_filter;
    bool m_filtered = false;
    TFilterOptions m_filterOptions;
    std::unique_ptr<DataSetExpression> m_filterExpr;
    std::vector<const TField *> m_filterFields; // the fields the filter's slots name
    std::vector<SortKey> m_sortKeys;            // of the current index, set by RebuildView
    TAggregates m_aggregates;
    bool m_aggregatesActive = false;
    int m_disableCount = 0;
    int m_peek = -1;
    bool m_pendingDataSetChange = false;
};
