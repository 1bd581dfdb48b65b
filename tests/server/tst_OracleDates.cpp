/*
 * Tests the Julian day numbers that represent stored dates, and the date handling of the SQLite
 * database when it runs SQL written with TO_DATE, TRUNC, SYSDATE and dual. TestJulianDay checks
 * conversions between JulianDay and QDateTime: round trips, known day numbers, whole-day
 * arithmetic, ISO text, a summer-time gap and out-of-range input. TestOracleDates opens one
 * database in initTestCase and inserts four invoices, and every later slot reads those same rows.
 * Rows 1 to 3 hold 31/01/2024 23:59:59, 01/02/2024 and 31/12/2023 10:00:00, and row 4 holds NULL.
 * The slots check comparisons, arithmetic, result types, the clock, parameters and ordering
 * against these values.
 */
#include "DatabaseFixture.h"
#include "FusoDoTeste.h"
#include "JulianDay.h"
#include "SqlFailure.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QTest>

namespace
{

// Builds a local-time QDateTime; fields left out default to zero, so dt(2024, 2, 1) is midnight.
QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

QString lit(const QString &dateTime)
{
    // The text is pasted in unquoted, so callers pass only fixed DD/MM/YYYY HH24:MI:SS strings.
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')").arg(dateTime);
}

QString litDay(const QString &date)
{
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(date);
}

} // namespace

// The stored form of dates and its conversions.
class TestJulianDay : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QDateTime>("value");
        // The first and last instants that QDate and QTime can express in four-digit years, with
        // the last one carrying milliseconds.
        QTest::newRow("first day") << dt(1, 1, 1);
        QTest::newRow("last instant") << dt(9999, 12, 31, 23, 59, 59, 999);
        QTest::newRow("leap day") << dt(2024, 2, 29, 13, 45, 7);
        QTest::newRow("milliseconds") << dt(2026, 1, 5, 0, 0, 0, 1);
        QTest::newRow("before noon epoch") << dt(1858, 11, 16, 23, 59, 59);
    }
    void roundTrip()
    {
        QFETCH(QDateTime, value);
        // Any loss of milliseconds or a shift of one day on the way through the double makes the
        // two QDateTime values differ.
        QCOMPARE(JulianDay::toDateTime(JulianDay::fromDateTime(value)), value);
    }

    void knownDayNumbers()
    {
        // 1 January 2000 at noon is Julian day 2451545; midnight is half a day before.
        QCOMPARE(JulianDay::fromDateTime(dt(2000, 1, 1, 12)), 2451545.0);
        // fromDate gives the start of the day, which is 2451545 minus 0.5.
        QCOMPARE(JulianDay::fromDate(QDate(2000, 1, 1)), 2451544.5);
    }

    void addingDaysIsExact_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<int>("days");
        // Crossing the month and year ends, a 365-day span and a negative step, from times with
        // seconds and milliseconds.
        QTest::newRow("month end") << dt(2024, 1, 31, 23, 59, 59) << 1;
        QTest::newRow("year end") << dt(2023, 12, 31, 10, 0, 0) << 1;
        QTest::newRow("odd time, a year") << dt(2024, 3, 5, 7, 8, 9, 123) << 365;
        QTest::newRow("backwards") << dt(2024, 3, 1, 0, 0, 1) << -1;
        QTest::newRow("old date") << dt(1950, 6, 30, 18, 30, 15) << 10000;
    }
    void addingDaysIsExact()
    {
        QFETCH(QDateTime, value);
        QFETCH(int, days);
        // The same double as converting the later day itself, bit for bit.
        QCOMPARE(JulianDay::fromDateTime(value) + days,
                 JulianDay::fromDateTime(value.addDays(days)));
    }

    void isoText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("date") << "2024-01-31" << dt(2024, 1, 31);
        QTest::newRow("date and time") << "2024-01-31 13:45:07" << dt(2024, 1, 31, 13, 45, 7);
        QTest::newRow("T and fraction")
            << "2024-01-31T13:45:07.25" << dt(2024, 1, 31, 13, 45, 7, 250);
        // fromIsoText returns an empty optional both for an impossible date and for text in
        // another order, which the invalid expected QDateTime stands for.
        QTest::newRow("no such day") << "2024-02-30" << QDateTime();
        QTest::newRow("not a date") << "31/01/2024" << QDateTime();
    }
    void isoText()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto jd = JulianDay::fromIsoText(text);
        QCOMPARE(jd.has_value(), expected.isValid());
        if (jd)
            QCOMPARE(JulianDay::toDateTime(*jd), expected);
    }

    void daylightSavingGapKeepsTheDate()
    {
        // Summer time began at midnight of 4 November 2018 in São Paulo, so
        // that local midnight did not exist.
        QDateTime read;
        QDateTime before;
        {
            // The zone applies only inside this block, so both conversions run under São Paulo
            // rules and later tests are unaffected.
            const TFusoDoTeste fuso("America/Sao_Paulo");
            read = JulianDay::toDateTime(JulianDay::fromDate(QDate(2018, 11, 4)));
            before = JulianDay::toDateTime(JulianDay::fromDate(QDate(2018, 11, 3)));
        }
        QVERIFY(read.isValid());
        QCOMPARE(read.date(), QDate(2018, 11, 4));
        // The date is kept and the time moves to 01:00, the first local time that existed that
        // day; the day before still reads as midnight.
        QCOMPARE(read.time(), QTime(1, 0));
        QCOMPARE(before.time(), QTime(0, 0));
    }

    void outOfRange()
    {
        // Day 0 lies far before the first day used in roundTrip, so toFields gives nothing; NaN is
        // rejected the same way.
        QVERIFY(!JulianDay::toFields(0.0));
        QVERIFY(!JulianDay::toFields(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!JulianDay::toDateTime(1e9).isValid());
    }
};

// Dates in the database: literals, comparisons with DATE columns,
// arithmetic, and values that come back typed as date-times.
class TestOracleDates : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;
    // Owned by the class and opened once; every slot shares its rows, and the slots below depend
    // on the four inserted in initTestCase.
    std::unique_ptr<TSqliteDatabase> m_db;

    void insertInvoice(int number, const QString &date)
    {
        // The date argument is pasted in as SQL, so it can be a TO_DATE call or the word NULL, as
        // row 4 uses.
        VERIFY_SQL(m_db->Execute(
            QStringLiteral("insert into FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, "
                           "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, "
                           "CONTADOR, STATUS, DTA_ENTRADA_SAIDA) values (1, 1, %1, 'U', "
                           "'V1', 1, 'F', %2)")
                .arg(number)
                .arg(date)));
    }

    QList<qint64> numbers(const QString &where)
    {
        QList<qint64> out;
        // Sorted by invoice number so results compare as lists whatever order the filter produces.
        const TSqlResult r = query(*m_db, u"select NUMERO_NOTA_FISCAL from FAT_MOVIMENTO_CAPA "_qs +
                                              where + u" order by NUMERO_NOTA_FISCAL"_qs);
        for (const QVariantList &row : r.Rows)
            out << row.value(0).toLongLong();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_db = m_fixture.open();
        QVERIFY(m_db->IsOpen());
        // Row 1 carries a time of day, row 2 is a bare day, row 3 sits on the previous year's last
        // day and row 4 has no date.
        insertInvoice(1, lit(u"31/01/2024 23:59:59"_qs));
        insertInvoice(2, litDay(u"01/02/2024"_qs));
        insertInvoice(3, lit(u"31/12/2023 10:00:00"_qs));
        insertInvoice(4, u"NULL"_qs);
    }

    void comparisons_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("from a day on")
            << "where DTA_ENTRADA_SAIDA >= " + litDay(u"01/02/2024"_qs) << QList<qint64>{2};
        QTest::newRow("before a day")
            << "where DTA_ENTRADA_SAIDA < " + litDay(u"31/01/2024"_qs) << QList<qint64>{3};
        QTest::newRow("equal date-time")
            << "where DTA_ENTRADA_SAIDA = " + lit(u"31/01/2024 23:59:59"_qs) << QList<qint64>{1};
        // Row 1 is 31/01/2024 23:59:59, not midnight, so an equality with the bare day matches
        // nothing until TRUNC removes the time.
        QTest::newRow("equal day misses a time of day")
            << "where DTA_ENTRADA_SAIDA = " + litDay(u"31/01/2024"_qs) << QList<qint64>{};
        QTest::newRow("TRUNC of a date column")
            << "where TRUNC(DTA_ENTRADA_SAIDA) = " + litDay(u"31/01/2024"_qs) << QList<qint64>{1};
        // From 31/01/2024 00:00 to 01/02/2024 00:00 inclusive takes row 1 (23:59:59) and row 2
        // (exactly midnight).
        QTest::newRow("between two days")
            << "where DTA_ENTRADA_SAIDA between " + litDay(u"31/01/2024"_qs) + " and " +
                   lit(u"01/02/2024 00:00:00"_qs)
            << QList<qint64>{1, 2};
        // Row 1 plus one day is 01/02/2024 23:59:59, so the comparison holds only for row 1.
        QTest::newRow("date + 1 across the month")
            << "where DTA_ENTRADA_SAIDA + 1 = " + lit(u"01/02/2024 23:59:59"_qs)
            << QList<qint64>{1};
        // Every stored date is in the past; row 4's NULL compares as unknown and drops out.
        QTest::newRow("against SYSDATE")
            << u"where DTA_ENTRADA_SAIDA < SYSDATE"_qs << QList<qint64>{1, 2, 3};
        // TRUNC to 'YYYY' turns 31/12/2023 10:00 into 01/01/2023, so only row 3 passes; the column
        // is read from the outer row inside the subquery.
        QTest::newRow("TRUNC in a subquery")
            << "where exists (select 1 from dual where TRUNC(DTA_ENTRADA_SAIDA, 'YYYY') = " +
                   litDay(u"01/01/2023"_qs) + ")"
            << QList<qint64>{3};
        // Row 2 falls in February, so only row 1 formats as 2024/01.
        QTest::newRow("TO_CHAR of a column")
            << u"where TO_CHAR(DTA_ENTRADA_SAIDA, 'YYYY/MM') = '2024/01'"_qs << QList<qint64>{1};
    }
    void comparisons()
    {
        QFETCH(QString, where);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(numbers(where), expected);
    }

    void arithmeticFromColumns_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("+1 at month end")
            << "DTA_ENTRADA_SAIDA + 1 from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 1"
            << QVariant(dt(2024, 2, 1, 23, 59, 59));
        QTest::newRow("+1 at year end")
            << "DTA_ENTRADA_SAIDA + 1 from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 3"
            << QVariant(dt(2024, 1, 1, 10));
        QTest::newRow("-1 back over the month")
            << "c.DTA_ENTRADA_SAIDA - 1 from FAT_MOVIMENTO_CAPA c where c.NUMERO_NOTA_FISCAL = 2"
            << QVariant(dt(2024, 1, 31));
        // Row 3 at 10:00 plus half a day gives 22:00 on the same date.
        QTest::newRow("half a day")
            << "DTA_ENTRADA_SAIDA + 0.5 from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 3"
            << QVariant(dt(2023, 12, 31, 22));
        QTest::newRow("TRUNC then +1")
            << "TRUNC(DTA_ENTRADA_SAIDA) + 1 from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 1"
            << QVariant(dt(2024, 2, 1));
        QTest::newRow("MAX of a date column")
            << "max(DTA_ENTRADA_SAIDA) from FAT_MOVIMENTO_CAPA" << QVariant(dt(2024, 2, 1));
        QTest::newRow("NVL of a null date")
            << "NVL(DTA_ENTRADA_SAIDA, " + litDay(u"15/05/2024"_qs) +
                   ") from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 4"
            << QVariant(dt(2024, 5, 15));
        // Row 1 is 31 January, so one month on lands on 29 February 2024, the month's last day,
        // keeping 23:59:59.
        QTest::newRow("ADD_MONTHS of a column")
            << "ADD_MONTHS(DTA_ENTRADA_SAIDA, 1) from FAT_MOVIMENTO_CAPA where "
               "NUMERO_NOTA_FISCAL = 1"
            << QVariant(dt(2024, 2, 29, 23, 59, 59));
        QTest::newRow("correlated subquery")
            << "(select max(c2.DTA_ENTRADA_SAIDA) from FAT_MOVIMENTO_CAPA c2 where c2.EMPRESA = "
               "c.EMPRESA) from FAT_MOVIMENTO_CAPA c where c.NUMERO_NOTA_FISCAL = 3"
            << QVariant(dt(2024, 2, 1));
        QTest::newRow("derived table")
            << "x.D + 1 from (select DTA_ENTRADA_SAIDA D from FAT_MOVIMENTO_CAPA where "
               "NUMERO_NOTA_FISCAL = 2) x"
            << QVariant(dt(2024, 2, 2));
        QTest::newRow("CASE of dates")
            << "case when NUMERO_NOTA_FISCAL = 2 then DTA_ENTRADA_SAIDA end from "
               "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 2"
            << QVariant(dt(2024, 2, 1));
        // Row 2, 01/02/2024, minus 01/01/2024 gives 31 days as a double, not as a date.
        QTest::newRow("date minus date in days")
            << "DTA_ENTRADA_SAIDA - " + litDay(u"01/01/2024"_qs) +
                   " from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 2"
            << QVariant(31.0);
        // SQLite's own datetime() reads the stored value and returns ISO text, with the same
        // second as the literal.
        QTest::newRow("SQLite reads the values")
            << "datetime(DTA_ENTRADA_SAIDA) from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 1"
            << QVariant(u"2024-01-31 23:59:59"_qs);
        // Without a format, TO_CHAR and concatenation both produce day, upper-case month
        // abbreviation and two-digit year.
        QTest::newRow("default model") << "TO_CHAR(DTA_ENTRADA_SAIDA) from FAT_MOVIMENTO_CAPA "
                                          "where NUMERO_NOTA_FISCAL = 1"
                                       << QVariant(u"31-JAN-24"_qs);
        QTest::newRow("concatenated with text")
            << "'Emitida em ' || DTA_ENTRADA_SAIDA from FAT_MOVIMENTO_CAPA where "
               "NUMERO_NOTA_FISCAL = 2"
            << QVariant(u"Emitida em 01-FEB-24"_qs);
    }
    void arithmeticFromColumns()
    {
        QFETCH(QString, select);
        QFETCH(QVariant, expected);
        const QVariant actual = scalar(*m_db, u"select "_qs + select);
        // Comparing the type first makes a numeric or text result fail even where QVariant could
        // convert it to the expected value.
        QCOMPARE(actual.typeId(), expected.typeId());
        QCOMPARE(actual, expected);
    }

    void dualValuesAreDateTimes_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("TO_DATE day") << litDay(u"31/01/2024"_qs) << dt(2024, 1, 31);
        QTest::newRow("TO_DATE date-time")
            << lit(u"31/01/2024 13:45:07"_qs) << dt(2024, 1, 31, 13, 45, 7);
        QTest::newRow("+1 at month end") << litDay(u"31/01/2024"_qs) + " + 1" << dt(2024, 2, 1);
        QTest::newRow("+1 at year end")
            << lit(u"31/12/2024 23:00:00"_qs) + " + 1" << dt(2025, 1, 1, 23);
        // The number may come first: 28/02/2023 plus 1 is 1 March, as 2023 has no leap day.
        QTest::newRow("1 + date") << "1 + " + litDay(u"28/02/2023"_qs) << dt(2023, 3, 1);
        QTest::newRow("+1 into leap day") << litDay(u"28/02/2024"_qs) + " + 1" << dt(2024, 2, 29);
        QTest::newRow("ADD_MONTHS")
            << "ADD_MONTHS(" + litDay(u"31/01/2024"_qs) + ", 1)" << dt(2024, 2, 29);
        QTest::newRow("LAST_DAY") << "LAST_DAY(" + litDay(u"05/02/2024"_qs) + ")"
                                  << dt(2024, 2, 29);
        QTest::newRow("TRUNC") << "TRUNC(" + lit(u"31/01/2024 13:45:07"_qs) + ")"
                               << dt(2024, 1, 31);
        // RR maps 99 to 1999, and a PM hour on the 12-hour clock becomes 19:30.
        QTest::newRow("two-digit year RR") << "TO_DATE('31/01/99','DD/MM/RR')" << dt(1999, 1, 31);
        QTest::newRow("12-hour clock")
            << "TO_DATE('05/03/2024 07:30 PM','DD/MM/YYYY HH:MI AM')" << dt(2024, 3, 5, 19, 30);
        QTest::newRow("month name") << "TO_DATE('05-mar-2024','DD-MON-YYYY')" << dt(2024, 3, 5);
        QTest::newRow("compact form") << "TO_DATE('20240131','YYYYMMDD')" << dt(2024, 1, 31);
        // Single-digit day and month are accepted against DD/MM.
        QTest::newRow("short fields") << "TO_DATE('1/2/2024','DD/MM/YYYY')" << dt(2024, 2, 1);
        QTest::newRow("NVL picks a date")
            << "NVL(NULL, " + litDay(u"01/01/2024"_qs) + ")" << dt(2024, 1, 1);
        QTest::newRow("GREATEST of dates")
            << "GREATEST(" + litDay(u"01/01/2024"_qs) + ", " + litDay(u"02/01/2024"_qs) + ")"
            << dt(2024, 1, 2);
    }
    void dualValuesAreDateTimes()
    {
        QFETCH(QString, expression);
        QFETCH(QDateTime, expected);
        const TSqlResult r = query(*m_db, u"select "_qs + expression + u" from dual"_qs);
        QCOMPARE(r.Columns.size(), 1);
        // The column type and the value type are both checked, so a date carried as a number or
        // text fails even when it converts to the right value.
        QCOMPARE(r.Columns.first().Type, TSqlType::DateTime);
        QCOMPARE(r.Rows.size(), 1);
        QCOMPARE(r.Rows.first().first().typeId(), QMetaType::QDateTime);
        QCOMPARE(r.Rows.first().first().toDateTime(), expected);
    }

    void sysdateIsTheClock()
    {
        // One second earlier than now because SYSDATE drops milliseconds: a value truncated to the
        // second can fall before a reading taken with its milliseconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const TSqlResult r = query(*m_db, u"select SYSDATE, sysdate + 1, CURRENT_DATE, "
                                          "SYSTIMESTAMP, TRUNC(SYSDATE) from dual"_qs);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(r.Columns.size(), 5);
        QCOMPARE(r.Rows.size(), 1);
        for (const TSqlColumn &c : r.Columns)
            QCOMPARE(c.Type, TSqlType::DateTime);
        const QDateTime now = r.Rows[0][0].toDateTime();
        QVERIFY2(now >= before && now <= after, qPrintable(now.toString(Qt::ISODateWithMs)));
        QCOMPARE(now.time().msec(), 0); // SYSDATE counts whole seconds
        // sysdate + 1 is exactly one day later, CURRENT_DATE equals SYSDATE, and SYSTIMESTAMP,
        // which keeps fractions, is not earlier; TRUNC gives that day's midnight.
        QCOMPARE(r.Rows[0][1].toDateTime(), now.addDays(1));
        QCOMPARE(r.Rows[0][2].toDateTime(), now);
        QVERIFY(r.Rows[0][3].toDateTime() >= now);
        QCOMPARE(r.Rows[0][4].toDateTime(), QDateTime(now.date(), QTime(0, 0)));
    }

    void clockQueriesOfTheClient()
    {
        // The session object's clock queries read the server's date as text.
        const QDate today = QDate::currentDate();
        const QString date =
            scalar(*m_db, u"select TO_CHAR(SYSDATE, 'DD/MM/RRRR') from DUAL"_qs).toString();
        // The date is read again after the query, so a run that crosses midnight still matches one
        // of the two days.
        QVERIFY(date == today.toString(u"dd/MM/yyyy"_qs) ||
                date == QDate::currentDate().toString(u"dd/MM/yyyy"_qs));
        const QString stamp =
            scalar(*m_db, u"select TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') from DUAL"_qs)
                .toString();
        const QDateTime read = QDateTime::fromString(stamp, u"dd/MM/yyyy HH:mm:ss"_qs);
        QVERIFY2(read.isValid(), qPrintable(stamp));
        // The text, parsed back to a QDateTime, must be within two seconds of the clock, in either
        // direction.
        QVERIFY(qAbs(read.secsTo(QDateTime::currentDateTime())) <= 2);
    }

    void emptyResultKeepsTheDateType()
    {
        // No rows come back, so the two DateTime column types come from the expressions
        // themselves; the alias is kept as the column name.
        const TSqlResult r = query(*m_db, u"select SYSDATE + 1 AMANHA, max(DTA_ENTRADA_SAIDA) "
                                          "from FAT_MOVIMENTO_CAPA where 1 = 0"_qs);
        QCOMPARE(r.Columns.size(), 2);
        QCOMPARE(r.Columns[0].Name, u"AMANHA"_qs);
        QCOMPARE(r.Columns[0].Type, TSqlType::DateTime);
        QCOMPARE(r.Columns[1].Type, TSqlType::DateTime);
    }

    void datesWrittenByStatementsAndParameters()
    {
        // TRUNC of 31/01/2024 23:59:59 plus one day stores 01/02/2024 00:00. These updates touch
        // other columns, so later ordering on DTA_ENTRADA_SAIDA is unchanged.
        VERIFY_SQL(m_db->Execute(u"update FAT_MOVIMENTO_CAPA set DTA_DOCUMENTO = "
                                 "TRUNC(DTA_ENTRADA_SAIDA) + 1 where NUMERO_NOTA_FISCAL = 1"_qs));
        QCOMPARE(scalar(*m_db, u"select DTA_DOCUMENTO from FAT_MOVIMENTO_CAPA where "
                               "NUMERO_NOTA_FISCAL = 1"_qs),
                 QVariant(dt(2024, 2, 1)));

        // A date-time bound as a parameter equals the literal of the same time.
        VERIFY_SQL(m_db->Execute(u"update FAT_MOVIMENTO_CAPA set DTA_PROCESSAMENTO = ? where "
                                 "NUMERO_NOTA_FISCAL = ?"_qs,
                                 {dt(2024, 7, 9, 8, 15, 30), 2}));
        QCOMPARE(numbers(u"where DTA_PROCESSAMENTO = "_qs + lit(u"09/07/2024 08:15:30"_qs)),
                 QList<qint64>{2});
        // A bound QDate lands at midnight of 09/07/2024, so TRUNC matches row 3 as well as row 2,
        // whose time is 08:15:30.
        VERIFY_SQL(m_db->Execute(u"update FAT_MOVIMENTO_CAPA set DTA_PROCESSAMENTO = ? where "
                                 "NUMERO_NOTA_FISCAL = 3"_qs,
                                 {QDate(2024, 7, 9)}));
        QCOMPARE(numbers(u"where TRUNC(DTA_PROCESSAMENTO) = "_qs + litDay(u"09/07/2024"_qs)),
                 (QList<qint64>{2, 3}));
    }

    void orderByDate_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<qint64>>("expected");
        // Ascending: 2023 (row 3), then 31/01 (row 1), then 01/02 (row 2), with NULL last;
        // descending reverses this and puts NULL first.
        QTest::newRow("ascending, nulls last") << "DTA_ENTRADA_SAIDA" << QList<qint64>{3, 1, 2, 4};
        QTest::newRow("descending, nulls first")
            << "DTA_ENTRADA_SAIDA desc" << QList<qint64>{4, 2, 1, 3};
        QTest::newRow("as the statement says")
            << "DTA_ENTRADA_SAIDA nulls first" << QList<qint64>{4, 3, 1, 2};
        // TRUNC to the year puts NULL first in the descending order, then the 2024 rows by number
        // descending (2, 1), then 2023 (row 3).
        QTest::newRow("expression and second key")
            << "TRUNC(DTA_ENTRADA_SAIDA, 'YYYY') desc, NUMERO_NOTA_FISCAL desc"
            << QList<qint64>{4, 2, 1, 3};
    }
    void orderByDate()
    {
        QFETCH(QString, order);
        QFETCH(QList<qint64>, expected);
        QList<qint64> actual;
        const TSqlResult r =
            query(*m_db, u"select NUMERO_NOTA_FISCAL from FAT_MOVIMENTO_CAPA order by "_qs + order);
        for (const QVariantList &row : r.Rows)
            actual << row[0].toLongLong();
        QCOMPARE(actual, expected);
    }
};

OMBRIL_TEST(TestJulianDay)
OMBRIL_TEST(TestOracleDates)
#include "tst_OracleDates.moc"
