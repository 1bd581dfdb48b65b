#include "SqlTokenizer.h"

QString SqlToken::stringValue() const
{
    QString inner = text.mid(1, text.size() >= 2 && text.endsWith(u'\'') ? text.size() - 2 : -1);
    return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
}

namespace
{

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

} // namespace

std::vector<SqlToken> SqlTokenizer::tokenize(const QString &sql)
{
    std::vector<SqlToken> out;
    const int n = int(sql.size());
    int i = 0;
    QString trivia;
    const auto push = [&](SqlToken::Kind kind, int from, int to) {
        out.push_back({kind, sql.mid(from, to - from), trivia});
        trivia.clear();
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isSpace()) {
            trivia += c;
            ++i;
            continue;
        }
        if (c == u'-' && next == u'-') {
            int end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            trivia += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'/' && next == u'*') {
            int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            trivia += sql.mid(i, end - i);
            i = end;
            continue;
        }
        const int start = i;
        if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == u'\'' ? SqlToken::String : SqlToken::QuotedName, start, i);
            continue;
        }
        if (c.isDigit() || (c == u'.' && next.isDigit())) {
            while (i < n && sql.at(i).isDigit())
                ++i;
            if (i < n && sql.at(i) == u'.') {
                ++i;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            if (i < n && (sql.at(i) == u'e' || sql.at(i) == u'E')) {
                int j = i + 1;
                if (j < n && (sql.at(j) == u'+' || sql.at(j) == u'-'))
                    ++j;
                if (j < n && sql.at(j).isDigit()) {
                    i = j;
                    while (i < n && sql.at(i).isDigit())
                        ++i;
                }
            }
            push(SqlToken::Number, start, i);
            continue;
        }
        if (isNameStart(c)) {
            while (i < n && isNamePart(sql.at(i)))
                ++i;
            push(SqlToken::Word, start, i);
            continue;
        }
        if ((c == u':' && (isNamePart(next))) || c == u'?') {
            ++i;
            while (i < n && isNamePart(sql.at(i)))
                ++i;
            push(SqlToken::Parameter, start, i);
            continue;
        }
        switch (c.unicode()) {
        case '(':
            push(SqlToken::OpenParen, i, i + 1);
            ++i;
            continue;
        case ')':
            push(SqlToken::CloseParen, i, i + 1);
            ++i;
            continue;
        case ',':
            push(SqlToken::Comma, i, i + 1);
            ++i;
            continue;
        case ';':
            push(SqlToken::Semicolon, i, i + 1);
            ++i;
            continue;
        case '.':
            push(SqlToken::Dot, i, i + 1);
            ++i;
            continue;
        default:
            break;
        }
        static const char *const twoChar[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
        bool two = false;
        for (const char *op : twoChar) {
            if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) {
                two = true;
                break;
            }
        }
        i += two ? 2 : 1;
        push(SqlToken::Operator, start, i);
    }
    out.push_back({SqlToken::End, QString(), trivia});
    return out;
}

QString SqlTokenizer::join(const std::vector<SqlToken> &tokens)
{
    QString s;
    for (const SqlToken &t : tokens)
        s += t.trivia + t.text;
    return s;
}
