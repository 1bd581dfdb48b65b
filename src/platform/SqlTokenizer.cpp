#include "SqlTokenizer.h"

QString SqlToken::stringValue() const
{
    QString inner = text.mid(1, text.size() >= 2 && text.endsWith(u'\'') ? text.size() - 2 : -1);
    return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString SqlToken::name() const
{
    if (kind == Word)
        return text;
    if (kind != QuotedName || text.isEmpty())
        return QString();
    const QChar open = text.front();
    const QChar close = open == u'[' ? QChar(u']') : open;
    QString inner = text.mid(1, SqlTokenizer::closedName(text) ? text.size() - 2 : -1);
    if (open != u'[')
        inner.replace(QString(2, close), QString(close));
    return inner;
}

QString SqlToken::tableName() const
{
    return kind == String ? stringValue() : name();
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

QStringList SqlTokenizer::writtenTables(const QString &sql)
{
    QStringList names;
    if (!sql.contains(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("UPDATE"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("REPLACE"), Qt::CaseInsensitive))
        return names;
    const std::vector<SqlToken> t = SqlTokenizer::tokenize(sql);
    const auto nameAt = [&](size_t i) {
        if (i >= t.size() || !t[i].mayNameTable())
            return;
        // schema.table: the table is the last part.
        if (i + 2 < t.size() && t[i + 1].kind == SqlToken::Dot && t[i + 2].mayNameTable())
            i += 2;
        names << t[i].tableName();
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].isWord(u"INSERT") || t[i].isWord(u"REPLACE")) {
            for (size_t j = i + 1; j < t.size() && j <= i + 3; ++j)
                if (t[j].isWord(u"INTO")) {
                    nameAt(j + 1);
                    break;
                }
        } else if (t[i].isWord(u"UPDATE")) {
            size_t j = i + 1;
            if (j + 1 < t.size() && t[j].isWord(u"OR"))
                j += 2;
            nameAt(j);
        }
    }
    return names;
}
