#include "DataSetParaJSON.h"

#include <cstdlib>

QString DataParaJSON(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DataHoraParaJSON(const QDateTime &dataHora)
{
    const QDateTime local(dataHora.date(), dataHora.time());
    QString texto = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    const int desvio = local.offsetFromUtc();
    if (desvio == 0)
        return texto + u'Z';
    const int minutos = std::abs(desvio) / 60;
    texto += desvio < 0 ? u'-' : u'+';
    texto += QStringLiteral("%1:%2")
                 .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutos % 60, 2, 10, QLatin1Char('0'));
    return texto;
}
