#pragma once

#include "TDataSource.h"

#include <QComboBox>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

// A drop-down list of the rows of a list dataset: it shows each row's
// ListField and stands for the row's KeyField. KeyValue is what the control
// holds; the text shown follows from it. A key that no row holds is kept
// and shows nothing, as does a null key.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    TDataSource *ListSource() const { return m_listSource; }
    void SetListSource(TDataSource *source);
    const QString &KeyField() const { return m_keyField; }
    void SetKeyField(const QString &name);
    const QString &ListField() const { return m_listField; }
    void SetListField(const QString &name);

    // VarNull() when nothing is chosen.
    QVariant KeyValue() const { return m_keyValue; }
    void SetKeyValue(const QVariant &value);
    // The list text of the row the key stands for; "" when none.
    QString Text() const { return currentText(); }

signals:
    void KeyValueChanged();

private:
    // Re-reads the rows of the list dataset and shows the key's row.
    void Reload();
    void ShowKey();
    void WatchDataSet();

    QPointer<TDataSource> m_listSource;
    QString m_keyField, m_listField;
    QVariant m_keyValue;
    QMetaObject::Connection m_dataSetChanged;
    bool m_loading = false;
};
