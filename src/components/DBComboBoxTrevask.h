#pragma once

#include "TFieldDataLink.h"

#include <QComboBox>
#include <QStringList>

#include <functional>

class TDataSource;
class TField;

// A combo box on a coded field: Items are the texts shown, Values the codes
// stored in the field, pairwise by index ("FORMULÁRIO PADRÃO LASER" stored
// as "1"). An item without a code (no entry in Values, or an empty one)
// stands for its own text. Choosing an item puts the dataset into edit
// state and, with UpdateFieldImmediately, writes the field at once;
// otherwise the field is written when the control is left or the record is
// posted. Value reads and selects by the code from code.
class TDBComboBoxTrevask : public QComboBox
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TDBComboBoxTrevask(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource *source) { m_link.SetDataSource(source); }
    const QString &DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString &name) { m_link.SetFieldName(name); }
    TField *Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link.SetReadOnly(readOnly); }
    bool UpdateFieldImmediately = false;

    QStringList Items() const;
    void SetItems(const QStringList &items);
    const QStringList &Values() const { return m_values; }
    void SetValues(const QStringList &values);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

    // The code of the selected item; "" when none is selected.
    QString Value() const;
    // Selects the first item that stands for the code (none when no item
    // does) and notifies the change; nothing happens when the selected
    // item already stands for it.
    void SetValue(const QString &value);
    // The code of item i: its entry of Values when there is one and it is
    // not empty, else the item's text, else "".
    QString ValorDoItem(int i) const;

    TNotifyEvent OnChange;

protected:
    // The selection changed: editing starts, the field is written at once
    // when asked, OnChange is raised.
    virtual void Change();

    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void DataChange();
    void UpdateData();
    int IndiceDoValor(const QString &value) const;

    TFieldDataLink m_link;
    QStringList m_values;
    bool m_carregando = false; // the control shows the field: no change is raised
};
