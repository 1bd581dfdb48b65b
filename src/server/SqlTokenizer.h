#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// One token of SQL text. Whitespace and comments before a token are kept in
// `trivia`, so that joining trivia and text of every token gives back the
// statement exactly; rewrites change tokens and never touch the inside of a
// quoted text, a quoted name or a comment.
struct SqlToken {
    enum Kind {
        Word,       // keyword or unquoted name (letters, digits, _, $, #)
        QuotedName, // "name"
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
};

class SqlTokenizer
{
public:
    // Always ends with one End token. An unterminated quote or comment runs to
    // the end of the text as one token; the database then reports it.
    static std::vector<SqlToken> tokenize(const QString &sql);
    static QString join(const std::vector<SqlToken> &tokens);
};
