/*
 * Keeps a non-editable combo box in step with one field through a data link. DataChange selects
 * the item whose code matches the field, and UpdateData writes the selected item's code back or
 * clears the field. A user's choice arrives through activated, asks the link to edit and goes
 * through Change. Loading items or showing the field sets m_carregando, so Change stays silent
 * while the control only mirrors data.
 */
#include "DBComboBoxTrevask.h"

#include "TApplication.h"
#include "TField.h"

#include <QFocusEvent>
#include <QKeyEvent>

TDBComboBoxTrevask::TDBComboBoxTrevask(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    m_link.OnDataChange = [this] { DataChange(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
    // activated comes only from the user, not from setCurrentIndex, so showing the field never
    // starts an edit.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        GuardEvent([this] {
            // Without a field a refused Edit is ignored, and Change still raises OnChange.
            if (!m_link.Edit() && m_link.Field()) {
                // The field cannot be changed: show it again.
                m_link.Reset();
                return;
            }
            Change();
        });
    });
}

QStringList TDBComboBoxTrevask::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void TDBComboBoxTrevask::SetItems(const QStringList &items)
{
    m_carregando = true;
    clear();
    addItems(items);
    // No item is selected until DataChange picks one from the field.
    setCurrentIndex(-1);
    m_carregando = false;
    DataChange();
}

void TDBComboBoxTrevask::SetValues(const QStringList &values)
{
    m_values = values;
    DataChange();
}

void TDBComboBoxTrevask::SetItemIndex(int index)
{
    setCurrentIndex(index);
}

QString TDBComboBoxTrevask::ValorDoItem(int i) const
{
    // Example: Items {"A","B"} with Values {"1",""} gives "1" for item 0 and "B" for item 1.
    if (i >= 0 && i < m_values.size() && !m_values[i].isEmpty())
        return m_values[i];
    if (i >= 0 && i < count())
        return itemText(i);
    return QString();
}

QString TDBComboBoxTrevask::Value() const
{
    const int i = currentIndex();
    return i < 0 ? QString() : ValorDoItem(i);
}

int TDBComboBoxTrevask::IndiceDoValor(const QString &value) const
{
    // The first match wins, so of two items with the same code only the first is ever selected.
    for (int i = 0; i < count(); ++i) {
        if (ValorDoItem(i) == value)
            return i;
    }
    return -1;
}

void TDBComboBoxTrevask::SetValue(const QString &value)
{
    // With no selection the early return is skipped, so SetValue("") still runs Change.
    if (currentIndex() >= 0 && Value() == value)
        return;
    setCurrentIndex(IndiceDoValor(value));
    // The result of Edit is not checked here.
    m_link.Edit();
    Change();
}

void TDBComboBoxTrevask::Change()
{
    if (m_carregando)
        return;
    m_link.Modified();
    // Without UpdateFieldImmediately the field waits for focus-out or the record's post.
    if (UpdateFieldImmediately)
        m_link.UpdateRecord();
    if (OnChange)
        OnChange(this);
}

void TDBComboBoxTrevask::DataChange()
{
    TField *field = m_link.Field();
    if (!field)
        return;
    m_carregando = true;
    // A field value that no item codes for leaves no selection, and UpdateData would then write a
    // null.
    setCurrentIndex(field->IsNull() ? -1 : IndiceDoValor(field->AsString()));
    m_carregando = false;
}

void TDBComboBoxTrevask::UpdateData()
{
    TField *field = m_link.Field();
    if (!field)
        return;
    if (currentIndex() < 0)
        field->Clear();
    else
        field->SetAsString(ValorDoItem(currentIndex()));
}

void TDBComboBoxTrevask::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Switching windows or opening the drop-down list does not count as leaving the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    GuardEvent([this] {
        try {
            m_link.UpdateRecord();
        } catch (...) {
            // The focus comes back to the combo before the error is rethrown to GuardEvent.
            setFocus();
            throw;
        }
    });
}

void TDBComboBoxTrevask::keyPressEvent(QKeyEvent *event)
{
    // Without a field Esc keeps the combo box's own handling.
    if (event->key() == Qt::Key_Escape && m_link.Field()) {
        GuardEvent([this] { m_link.Reset(); });
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
