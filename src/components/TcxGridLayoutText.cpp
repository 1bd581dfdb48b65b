/*
 * Writes and reads the line-based layout text: fields are percent-encoded and joined by single
 * spaces, one line per item. Line and Lines are inverses for any list of strings, including empty
 * strings, and ToInt parses numeric fields strictly.
 */
#include "TcxGridLayoutText.h"

#include "EConvertError.h"

#include <QUrl>

namespace TcxGridLayoutText
{

QByteArray Line(const QStringList &fields)
{
    QByteArray line;
    for (const QString &f : fields) {
        if (!line.isEmpty())
            line += ' ';
        // An empty field is written as "%" alone so that it still counts.
        line += f.isEmpty() ? QByteArray("%") : QUrl::toPercentEncoding(f);
    }
    return line + '\n';
}

QList<QStringList> Lines(const QByteArray &layout)
{
    QList<QStringList> out;
    for (const QByteArray &line : layout.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        for (const QByteArray &f : line.trimmed().split(' '))
            fields << (f == "%" ? QString()
                                : QString::fromUtf8(QByteArray::fromPercentEncoding(f)));
        out << fields;
    }
    return out;
}

int ToInt(const QString &field)
{
    bool ok = false;
    const int v = field.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(field));
    return v;
}

} // namespace TcxGridLayoutText
