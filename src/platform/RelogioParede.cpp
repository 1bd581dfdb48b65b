#include "RelogioParede.h"

#include <QTimeZone>

QDateTime RelogioSemFuso(const QDateTime &tPfData)
{
    if (!tPfData.isValid())
        return QDateTime();
    return QDateTime(tPfData.date(), tPfData.time(), Qt::UTC);
}

qint64 MilissegundosNoRelogio(const QDateTime &tPfDe, const QDateTime &tPfAte)
{
    return RelogioSemFuso(tPfDe).msecsTo(RelogioSemFuso(tPfAte));
}

QDateTime SomaSegundosNoRelogio(const QDateTime &tPfData, qint64 iPfSegundos)
{
    if (!tPfData.isValid())
        return tPfData;
    const QDateTime relogio = RelogioSemFuso(tPfData).addSecs(iPfSegundos);
    const auto naZona = [&](const QDateTime &r) {
        return tPfData.timeSpec() == Qt::TimeZone
                   ? QDateTime(r.date(), r.time(), tPfData.timeZone())
                   : QDateTime(r.date(), r.time(), tPfData.timeSpec(), tPfData.offsetFromUtc());
    };
    QDateTime resultado = naZona(relogio);
    // No gap is longer than a few hours: the first quarter hour past it.
    for (int quarto = 1; !resultado.isValid() && quarto <= 12; ++quarto)
        resultado = naZona(relogio.addSecs(quarto * 900));
    return resultado;
}
