#include "SqlShape.h"

#include "SqlTokenizer.h"

#include <QStringView>

#include <utility>

namespace
{

bool isWord(QStringView token, QStringView upper)
{
    return token.compare(upper, Qt::CaseInsensitive) == 0;
}

// ORDER BY 1 and GROUP BY 1 name a column where ?1 is a value; a WITH or
// a window is more than these statements need. Most words are names of
// other lengths, and a statement is mostly names.
bool stopsShaping(QStringView word)
{
    switch (word.size()) {
    case 4:
        return isWord(word, u"WITH") || isWord(word, u"OVER");
    case 5:
        return isWord(word, u"ORDER") || isWord(word, u"GROUP");
    case 6:
        return isWord(word, u"WINDOW");
    case 9:
        return isWord(word, u"RETURNING");
    default:
        return false;
    }
}

// "?k" appended to `out`.
void appendParameter(QString &out, size_t k)
{
    char16_t digits[24];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + k % 10);
        k /= 10;
    } while (k != 0);
    out += u'?';
    while (n > 0)
        out += QChar(digits[--n]);
}

// The literal ?k stands for, when `token` is ?k with k in 1..count.
int parameterIndex(QStringView token, size_t count)
{
    if (token.size() < 2 || token.size() > 6 || token[0] != u'?')
        return -1;
    int k = 0;
    for (qsizetype i = 1; i < token.size(); ++i) {
        if (!token[i].isDigit() || token[i].unicode() > u'9')
            return -1;
        k = k * 10 + (token[i].unicode() - u'0');
    }
    return k >= 1 && size_t(k) <= count ? k - 1 : -1;
}

// `shaped` with each ?k token given to `f(k, begin, end, out)` to write.
template <typename F> QString rewriteParameters(const QString &shaped, size_t count, F &&f)
{
    QString out;
    out.reserve(shaped.size() + shaped.size() / 2);
    qsizetype copied = 0;
    const QStringView s(shaped);
    SqlTokenizer::scan(s, [&](SqlToken::Kind kind, qsizetype b, qsizetype e) {
        if (kind != SqlToken::Parameter)
            return true;
        const int k = parameterIndex(s.mid(b, e - b), count);
        if (k < 0)
            return true;
        out += s.mid(copied, b - copied);
        f(size_t(k), s.mid(b, e - b), out);
        copied = e;
        return true;
    });
    out += s.mid(copied);
    return out;
}

} // namespace

std::optional<SqlShape> SqlShape::of(const QString &sql)
{
    const QStringView s(sql);
    SqlShape shape;
    QString kinds;
    shape.text.reserve(sql.size());
    qsizetype copied = 0;
    bool first = true;
    // A 'text' in a table's place is a name to SQLite, not a value.
    bool namePlace = false;
    const bool whole = SqlTokenizer::scan(s, [&](SqlToken::Kind kind, qsizetype b, qsizetype e) {
        const QStringView t = s.mid(b, e - b);
        const bool afterNamePlace = std::exchange(namePlace, SqlTokenizer::beforeName(kind, t));
        if (first) {
            first = false;
            if (kind != SqlToken::Word)
                return false;
            shape.query = isWord(t, u"SELECT");
            return shape.query || isWord(t, u"INSERT") || isWord(t, u"UPDATE") ||
                   isWord(t, u"DELETE");
        }
        Kind literal;
        switch (kind) {
        case SqlToken::Word:
            return !stopsShaping(t);
        case SqlToken::Parameter:
        case SqlToken::Semicolon:
            return false;
        case SqlToken::QuotedName:
            // An unterminated quote runs to the end: the database reports it.
            return SqlTokenizer::closedName(t);
        case SqlToken::String:
            if (t.size() < 2 || t.back() != u'\'')
                return false;
            if (afterNamePlace)
                return true; // a table's name, not a value
            if (t.size() == 2)
                return true; // '' is the dialect's null
            literal = Kind::Text;
            break;
        case SqlToken::Number: {
            // "12abc" or "1.2.3" are no numbers; the database says what they are.
            if (e < s.size() && (SqlTokenizer::isNamePart(s[e]) || s[e] == u'.'))
                return false;
            // Digits of other scripts make a name for SQLite, not a number.
            bool digits = true, zero = true, exponent = false;
            for (const QChar c : t) {
                const bool digit = c.unicode() >= u'0' && c.unicode() <= u'9';
                if (!digit && c != u'.' && c != u'e' && c != u'E' && c != u'+' && c != u'-')
                    return false;
                digits = digits && digit;
                exponent = exponent || c == u'e' || c == u'E';
                zero = zero && (exponent || !digit || c == u'0');
            }
            if (digits && t.size() > 18)
                return true; // may not fit in 64 bits: SQLite reads it as it is
            // -0.0 written is a negative zero, minus a bound 0.0 a positive one.
            if (!digits && zero)
                return true;
            literal = digits ? Kind::Integer : Kind::Real;
            break;
        }
        default:
            return true;
        }
        shape.text += s.mid(copied, b - copied);
        shape.literals.push_back({literal, t.toString()});
        appendParameter(shape.text, shape.literals.size());
        kinds += QChar(char16_t(literal));
        copied = e;
        return true;
    });
    if (!whole || first || shape.literals.empty())
        return std::nullopt;
    shape.text += s.mid(copied);
    shape.key = shape.text + QChar(u'\x1f') + kinds;
    return shape;
}

QString SqlShape::fill(const QString &shaped, const std::vector<Literal> &literals)
{
    return rewriteParameters(shaped, literals.size(),
                             [&](size_t k, QStringView, QString &out) { out += literals[k].text; });
}

QString SqlShape::wrapReals(const QString &shaped, const std::vector<Literal> &literals,
                            const QString &function)
{
    return rewriteParameters(shaped, literals.size(),
                             [&](size_t k, QStringView parameter, QString &out) {
                                 if (literals[k].kind == Kind::Real) {
                                     out += function;
                                     out += u'(';
                                     out += parameter;
                                     out += u')';
                                 } else
                                     out += parameter;
                             });
}

QString SqlShape::textValue(const Literal &literal)
{
    QString inner = literal.text.mid(1, literal.text.size() - 2);
    return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
}
