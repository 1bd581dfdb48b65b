#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The program's ordered list of texts: the base of every list of lines,
// names and values the modules pass around. It keeps its items in the order
// they are added (it never sorts by itself) and answers positions from 0.
//
// Comparisons (IndexOf, IndexOfName, Sort) ignore case unless CaseSensitive
// is set. A position outside the list raises EListError.
//
// Text joins the items with CR LF after each one; reading a text back splits
// it at CR LF, CR or LF. DelimitedText (CommaText with "," and '"') quotes an
// item that holds a blank, a control character, the quote or the delimiter,
// doubling the quotes inside it.
class TStringList
{
public:
    TStringList() = default;
    explicit TStringList(const QStringList &items);
    TStringList(const TStringList &) = default;
    TStringList &operator=(const TStringList &) = default;
    virtual ~TStringList() = default;

    int Count() const { return int(m_items.size()); }
    // Appends the text and answers its position.
    int Add(const QString &s);
    // Puts the text at the position (0 .. Count), moving the later items on.
    void Insert(int index, const QString &s);
    void Delete(int index);
    void Clear() { m_items.clear(); }
    void Exchange(int index1, int index2);
    // The first position whose item equals the text (case ignored unless
    // CaseSensitive), or -1.
    int IndexOf(const QString &s) const;
    // Orders the items by the same comparison, ascending.
    void Sort();

    QString Strings(int index) const;
    void SetStrings(int index, const QString &s);
    const QString &operator[](int index) const;
    QString &operator[](int index);

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }

    QString Text() const;
    void SetText(const QString &text);

    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c) { m_delimiter = c; }
    QChar QuoteChar() const { return m_quoteChar; }
    void SetQuoteChar(QChar c) { m_quoteChar = c; }
    // When set, only the delimiter separates items: blanks are kept and do
    // not force quoting.
    bool StrictDelimiter() const { return m_strictDelimiter; }
    void SetStrictDelimiter(bool value) { m_strictDelimiter = value; }
    QString DelimitedText() const;
    void SetDelimitedText(const QString &text);
    // DelimitedText with "," and '"', whatever Delimiter and QuoteChar hold.
    QString CommaText() const;
    void SetCommaText(const QString &text);

    // Items written as name "=" value.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    int IndexOfName(const QString &name) const;
    QString Values(const QString &name) const;
    // Sets the value of the item of that name, adding an item when there is
    // none; an empty value deletes the item.
    void SetValues(const QString &name, const QString &value);

    const QStringList &Items() const { return m_items; }
    QStringList::const_iterator begin() const { return m_items.cbegin(); }
    QStringList::const_iterator end() const { return m_items.cend(); }

protected:
    // Negative, zero or positive as a sorts before, with or after b.
    virtual int CompareStrings(const QString &a, const QString &b) const;
    void CheckIndex(int index) const;

private:
    QString delimitedText(QChar delimiter, QChar quote, bool strict) const;
    void setDelimitedText(const QString &text, QChar delimiter, QChar quote, bool strict);

    QStringList m_items;
    bool m_caseSensitive = false;
    QChar m_delimiter = u',';
    QChar m_quoteChar = u'"';
    bool m_strictDelimiter = false;
};
