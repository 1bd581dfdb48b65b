#include "TTextoEstado.h"

#include <QStringView>

namespace
{
const QString kFim = QStringLiteral(";;");
const QString kSeparador = QStringLiteral("||");
} // namespace

namespace TTextoEstado
{

QString Entrada(const QString &nome, const QString &valor)
{
    return nome + kSeparador + valor + kFim;
}

QString Valor(const QString &config, const QString &nome)
{
    const QString chave = nome + kSeparador;
    for (qsizetype p = config.indexOf(chave); p >= 0; p = config.indexOf(chave, p + 1)) {
        if (p != 0 && !QStringView(config).mid(p - kFim.size(), kFim.size()).startsWith(kFim))
            continue;
        const qsizetype inicio = p + chave.size();
        const qsizetype fim = config.indexOf(kFim, inicio);
        const QString v = config.mid(inicio, fim < 0 ? -1 : fim - inicio);
        return v.isNull() ? QStringLiteral("") : v;
    }
    return QString();
}

} // namespace TTextoEstado
