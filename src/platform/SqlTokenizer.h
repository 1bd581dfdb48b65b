#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One token of SQL text. Whitespace and comments before a token are kept in
// `trivia`, so that joining trivia and text of every token gives back the
// statement exactly; rewrites change tokens and never touch the inside of a
// quoted text, a quoted name or a comment.
struct SqlToken {
    enum Kind {
        Word,       // keyword or unquoted name (letters, digits, _, $, #)
        QuotedName, // "name", [name] or `name`, as SQLite reads all three
        String,     // 'text' with '' inside
        Number,     // 12, 1.5, .5, 1e3
        Parameter,  // :name, :1, ?
        Operator,   // || <= >= <> != = < > + - * / % and other single characters
        OpenParen,
        CloseParen,
        Comma,
        Semicolon,
        Dot,
        End, // carries the trailing trivia
    };
    Kind kind = End;
    QString text;
    QString trivia;

    bool isWord(QStringView upperName) const
    {
        return kind == Word && text.compare(upperName, Qt::CaseInsensitive) == 0;
    }
    bool isOperator(QStringView op) const { return kind == Operator && text == op; }
    QString upper() const { return text.toUpper(); }
    // The text of a string literal without its quotes, '' read as one quote.
    QString stringValue() const;
    // The name a Word or a QuotedName stands for: a word as written, a
    // quoted name without its quotes ("" and `` inside read as one quote;
    // [...] has no escape). Empty for any other token.
    QString name() const;
    // The same in a table's place, where SQLite also reads a 'text' as the
    // name it spells (insert into 'T', main.'T'): a string's value too.
    QString tableName() const;
    // Whether the token may stand in a table's place: a word, a quoted
    // name or a string.
    bool mayNameTable() const { return kind == Word || kind == QuotedName || kind == String; }
};

class SqlTokenizer
{
public:
    // Always ends with one End token. An unterminated quote or comment runs to
    // the end of the text as one token; the database then reports it.
    static std::vector<SqlToken> tokenize(const QString &sql);
    static QString join(const std::vector<SqlToken> &tokens);

    // The tables a statement may write: the names after INSERT ... INTO,
    // REPLACE INTO and UPDATE [OR ...], wherever they stand (a WITH before
    // them, an INSERT inside a trigger's text), as the statement spells
    // them (a schema before the name left out, quotes of any of the three
    // forms taken off, a name written as a 'text' read as that name). A
    // word that names no table (UPDATE SET of an upsert) may come out too.
    static QStringList writtenTables(const QString &sql);

    // The same tokens without making an object of each: `f(kind, begin,
    // end)` for every token of `sql` in order (blanks and comments between
    // them skipped, no End), until `f` answers false; then scan() does.
    template <typename F> static bool scan(QStringView sql, F &&f);

    // Whether a QuotedName token's text has its closing quote (an
    // unterminated one runs to the end of the text).
    static bool closedName(QStringView quoted)
    {
        return quoted.size() >= 2 &&
               quoted.back() == (quoted.front() == u'[' ? QChar(u']') : quoted.front());
    }

    // Whether the token after this one stands in a name's place where
    // SQLite reads a 'text' as the name it spells: after INTO, UPDATE,
    // FROM, JOIN (a table) or a dot (the part after a schema or a table).
    static bool beforeName(SqlToken::Kind kind, QStringView text)
    {
        if (kind == SqlToken::Dot)
            return true;
        if (kind != SqlToken::Word)
            return false;
        for (QStringView w : {u"INTO", u"UPDATE", u"FROM", u"JOIN"})
            if (text.compare(w, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // Letters, digits, _, $ and # make a name; a digit does not begin one.
    static bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isNamePart(QChar c)
    {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
    }
};

template <typename F> bool SqlTokenizer::scan(QStringView s, F &&f)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && next == u'-') {
            const qsizetype end = s.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = s.indexOf(QStringView(u"*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        const qsizetype start = i;
        SqlToken::Kind kind = SqlToken::Operator;
        if (c == u'\'' || c == u'"' || c == u'`') {
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == u'\'' ? SqlToken::String : SqlToken::QuotedName;
        } else if (c == u'[') {
            // SQLite's other quoted name: up to the first "]", no escape.
            const qsizetype end = s.indexOf(u']', i + 1);
            i = end < 0 ? n : end + 1;
            kind = SqlToken::QuotedName;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            while (i < n && s[i].isDigit())
                ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            kind = SqlToken::Number;
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(s[i]))
                ++i;
            kind = SqlToken::Word;
        } else if ((c == u':' && isNamePart(next)) || c == u'?') {
            ++i;
            while (i < n && isNamePart(s[i]))
                ++i;
            kind = SqlToken::Parameter;
        } else {
            ++i;
            switch (c.unicode()) {
            case '(':
                kind = SqlToken::OpenParen;
                break;
            case ')':
                kind = SqlToken::CloseParen;
                break;
            case ',':
                kind = SqlToken::Comma;
                break;
            case ';':
                kind = SqlToken::Semicolon;
                break;
            case '.':
                kind = SqlToken::Dot;
                break;
            default:
                for (const char *op : {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"})
                    if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) {
                        ++i;
                        break;
                    }
            }
        }
        if (!f(kind, start, i))
            return false;
    }
    return true;
}
