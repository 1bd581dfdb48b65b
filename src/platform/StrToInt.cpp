#include "StrToInt.h"

#include "EConvertError.h"

int StrToInt(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return n;
}
