#include "SqlQuote.h"

QString QuotedStr(const QString &valor)
{
    QString out;
    out.reserve(valor.size() + 2);
    out += u'\'';
    for (const QChar c : valor) {
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}
