/*
 * Registers on a SQLite connection the scalar functions and the one ordered aggregate that let the
 * dialect's statements run: null handling, dates, text and number functions. Each scalar is a
 * plain SQLite callback; shared helpers read arguments (isNull, numberOf, wholeOf, dateOf) and set
 * results (resultText, resultDate, resultError), and a reading helper that fails has already set
 * the error, so its caller only returns. Dates travel as REAL Julian days, split into a date and
 * milliseconds of the day by JulianDay. Every registration passes the same Clock as user data, so
 * SYSDATE, SYSTIMESTAMP and TO_DATE read one shared statement time. install has to run on a
 * connection before any statement there calls these names.
 */
#include "OracleFunctions.h"

#include "JulianDay.h"
#include "OracleCalendar.h"
#include "OracleDateFormat.h"
#include "OracleNumberFormat.h"

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace
{

using Clock = OracleFunctions::Clock;

// Empty text counts as null, as the dialect holds no empty text; a zero-length blob is not null.
bool isNull(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// Only integer and real storage counts; text that reads as a number is not numeric here.
bool isNumeric(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Null gives an empty QString, so callers cannot tell null from ''. A blob falls into the default
// branch and is read as UTF-8; the text is fetched before its byte count, the order SQLite needs
// for the count to match the converted text.
QString textOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return OracleNumberFormat::toText(sqlite3_value_double(v));
    default: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return QString::fromUtf8(t, sqlite3_value_bytes(v));
    }
    }
}

// An empty result becomes null, so no function built on this helper ever returns ''.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is freed on return.
void resultText(sqlite3_context *c, const QString &s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(c);
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// The connection's limit on one value (SQLITE_LIMIT_LENGTH), in bytes; a
// function whose text would pass it refuses it before building it, as
// SQLite's own functions do. A character takes at least a byte.
bool passaDoLimite(sqlite3_context *c, qint64 caracteres)
{
    // A limit of -1 only reads the connection's current limit without changing it. Counting
    // characters against a byte limit works because a text with more characters than the limit
    // also has more bytes.
    if (caracteres <= sqlite3_limit(sqlite3_context_db_handle(c), SQLITE_LIMIT_LENGTH, -1))
        return false;
    sqlite3_result_error_toobig(c);
    return true;
}

void resultError(sqlite3_context *c, const QString &message)
{
    const QByteArray u = message.toUtf8();
    sqlite3_result_error(c, u.constData(), int(u.size()));
}

// Passes the argument through unchanged, except empty text, which becomes null.
void resultValue(sqlite3_context *c, sqlite3_value *v)
{
    if (isNull(v))
        sqlite3_result_null(c);
    else
        sqlite3_result_value(c, v);
}

void resultDate(sqlite3_context *c, const JulianDay::Fields &p)
{
    sqlite3_result_double(c, JulianDay::fromFields(p.date, p.msOfDay));
}

// A number argument; text is read as TO_NUMBER reads it. On failure the
// error is set on the context.
std::optional<double> numberOf(sqlite3_context *c, sqlite3_value *v, const char *fn)
{
    // Integers are read as doubles too, so values beyond 2^53 lose their last digits.
    if (isNumeric(v))
        return sqlite3_value_double(v);
    QString error;
    bool integral = false;
    // An empty model makes the text parse as TO_NUMBER without a model; the integral flag is not
    // used here.
    const auto n = OracleNumberFormat::parse(textOf(v), QString(), &integral, &error);
    if (!n)
        resultError(c, QStringLiteral("%1: %2").arg(QLatin1StringView(fn), error));
    return n;
}

// A whole-number argument, truncated and kept within `limit` either way.
std::optional<qint64> wholeOf(sqlite3_context *c, sqlite3_value *v, const char *fn,
                              qint64 limit = qint64(1) << 40)
{
    // Integers are clamped directly, without a trip through double.
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return std::clamp<qint64>(sqlite3_value_int64(v), -limit, limit);
    const auto d = numberOf(c, v, fn);
    if (!d)
        return std::nullopt;
    // NaN is refused with an error rather than clamped.
    if (std::isnan(*d)) {
        resultError(c, QStringLiteral("%1: número inválido").arg(QLatin1StringView(fn)));
        return std::nullopt;
    }
    // Truncates toward zero and then clamps: -2.7 gives -2, and 1e30 with the default limit gives
    // 2^40.
    return qint64(std::clamp(std::trunc(*d), double(-limit), double(limit)));
}

std::optional<JulianDay::Fields> dateOf(sqlite3_context *c, sqlite3_value *v, const char *fn)
{
    // A number is taken as a Julian day already; text must be ISO date text; any other type, blob
    // included, ends in the "não é uma data" error.
    std::optional<double> jd;
    if (isNumeric(v))
        jd = sqlite3_value_double(v);
    else if (sqlite3_value_type(v) == SQLITE_TEXT)
        jd = JulianDay::fromIsoText(textOf(v));
    if (jd) {
        // A Julian day that toFields cannot turn into fields gives the out-of-range error instead.
        if (const auto p = JulianDay::toFields(*jd))
            return p;
        resultError(c, QStringLiteral("%1: data fora do intervalo").arg(QLatin1StringView(fn)));
        return std::nullopt;
    }
    resultError(
        c, QStringLiteral("%1: o valor '%2' não é uma data").arg(QLatin1StringView(fn), textOf(v)));
    return std::nullopt;
}

Clock *clockOf(sqlite3_context *c)
{
    // The user data is the Clock pointer given to install, which may be null.
    return static_cast<Clock *>(sqlite3_user_data(c));
}

QDateTime nowOf(sqlite3_context *c)
{
    const Clock *clock = clockOf(c);
    // When the clock has a valid statementStart, every call in the statement sees that same
    // moment; without one each call reads the wall clock.
    return clock && clock->statementStart.isValid() ? clock->statementStart
                                                    : QDateTime::currentDateTime();
}

// --- null handling -------------------------------------------------------

void fnNvl(sqlite3_context *c, int, sqlite3_value **a)
{
    // An empty a[1] also comes out as null, through resultValue.
    resultValue(c, isNull(a[0]) ? a[1] : a[0]);
}

void fnNvl2(sqlite3_context *c, int, sqlite3_value **a)
{
    resultValue(c, isNull(a[0]) ? a[2] : a[1]);
}

// DECODE matches null with null; a number is matched with text that reads
// as the same number.
bool decodeMatches(sqlite3_value *x, sqlite3_value *s)
{
    // Two nulls match each other, and a null never matches a value.
    const bool xn = isNull(x);
    const bool sn = isNull(s);
    if (xn || sn)
        return xn && sn;
    // When one side is a number, the other side's text is parsed, so 5 matches '5' whenever the
    // parse reads it as 5; text that does not parse matches no number.
    if (isNumeric(x) || isNumeric(s)) {
        bool integral = false;
        QString error;
        const auto a = isNumeric(x) ? std::optional<double>(sqlite3_value_double(x))
                                    : OracleNumberFormat::parse(textOf(x), {}, &integral, &error);
        const auto b = isNumeric(s) ? std::optional<double>(sqlite3_value_double(s))
                                    : OracleNumberFormat::parse(textOf(s), {}, &integral, &error);
        return a && b && *a == *b;
    }
    // Two texts must be equal character for character.
    return textOf(x) == textOf(s);
}

void fnDecode(sqlite3_context *c, int n, sqlite3_value **a)
{
    // The value, one search and one result are the least DECODE accepts.
    if (n < 3) {
        resultError(c, QStringLiteral("DECODE: são necessários ao menos 3 argumentos"));
        return;
    }
    // Pairs (search, result) start at index 1. With n = 6 the pairs are (1,2) and (3,4) and the
    // loop ends with i = 5, the default; with n = 5 it ends with i = 5 = n, so there is no default
    // and the result is null.
    int i = 1;
    for (; i + 1 < n; i += 2) {
        if (decodeMatches(a[0], a[i])) {
            resultValue(c, a[i + 1]);
            return;
        }
    }
    if (i < n)
        resultValue(c, a[i]); // the default
    else
        sqlite3_result_null(c);
}

// --- dates ---------------------------------------------------------------

void fnSysdate(sqlite3_context *c, int, sqlite3_value **)
{
    const QDateTime now = nowOf(c);
    // Milliseconds are dropped: 45296789 ms of the day becomes 45296000.
    const qint64 ms = now.time().msecsSinceStartOfDay();
    resultDate(c, {now.date(), ms - ms % 1000});
}

void fnSystimestamp(sqlite3_context *c, int, sqlite3_value **)
{
    const QDateTime now = nowOf(c);
    resultDate(c, {now.date(), now.time().msecsSinceStartOfDay()});
}

void fnToDate(sqlite3_context *c, int n, sqlite3_value **a)
{
    // A null value or a null model gives null before any parsing.
    if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
        sqlite3_result_null(c);
        return;
    }
    // A number alone is already a Julian day and is returned unchanged.
    if (n == 1 && isNumeric(a[0])) {
        sqlite3_result_value(c, a[0]); // already a date
        return;
    }
    const QString model = n > 1 ? textOf(a[1]) : OracleDateFormat::defaultModel();
    QString error;
    // The statement's date from nowOf is passed to the parser with the value and model; TO_DATE is
    // registered as not deterministic since its result can depend on it.
    const auto p = OracleDateFormat::parse(textOf(a[0]), model, nowOf(c).date(), &error);
    if (!p) {
        resultError(c, u"TO_DATE: "_qs + error);
        return;
    }
    resultDate(c, *p);
}

void formatDate(sqlite3_context *c, const JulianDay::Fields &d, const QString &model)
{
    QString error;
    const auto s = OracleDateFormat::format(d, model, &error);
    if (!s)
        resultError(c, u"TO_CHAR: "_qs + error);
    else
        resultText(c, *s);
}

void formatNumber(sqlite3_context *c, double v, const QString &model)
{
    QString error;
    const auto s = OracleNumberFormat::format(v, model, &error);
    if (!s)
        resultError(c, u"TO_CHAR: "_qs + error);
    else
        resultText(c, *s);
}

void fnToChar(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
        sqlite3_result_null(c);
        return;
    }
    // With one argument the value's text is returned, so a date given here comes out as its Julian
    // day number; only OMBRIL_TO_CHAR_DATA formats a date without a model.
    if (n == 1) {
        resultText(c, textOf(a[0]));
        return;
    }
    const QString model = textOf(a[1]);
    // The model alone decides between the number and the date form of TO_CHAR.
    if (OracleNumberFormat::isNumberModel(model)) {
        if (const auto v = numberOf(c, a[0], "TO_CHAR"))
            formatNumber(c, *v, model);
        return;
    }
    if (const auto d = dateOf(c, a[0], "TO_CHAR"))
        formatDate(c, *d, model);
}

void fnToCharDate(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
        sqlite3_result_null(c);
        return;
    }
    if (const auto d = dateOf(c, a[0], "TO_CHAR"))
        formatDate(c, *d, n > 1 ? textOf(a[1]) : OracleDateFormat::defaultModel());
}

void fnToNumber(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
        sqlite3_result_null(c);
        return;
    }
    // Numbers pass through unchanged, model or not.
    if (isNumeric(a[0])) {
        sqlite3_result_value(c, a[0]);
        return;
    }
    bool integral = false;
    QString error;
    const auto v = OracleNumberFormat::parse(textOf(a[0]), n > 1 ? textOf(a[1]) : QString(),
                                             &integral, &error);
    // A value the parser marks integral is stored as INTEGER, anything else as REAL.
    if (!v)
        resultError(c, u"TO_NUMBER: "_qs + error);
    else if (integral)
        sqlite3_result_int64(c, qint64(*v));
    else
        sqlite3_result_double(c, *v);
}

void dateByUnit(sqlite3_context *c, int n, sqlite3_value **a, bool rounding)
{
    const char *fn = rounding ? "ROUND" : "TRUNC";
    const auto d = dateOf(c, a[0], fn);
    if (!d)
        return;
    // Without a unit the date is cut or rounded to the day ('DD').
    const QString unit = n > 1 ? textOf(a[1]) : QStringLiteral("DD");
    QString error;
    const auto r = rounding ? OracleCalendar::round(*d, unit, &error)
                            : OracleCalendar::trunc(*d, unit, &error);
    if (!r)
        resultError(c, error);
    else
        resultDate(c, *r);
}

bool looksLikeNumberText(sqlite3_value *v)
{
    bool integral = false;
    QString error;
    return OracleNumberFormat::parse(textOf(v), {}, &integral, &error).has_value();
}

void numberByPlaces(sqlite3_context *c, int n, sqlite3_value **a, bool rounding)
{
    const char *fn = rounding ? "ROUND" : "TRUNC";
    // A text unit ('MM', 'YYYY') makes it the date form.
    if (n > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT && !looksLikeNumberText(a[1])) {
        dateByUnit(c, n, a, rounding);
        return;
    }
    qint64 places = 0;
    if (n > 1) {
        // Places are kept within -1000 and 1000.
        const auto p = wholeOf(c, a[1], fn, 1000);
        if (!p)
            return;
        places = *p;
    }
    // An integer with no negative places cannot change: ROUND(7, 2) returns 7 as it was.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && places >= 0) {
        sqlite3_result_value(c, a[0]);
        return;
    }
    const auto v = numberOf(c, a[0], fn);
    if (!v)
        return;
    const double r = rounding ? OracleNumberFormat::round(*v, int(places))
                              : OracleNumberFormat::trunc(*v, int(places));
    // An integer rounded to negative places stays an integer, e.g. ROUND(1234, -2) gives 1200; the
    // 9.2e18 bound keeps the cast within qint64.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && std::abs(r) < 9.2e18)
        sqlite3_result_int64(c, qint64(r));
    else
        sqlite3_result_double(c, r);
}

void fnTrunc(sqlite3_context *c, int n, sqlite3_value **a)
{
    // A null value or null places gives null before the numeric or date form is chosen.
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        sqlite3_result_null(c);
    else
        numberByPlaces(c, n, a, false);
}

void fnRound(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        sqlite3_result_null(c);
    else
        numberByPlaces(c, n, a, true);
}

void fnTruncDate(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        sqlite3_result_null(c);
    else
        dateByUnit(c, n, a, false);
}

void fnRoundDate(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1])))
        sqlite3_result_null(c);
    else
        dateByUnit(c, n, a, true);
}

void fnAddMonths(sqlite3_context *c, int, sqlite3_value **a)
{
    if (isNull(a[0]) || isNull(a[1])) {
        sqlite3_result_null(c);
        return;
    }
    const auto d = dateOf(c, a[0], "ADD_MONTHS");
    if (!d)
        return;
    // Months are kept within plus or minus one million.
    const auto months = wholeOf(c, a[1], "ADD_MONTHS", 1000000);
    if (!months)
        return;
    QString error;
    const auto r = OracleCalendar::addMonths(*d, *months, &error);
    if (!r)
        resultError(c, error);
    else
        resultDate(c, *r);
}

void fnLastDay(sqlite3_context *c, int, sqlite3_value **a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    if (const auto d = dateOf(c, a[0], "LAST_DAY"))
        resultDate(c, OracleCalendar::lastDay(*d));
}

void fnMonthsBetween(sqlite3_context *c, int, sqlite3_value **a)
{
    if (isNull(a[0]) || isNull(a[1])) {
        sqlite3_result_null(c);
        return;
    }
    const auto x = dateOf(c, a[0], "MONTHS_BETWEEN");
    if (!x)
        return;
    const auto y = dateOf(c, a[1], "MONTHS_BETWEEN");
    if (!y)
        return;
    // The result is a REAL count of months from the second date to the first, as
    // OracleCalendar::monthsBetween computes it.
    sqlite3_result_double(c, OracleCalendar::monthsBetween(*x, *y));
}

// --- text ----------------------------------------------------------------

void fnInstr(sqlite3_context *c, int n, sqlite3_value **a)
{
    // Any null argument, empty text included, gives null; so the searched text is never empty.
    for (int i = 0; i < n; ++i) {
        if (isNull(a[i])) {
            sqlite3_result_null(c);
            return;
        }
    }
    const QString s = textOf(a[0]);
    const QString sub = textOf(a[1]);
    qint64 pos = 1;
    qint64 occurrence = 1;
    if (n > 2) {
        const auto p = wholeOf(c, a[2], "INSTR");
        if (!p)
            return;
        pos = *p;
    }
    if (n > 3) {
        const auto o = wholeOf(c, a[3], "INSTR");
        if (!o)
            return;
        occurrence = *o;
    }
    // A position is allowed to be zero, an occurrence is not.
    if (occurrence < 1) {
        resultError(c, QStringLiteral("INSTR: a ocorrência deve ser maior que zero"));
        return;
    }
    qint64 found = 0;
    // A positive position searches forward from 0-based index pos - 1, and after a match restarts
    // one character later, so overlapping matches count: INSTR('aaa', 'aa', 1, 2) finds 0, then 1,
    // and gives 2.
    if (pos > 0) {
        qint64 from = pos - 1;
        for (qint64 count = 0; from <= s.size();) {
            const qsizetype idx = s.indexOf(sub, from);
            if (idx < 0)
                break;
            if (++count == occurrence) {
                found = idx + 1;
                break;
            }
            from = idx + 1;
        }
    } else if (pos < 0) {
        qint64 start = s.size() + pos; // 0-based start of the backward search
        for (qint64 count = 0; start >= 0;) {
            const qsizetype idx = s.lastIndexOf(sub, start);
            if (idx < 0)
                break;
            if (++count == occurrence) {
                found = idx + 1;
                break;
            }
            start = idx - 1;
        }
    }
    // 0 means not found, and a position of 0 always gives 0.
    sqlite3_result_int64(c, found);
}

void fnSubstr(sqlite3_context *c, int n, sqlite3_value **a)
{
    for (int i = 0; i < n; ++i) {
        if (isNull(a[i])) {
            sqlite3_result_null(c);
            return;
        }
    }
    const QString s = textOf(a[0]);
    const auto pos = wholeOf(c, a[1], "SUBSTR");
    if (!pos)
        return;
    // Position 0 is read as 1, and a negative one counts from the end: SUBSTR('abcdef', -2) starts
    // at 4 and gives 'ef'.
    qint64 start = *pos > 0 ? *pos - 1 : (*pos == 0 ? 0 : s.size() + *pos);
    // A start past either end gives null, e.g. position 7 or -7 on six characters.
    if (start < 0 || start >= s.size()) {
        sqlite3_result_null(c);
        return;
    }
    qint64 length = s.size() - start;
    if (n > 2) {
        const auto l = wholeOf(c, a[2], "SUBSTR");
        if (!l)
            return;
        // A length below 1 gives null, as the dialect holds no empty text.
        if (*l < 1) {
            sqlite3_result_null(c);
            return;
        }
        length = std::min(length, *l);
    }
    resultText(c, s.mid(start, length));
}

void pad(sqlite3_context *c, int n, sqlite3_value **a, bool left)
{
    for (int i = 0; i < n; ++i) {
        if (isNull(a[i])) {
            sqlite3_result_null(c);
            return;
        }
    }
    const QString s = textOf(a[0]);
    // The width is kept within 4,000,000 characters.
    const auto width = wholeOf(c, a[1], left ? "LPAD" : "RPAD", 4000000);
    if (!width)
        return;
    if (*width < 1) {
        sqlite3_result_null(c);
        return;
    }
    // A text at least as long as the width is cut to it on the right for both sides:
    // LPAD('abcdef', 3) gives 'abc'.
    if (s.size() >= *width) {
        resultText(c, s.left(*width));
        return;
    }
    const QString with = n > 2 ? textOf(a[2]) : QStringLiteral(" ");
    QString fill;
    const qint64 missing = *width - s.size();
    // The pad text is repeated and then cut: LPAD('7', 4, 'ab') needs 3, builds 'abab', keeps
    // 'aba' and gives 'aba7'. An empty pad text is null and returns earlier, so this loop always
    // grows.
    while (fill.size() < missing)
        fill += with;
    fill.truncate(missing);
    resultText(c, left ? fill + s : s + fill);
}

void fnLpad(sqlite3_context *c, int n, sqlite3_value **a)
{
    pad(c, n, a, true);
}

void fnRpad(sqlite3_context *c, int n, sqlite3_value **a)
{
    pad(c, n, a, false);
}

void fnUpper(sqlite3_context *c, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        sqlite3_result_null(c);
    else
        resultText(c, textOf(a[0]).toUpper());
}

void fnLower(sqlite3_context *c, int, sqlite3_value **a)
{
    if (isNull(a[0]))
        sqlite3_result_null(c);
    else
        resultText(c, textOf(a[0]).toLower());
}

// Trims the characters of `set` (a blank by default) from the chosen ends.
void trim(sqlite3_context *c, int n, sqlite3_value **a, bool front, bool back)
{
    if (isNull(a[0]) || (n > 1 && isNull(a[1]))) {
        sqlite3_result_null(c);
        return;
    }
    const QString s = textOf(a[0]);
    const QString set = n > 1 ? textOf(a[1]) : QStringLiteral(" ");
    qsizetype b = 0;
    qsizetype e = s.size();
    // Each character of set is trimmed wherever it stands: LTRIM('xyxab', 'xy') gives 'ab'; a text
    // trimmed away entirely becomes null.
    while (front && b < e && set.contains(s.at(b)))
        ++b;
    while (back && e > b && set.contains(s.at(e - 1)))
        --e;
    resultText(c, s.mid(b, e - b));
}

void fnTrim(sqlite3_context *c, int n, sqlite3_value **a)
{
    trim(c, n, a, true, true);
}

void fnLtrim(sqlite3_context *c, int n, sqlite3_value **a)
{
    trim(c, n, a, true, false);
}

void fnRtrim(sqlite3_context *c, int n, sqlite3_value **a)
{
    trim(c, n, a, false, true);
}

void fnLength(sqlite3_context *c, int, sqlite3_value **a)
{
    // A blob's length is its byte count; text is counted in UTF-16 code units of the QString, and
    // a number by its text, so 123 gives 3.
    if (isNull(a[0]))
        sqlite3_result_null(c);
    else if (sqlite3_value_type(a[0]) == SQLITE_BLOB)
        sqlite3_result_int64(c, sqlite3_value_bytes(a[0]));
    else
        sqlite3_result_int64(c, textOf(a[0]).size());
}

void fnReplace(sqlite3_context *c, int n, sqlite3_value **a)
{
    if (isNull(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    // A null search text returns the source unchanged.
    if (isNull(a[1])) {
        resultValue(c, a[0]);
        return;
    }
    QString s = textOf(a[0]);
    const QString what = textOf(a[1]);
    // A missing or null replacement removes each occurrence.
    const QString with = n > 2 && !isNull(a[2]) ? textOf(a[2]) : QString();
    const qint64 times = what.isEmpty() ? s.size() + 1 : s.count(what);
    // The result length is worked out before replacing: 'aaa' with 'a' replaced by 'xyz' gives 3 +
    // 3 × 2 = 9.
    if (passaDoLimite(c, s.size() + times * (with.size() - what.size())))
        return;
    resultText(c, s.replace(what, with));
}

// The concatenation operator: null reads as empty text; an empty result is
// null.
void fnConcat(sqlite3_context *c, int, sqlite3_value **a)
{
    // textOf reads null as empty text, so 'a' || NULL gives 'a', and NULL || NULL gives '' and
    // then null through resultText.
    const QString x = textOf(a[0]);
    const QString y = textOf(a[1]);
    if (passaDoLimite(c, x.size() + y.size()))
        return;
    resultText(c, x + y);
}

// --- numbers -------------------------------------------------------------

// A real number written in a statement whose values are bound (SqlShape),
// given as its text: SQLite reads it with the routine it reads a literal
// with, so the value is the one the written statement would have had, to
// the last bit. Like a literal, the call has no affinity.
void fnWrittenNumber(sqlite3_context *c, int, sqlite3_value **a)
{
    // Text is converted with SQLite's own text-to-real reading; any other value is returned as it
    // came.
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT)
        sqlite3_result_double(c, sqlite3_value_double(a[0]));
    else
        sqlite3_result_value(c, a[0]);
}

void fnMod(sqlite3_context *c, int, sqlite3_value **a)
{
    if (isNull(a[0]) || isNull(a[1])) {
        sqlite3_result_null(c);
        return;
    }
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
        const qint64 m = sqlite3_value_int64(a[0]);
        const qint64 d = sqlite3_value_int64(a[1]);
        // A zero divisor gives the dividend, and -1 gives 0 without dividing, which keeps the
        // smallest qint64 from overflowing in %. The sign follows the dividend: MOD(-7, 3) gives
        // -1.
        sqlite3_result_int64(c, d == 0 ? m : (d == -1 ? 0 : m % d));
        return;
    }
    const auto m = numberOf(c, a[0], "MOD");
    if (!m)
        return;
    const auto d = numberOf(c, a[1], "MOD");
    if (!d)
        return;
    // For reals it is m - d × trunc(m / d): MOD(7.5, 2) gives 7.5 - 2 × 3 = 1.5.
    sqlite3_result_double(c, *d == 0 ? *m : *m - *d * std::trunc(*m / *d));
}

// GREATEST and LEAST compare as the first argument's type: numbers as
// numbers, anything else as text. Any null gives null.
void extreme(sqlite3_context *c, int n, sqlite3_value **a, bool greatest)
{
    if (n < 1) {
        resultError(c, QStringLiteral("%1: é necessário ao menos um argumento")
                           .arg(greatest ? u"GREATEST"_qs : u"LEAST"_qs));
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (isNull(a[i])) {
            sqlite3_result_null(c);
            return;
        }
    }
    const char *fn = greatest ? "GREATEST" : "LEAST";
    // When the first argument is a number, each other one is read as a number, and text that does
    // not parse ends with an error.
    if (isNumeric(a[0])) {
        int best = 0;
        double bestValue = sqlite3_value_double(a[0]);
        for (int i = 1; i < n; ++i) {
            const auto v = numberOf(c, a[i], fn);
            if (!v)
                return;
            if (greatest ? *v > bestValue : *v < bestValue) {
                best = i;
                bestValue = *v;
            }
        }
        // A numeric winner is returned as it came; a winner that was parsed from text is returned
        // as REAL.
        if (isNumeric(a[best]))
            sqlite3_result_value(c, a[best]);
        else
            sqlite3_result_double(c, bestValue);
        return;
    }
    int best = 0;
    QString bestText = textOf(a[0]);
    for (int i = 1; i < n; ++i) {
        const QString t = textOf(a[i]);
        // Text compares by QString's ordering of UTF-16 code units, so 'B' sorts before 'a'.
        if (greatest ? t > bestText : t < bestText) {
            best = i;
            bestText = t;
        }
    }
    // A numeric winner in the text form is returned as text, so the result's type follows the
    // first argument.
    if (isNumeric(a[best]))
        resultText(c, bestText);
    else
        sqlite3_result_value(c, a[best]);
}

void fnGreatest(sqlite3_context *c, int n, sqlite3_value **a)
{
    extreme(c, n, a, true);
}

void fnLeast(sqlite3_context *c, int n, sqlite3_value **a)
{
    extreme(c, n, a, false);
}

// --- ordered text aggregation --------------------------------------------

// OMBRIL_LISTAGG(x, sep, key1, flags1, key2, flags2, ...), what the dialect
// layer writes for LISTAGG ... WITHIN GROUP (ORDER BY ...): the non-null
// values of x as text, in the order of the keys, joined by sep (null: no
// separator); null when there is none. flags: 1 descending, 2 nulls first.
// Keys compare as SQLite compares them without a collation: numbers before
// texts before blobs, texts by their bytes.
struct ListaggLinha {
    // The value's text, taken when the row arrived.
    QString texto;
    // Copies of the row's order keys, owned by the row until the state is destroyed.
    std::vector<sqlite3_value *> chaves;
};

struct ListaggEstado {
    QString separador;
    // One entry per key, taken from the first row of the group.
    std::vector<int> flags;
    std::vector<ListaggLinha> linhas;
    qint64 caracteres = 0; // of the result, separators included

    // Frees each copied key; the vector only holds the pointers.
    ~ListaggEstado()
    {
        for (ListaggLinha &l : linhas)
            for (sqlite3_value *v : l.chaves)
                sqlite3_value_free(v);
    }
};

// Sorting class of a value that is not null: 0 numbers, 1 text, 2 anything else.
int classeDe(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 0;
    case SQLITE_TEXT:
        return 1;
    default:
        return 2;
    }
}

// <0, 0, >0 as a sorts before, with or after b, both not null.
int comparaChave(sqlite3_value *a, sqlite3_value *b)
{
    const int ca = classeDe(a), cb = classeDe(b);
    // Different classes compare by class alone, so any number sorts before any text.
    if (ca != cb)
        return ca - cb;
    if (ca == 0) {
        // Two integers compare as qint64, keeping the precision a double would lose.
        if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
            const qint64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const void *pa =
        ca == 1 ? static_cast<const void *>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const int na = sqlite3_value_bytes(a);
    const void *pb =
        cb == 1 ? static_cast<const void *>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    const int nb = sqlite3_value_bytes(b);
    // Bytes of the common prefix decide first, then the shorter value sorts first: 'ab' before
    // 'abc'.
    const int r = std::memcmp(pa, pb, size_t(std::min(na, nb)));
    return r != 0 ? r : na - nb;
}

ListaggEstado **estadoListagg(sqlite3_context *c, bool criar)
{
    // The aggregate context holds only a pointer to the state; SQLite zero-fills it on the first
    // allocation, so *p is null until the first row. With criar false, final gets null when no row
    // ever ran step.
    return static_cast<ListaggEstado **>(
        sqlite3_aggregate_context(c, criar ? int(sizeof(ListaggEstado *)) : 0));
}

void listaggStep(sqlite3_context *c, int n, sqlite3_value **a)
{
    // The arguments must be the value and separator followed by whole (key, flags) pairs, so their
    // count is even and at least 2.
    if (n < 2 || (n - 2) % 2 != 0) {
        sqlite3_result_error(c, "LISTAGG: argumentos inválidos", -1);
        return;
    }
    ListaggEstado **p = estadoListagg(c, true);
    if (!p) {
        sqlite3_result_error_nomem(c);
        return;
    }
    // The separator and flags are read from the first row only; later rows' values for them are
    // ignored.
    if (!*p) {
        *p = new ListaggEstado;
        (*p)->separador = textOf(a[1]);
        for (int k = 3; k < n; k += 2)
            (*p)->flags.push_back(int(sqlite3_value_int(a[k])));
    }
    // A null value adds nothing, not even to the count of characters.
    if (isNull(a[0]))
        return;
    ListaggLinha linha;
    linha.texto = textOf(a[0]);
    // What the result will hold is counted as it comes, so that a group
    // too large for one value ends the query before it fills memory.
    (*p)->caracteres += linha.texto.size() + (*p)->separador.size();
    if (passaDoLimite(c, (*p)->caracteres))
        return;
    for (int k = 2; k < n; k += 2) {
        // The key is copied because argument values are valid only during this call.
        sqlite3_value *copia = sqlite3_value_dup(a[k]);
        if (!copia) {
            // On failure the keys already copied for this row are freed, as the row is never
            // stored.
            for (sqlite3_value *v : linha.chaves)
                sqlite3_value_free(v);
            sqlite3_result_error_nomem(c);
            return;
        }
        linha.chaves.push_back(copia);
    }
    (*p)->linhas.push_back(std::move(linha));
}

void listaggFinal(sqlite3_context *c)
{
    ListaggEstado **p = estadoListagg(c, false);
    if (!p || !*p) {
        sqlite3_result_null(c);
        return;
    }
    // The unique_ptr takes the state and *p is cleared, so the state is deleted once, here; SQLite
    // frees only the pointer slot.
    std::unique_ptr<ListaggEstado> estado(*p);
    *p = nullptr;
    const std::vector<int> &flags = estado->flags;
    // stable_sort keeps the arrival order of rows whose keys are all equal.
    std::stable_sort(estado->linhas.begin(), estado->linhas.end(),
                     [&flags](const ListaggLinha &x, const ListaggLinha &y) {
                         for (size_t k = 0; k < flags.size(); ++k) {
                             const bool desc = (flags[k] & 1) != 0;
                             const bool nullsPrimeiro = (flags[k] & 2) != 0;
                             const bool nx = isNull(x.chaves[k]), ny = isNull(y.chaves[k]);
                             if (nx || ny) {
                                 if (nx == ny)
                                     continue;
                                 // Null against a value ignores the direction: the null goes first
                                 // only when flag 2 is set.
                                 return nx == nullsPrimeiro;
                             }
                             const int r = comparaChave(x.chaves[k], y.chaves[k]);
                             if (r != 0)
                                 return desc ? r > 0 : r < 0;
                         }
                         // Rows equal on every key are not less than each other.
                         return false;
                     });
    QStringList textos;
    for (const ListaggLinha &l : estado->linhas)
        textos << l.texto;
    // A null separator is empty text, so the texts are joined with nothing; a group whose values
    // were all null joins to '' and gives null.
    resultText(c, textos.join(estado->separador));
}

struct Registration {
    const char *name;
    // SQLite picks the registration by name and argument count, which is why several names appear
    // once per count.
    int args; // -1: any number
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

const Registration Functions[] = {
    {"NVL", 2, fnNvl, true},
    {"NVL2", 3, fnNvl2, true},
    {"DECODE", -1, fnDecode, true},
    {"SYSDATE", 0, fnSysdate, false},
    {"SYSTIMESTAMP", 0, fnSystimestamp, false},
    {"TO_DATE", 1, fnToDate, false},
    {"TO_DATE", 2, fnToDate, false},
    {"TO_CHAR", 1, fnToChar, true},
    {"TO_CHAR", 2, fnToChar, true},
    {"OMBRIL_TO_CHAR_DATA", 1, fnToCharDate, true},
    {"OMBRIL_TO_CHAR_DATA", 2, fnToCharDate, true},
    {"TO_NUMBER", 1, fnToNumber, true},
    {"TO_NUMBER", 2, fnToNumber, true},
    {"TRUNC", 1, fnTrunc, true},
    {"TRUNC", 2, fnTrunc, true},
    {"ROUND", 1, fnRound, true},
    {"ROUND", 2, fnRound, true},
    {"OMBRIL_TRUNC_DATA", 1, fnTruncDate, true},
    {"OMBRIL_TRUNC_DATA", 2, fnTruncDate, true},
    {"OMBRIL_ROUND_DATA", 1, fnRoundDate, true},
    {"OMBRIL_ROUND_DATA", 2, fnRoundDate, true},
    {"ADD_MONTHS", 2, fnAddMonths, true},
    {"LAST_DAY", 1, fnLastDay, true},
    {"MONTHS_BETWEEN", 2, fnMonthsBetween, true},
    {"INSTR", 2, fnInstr, true},
    {"INSTR", 3, fnInstr, true},
    {"INSTR", 4, fnInstr, true},
    {"SUBSTR", 2, fnSubstr, true},
    {"SUBSTR", 3, fnSubstr, true},
    {"LPAD", 2, fnLpad, true},
    {"LPAD", 3, fnLpad, true},
    {"RPAD", 2, fnRpad, true},
    {"RPAD", 3, fnRpad, true},
    {"UPPER", 1, fnUpper, true},
    {"LOWER", 1, fnLower, true},
    {"TRIM", 1, fnTrim, true},
    {"LTRIM", 1, fnLtrim, true},
    {"LTRIM", 2, fnLtrim, true},
    {"RTRIM", 1, fnRtrim, true},
    {"RTRIM", 2, fnRtrim, true},
    {"LENGTH", 1, fnLength, true},
    {"REPLACE", 2, fnReplace, true},
    {"REPLACE", 3, fnReplace, true},
    {"MOD", 2, fnMod, true},
    {"GREATEST", -1, fnGreatest, true},
    {"LEAST", -1, fnLeast, true},
    {"OMBRIL_CONCAT", 2, fnConcat, true},
    {"OMBRIL_NUMERO_ESCRITO", 1, fnWrittenNumber, true},
};

} // namespace

bool OracleFunctions::install(sqlite3 *db, Clock *clock, QString *error)
{
    for (const Registration &r : Functions) {
        // Functions marked deterministic may have their calls factored out by SQLite; the
        // clock-reading ones are not marked.
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The clock goes in as user data for every function.
        const int rc = sqlite3_create_function_v2(db, r.name, r.args, flags, clock, r.fn, nullptr,
                                                  nullptr, nullptr);
        // The first failure stops the loop with its message; functions already registered stay on
        // the connection.
        if (rc != SQLITE_OK) {
            *error = QStringLiteral("não foi possível registrar a função %1: %2")
                         .arg(QLatin1StringView(r.name), QString::fromUtf8(sqlite3_errmsg(db)));
            return false;
        }
    }
    // The aggregate takes a step and a final callback instead of a scalar one, so it is registered
    // on its own.
    if (sqlite3_create_function_v2(db, "OMBRIL_LISTAGG", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   clock, nullptr, listaggStep, listaggFinal,
                                   nullptr) != SQLITE_OK) {
        *error = QStringLiteral("não foi possível registrar a função OMBRIL_LISTAGG: %1")
                     .arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    return true;
}
