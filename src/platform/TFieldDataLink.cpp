#include "TFieldDataLink.h"

#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "ValueConv.h"

TFieldDataLink::TFieldDataLink(QObject *owner) : QObject(owner) {}

TDataSource *TFieldDataLink::DataSource() const
{
    return m_source;
}

TFieldDataLink::~TFieldDataLink()
{
    disconnect(m_sourceConnection);
    for (const auto &c : m_dataSetConnections)
        disconnect(c);
}

void TFieldDataLink::SetDataSource(TDataSource *source)
{
    if (m_source == source)
        return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection =
            connect(source, &TDataSource::DataSetReplaced, this, &TFieldDataLink::Rebind);
    Rebind();
}

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    ResolveField();
    DataChange();
}

TDataSet *TFieldDataLink::DataSet() const
{
    return m_dataSet;
}

bool TFieldDataLink::Active() const
{
    return m_dataSet && m_dataSet->Active();
}

bool TFieldDataLink::Editing() const
{
    if (m_readOnly || !m_dataSet)
        return false;
    const TDataSetState s = m_dataSet->State();
    return s == dsEdit || s == dsInsert;
}

void TFieldDataLink::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    StateChanged();
}

bool TFieldDataLink::CanModify() const
{
    return !m_readOnly && m_field && !m_field->ReadOnly() && m_dataSet && !m_dataSet->ReadOnly() &&
           m_field->FieldKind() != fkCalculated;
}

bool TFieldDataLink::Edit()
{
    if (CanModify() && !Editing())
        m_dataSet->Edit();
    return Editing();
}

void TFieldDataLink::Modified()
{
    m_modified = true;
}

void TFieldDataLink::Reset()
{
    m_shown = {};
    DataChange();
}

void TFieldDataLink::UpdateRecord()
{
    if (!m_modified || m_updating)
        return;
    m_updating = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
    m_modified = false;
    m_shown = Take();
}

void TFieldDataLink::Rebind()
{
    for (const auto &c : m_dataSetConnections)
        disconnect(c);
    m_dataSetConnections.clear();
    m_dataSet = m_source ? m_source->DataSet() : nullptr;
    if (TDataSet *ds = m_dataSet) {
        m_dataSetConnections
            << connect(ds, &TDataSet::RecordChanged, this, &TFieldDataLink::RecordChanged)
            << connect(ds, &TDataSet::DataSetChanged, this,
                       [this] {
                           ResolveField();
                           StateChanged();
                           Reset();
                       })
            << connect(ds, &TDataSet::StateChanged, this, &TFieldDataLink::StateChanged)
            << connect(ds, &TDataSet::UpdatingRecord, this, &TFieldDataLink::UpdateRecord)
            << connect(ds, &QObject::destroyed, this, &TFieldDataLink::Rebind);
    }
    ResolveField();
    StateChanged();
    Reset();
}

void TFieldDataLink::ResolveField()
{
    m_field = Active() && !m_fieldName.isEmpty() ? m_dataSet->FindField(m_fieldName) : nullptr;
}

bool TFieldDataLink::Snapshot::operator==(const Snapshot &o) const
{
    return dataSet == o.dataSet && state == o.state && bookmark == o.bookmark &&
           value.isValid() == o.value.isValid() &&
           (!value.isValid() || ValueConv::ToText(value) == ValueConv::ToText(o.value));
}

TFieldDataLink::Snapshot TFieldDataLink::Take() const
{
    Snapshot s;
    s.dataSet = m_dataSet;
    if (Active()) {
        s.state = int(m_dataSet->State());
        s.bookmark = m_dataSet->GetBookmark();
        if (m_field && !m_dataSet->IsEmpty())
            s.value = m_field->IsNull() ? QVariant() : m_field->Value();
    }
    return s;
}

void TFieldDataLink::DataChange()
{
    // Fields of a dataset that was closed and opened again are new objects.
    ResolveField();
    m_shown = Take();
    if (OnDataChange)
        OnDataChange();
    m_modified = false;
}

void TFieldDataLink::RecordChanged()
{
    if (m_updating)
        return;
    if (m_modified && Take() == m_shown)
        return;
    DataChange();
}

void TFieldDataLink::StateChanged()
{
    const bool active = Active();
    if (active != m_active) {
        m_active = active;
        ResolveField();
        if (OnActiveChange)
            OnActiveChange();
        DataChange();
    }
    const bool editing = Editing();
    if (editing != m_editing) {
        m_editing = editing;
        if (OnEditingChange)
            OnEditingChange();
    }
}
