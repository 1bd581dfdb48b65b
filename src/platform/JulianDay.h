#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Dates live in the database as REAL Julian day numbers (days since noon of
// 24 November 4714 BC, proleptic Gregorian), the form SQLite's own date
// functions read. The conversion goes through whole milliseconds, exactly as
// SQLite computes it, so a value written here and a value computed by SQLite
// from the same wall-clock time are the same double. Every Julian day of the
// years 1029 to 6770 shares one binary exponent, so adding whole days to a
// stored value is exact and gives the same double as converting the later
// day directly: "d + 1 = TO_DATE(next day)" holds bit for bit.
//
// Values carry no time zone: they are wall-clock date-times, as a database
// DATE is. QDateTime values made here are local times with those fields; a
// time that does not exist locally (inside a daylight-saving gap) becomes the
// first local time after the gap, on the same date.
class JulianDay
{
public:
    static constexpr qint64 MsPerDay = 86400000;

    static double fromDateTime(const QDateTime &dt);
    static double fromDate(const QDate &d) { return fromFields(d, 0); }
    static double fromFields(const QDate &d, qint64 msOfDay);

    // The date and the milliseconds since its midnight; nullopt for values
    // outside the years 1 to 9999 or not finite.
    struct Fields {
        QDate date;
        qint64 msOfDay = 0;
    };
    static std::optional<Fields> toFields(double jd);
    static QDateTime toDateTime(double jd);

    // Text forms "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS[.fff]" and the ISO "T" form;
    // used for date values that reached a date column as text.
    static std::optional<double> fromIsoText(const QString &text);

    // The client's day numbers, the one place both programs turn a
    // date-time into one: whole days since 30/12/1899 (day 0) with the time
    // of day as the fraction. An invalid date-time is day 0.
    static QDate dayZero() { return QDate(1899, 12, 30); }
    static double toDayNumber(const QDateTime &dt);
};
