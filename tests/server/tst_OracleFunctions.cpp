/*
 * Evaluates each dialect function by running select <expression> from dual on a real database
 * opened once through the fixture. Each result is compared with a hand-worked value on both its
 * value and its QVariant type. values_data builds the table of expressions, grouped by function,
 * and values checks each row. errors_data and errors do the same for expressions that must fail,
 * matching a fragment of the error message. Helpers in the anonymous namespace build expected
 * date-times, 64-bit integers and TO_DATE literals so the rows stay short.
 */
#include "DatabaseFixture.h"
#include "SqlFailure.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QTest>

namespace
{

// Builds an expected local date-time whose time parts default to midnight; date results of the
// dialect are compared with these.
QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// Wraps the value as a qint64 QVariant so its type id matches what the database returns for whole
// numbers; a plain int literal would carry a different type and fail the type check in values.
QVariant i64(qint64 v)
{
    return QVariant(v);
}

// A literal of the utility library's date-time form.
QString lit(const QString &dateTime)
{
    // E.g. lit("05/03/2024 07:08:09") gives TO_DATE('05/03/2024 07:08:09','DD/MM/YYYY
    // HH24:MI:SS').
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')").arg(dateTime);
}

// The same for a date alone, which TO_DATE reads as midnight.
QString litDay(const QString &date)
{
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(date);
}

} // namespace

// Each function of the dialect, run on a real database file, against values
// worked out by hand from the dialect's rules.
class TestOracleFunctions : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;
    // Opened in initTestCase; every row of both tests runs on this one connection.
    std::unique_ptr<TSqliteDatabase> m_db;

private slots:
    void initTestCase()
    {
        m_db = m_fixture.open();
        QVERIFY(m_db->IsOpen());
    }

    void values_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");

        // NVL, NVL2, DECODE
        QTest::newRow("NVL of null") << "NVL(NULL, 'x')" << QVariant(u"x"_qs);
        // Empty text is null, so NVL falls back to 'x' just as it does for NULL.
        QTest::newRow("NVL of empty text") << "NVL('', 'x')" << QVariant(u"x"_qs);
        QTest::newRow("NVL of value") << "NVL('a', 'x')" << QVariant(u"a"_qs);
        // The fallback keeps its integer type: 5 comes back as a qint64, not as text or a double.
        QTest::newRow("NVL keeps number type") << "NVL(NULL, 5)" << i64(5);
        QTest::newRow("NVL2 null") << "NVL2(NULL, 'a', 'b')" << QVariant(u"b"_qs);
        QTest::newRow("NVL2 value") << "NVL2(1, 'a', 'b')" << QVariant(u"a"_qs);
        QTest::newRow("DECODE match")
            << "DECODE(2, 1, 'um', 2, 'dois', 'outro')" << QVariant(u"dois"_qs);
        QTest::newRow("DECODE default")
            << "DECODE(3, 1, 'um', 2, 'dois', 'outro')" << QVariant(u"outro"_qs);
        // With no default, an unmatched DECODE gives null.
        QTest::newRow("DECODE no default") << "DECODE(3, 1, 'um', 2, 'dois')" << QVariant();
        // Unlike =, DECODE treats NULL as matching NULL.
        QTest::newRow("DECODE null matches null")
            << "DECODE(NULL, 1, 'um', NULL, 'nulo', 'x')" << QVariant(u"nulo"_qs);
        QTest::newRow("DECODE flag") << "DECODE('S', 'S', 1, 0)" << i64(1);
        // The number 1 matches the text '1', so DECODE compares across types.
        QTest::newRow("DECODE number and text")
            << "DECODE(1, '1', 'sim', 'nao')" << QVariant(u"sim"_qs);

        // TO_CHAR of dates
        const QString d = lit(u"05/03/2024 07:08:09"_qs);
        // The date cases below use 5 March 2024 07:08:09, a Tuesday.
        QTest::newRow("TO_CHAR DD/MM/YYYY")
            << "TO_CHAR(" + d + ", 'DD/MM/YYYY')" << QVariant(u"05/03/2024"_qs);
        QTest::newRow("TO_CHAR YYYY") << "TO_CHAR(" + d + ", 'YYYY')" << QVariant(u"2024"_qs);
        QTest::newRow("TO_CHAR HH24:MI:SS")
            << "TO_CHAR(" + d + ", 'HH24:MI:SS')" << QVariant(u"07:08:09"_qs);
        QTest::newRow("TO_CHAR date and time")
            << "TO_CHAR(" + d + ", 'DD/MM/YYYY HH24:MI:SS')" << QVariant(u"05/03/2024 07:08:09"_qs);
        QTest::newRow("TO_CHAR sortable")
            << "TO_CHAR(" + d + ",'YYYY/MM/DD HH24:MI')" << QVariant(u"2024/03/05 07:08"_qs);
        // RRRR prints the full four-digit year, like YYYY.
        QTest::newRow("TO_CHAR RRRR")
            << "TO_CHAR(" + d + ", 'DD/MM/RRRR')" << QVariant(u"05/03/2024"_qs);
        // 19:30 on a 12-hour clock is 07:30 with PM.
        QTest::newRow("TO_CHAR 12-hour")
            << "TO_CHAR(" + lit(u"05/03/2024 19:30:00"_qs) + ", 'HH:MI AM')"
            << QVariant(u"07:30 PM"_qs);
        QTest::newRow("TO_CHAR month abbreviation")
            << "TO_CHAR(" + d + ", 'DD-MON-YYYY')" << QVariant(u"05-MAR-2024"_qs);
        // Month is padded to 9 characters, the length of September, so March gains 4 blanks.
        QTest::newRow("TO_CHAR month padded")
            << "TO_CHAR(" + d + ", 'Month')" << QVariant(u"March    "_qs);
        // FM drops the padding from both the month name and the day, so 05 prints as 5.
        QTest::newRow("TO_CHAR fill mode")
            << "TO_CHAR(" + d + ", 'FMMonth DD')" << QVariant(u"March 5"_qs);
        // DY is the abbreviated day name and D the day of the week counted from Sunday as 1, so
        // Tuesday is 3.
        QTest::newRow("TO_CHAR day names") << "TO_CHAR(" + d + ", 'DY D')" << QVariant(u"TUE 3"_qs);
        // 31 days of January, 29 of leap February and 5 of March give day 65, padded to three
        // digits.
        QTest::newRow("TO_CHAR day of year") << "TO_CHAR(" + d + ", 'DDD')" << QVariant(u"065"_qs);
        // Text in double quotes inside the model is copied as written.
        QTest::newRow("TO_CHAR quoted text")
            << "TO_CHAR(" + d + ", 'DD \"de\" MM')" << QVariant(u"05 de 03"_qs);
        // J is the Julian day number, which for 1 January 2000 is 2451545.
        QTest::newRow("TO_CHAR julian day")
            << "TO_CHAR(" + litDay(u"01/01/2000"_qs) + ", 'J')" << QVariant(u"2451545"_qs);

        // TO_CHAR of numbers
        QTest::newRow("TO_CHAR zeros keep the sign place")
            << "TO_CHAR(123, '0000000000')" << QVariant(u" 0000000123"_qs);
        // The rows here show that a number model keeps one leading place for the sign: ten zeros
        // give eleven characters for 123, while FM drops that place, so 1234.5 prints as 1,234.50,
        // with G as the comma and D as the point.
        QTest::newRow("TO_CHAR groups and decimals")
            << "TO_CHAR(1234.5, 'FM9G999D00')" << QVariant(u"1,234.50"_qs);
        // Without FM, '999' is four wide: -5 takes the sign place and one digit, leaving two
        // blanks.
        QTest::newRow("TO_CHAR negative") << "TO_CHAR(-5, '999')" << QVariant(u"  -5"_qs);
        // 12345 needs five digits but the model has three, so the whole width of four is filled
        // with #.
        QTest::newRow("TO_CHAR overflow") << "TO_CHAR(12345, '999')" << QVariant(u"####"_qs);
        // Rounding is decimal and half away from zero; 2.675 as a binary double lies just below
        // its decimal value and would otherwise give 2.67.
        QTest::newRow("TO_CHAR rounds half away")
            << "TO_CHAR(2.675, 'FM990.00')" << QVariant(u"2.68"_qs);
        // With no model, a fraction below one drops its leading zero, and a whole value such as
        // 10.0 drops its .0.
        QTest::newRow("TO_CHAR plain fraction") << "TO_CHAR(0.5)" << QVariant(u".5"_qs);
        QTest::newRow("TO_CHAR plain whole") << "TO_CHAR(10.0)" << QVariant(u"10"_qs);

        // TO_NUMBER
        QTest::newRow("TO_NUMBER integer") << "TO_NUMBER('12')" << i64(12);
        // Whole results come back as qint64 and fractional ones as double, so the type check in
        // values tells 12 from 12.5.
        QTest::newRow("TO_NUMBER decimal") << "TO_NUMBER('12.50')" << QVariant(12.5);
        // Blanks around the number are ignored.
        QTest::newRow("TO_NUMBER blanks") << "TO_NUMBER(' 7 ')" << i64(7);
        // With a model, G reads the comma as grouping and D reads the point as decimal; without a
        // model, '12,5' fails, as errors_data shows.
        QTest::newRow("TO_NUMBER with model")
            << "TO_NUMBER('1,234.5', '9G999D9')" << QVariant(1234.5);

        // ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN
        QTest::newRow("ADD_MONTHS into leap February")
            << "ADD_MONTHS(" + litDay(u"31/01/2024"_qs) + ", 1)" << QVariant(dt(2024, 2, 29));
        // 31 January plus one month would pass the end of February, so the day is cut to the
        // month's last day: 29 in 2024, 28 in 2023.
        QTest::newRow("ADD_MONTHS into short February")
            << "ADD_MONTHS(" + litDay(u"31/01/2023"_qs) + ", 1)" << QVariant(dt(2023, 2, 28));
        // 29 February plus 12 months has no 29th in 2025, so the result is the 28th.
        QTest::newRow("ADD_MONTHS from 29 February")
            << "ADD_MONTHS(" + litDay(u"29/02/2024"_qs) + ", 12)" << QVariant(dt(2025, 2, 28));
        // A start on the last day of its month ends on the last day of the target month, so 28
        // February 2023 moves to 31 March, not 28 March.
        QTest::newRow("ADD_MONTHS last day stays last day")
            << "ADD_MONTHS(" + litDay(u"28/02/2023"_qs) + ", 1)" << QVariant(dt(2023, 3, 31));
        // 30 April is April's last day, so by the same rule the result is 31 May.
        QTest::newRow("ADD_MONTHS 30 April to 31 May")
            << "ADD_MONTHS(" + litDay(u"30/04/2024"_qs) + ", 1)" << QVariant(dt(2024, 5, 31));
        // Two months back from 15 January is 15 November of the year before, and the time of day
        // is kept.
        QTest::newRow("ADD_MONTHS backwards keeps time")
            << "ADD_MONTHS(" + lit(u"15/01/2024 10:30:00"_qs) + ", -2)"
            << QVariant(dt(2023, 11, 15, 10, 30));
        QTest::newRow("LAST_DAY leap February")
            << "LAST_DAY(" + litDay(u"10/02/2024"_qs) + ")" << QVariant(dt(2024, 2, 29));
        QTest::newRow("LAST_DAY common February")
            << "LAST_DAY(" + litDay(u"10/02/2023"_qs) + ")" << QVariant(dt(2023, 2, 28));
        // 2000 is divisible by 400 and so is leap; 1900 is divisible by 100 but not by 400 and so
        // is not.
        QTest::newRow("LAST_DAY 2000 is leap")
            << "LAST_DAY(" + litDay(u"01/02/2000"_qs) + ")" << QVariant(dt(2000, 2, 29));
        QTest::newRow("LAST_DAY 1900 is not")
            << "LAST_DAY(" + litDay(u"01/02/1900"_qs) + ")" << QVariant(dt(1900, 2, 28));
        QTest::newRow("LAST_DAY keeps time")
            << "LAST_DAY(" + lit(u"15/12/2024 08:00:00"_qs) + ")" << QVariant(dt(2024, 12, 31, 8));
        // When both dates are the last days of their months, the result is a whole number, even
        // though March has 31 days and February 29.
        QTest::newRow("MONTHS_BETWEEN last days")
            << "MONTHS_BETWEEN(" + litDay(u"31/03/2024"_qs) + ", " + litDay(u"29/02/2024"_qs) + ")"
            << QVariant(1.0);
        QTest::newRow("MONTHS_BETWEEN same day")
            << "MONTHS_BETWEEN(" + litDay(u"15/03/2024"_qs) + ", " + litDay(u"15/01/2024"_qs) + ")"
            << QVariant(2.0);
        // Days in the same month differ by a fraction of 31: the 16th minus the 1st is 15 days, so
        // 15/31, even though February is shorter.
        QTest::newRow("MONTHS_BETWEEN in 31-day months")
            << "MONTHS_BETWEEN(" + litDay(u"16/02/2024"_qs) + ", " + litDay(u"01/02/2024"_qs) + ")"
            << QVariant(15.0 / 31.0);

        // TRUNC and ROUND of dates
        const QString t = lit(u"05/03/2024 17:45:10"_qs);
        // The cases below use Tuesday 5 March 2024 17:45:10; TRUNC with no unit drops the time.
        QTest::newRow("TRUNC date") << "TRUNC(" + t + ")" << QVariant(dt(2024, 3, 5));
        QTest::newRow("TRUNC MM") << "TRUNC(" + t + ", 'MM')" << QVariant(dt(2024, 3, 1));
        QTest::newRow("TRUNC YYYY") << "TRUNC(" + t + ", 'YYYY')" << QVariant(dt(2024, 1, 1));
        // Q goes back to the first day of the quarter; March is in the first quarter, so 1
        // January.
        QTest::newRow("TRUNC Q") << "TRUNC(" + t + ", 'Q')" << QVariant(dt(2024, 1, 1));
        QTest::newRow("TRUNC HH24") << "TRUNC(" + t + ", 'HH24')" << QVariant(dt(2024, 3, 5, 17));
        QTest::newRow("TRUNC MI") << "TRUNC(" + t + ", 'MI')" << QVariant(dt(2024, 3, 5, 17, 45));
        // DAY goes back to the Sunday that starts the week, 3 March, while IW goes back to the
        // Monday, 4 March.
        QTest::newRow("TRUNC DAY is Sunday")
            << "TRUNC(" + t + ", 'DAY')" << QVariant(dt(2024, 3, 3));
        QTest::newRow("TRUNC IW is Monday") << "TRUNC(" + t + ", 'IW')" << QVariant(dt(2024, 3, 4));
        // With no unit the date rounds to the nearest day, and noon rounds up: 12:00:00 gives 6
        // March, while 11:59:59 stays on 5 March.
        QTest::newRow("ROUND date at noon")
            << "ROUND(" + lit(u"05/03/2024 12:00:00"_qs) + ")" << QVariant(dt(2024, 3, 6));
        QTest::newRow("ROUND date before noon")
            << "ROUND(" + lit(u"05/03/2024 11:59:59"_qs) + ")" << QVariant(dt(2024, 3, 5));
        // MM rounds up from the 16th onward: the 16th goes to 1 April, while the 15th stays at 1
        // March.
        QTest::newRow("ROUND MM on the 16th")
            << "ROUND(" + litDay(u"16/03/2024"_qs) + ", 'MM')" << QVariant(dt(2024, 4, 1));
        QTest::newRow("ROUND MM on the 15th")
            << "ROUND(" + litDay(u"15/03/2024"_qs) + ", 'MM')" << QVariant(dt(2024, 3, 1));

        // TRUNC and ROUND of numbers
        QTest::newRow("TRUNC number") << "TRUNC(15.79)" << QVariant(15.0);
        // A place count cuts without rounding, so 15.79 gives 15.7, not 15.8.
        QTest::newRow("TRUNC places") << "TRUNC(15.79, 1)" << QVariant(15.7);
        // TRUNC cuts toward zero, so -15.79 gives -15, a double because the input was fractional.
        QTest::newRow("TRUNC negative number") << "TRUNC(-15.79)" << QVariant(-15.0);
        // Negative places cut left of the point: 1234 cut to hundreds is 1200, and an integer
        // input stays qint64.
        QTest::newRow("TRUNC negative places") << "TRUNC(1234, -2)" << i64(1200);
        QTest::newRow("ROUND decimal half") << "ROUND(2.675, 2)" << QVariant(2.68);
        // 1.005 is stored just below its decimal value in binary, yet decimal rounding must give
        // 1.01.
        QTest::newRow("ROUND 1.005") << "ROUND(1.005, 2)" << QVariant(1.01);
        // Half away from zero: -2.5 gives -3, where rounding half to even would give -2.
        QTest::newRow("ROUND half away from zero") << "ROUND(-2.5)" << QVariant(-3.0);
        QTest::newRow("ROUND integer") << "ROUND(15)" << i64(15);

        // INSTR, SUBSTR, LPAD, RPAD
        QTest::newRow("INSTR first") << "INSTR('CORPORATE FLOOR', 'OR')" << i64(2);
        // 'OR' occurs at positions 2, 5 and 14; searching from 3, the second occurrence found is
        // at 14.
        QTest::newRow("INSTR second from 3") << "INSTR('CORPORATE FLOOR', 'OR', 3, 2)" << i64(14);
        // A negative start counts from the end and searches backwards: -3 in a 15-character text
        // starts at 13, meeting 5 first and 2 second.
        QTest::newRow("INSTR backwards") << "INSTR('CORPORATE FLOOR', 'OR', -3, 2)" << i64(2);
        QTest::newRow("INSTR not found") << "INSTR('abc', 'z')" << i64(0);
        // Wrapping the list in commas makes ',VW,' match only a whole entry; in ',FIAT,VW,' it
        // starts at 6.
        QTest::newRow("INSTR brand list") << "INSTR(',' || 'FIAT,VW' || ',', ',VW,')" << i64(6);
        // A null input gives null, not 0.
        QTest::newRow("INSTR of null") << "INSTR(NULL, 'a')" << QVariant();
        QTest::newRow("SUBSTR middle") << "SUBSTR('ABCDEFG', 3, 4)" << QVariant(u"CDEF"_qs);
        // -3 in a 7-character text starts at E, so two characters give EF.
        QTest::newRow("SUBSTR negative start") << "SUBSTR('ABCDEFG', -3, 2)" << QVariant(u"EF"_qs);
        // A start of 0 is read as 1.
        QTest::newRow("SUBSTR start 0 is 1") << "SUBSTR('ABCDEFG', 0, 2)" << QVariant(u"AB"_qs);
        QTest::newRow("SUBSTR to the end") << "SUBSTR('ABCDEFG', 3)" << QVariant(u"CDEFG"_qs);
        // An empty result is null, whether the start is past the end, the length is 0 or the start
        // reaches back before the first character.
        QTest::newRow("SUBSTR past the end") << "SUBSTR('ABC', 5)" << QVariant();
        QTest::newRow("SUBSTR length 0") << "SUBSTR('ABC', 2, 0)" << QVariant();
        QTest::newRow("SUBSTR too far back") << "SUBSTR('ABC', -5)" << QVariant();
        // A number is read as its text, so characters 2 to 4 of 12345 give 234.
        QTest::newRow("SUBSTR of a number") << "SUBSTR(12345, 2, 3)" << QVariant(u"234"_qs);
        QTest::newRow("LPAD zeros") << "LPAD('7', 5, '0')" << QVariant(u"00007"_qs);
        // A length shorter than the input cuts it, keeping the first 3 characters.
        QTest::newRow("LPAD truncates") << "LPAD('abcdef', 3)" << QVariant(u"abc"_qs);
        QTest::newRow("LPAD blanks") << "LPAD('ab', 5)" << QVariant(u"   ab"_qs);
        // The pad text repeats and is cut to fit: LPAD to 6 adds xy twice, while RPAD('ab', 5,
        // 'xy') needs 3 characters and adds xyx.
        QTest::newRow("LPAD repeated pad") << "LPAD('ab', 6, 'xy')" << QVariant(u"xyxyab"_qs);
        // Length 0 gives empty text, and so null.
        QTest::newRow("LPAD to zero") << "LPAD('ab', 0)" << QVariant();
        QTest::newRow("RPAD cut pad") << "RPAD('ab', 5, 'xy')" << QVariant(u"abxyx"_qs);

        // case, blanks, length
        QTest::newRow("UPPER accents") << "UPPER('ação')" << QVariant(u"AÇÃO"_qs);
        QTest::newRow("LOWER accents") << "LOWER('ÉRICA')" << QVariant(u"érica"_qs);
        QTest::newRow("TRIM") << "TRIM('  x y  ')" << QVariant(u"x y"_qs);
        // Trimming everything leaves empty text, which is null.
        QTest::newRow("TRIM to nothing") << "TRIM('   ')" << QVariant();
        // The second argument is a set of characters to strip from the left.
        QTest::newRow("LTRIM set") << "LTRIM('xxabc', 'x')" << QVariant(u"abc"_qs);
        QTest::newRow("RTRIM") << "RTRIM('abc  ')" << QVariant(u"abc"_qs);
        // LENGTH counts characters, so each accented letter counts as one: 4.
        QTest::newRow("LENGTH characters") << "LENGTH('ação')" << i64(4);
        // Empty text is null, so its length is null, not 0.
        QTest::newRow("LENGTH of empty text") << "LENGTH('')" << QVariant();
        // A number is measured as its text 12.5, which is four characters.
        QTest::newRow("LENGTH of number") << "LENGTH(12.5)" << i64(4);

        // MOD, GREATEST, LEAST, REPLACE
        QTest::newRow("division is exact") << "5 / 2" << QVariant(2.5);
        // * and / apply left to right: 7/2 is 3.5, times 2 is 7.0, kept as a double.
        QTest::newRow("division left to right") << "7 / 2 * 2" << QVariant(7.0);
        // 10/4 is 2.5, then dividing by 5 gives 0.5.
        QTest::newRow("division chain") << "10 / 4 / 5" << QVariant(0.5);
        QTest::newRow("MOD") << "MOD(11, 4)" << i64(3);
        // The result takes the sign of the dividend: -11 mod 4 is -3.
        QTest::newRow("MOD negative") << "MOD(-11, 4)" << i64(-3);
        // Modulo by zero returns the dividend unchanged instead of failing.
        QTest::newRow("MOD by zero") << "MOD(11, 0)" << i64(11);
        // 10.5 minus 3 times 3 leaves 1.5, a double.
        QTest::newRow("MOD decimal") << "MOD(10.5, 3)" << QVariant(1.5);
        QTest::newRow("GREATEST") << "GREATEST(3, 7, 5)" << i64(7);
        QTest::newRow("LEAST text") << "LEAST('b', 'a', 'c')" << QVariant(u"a"_qs);
        // A null argument makes the result null.
        QTest::newRow("GREATEST with null") << "GREATEST(1, NULL)" << QVariant();
        // The first argument decides the comparison: a number first makes '10' a number, so 10
        // wins as a double; with text first, '2' sorts above '10'.
        QTest::newRow("GREATEST as numbers") << "GREATEST(2, '10')" << QVariant(10.0);
        QTest::newRow("GREATEST as texts") << "GREATEST('2', '10')" << QVariant(u"2"_qs);
        // '' is null, so the replacement is null and each match is removed: '1,5' becomes 15.
        QTest::newRow("REPLACE with empty removes")
            << "REPLACE('1,5', ',', '')" << QVariant(u"15"_qs);
        // With two arguments, each occurrence of the search text is removed.
        QTest::newRow("REPLACE two arguments") << "REPLACE('abc', 'b')" << QVariant(u"ac"_qs);
        // A null search text leaves the input unchanged.
        QTest::newRow("REPLACE null search") << "REPLACE('abc', NULL, 'x')" << QVariant(u"abc"_qs);

        // concatenation
        QTest::newRow("|| skips null") << "'a' || NULL || 'b'" << QVariant(u"ab"_qs);
        // || treats null as empty text, but when every part is null the result is null.
        QTest::newRow("|| of nulls is null") << "NULL || NULL" << QVariant();
        // * binds tighter than ||, so 2*3 becomes 6 before the concatenation.
        QTest::newRow("|| after *") << "'Total: ' || 2 * 3" << QVariant(u"Total: 6"_qs);
        // || sits at the level of + and is read left to right: 1+2 is 3, then 3 joined with x.
        QTest::newRow("|| same level as +") << "1 + 2 || 'x'" << QVariant(u"3x"_qs);
        // Numbers become text the way TO_CHAR with no model prints them: 10.5 and .5.
        QTest::newRow("|| number text") << "'v' || 10.5 || '/' || 0.5" << QVariant(u"v10.5/.5"_qs);
        // NULL || '' is null, because empty text is null, so NVL falls back to 'vazio'.
        QTest::newRow("|| in NVL") << "NVL(NULL || '', 'vazio')" << QVariant(u"vazio"_qs);
        // || also works inside a CASE branch.
        QTest::newRow("|| in CASE") << "CASE WHEN 1 = 1 THEN 'a' || 'b' END" << QVariant(u"ab"_qs);
    }

    void values()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const QVariant actual = scalar(*m_db, u"select "_qs + expression + u" from dual"_qs);
        // The type is compared on its own, so a qint64 15 cannot stand in for a double 15.0 or for
        // the text 15.
        QCOMPARE(actual.typeId(), expected.typeId());
        QCOMPARE(actual, expected);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("fragment");
        // TO_DATE checks the calendar: February 2024 has no day 31.
        QTest::newRow("TO_DATE day 31 of February") << "TO_DATE('31/02/2024','DD/MM/YYYY')"
                                                    << "dia do mês";
        // In DD/MM/YYYY the 13 is in the month place.
        QTest::newRow("TO_DATE month 13") << "TO_DATE('01/13/2024','DD/MM/YYYY')"
                                          << "mês";
        // Input left over after the model is used up is an error, not ignored.
        QTest::newRow("TO_DATE text left over") << "TO_DATE('01/01/2024 10','DD/MM/YYYY')"
                                                << "termina antes";
        QTest::newRow("TO_DATE not a date") << "TO_DATE('abc','DD/MM/YYYY')"
                                            << "não corresponde";
        // Without a model the comma is not a decimal point, so '12,5' is not a number.
        QTest::newRow("TO_NUMBER text") << "TO_NUMBER('12,5')"
                                        << "número inválido";
        // The occurrence must be at least 1, so 0 is rejected.
        QTest::newRow("INSTR occurrence 0") << "INSTR('abc', 'b', 1, 0)"
                                            << "ocorrência";
        // An unknown unit such as XX, here and in the TO_CHAR model below, fails with a message
        // that mentions the format.
        QTest::newRow("TRUNC unknown unit") << "TRUNC(SYSDATE, 'XX')"
                                            << "formato";
        QTest::newRow("TO_CHAR bad model") << "TO_CHAR(SYSDATE, 'DD/XX')"
                                           << "formato";
    }

    void errors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, fragment);
        TSqlResult r;
        const auto failure = SqlFailure(
            [&] { m_db->Execute(u"select "_qs + expression + u" from dual"_qs, {}, &r); });
        // The call must fail, and QVERIFY2 prints the whole message if the fragment is missing.
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(fragment), qPrintable(failure->Message()));
    }
};

OMBRIL_TEST(TestOracleFunctions)
#include "tst_OracleFunctions.moc"
