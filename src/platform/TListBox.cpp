#include "TListBox.h"

QStringList TListBox::Items() const
{
    QStringList lines;
    for (int i = 0; i < count(); ++i)
        lines << item(i)->text();
    return lines;
}

void TListBox::SetItems(const QStringList &items)
{
    clear();
    addItems(items);
}
