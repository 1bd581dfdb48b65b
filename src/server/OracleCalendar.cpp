/*
 * Implements the dialect's month arithmetic and TRUNC/ROUND on date plus milliseconds-of-day
 * fields. unitOf maps a unit's text to an internal unit, and trunc switches on it to reach the
 * start of that unit. round calls trunc first, then uses the distance past that start to decide
 * whether to step one unit on, carrying any time past midnight into the next day. Failures return
 * nullopt and write the reason through the error pointer.
 */
#include "OracleCalendar.h"

namespace
{

enum class Unit {
    Year,
    Quarter,
    Month,
    WeekOfYear,
    IsoWeek,
    WeekOfMonth,
    Day,
    WeekDay,
    Hour,
    Minute
};

// The text is trimmed and upper-cased first, so ' mm ' and 'Mm' both give Month; unknown text
// gives nullopt, which the callers report as an error.
std::optional<Unit> unitOf(const QString &text)
{
    const QString u = text.trimmed().toUpper();
    if (u == u"YEAR" || u == u"SYEAR" || u == u"SYYYY" || u == u"YYYY" || u == u"YYY" ||
        u == u"YY" || u == u"Y")
        return Unit::Year;
    if (u == u"Q")
        return Unit::Quarter;
    if (u == u"MONTH" || u == u"MON" || u == u"MM" || u == u"RM")
        return Unit::Month;
    if (u == u"WW")
        return Unit::WeekOfYear;
    if (u == u"IW")
        return Unit::IsoWeek;
    if (u == u"W")
        return Unit::WeekOfMonth;
    if (u == u"DDD" || u == u"DD" || u == u"J")
        return Unit::Day;
    if (u == u"DAY" || u == u"DY" || u == u"D")
        return Unit::WeekDay;
    if (u == u"HH" || u == u"HH12" || u == u"HH24")
        return Unit::Hour;
    if (u == u"MI")
        return Unit::Minute;
    return std::nullopt;
}

constexpr qint64 MsPerHour = 3600000;
constexpr qint64 MsPerMinute = 60000;

// The day a week containing `d` starts on, when weeks start on the weekday
// of `anchor` (Qt numbering, Monday 1 .. Sunday 7).
QDate weekStart(const QDate &d, int anchorDayOfWeek)
{
    // Counts the days back to the anchor weekday: for a Wednesday (3) with a Sunday anchor (7),
    // (3-7+7)%7 = 3, so the week starts three days earlier.
    const int back = (d.dayOfWeek() - anchorDayOfWeek + 7) % 7;
    return d.addDays(-back);
}

double asDays(const JulianDay::Fields &p)
{
    return double(p.date.toJulianDay()) + double(p.msOfDay) / JulianDay::MsPerDay;
}

} // namespace

std::optional<JulianDay::Fields> OracleCalendar::addMonths(const JulianDay::Fields &d,
                                                           qint64 months, QString *error)
{
    // Months are counted from year 0: January 2024 is 2024*12+0 = 24288, and adding 1 gives 24289,
    // which is year 2024, month index 1 (February).
    const qint64 index = qint64(d.date.year()) * 12 + (d.date.month() - 1) + months;
    // Any negative index becomes year -1, which the range check rejects.
    const qint64 year = index >= 0 ? index / 12 : -1;
    if (year < 1 || year > 9999) {
        *error = QStringLiteral("ADD_MONTHS: resultado fora do intervalo de datas");
        return std::nullopt;
    }
    const int month = int(index % 12) + 1;
    const int lastOfTarget = QDate(int(year), month, 1).daysInMonth();
    int day = d.date.day();
    // From 31/01/2024, February has 29 days and 31 > 29, so the day is 29; from 30/04, April's
    // last day, the day becomes May's 31.
    if (day == d.date.daysInMonth() || day > lastOfTarget)
        day = lastOfTarget;
    return JulianDay::Fields{QDate(int(year), month, day), d.msOfDay};
}

JulianDay::Fields OracleCalendar::lastDay(const JulianDay::Fields &d)
{
    return {QDate(d.date.year(), d.date.month(), d.date.daysInMonth()), d.msOfDay};
}

double OracleCalendar::monthsBetween(const JulianDay::Fields &a, const JulianDay::Fields &b)
{
    const int whole = (a.date.year() * 12 + a.date.month()) - (b.date.year() * 12 + b.date.month());
    const bool bothLast =
        a.date.day() == a.date.daysInMonth() && b.date.day() == b.date.daysInMonth();
    // Same day of the month, or both month-ends, gives whole months with time ignored: 28/02
    // (non-leap) against 31/01 gives exactly 1.
    if (a.date.day() == b.date.day() || bothLast)
        return whole;
    const double dayA = a.date.day() + double(a.msOfDay) / JulianDay::MsPerDay;
    const double dayB = b.date.day() + double(b.msOfDay) / JulianDay::MsPerDay;
    // Otherwise the day difference, fractional time included, is divided by 31: a = 15/03 and b =
    // 01/02 gives 1 + 14/31.
    return whole + (dayA - dayB) / 31.0;
}

std::optional<JulianDay::Fields> OracleCalendar::trunc(const JulianDay::Fields &d,
                                                       const QString &unitText, QString *error)
{
    const auto unit = unitOf(unitText);
    if (!unit) {
        *error = QStringLiteral("formato de data inválido para TRUNC/ROUND: '%1'").arg(unitText);
        return std::nullopt;
    }
    const QDate &x = d.date;
    switch (*unit) {
    case Unit::Year:
        return JulianDay::Fields{QDate(x.year(), 1, 1), 0};
    case Unit::Quarter:
        return JulianDay::Fields{QDate(x.year(), (x.month() - 1) / 3 * 3 + 1, 1), 0};
    case Unit::Month:
        return JulianDay::Fields{QDate(x.year(), x.month(), 1), 0};
    case Unit::WeekOfYear:
        // WW weeks start on the weekday of 1 January, W weeks on the weekday of the month's 1st,
        // IW weeks on Monday and DAY weeks on Sunday.
        return JulianDay::Fields{weekStart(x, QDate(x.year(), 1, 1).dayOfWeek()), 0};
    case Unit::IsoWeek:
        return JulianDay::Fields{weekStart(x, 1), 0};
    case Unit::WeekOfMonth:
        return JulianDay::Fields{weekStart(x, QDate(x.year(), x.month(), 1).dayOfWeek()), 0};
    case Unit::Day:
        return JulianDay::Fields{x, 0};
    case Unit::WeekDay:
        return JulianDay::Fields{weekStart(x, 7), 0};
    case Unit::Hour:
        // Integer division drops everything past the hour: 10:45 (38700000 ms) becomes 36000000,
        // which is 10:00.
        return JulianDay::Fields{x, d.msOfDay / MsPerHour * MsPerHour};
    case Unit::Minute:
        return JulianDay::Fields{x, d.msOfDay / MsPerMinute * MsPerMinute};
    }
    return std::nullopt;
}

std::optional<JulianDay::Fields> OracleCalendar::round(const JulianDay::Fields &d,
                                                       const QString &unitText, QString *error)
{
    const auto down = trunc(d, unitText, error);
    if (!down)
        return std::nullopt;
    const QDate &x = d.date;
    bool up = false;
    JulianDay::Fields next = *down;
    switch (*unitOf(unitText)) {
    case Unit::Year:
        // From 1 July onward, the year rounds up to the next 1 January.
        up = x.month() >= 7;
        next.date = down->date.addYears(1);
        break;
    case Unit::Quarter: {
        const int inQuarter = (x.month() - 1) % 3; // 0, 1, 2
        // Rounds up in the third month of the quarter, or in the second month from its 16th: 16/05
        // rounds to 01/07.
        up = inQuarter == 2 || (inQuarter == 1 && x.day() >= 16);
        next.date = down->date.addMonths(3);
        break;
    }
    case Unit::Month:
        up = x.day() >= 16;
        next.date = down->date.addMonths(1);
        break;
    case Unit::WeekOfYear:
    case Unit::IsoWeek:
    case Unit::WeekOfMonth:
    case Unit::WeekDay:
        // Rounds up from half a week past the week's start, time of day included: Wednesday noon
        // is 3.5 days after a Sunday start and rounds up.
        up = asDays(d) - asDays(*down) >= 3.5;
        next.date = down->date.addDays(7);
        break;
    case Unit::Day:
        up = d.msOfDay >= JulianDay::MsPerDay / 2;
        next.date = down->date.addDays(1);
        break;
    case Unit::Hour:
        up = d.msOfDay - down->msOfDay >= 30 * MsPerMinute;
        next.msOfDay = down->msOfDay + MsPerHour;
        break;
    case Unit::Minute:
        up = d.msOfDay - down->msOfDay >= 30000;
        next.msOfDay = down->msOfDay + MsPerMinute;
        break;
    }
    if (!up)
        return down;
    // Rounding 23:45 by HH gives 24:00 in milliseconds, so the time wraps to 0 and the date moves
    // on by one day.
    if (next.msOfDay >= JulianDay::MsPerDay) {
        next.msOfDay -= JulianDay::MsPerDay;
        next.date = next.date.addDays(1);
    }
    if (!next.date.isValid() || next.date.year() > 9999) {
        *error = QStringLiteral("ROUND: resultado fora do intervalo de datas");
        return std::nullopt;
    }
    return next;
}
