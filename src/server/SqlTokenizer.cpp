#include "SqlTokenizer.h"

QString SqlToken::stringValue() const
{
    QString inner = text.mid(1, text.size() >= 2 && text.endsWith(u'\'') ? text.size() - 2 : -1);
    return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
}

std::vector<SqlToken> SqlTokenizer::tokenize(const QString &sql)
{
    std::vector<SqlToken> out;
    qsizetype previous = 0;
    scan(sql, [&](SqlToken::Kind kind, qsizetype begin, qsizetype end) {
        out.push_back({kind, sql.mid(begin, end - begin), sql.mid(previous, begin - previous)});
        previous = end;
        return true;
    });
    out.push_back({SqlToken::End, QString(), sql.mid(previous)});
    return out;
}

QString SqlTokenizer::join(const std::vector<SqlToken> &tokens)
{
    QString s;
    for (const SqlToken &t : tokens)
        s += t.trivia + t.text;
    return s;
}
