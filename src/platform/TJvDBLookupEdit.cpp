#include "TJvDBLookupEdit.h"

#include "LookupList.h"
#include "TDataSource.h"

TJvDBLookupEdit::TJvDBLookupEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TJvDBLookupEdit::TextEdited);
}

void TJvDBLookupEdit::SetListSource(TDataSource *source)
{
    m_listSource = source;
}

void TJvDBLookupEdit::SetLookupValue(const QString &value)
{
    m_lookupValue = value;
    QString shown;
    if (!value.isEmpty())
        for (const LookupList::Entry &row : LookupList::Read(m_listSource, m_keyField, m_listField))
            if (LookupList::SameKey(row.key, value)) {
                shown = row.text;
                break;
            }
    setText(shown);
    emit LookupValueChanged();
}

void TJvDBLookupEdit::TextEdited(const QString &text)
{
    QString key;
    for (const LookupList::Entry &row : LookupList::Read(m_listSource, m_keyField, m_listField))
        if (row.text.compare(text, Qt::CaseInsensitive) == 0) {
            key = row.key.toString();
            break;
        }
    if (key == m_lookupValue)
        return;
    m_lookupValue = key;
    emit LookupValueChanged();
}
