#include "TStringList.h"

#include "EListError.h"

#include <algorithm>

namespace
{

const QChar kNameValueSeparator = u'=';

// Blanks and control characters: what separates items of a delimited text
// when the delimiter is not strict.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString quoted(const QString &s, QChar quote)
{
    QString doubled = s;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

} // namespace

TStringList::TStringList(const QStringList &items) : m_items(items) {}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError::IndexOutOfBounds(index);
}

int TStringList::Add(const QString &s)
{
    m_items.append(s);
    return Count() - 1;
}

void TStringList::Insert(int index, const QString &s)
{
    if (index < 0 || index > Count())
        throw EListError::IndexOutOfBounds(index);
    m_items.insert(index, s);
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    m_items.removeAt(index);
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    m_items.swapItemsAt(index1, index2);
}

int TStringList::CompareStrings(const QString &a, const QString &b) const
{
    return a.compare(b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStringList::IndexOf(const QString &s) const
{
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(m_items.at(i), s) == 0)
            return i;
    }
    return -1;
}

void TStringList::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(), [this](const QString &a, const QString &b) {
        return CompareStrings(a, b) < 0;
    });
}

QString TStringList::Strings(int index) const
{
    CheckIndex(index);
    return m_items.at(index);
}

void TStringList::SetStrings(int index, const QString &s)
{
    CheckIndex(index);
    m_items[index] = s;
}

const QString &TStringList::operator[](int index) const
{
    CheckIndex(index);
    return m_items.at(index);
}

QString &TStringList::operator[](int index)
{
    CheckIndex(index);
    return m_items[index];
}

QString TStringList::Text() const
{
    QString out;
    for (const QString &s : m_items) {
        out += s;
        out += QStringLiteral("\r\n");
    }
    return out;
}

void TStringList::SetText(const QString &text)
{
    m_items.clear();
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const int start = i;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        m_items.append(text.mid(start, i - start));
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
    }
}

QString TStringList::delimitedText(QChar delimiter, QChar quote, bool strict) const
{
    if (Count() == 1 && m_items.first().isEmpty())
        return QString(2, quote);
    QStringList parts;
    for (const QString &s : m_items) {
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quote || c == delimiter || (!strict && isBlank(c));
        });
        parts << (needsQuotes ? quoted(s, quote) : s);
    }
    return parts.join(delimiter);
}

void TStringList::setDelimitedText(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    m_items.clear();
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        if (!strict) {
            while (i < n && isBlank(text[i]))
                ++i;
        }
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == quote) {
            // A quoted item runs to the next single quote; a doubled quote
            // inside stands for one.
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            while (i < n && text[i] != delimiter && (strict || !isBlank(text[i])))
                ++i;
            item = text.mid(start, i - start);
        }
        m_items.append(item);
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            if (i + 1 == n)
                m_items.append(QString()); // a trailing delimiter ends with an empty item
            ++i;
            skipBlanks();
        }
    }
}

QString TStringList::DelimitedText() const
{
    return delimitedText(m_delimiter, m_quoteChar, m_strictDelimiter);
}

void TStringList::SetDelimitedText(const QString &text)
{
    setDelimitedText(text, m_delimiter, m_quoteChar, m_strictDelimiter);
}

QString TStringList::CommaText() const
{
    return delimitedText(u',', u'"', false);
}

void TStringList::SetCommaText(const QString &text)
{
    setDelimitedText(text, u',', u'"', false);
}

QString TStringList::Names(int index) const
{
    const QString s = Strings(index);
    const int p = int(s.indexOf(kNameValueSeparator));
    return p < 0 ? QString() : s.left(p);
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString s = Strings(index);
    const int p = int(s.indexOf(kNameValueSeparator));
    return p < 0 ? QString() : s.mid(p + 1);
}

int TStringList::IndexOfName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString &s = m_items.at(i);
        const int p = int(s.indexOf(kNameValueSeparator));
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString &name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TStringList::SetValues(const QString &name, const QString &value)
{
    int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    if (i < 0)
        i = Add(QString());
    m_items[i] = name + kNameValueSeparator + value;
}
