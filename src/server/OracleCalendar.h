#pragma once

#include "JulianDay.h"

#include <QString>

#include <optional>

// Calendar arithmetic of the client's dialect on wall-clock date-times:
// ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN and TRUNC/ROUND of a date by a format
// unit. Each keeps the rules of the dialect, which differ from plain
// calendar arithmetic at month ends (see the functions).
class OracleCalendar
{
public:
    // Moves by whole months. From the last day of a month, or when the day
    // does not exist in the target month, the result is the target month's
    // last day: 31/01 + 1 month = 29/02 (leap year), 29/02 + 12 = 28/02,
    // 30/04 + 1 = 31/05. The time of day is kept.
    static std::optional<JulianDay::Fields> addMonths(const JulianDay::Fields &d, qint64 months,
                                                      QString *error);

    static JulianDay::Fields lastDay(const JulianDay::Fields &d);

    // Whole months when both days are the same day of the month or both are
    // the last days of their months; otherwise the remainder is counted in
    // 31-day months, time of day included.
    static double monthsBetween(const JulianDay::Fields &a, const JulianDay::Fields &b);

    // Units: YEAR/SYYYY/YYYY/YYY/YY/Y/SYEAR, Q, MONTH/MON/MM/RM, WW, IW, W,
    // DDD/DD/J (the default), DAY/DY/D (weeks begin on Sunday), HH/HH12/HH24,
    // MI. The unit text is matched without regard to case.
    static std::optional<JulianDay::Fields> trunc(const JulianDay::Fields &d, const QString &unit,
                                                  QString *error);
    static std::optional<JulianDay::Fields> round(const JulianDay::Fields &d, const QString &unit,
                                                  QString *error);
};
