#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Reading one row of a session look-up: the server may spell a column's
// name in either case, and a null column reads as empty text.
namespace UAplicacaoLinha
{

inline QVariant Coluna(const QVariantMap &linha, const QString &nome)
{
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

inline QString Texto(const QVariantMap &linha, const QString &nome)
{
    const QVariant v = Coluna(linha, nome);
    return v.isNull() ? QString() : v.toString();
}

} // namespace UAplicacaoLinha
