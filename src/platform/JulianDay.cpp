#include "JulianDay.h"

#include <QRegularExpression>
#include <QTime>

#include <cmath>

double JulianDay::toDayNumber(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    return double(dt.date().toJulianDay() - dayZero().toJulianDay()) +
           double(dt.time().msecsSinceStartOfDay()) / MsPerDay;
}

namespace
{
// QDate::toJulianDay() is the day number of the date's noon; its midnight is
// half a day earlier.
constexpr qint64 HalfDayMs = JulianDay::MsPerDay / 2;
const QDate FirstDate(1, 1, 1);
const QDate LastDate(9999, 12, 31);
} // namespace

double JulianDay::fromFields(const QDate &d, qint64 msOfDay)
{
    const qint64 ms = d.toJulianDay() * MsPerDay - HalfDayMs + msOfDay;
    return double(ms) / double(MsPerDay);
}

double JulianDay::fromDateTime(const QDateTime &dt)
{
    return fromFields(dt.date(), dt.time().msecsSinceStartOfDay());
}

std::optional<JulianDay::Fields> JulianDay::toFields(double jd)
{
    if (!std::isfinite(jd))
        return std::nullopt;
    const double msD = jd * double(MsPerDay) + double(HalfDayMs);
    if (msD < double(FirstDate.toJulianDay()) * MsPerDay ||
        msD >= double(LastDate.toJulianDay() + 1) * MsPerDay)
        return std::nullopt;
    // Round to the millisecond as SQLite does, then split.
    const qint64 ms = qint64(std::floor(msD + 0.5));
    const qint64 day = ms / MsPerDay;
    Fields p;
    p.date = QDate::fromJulianDay(day);
    p.msOfDay = ms - day * MsPerDay;
    return p;
}

QDateTime JulianDay::toDateTime(double jd)
{
    const auto p = toFields(jd);
    if (!p)
        return {};
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(p->msOfDay));
    QDateTime dt(p->date, time);
    // A wall-clock time inside a daylight-saving gap does not exist locally
    // (midnight of the day summer time began, in zones that began it at
    // midnight); the first local time after the gap keeps the date.
    for (int quarter = 1; !dt.isValid() && quarter <= 12; ++quarter)
        dt = QDateTime(p->date, time.addSecs(quarter * 900));
    return dt;
}

std::optional<double> JulianDay::fromIsoText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    const int h = m.captured(4).toInt();
    const int mi = m.captured(5).toInt();
    const int s = m.captured(6).toInt();
    QString frac = m.captured(7);
    while (frac.size() < 3)
        frac += u'0';
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return fromFields(d, ((h * 60 + mi) * 60 + s) * 1000LL + frac.toInt());
}
