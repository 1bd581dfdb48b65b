#include "TCheckListBox.h"

#include "EListError.h"

QStringList TCheckListBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void TCheckListBox::SetItems(const QStringList &items)
{
    clear();
    for (const QString &text : items) {
        auto *entry = new QListWidgetItem(text, this);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
}

QListWidgetItem *TCheckListBox::Item(int index) const
{
    if (index < 0 || index >= count())
        throw EListError::IndexOutOfBounds(index);
    return item(index);
}

bool TCheckListBox::Checked(int index) const
{
    return Item(index)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    Item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
