#include "KeyList.h"

#include "TStringList.h"

QStringList SplitKeyList(const QString &text)
{
    // The comma text of a string list is exactly the rule above.
    TStringList items;
    items.SetCommaText(text);
    QStringList names;
    for (const QString &item : items) {
        const QString name = item.trimmed().toUpper();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
