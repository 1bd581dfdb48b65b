/*
 * Keeps the combo's items in step with a list dataset and its selection in step with m_keyValue.
 * SetListSource, SetKeyField and SetListField each rebuild the items through Reload, which reads
 * text and key pairs from LookupList and then lets ShowKey pick the item whose data matches the
 * key. A replaced dataset on the source, or DataSetChanged from the watched dataset, reloads the
 * same way. m_loading is raised around every change of items or index made by the control itself,
 * so the currentIndexChanged handler only turns a user's choice into a new key.
 */
#include "TDBLookupComboBox.h"

#include "LookupList.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "Variants.h"

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : QComboBox(parent), m_keyValue(VarNull())
{
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading)
            return;
        // Index -1 (nothing chosen, or the list cleared by the user's action) becomes a null key.
        m_keyValue = index < 0 ? VarNull() : itemData(index);
        emit KeyValueChanged();
    });
}

void TDBLookupComboBox::SetListSource(TDataSource *source)
{
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source)
        connect(source, &TDataSource::DataSetReplaced, this, [this] {
            WatchDataSet();
            Reload();
        });
    WatchDataSet();
    Reload();
}

void TDBLookupComboBox::SetKeyField(const QString &name)
{
    m_keyField = name;
    Reload();
}

void TDBLookupComboBox::SetListField(const QString &name)
{
    m_listField = name;
    Reload();
}

void TDBLookupComboBox::WatchDataSet()
{
    // Drops the watch on the previous dataset before connecting to the new one, so one dataset at
    // most triggers reloads.
    disconnect(m_dataSetChanged);
    if (TDataSet *ds = m_listSource ? m_listSource->DataSet() : nullptr)
        m_dataSetChanged = connect(ds, &TDataSet::DataSetChanged, this, [this] { Reload(); });
}

void TDBLookupComboBox::Reload()
{
    m_loading = true;
    clear();
    for (const LookupList::Entry &row : LookupList::Read(m_listSource, m_keyField, m_listField))
        addItem(row.text, row.key);
    m_loading = false;
    ShowKey();
}

void TDBLookupComboBox::SetKeyValue(const QVariant &value)
{
    m_keyValue = VarIsNull(value) ? VarNull() : value;
    ShowKey();
    emit KeyValueChanged();
}

void TDBLookupComboBox::ShowKey()
{
    int index = -1;
    if (!VarIsNull(m_keyValue))
        for (int i = 0; i < count() && index < 0; ++i)
            if (LookupList::SameKey(itemData(i), m_keyValue))
                index = i;
    m_loading = true;
    setCurrentIndex(index);
    m_loading = false;
}
