/*
 * Exposes a data source's dataset as a Qt table model and keeps the two in step. Bind attaches to
 * whichever dataset the source holds and runs again when the source replaces it. Reload rebuilds
 * the visible-field columns and the row count inside a model reset. RecordMoved handles cursor and
 * state changes, falling back to Reload when the count or activity changed. Cell reads point the
 * dataset's peek record at the requested row through PeekScope, so the real cursor does not move
 * while a view paints.
 */
#include "TDataSetModel.h"

#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"

namespace
{

// Reads a row through the fields and ends the peek even when a read raises.
class PeekScope
{
public:
    // The previous peek record is saved before switching so the destructor can put it back.
    PeekScope(TDataSet *ds, int row) : m_ds(ds), m_old(ds->PeekRecord())
    {
        m_ds->SetPeekRecord(row);
    }
    ~PeekScope() { m_ds->SetPeekRecord(m_old); }
    PeekScope(const PeekScope &) = delete;
    PeekScope &operator=(const PeekScope &) = delete;

private:
    TDataSet *m_ds;
    int m_old;
};

} // namespace

TDataSetModel::TDataSetModel(TDataSource *source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
    if (source)
        connect(source, &TDataSource::DataSetReplaced, this, &TDataSetModel::Bind);
    Bind();
}

TDataSet *TDataSetModel::DataSet() const
{
    return m_dataSet;
}

void TDataSetModel::Bind()
{
    // Drops every connection from the old dataset to this model, so a replaced dataset stops
    // driving it.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = m_source ? m_source->DataSet() : nullptr;
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::DataSetChanged, this, &TDataSetModel::Reload);
        connect(m_dataSet, &TDataSet::StateChanged, this, &TDataSetModel::RecordMoved);
        connect(m_dataSet, &TDataSet::RecordChanged, this, &TDataSetModel::RecordMoved);
        connect(m_dataSet, &QObject::destroyed, this, &TDataSetModel::Reload);
    }
    Reload();
}

void TDataSetModel::Reload()
{
    // Clearing the flag here lets the first failing text after each reset be reported again.
    m_erroMostrado = false;
    beginResetModel();
    m_columns.clear();
    m_rows = 0;
    if (m_dataSet && m_dataSet->Active()) {
        for (int i = 0; i < m_dataSet->FieldCount(); ++i) {
            TField *f = m_dataSet->Fields(i);
            if (f->Visible())
                m_columns.append(f);
        }
        m_rows = m_dataSet->RecordCount();
    }
    // The current row is computed inside the reset but announced only after endResetModel, so
    // listeners already see the new rows.
    m_current = CurrentRow();
    endResetModel();
    emit CurrentRowChanged(m_current);
}

void TDataSetModel::RecordMoved()
{
    if (!m_dataSet || m_dataSet->ControlsDisabled())
        return;
    // Inserting or deleting a row changes the count: the rows below moved.
    if (m_dataSet->Active() != (m_rows > 0 || !m_columns.isEmpty()) ||
        m_dataSet->RecordCount() != m_rows) {
        // Also reached when the dataset opened or closed since the last reset, judged by whether
        // that reset found rows or columns. Example: a dataset closed while 5 rows were cached
        // reports Active false against true, so everything is rebuilt.
        Reload();
        return;
    }
    // Only the old and new current rows are repainted, across every column; last stays 0 when
    // there are no columns.
    const int old = m_current;
    m_current = CurrentRow();
    const int last = qMax(0, m_columns.size() - 1);
    // The old row is bounds-checked because it may be -1 or beyond the cached count.
    if (old >= 0 && old < m_rows)
        emit dataChanged(index(old, 0), index(old, last));
    if (m_current >= 0 && m_current != old)
        emit dataChanged(index(m_current, 0), index(m_current, last));
    if (m_current != old)
        emit CurrentRowChanged(m_current);
}

TField *TDataSetModel::ColumnField(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int TDataSetModel::ColumnOfField(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TDataSetModel::CurrentRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    const int recNo = m_dataSet->RecNo();
    // RecNo is 1-based and anything below 1 means no record. Example: RecNo 3 gives row 2, RecNo 0
    // gives -1.
    return recNo > 0 ? recNo - 1 : -1;
}

void TDataSetModel::SetCurrentRow(int row)
{
    if (!m_dataSet || !m_dataSet->Active() || row < 0 || row >= m_dataSet->RecordCount() ||
        row == CurrentRow())
        return;
    // Any open edit is settled before the move; SetRecNo takes the 1-based number, so row 0 goes
    // to record 1.
    m_dataSet->CheckBrowseMode();
    m_dataSet->SetRecNo(row + 1);
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDataSetModel::RowValue(int row, TField *field) const
{
    if (!m_dataSet || !m_dataSet->Active() || row < 0 || row >= m_dataSet->RecordCount())
        return QVariant();
    PeekScope peek(m_dataSet, row);
    return field->Value();
}

QString TDataSetModel::RowDisplayText(int row, TField *field) const
{
    if (!m_dataSet || !m_dataSet->Active() || row < 0 || row >= m_dataSet->RecordCount())
        return QString();
    PeekScope peek(m_dataSet, row);
    return field->DisplayText();
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    TField *field = ColumnField(index.column());
    // A row gone while the controls were disabled reads as empty.
    if (!field || index.row() >= m_rows || !m_dataSet || index.row() >= m_dataSet->RecordCount())
        return QVariant();
    // Boolean fields give no display text, only a check state, so the view shows a box instead of
    // text.
    const bool boolean = field->DataType() == ftBoolean;
    switch (role) {
    case Qt::DisplayRole:
        if (boolean)
            return QVariant();
        // Only the display text is guarded here; reads for the edit and check-state roles go
        // straight through RowValue.
        try {
            return RowDisplayText(index.row(), field);
        } catch (...) {
            MostraErro(std::current_exception());
            return QVariant();
        }
    case Qt::EditRole:
        return RowValue(index.row(), field);
    case Qt::CheckStateRole:
        if (!boolean)
            return QVariant();
        return RowValue(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

void TDataSetModel::MostraErro(std::exception_ptr erro) const
{
    if (m_erroMostrado)
        return;
    // Set before queueing so that every further failure until the next Reload is dropped; the flag
    // is mutable because data() is const.
    m_erroMostrado = true;
    // Shown after the paint that met it, never inside it.
    QMetaObject::invokeMethod(
        const_cast<TDataSetModel *>(this),
        [erro] { TApplication::Instance()->HandleException(erro); }, Qt::QueuedConnection);
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (TField *f = ColumnField(section))
            return f->DisplayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    TField *field = ColumnField(index.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when neither the field nor the dataset is read-only; Boolean fields
    // become checkable rather than text-editable.
    const bool editable = !field->ReadOnly() && !m_dataSet->ReadOnly();
    if (editable)
        f |= field->DataType() == ftBoolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TField *field = ColumnField(index.column());
    // Reusing flags() makes read-only cells refuse writes by the same rule that refuses them an
    // editor.
    if (!field || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // The cursor is moved to the edited row first and the source put into edit mode, so the field
    // write lands on that record.
    SetCurrentRow(index.row());
    m_source->Edit();
    if (role == Qt::CheckStateRole)
        field->SetAsBoolean(value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole)
        field->SetValue(value);
    else
        return false;
    return true;
}
