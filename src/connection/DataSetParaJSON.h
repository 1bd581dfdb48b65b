#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A date as JSON text: "YYYY-MM-DD".
QString DataParaJSON(const QDate &data);
// A date-time taken as local time, as ISO 8601 text with milliseconds and
// the local UTC offset ("Z" when the offset is zero).
QString DataHoraParaJSON(const QDateTime &dataHora);
