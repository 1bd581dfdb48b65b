#pragma once

#include "TFieldDataLink.h"

#include <QCheckBox>

class TDataSource;
class TField;

// The data-aware check box: checked when the field holds ValueChecked,
// unchecked when it holds ValueUnchecked, grayed (with AllowGrayed) for
// any other value, a null among them, and otherwise unchecked. A click
// puts the dataset into edit state and writes ValueChecked, ValueUnchecked
// or, for grayed, a null into the field; a field that cannot be modified,
// or a box made read-only, keeps the box as the field says whatever the
// user does (click, Space, a shortcut).
class TDBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget *parent = nullptr);
    ~TDBCheckBox() override;

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource *source) { m_link.SetDataSource(source); }
    const QString &DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString &name) { m_link.SetFieldName(name); }
    TField *Field() const { return m_link.Field(); }
    TFieldDataLink &DataLink() { return m_link; }
    // The control's own read-only flag, as the data-aware edit's.
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link.SetReadOnly(readOnly); }

    QString ValueChecked = QStringLiteral("True");
    QString ValueUnchecked = QStringLiteral("False");
    bool AllowGrayed() const { return isTristate(); }
    void SetAllowGrayed(bool allow) { setTristate(allow); }
    Qt::CheckState State() const { return checkState(); }

protected:
    void nextCheckState() override;

private:
    void DataChange();
    void UpdateData();

    TFieldDataLink m_link;
};
