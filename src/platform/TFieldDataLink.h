#pragma once

#include "DBTypes.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class TDataSet;
class TDataSource;
class TField;

// The one link between a data-aware control and a field of the current
// record. The control tells the link when the user changed its text
// (Modified) and writes the field when asked (OnUpdateData); the link tells
// the control when the field's value, the record or the dataset changed
// (OnDataChange), when editing started or ended (OnEditingChange) and when
// the dataset opened or closed (OnActiveChange).
//
// Invariants: Field() is the field named FieldName of the source's dataset
// while that dataset is open, nullptr otherwise; IsModified() is true only
// between a Modified() and the next UpdateRecord, Reset or reload of the
// field. A dataset that posts or leaves its record first asks the link to
// write a modified control (TDataSet::UpdatingRecord), so a typed value is
// never lost.
class TFieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject *owner = nullptr);
    ~TFieldDataLink() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    const QString &FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);

    TDataSet *DataSet() const;
    TField *Field() const { return m_field; }
    bool Active() const;
    // The dataset is in edit or insert state (and the link not read-only).
    bool Editing() const;
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // A field is linked and neither the link, the field nor the dataset is
    // read-only.
    bool CanModify() const;

    // Puts the dataset into edit state when it can be modified; answers
    // Editing(). A dataset that refuses raises its error.
    bool Edit();
    // The control's text no longer matches the field.
    void Modified();
    bool IsModified() const { return m_modified; }
    // Drops the control's change: the field's value is shown again.
    void Reset();
    // Writes a modified control's value into the field (OnUpdateData).
    void UpdateRecord();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

private:
    void Rebind();
    void ResolveField();
    void DataChange();
    void RecordChanged();
    void StateChanged();
    // What the control shows depends on: the record, the field's value and
    // the state. Unchanged, a record notification leaves a modified control
    // alone (another control wrote another field).
    struct Snapshot {
        TDataSet *dataSet = nullptr;
        int state = -1;
        quint64 bookmark = 0;
        QVariant value;
        bool operator==(const Snapshot &o) const;
    };
    Snapshot Take() const;

    QPointer<TDataSource> m_source;
    QPointer<TDataSet> m_dataSet;
    QString m_fieldName;
    TField *m_field = nullptr;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_editing = false;
    bool m_active = false;
    bool m_updating = false;
    Snapshot m_shown;
    QMetaObject::Connection m_sourceConnection;
    QList<QMetaObject::Connection> m_dataSetConnections;
};
