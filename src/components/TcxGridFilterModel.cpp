/*
 * Filters and sorts a dataset model's rows for display without touching the dataset. SetCriteria
 * stores per-column filters and sort keys and re-sorts, while SetFindText only refilters. A row
 * must pass every column filter and, when a find text is set, contain it in at least one find
 * column. Sorting compares field values key by key and falls back to dataset order. Captions set
 * per column replace the source's horizontal headers.
 */
#include "TcxGridFilterModel.h"

#include "TDataSetModel.h"
#include "TField.h"

namespace
{

// Nulls first, texts ignoring case, other kinds by value.
int CompareValues(const QVariant &a, const QVariant &b)
{
    // An invalid value sorts first, so (invalid, 5) gives 0 - 1 = -1, and two invalid values are
    // equal.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    // If either side is text, both compare as case-insensitive text.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    // Values that cannot be ordered count as equal.
    return 0;
}

} // namespace

TcxGridFilterModel::TcxGridFilterModel(TDataSetModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    // With dynamic sorting off, rows are re-sorted only when SetCriteria calls sort.
    setDynamicSortFilter(false);
}

void TcxGridFilterModel::SetCriteria(const QList<ColumnFilter> &filters, const QList<SortKey> &sort)
{
    m_filters = filters;
    m_sort = sort;
    invalidate();
    // Column 0 only triggers sorting; lessThan ignores it and uses m_sort. sort(-1) restores the
    // source order.
    sort.isEmpty() ? QSortFilterProxyModel::sort(-1) : QSortFilterProxyModel::sort(0);
}

void TcxGridFilterModel::SetFindText(const QString &text, const QList<int> &columns)
{
    m_find = text;
    m_findColumns = columns;
    // Only the row filter is recomputed; the current sort order stays.
    invalidateRowsFilter();
}

QString TcxGridFilterModel::CellText(int row, int column) const
{
    TField *f = m_source->ColumnField(column);
    return f ? m_source->RowDisplayText(row, f) : QString();
}

bool TcxGridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    for (const ColumnFilter &f : m_filters) {
        const QString texto = CellText(sourceRow, f.column);
        if (!texto.contains(f.text, Qt::CaseInsensitive))
            return false;
        // The substring test above applies to every kind; the kind then adds an exact, empty or
        // non-empty test.
        if ((f.kind == OneValue && texto != f.value) || (f.kind == Blanks && !texto.isEmpty()) ||
            (f.kind == NonBlanks && texto.isEmpty()))
            return false;
    }
    if (m_find.isEmpty())
        return true;
    // With an empty column list, any non-empty find text rejects every row.
    for (int c : m_findColumns)
        if (CellText(sourceRow, c).contains(m_find, Qt::CaseInsensitive))
            return true;
    return false;
}

bool TcxGridFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    for (const SortKey &k : m_sort) {
        TField *f = m_source->ColumnField(k.column);
        if (!f)
            continue;
        const int c =
            CompareValues(m_source->RowValue(left.row(), f), m_source->RowValue(right.row(), f));
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    // Equal keys keep the dataset's order.
    return left.row() < right.row();
}

void TcxGridFilterModel::SetCaption(int column, const QString &caption)
{
    // An unchanged caption emits no header change.
    if (m_captions.value(column) == caption)
        return;
    m_captions.insert(column, caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant TcxGridFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // Columns are never filtered out, so a shown column is the source's.
        const QString c = m_captions.value(section);
        if (!c.isEmpty())
            return c;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}
