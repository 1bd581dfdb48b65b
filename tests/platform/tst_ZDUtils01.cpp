/*
 * Tests the ZDUtils01 helpers in four groups: SQL date and datetime literals for each kind of
 * database, the password cipher, calendar arithmetic and text checks. The literal tests fix the
 * exact text each database kind gets, and NULL for dates that cannot be written. The cipher tests
 * run inside a TSettingsGuard and point the settings at files in a temporary directory to choose
 * the key. They compare against stored known answers and check round trip, determinism and the
 * rejection of damaged input. The calendar and text tests are tables of inputs and expected
 * results, invalid dates included.
 */
#include "FormatSettings.h"
#include "OmbrilSettings.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"
#include "ZDUtils01.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestZDUtils01Literals : public QObject
{
    Q_OBJECT
private slots:
    void dataPSql_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("expected");
        const QDate d(2024, 1, 31);
        // Oracle gets TO_DATE with an explicit DD/MM/YYYY mask, and the date text follows that
        // mask with day and month zero-padded.
        QTest::newRow("oracle") << d << "ORACLE"
                                << "TO_DATE('31/01/2024','DD/MM/YYYY')";
        QTest::newRow("sqlserver") << d << "SQLSERVER"
                                   << "'20240131'";
        // The kind is trimmed and compared without regard to case, so ' oracle ' selects the
        // Oracle form.
        QTest::newRow("oracle, any case and blanks") << QDate(2023, 3, 5) << " oracle "
                                                     << "TO_DATE('05/03/2023','DD/MM/YYYY')";
        // Any kind other than ORACLE falls to the SQL Server form, yyyymmdd in quotes.
        QTest::newRow("other kind takes sqlserver form") << d << "INTERBASE"
                                                         << "'20240131'";
        // Year 987 is padded to four digits, 0987, to fill the YYYY mask.
        QTest::newRow("three-digit year padded") << QDate(987, 6, 7) << "ORACLE"
                                                 << "TO_DATE('07/06/0987','DD/MM/YYYY')";
        QTest::newRow("invalid oracle") << QDate() << "ORACLE"
                                        << "NULL";
        QTest::newRow("invalid sqlserver") << QDate() << "SQLSERVER"
                                           << "NULL";
        // A year above 9999 gives NULL, the same as an invalid date.
        QTest::newRow("year past 9999") << QDate(10000, 1, 1) << "SQLSERVER"
                                        << "NULL";
    }
    void dataPSql()
    {
        QFETCH(QDate, data);
        QFETCH(QString, banco);
        QFETCH(QString, expected);
        QCOMPARE(DLL_DataPSql(data, banco), expected);
    }

    void dataHoraPSql_data()
    {
        QTest::addColumn<QDateTime>("valor");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("expected");
        const QDateTime v(QDate(2024, 1, 31), QTime(13, 45, 7, 999));
        // The 999 ms are dropped, not rounded: 13:45:07.999 is written as 13:45:07.
        QTest::newRow("oracle, ms dropped")
            << v << "ORACLE"
            << "TO_DATE('31/01/2024 13:45:07','DD/MM/YYYY HH24:MI:SS')";
        // SQL Server gets the ISO form, with a T between date and time.
        QTest::newRow("sqlserver, ms dropped") << v << "SQLSERVER"
                                               << "'2024-01-31T13:45:07'";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 2, 1), QTime(0, 0)) << "SQLSERVER"
                                  << "'2024-02-01T00:00:00'";
        QTest::newRow("last second of the day")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << "ORACLE"
            << "TO_DATE('31/12/2023 23:59:59','DD/MM/YYYY HH24:MI:SS')";
        QTest::newRow("invalid") << QDateTime() << "ORACLE"
                                 << "NULL";
    }
    void dataHoraPSql()
    {
        QFETCH(QDateTime, valor);
        QFETCH(QString, banco);
        QFETCH(QString, expected);
        QCOMPARE(DLL_DataHoraPSql(valor, banco), expected);
    }
};

class TestZDUtils01Cipher : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Writes a settings file that holds only a quoted ChaveSenha in group Seguranca, then makes it
    // the settings file.
    void useKey(const QByteArray &key)
    {
        const QString path = dir.filePath(QStringLiteral("ombril.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Seguranca]\nChaveSenha=\"" + key + "\"\n");
        f.close();
        SetOmbrilSettingsFile(path);
    }

    // Held only from init to cleanup, so each test function runs inside a guard of its own;
    // optional lets it be made and ended at those two points.
    std::optional<TSettingsGuard> guard;

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        guard.emplace();
        // No file: the compiled-in key.
        SetOmbrilSettingsFile(dir.filePath(QStringLiteral("nenhum.conf")));
    }
    void cleanup() { guard.reset(); }

    // Expected forms worked out apart from this code: AES-SIV of the Python
    // "cryptography" package, key SHA-512 of the key text, message the byte 1
    // and the UTF-8 text, base64. scripts/known-answers/password-cipher.py
    // produces them again.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("expected");
        // An empty key column means useKey is not called, so the row runs with no settings file.
        QTest::newRow("default key") << QByteArray() << "SENHA123"
                                     << "5Xk+MvxYfi1V3CV2VB++B5Pup8GT1LbWQw==";
        QTest::newRow("default key, empty") << QByteArray() << ""
                                            << "FgQTew47W0wgfVpzpu8FEmw=";
        QTest::newRow("default key, non-ASCII")
            << QByteArray() << QStringLiteral("Ção€") << "p2/+5Tdr1pfnoNmOOtfbz3D2jBiYKIQhxA==";
        QTest::newRow("installation key") << QByteArray("outra chave") << "SENHA123"
                                          << "ZtGWA175dRr3ZSCpGr7ZYv91beSdNhCtvQ==";
    }
    void knownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        if (!key.isEmpty())
            useKey(key);
        // Each known answer is checked in both directions: encrypting must produce it exactly, and
        // decrypting it must give back the text.
        QCOMPARE(DLL_Cript(plain), expected);
        QCOMPARE(DLL_DeCript(expected), plain);
    }

    void roundTripAndDeterminism_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << "";
        QTest::newRow("upper") << "SENHA";
        QTest::newRow("blanks kept") << "  com brancos  ";
        QTest::newRow("accents") << QStringLiteral("açúcar-ÇÃO");
        QTest::newRow("quote") << "o'brien";
        QTest::newRow("long") << QString(1000, u'x');
    }
    void roundTripAndDeterminism()
    {
        QFETCH(QString, plain);
        const QString c1 = DLL_Cript(plain);
        QVERIFY(!c1.isEmpty());
        // A second call must produce the same text, so the output depends only on key and text,
        // with nothing random mixed in.
        QCOMPARE(DLL_Cript(plain), c1);
        QCOMPARE(DLL_DeCript(c1), plain);
        // Storable in a text column and not the plain text.
        QVERIFY(QRegularExpression("^[A-Za-z0-9+/=]+$").match(c1).hasMatch());
        // The empty text is skipped, since every string contains it.
        if (!plain.isEmpty())
            QVERIFY(!c1.contains(plain));
    }

    void differentTextsDiffer()
    {
        // Case matters: texts that differ only in case must encrypt differently.
        QVERIFY(DLL_Cript("senha") != DLL_Cript("SENHA"));
        QVERIFY(DLL_Cript("a") != DLL_Cript("b"));
    }

    void keyComesFromSettings()
    {
        const QString withDefault = DLL_Cript("SENHA");
        // A settings file holding kChaveSenhaPadrao must give the same result as having no file at
        // all.
        useKey(kChaveSenhaPadrao);
        QCOMPARE(DLL_Cript("SENHA"), withDefault);
        useKey("chave da instalacao");
        const QString withOther = DLL_Cript("SENHA");
        QVERIFY(withOther != withDefault);
        QCOMPARE(DLL_DeCript(withOther), QStringLiteral("SENHA"));
        // A text made under another key does not open.
        QCOMPARE(DLL_DeCript(withDefault), QString());
    }

    void garbageGivesEmpty_data()
    {
        QTest::addColumn<QString>("texto");
        const QString good = QStringLiteral("5Xk+MvxYfi1V3CV2VB++B5Pup8GT1LbWQw==");
        QString altered = good;
        // Replaces position 20 with A, or with B if it is already A, so the text always changes.
        altered[20] = altered[20] == u'A' ? u'B' : u'A';
        QTest::newRow("empty") << "";
        QTest::newRow("plain word") << "SENHA";
        QTest::newRow("not base64") << "@@@###!!";
        // Ten bytes of x encoded as base64: well-formed base64 that decodes to too few bytes.
        QTest::newRow("too short for a tag") << QString::fromLatin1(QByteArray(10, 'x').toBase64());
        QTest::newRow("one character altered") << altered;
        // A good answer that has been truncated, or extended, must be rejected just like altered
        // text.
        QTest::newRow("truncated") << good.left(good.size() - 4);
        QTest::newRow("extended") << good + "AAAA";
        // Characters outside both base64 and Latin-1 must also give the empty result.
        QTest::newRow("non-latin") << QStringLiteral("日本語");
        // Sealed under the right key, but with another format byte (2).
        QTest::newRow("unknown format") << "2MKNceM2sbBc9vsLMHruMueKxFecJA==";
    }
    void garbageGivesEmpty()
    {
        QFETCH(QString, texto);
        // Every row ends in an empty QString; no row expects an error or an exception.
        QCOMPARE(DLL_DeCript(texto), QString());
    }
};

class TestZDUtils01Calendar : public QObject
{
    Q_OBJECT
private slots:
    void anoMes()
    {
        QCOMPARE(DLL_Ano(QDate(2024, 1, 31)), 2024);
        QCOMPARE(DLL_Mes(QDate(2024, 1, 31)), 1);
        QCOMPARE(DLL_Mes(QDate(2023, 12, 1)), 12);
        // An invalid date gives 0 for both year and month.
        QCOMPARE(DLL_Ano(QDate()), 0);
        QCOMPARE(DLL_Mes(QDate()), 0);
    }

    void juliano_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("expected");
        // Counts days from 1899-12-30, so 1900-01-01 is 2 and the day before that epoch is -1.
        QTest::newRow("epoch") << QDate(1899, 12, 30) << 0;
        QTest::newRow("day before epoch") << QDate(1899, 12, 29) << -1;
        QTest::newRow("1900-01-01") << QDate(1900, 1, 1) << 2;
        QTest::newRow("2024-01-01 (Monday)") << QDate(2024, 1, 1) << 45292;
        QTest::newRow("2024-01-06 (Saturday)") << QDate(2024, 1, 6) << 45297;
        QTest::newRow("2024-02-29 (Thursday)") << QDate(2024, 2, 29) << 45351;
        // An invalid date gives 0, the same value as the epoch itself.
        QTest::newRow("invalid") << QDate() << 0;
    }
    void juliano()
    {
        QFETCH(QDate, data);
        QFETCH(int, expected);
        QCOMPARE(DLL_Juliano(data), expected);
    }

    void julianoWeekday()
    {
        // Remainder 0 on Saturday up to 6 on Friday, across a whole week and
        // a year boundary.
        const QDate saturday(2022, 12, 31);
        // i runs over two weeks and crosses into 2023 at i = 1. The check relies on every count
        // here being positive, since % on a negative count gives a negative remainder in C++.
        for (int i = 0; i < 14; ++i)
            QCOMPARE(DLL_Juliano(saturday.addDays(i)) % 7, i % 7);
    }

    void ultimoDia_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("leap february") << QDate(2024, 2, 15) << QDate(2024, 2, 29);
        QTest::newRow("common february") << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        // 1900 is a century year not divisible by 400, so its February has 28 days; 2000 is
        // divisible by 400 and has 29.
        QTest::newRow("1900 not leap") << QDate(1900, 2, 10) << QDate(1900, 2, 28);
        QTest::newRow("2000 leap") << QDate(2000, 2, 10) << QDate(2000, 2, 29);
        QTest::newRow("april") << QDate(2024, 4, 4) << QDate(2024, 4, 30);
        QTest::newRow("already last") << QDate(2023, 12, 31) << QDate(2023, 12, 31);
        QTest::newRow("invalid") << QDate() << QDate();
    }
    void ultimoDia()
    {
        QFETCH(QDate, data);
        QFETCH(QDate, expected);
        QCOMPARE(DLL_UltimoDiaTdt(data), expected);
    }

    void somaMes_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("meses");
        QTest::addColumn<QDate>("expected");
        // When the target month is shorter, the day is clamped to that month's last day: 31
        // January plus one month is 29 February in 2024 and 28 February in 2023.
        QTest::newRow("month end into leap feb") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
        QTest::newRow("month end into common feb") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
        QTest::newRow("back into feb") << QDate(2024, 3, 31) << -1 << QDate(2024, 2, 29);
        QTest::newRow("back across year") << QDate(2024, 1, 15) << -1 << QDate(2023, 12, 15);
        // Going back 13 months from January 2024 crosses a full year and one month more, landing
        // in December 2022.
        QTest::newRow("back 13") << QDate(2024, 1, 15) << -13 << QDate(2022, 12, 15);
        QTest::newRow("forward 14") << QDate(2024, 11, 15) << 14 << QDate(2026, 1, 15);
        // Zero months gives the date back unchanged, day 31 included.
        QTest::newRow("zero") << QDate(2024, 5, 31) << 0 << QDate(2024, 5, 31);
        QTest::newRow("invalid") << QDate() << 1 << QDate();
    }
    void somaMes()
    {
        QFETCH(QDate, data);
        QFETCH(int, meses);
        QFETCH(QDate, expected);
        QCOMPARE(DLL_SomaMes(data, meses), expected);
    }

    void somaAno_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("anos");
        QTest::addColumn<QDate>("expected");
        // 29 February plus one year has no match in 2025 and clamps to 28 February, while plus
        // four years keeps the 29th.
        QTest::newRow("29 feb to common year") << QDate(2024, 2, 29) << 1 << QDate(2025, 2, 28);
        QTest::newRow("29 feb to leap year") << QDate(2024, 2, 29) << 4 << QDate(2028, 2, 29);
        QTest::newRow("back") << QDate(2024, 5, 10) << -2 << QDate(2022, 5, 10);
        QTest::newRow("invalid") << QDate() << 1 << QDate();
    }
    void somaAno()
    {
        QFETCH(QDate, data);
        QFETCH(int, anos);
        QFETCH(QDate, expected);
        QCOMPARE(DLL_SomaAno(data, anos), expected);
    }

    void difMes_data()
    {
        QTest::addColumn<QDate>("posterior");
        QTest::addColumn<QDate>("anterior");
        QTest::addColumn<int>("expected");
        // Counts whole months from anterior to posterior: the difference in month numbers, less
        // one when posterior's day has not yet reached anterior's day.
        QTest::newRow("same day") << QDate(2024, 3, 10) << QDate(2024, 3, 10) << 0;
        QTest::newRow("same month") << QDate(2024, 3, 31) << QDate(2024, 3, 1) << 0;
        QTest::newRow("day not reached") << QDate(2024, 3, 15) << QDate(2024, 1, 16) << 1;
        QTest::newRow("day reached") << QDate(2024, 3, 16) << QDate(2024, 1, 16) << 2;
        // Reaching the last day of its month counts as reaching the day. So 29 February 2024
        // completes a month from 31 January, and so does 28 February 2023, but 27 February does
        // not.
        QTest::newRow("31 jan to 29 feb") << QDate(2024, 2, 29) << QDate(2024, 1, 31) << 1;
        QTest::newRow("31 jan to 28 feb common") << QDate(2023, 2, 28) << QDate(2023, 1, 31) << 1;
        QTest::newRow("31 jan to 27 feb") << QDate(2023, 2, 27) << QDate(2023, 1, 31) << 0;
        // 1 February is one month on by month number, but day 1 has not reached 31 and is not a
        // month end, so the result is 0.
        QTest::newRow("month start after month end")
            << QDate(2024, 2, 1) << QDate(2024, 1, 31) << 0;
        // Trace: from December 2023 to January 2025 is 13 months by number; day 1 has not reached
        // 31, so the result is 12.
        QTest::newRow("across a year") << QDate(2025, 1, 1) << QDate(2023, 12, 31) << 12;
        // When posterior is the earlier date the result is negative: the same count with its sign
        // changed, as in -1 for 16 January against 15 March.
        QTest::newRow("first earlier: negative") << QDate(2024, 1, 31) << QDate(2024, 2, 29) << -1;
        QTest::newRow("first earlier, day not reached")
            << QDate(2024, 1, 16) << QDate(2024, 3, 15) << -1;
        QTest::newRow("invalid") << QDate() << QDate(2024, 1, 1) << 0;
    }
    void difMes()
    {
        QFETCH(QDate, posterior);
        QFETCH(QDate, anterior);
        QFETCH(int, expected);
        QCOMPARE(DLL_DifMes(posterior, anterior), expected);
    }

    void somaMesAnoMes_data()
    {
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<int>("meses");
        QTest::addColumn<QString>("expected");
        // Texts are yyyyMM with a two-digit month, and the result keeps that form.
        QTest::newRow("next") << "202401" << 1 << "202402";
        QTest::newRow("into next year") << "202412" << 1 << "202501";
        QTest::newRow("back across year") << "202401" << -1 << "202312";
        // Trace: January 2024 is month index 2024*12+0 = 24288. Less 25 gives 24263, which is year
        // 2021 with remainder 11, that is month 12, so 202112.
        QTest::newRow("back 25") << "202401" << -25 << "202112";
        QTest::newRow("forward 24") << "202406" << 24 << "202606";
        QTest::newRow("zero") << "202401" << 0 << "202401";
        // Blanks around the text are trimmed before it is parsed.
        QTest::newRow("blanks around") << " 202401 " << 1 << "202402";
        // Malformed input gives the empty string: a month outside 1 to 12, a length other than six
        // digits after trimming, letters, or empty text.
        QTest::newRow("month 13") << "202413" << 1 << "";
        QTest::newRow("month 00") << "202400" << 1 << "";
        QTest::newRow("five digits") << "20241" << 1 << "";
        QTest::newRow("letters") << "abcdef" << 1 << "";
        QTest::newRow("empty") << "" << 1 << "";
        // Results outside years 1 to 9999 are refused as well: December 9999 plus one and January
        // of year 1 minus one both give empty.
        QTest::newRow("past year 9999") << "999912" << 1 << "";
        QTest::newRow("before year 1") << "000101" << -1 << "";
    }
    void somaMesAnoMes()
    {
        QFETCH(QString, anoMes);
        QFETCH(int, meses);
        QFETCH(QString, expected);
        QCOMPARE(DLL_SomaMesAnoMes(anoMes, meses), expected);
    }

    void anoMesTextsCompareInTimeOrder()
    {
        // Starting at 202310, thirty one-month steps end at 202604. Each text must sort after the
        // one before it, which holds because year and month both have fixed width.
        QString m = QStringLiteral("202310");
        for (int i = 0; i < 30; ++i) {
            const QString next = DLL_SomaMesAnoMes(m, 1);
            QVERIFY2(m < next, qPrintable(m + " < " + next));
            m = next;
        }
        QCOMPARE(m, QStringLiteral("202604"));
    }

    void amPMesAno_data()
    {
        QTest::addColumn<QString>("anoMes");
        QTest::addColumn<QString>("expected");
        // Converts yyyyMM into MM/yyyy.
        QTest::newRow("january") << "202401"
                                 << "01/2024";
        QTest::newRow("leading blank") << " 202312"
                                       << "12/2023";
        QTest::newRow("month 00") << "202400"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        // Text already in MM/yyyy form is not accepted and gives empty.
        QTest::newRow("already month-year") << "01/2024"
                                            << "";
    }
    void amPMesAno()
    {
        QFETCH(QString, anoMes);
        QFETCH(QString, expected);
        QCOMPARE(DLL_AmPMesAno(anoMes), expected);
    }
};

class TestZDUtils01Text : public QObject
{
    Q_OBJECT
private slots:
    void isDate_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("expected");
        // Day/month/year with / as the only separator. A two-digit year is accepted, and the date
        // must exist in the calendar.
        QTest::newRow("full") << "31/01/2024" << true;
        QTest::newRow("short year") << "1/2/24" << true;
        QTest::newRow("29 feb leap") << "29/02/2024" << true;
        QTest::newRow("29 feb common") << "29/02/2023" << false;
        QTest::newRow("month 13") << "01/13/2024" << false;
        QTest::newRow("other separator") << "31-01-2024" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("word") << "hoje" << false;
    }
    void isDate()
    {
        QFETCH(QString, texto);
        QFETCH(bool, expected);
        QCOMPARE(DLL_IsDate(texto), expected);
    }

    void isNumber_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<bool>("expected");
        // The decimal separator is a row value, so the same text can pass under one setting and
        // fail under another.
        const QChar c = u',';
        const QChar p = u'.';
        QTest::newRow("integer") << "123" << c << true;
        QTest::newRow("negative decimal") << "-1,5" << c << true;
        QTest::newRow("plus sign") << "+0,25" << c << true;
        QTest::newRow("no integer part") << ",5" << c << true;
        // An exponent with E or e and an optional sign is allowed, but it needs digits after it.
        QTest::newRow("exponent") << "1,5E3" << c << true;
        QTest::newRow("negative exponent") << "2e-3" << c << true;
        QTest::newRow("blanks around") << " 42 " << c << true;
        QTest::newRow("point under comma setting") << "1.5" << c << false;
        // A thousands separator is not allowed, so 1.000,00 fails under the comma setting.
        QTest::newRow("thousands separator") << "1.000,00" << c << false;
        QTest::newRow("point under point setting") << "1.5" << p << true;
        QTest::newRow("comma under point setting") << "1,5" << p << false;
        QTest::newRow("exponent without digits") << "1e" << c << false;
        QTest::newRow("sign only") << "-" << c << false;
        QTest::newRow("separator only") << "," << c << false;
        QTest::newRow("trailing letter") << "12a" << c << false;
        QTest::newRow("two separators") << "1,2,3" << c << false;
        QTest::newRow("inner blank") << "1 2" << c << false;
        QTest::newRow("empty") << "" << c << false;
    }
    void isNumber()
    {
        // Made before FormatSettings is changed, so its lifetime covers the whole row.
        const TSettingsGuard guard;
        QFETCH(QString, texto);
        QFETCH(QChar, decimal);
        QFETCH(bool, expected);
        // Assigns through FormatSettings(), so the change lands on the shared settings that
        // DLL_IsNumber reads.
        FormatSettings().DecimalSeparator = decimal;
        QCOMPARE(DLL_IsNumber(texto), expected);
    }

    void numStr_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("expected");
        // Counts the characters with the given code: 40 is (, 41 is ) and 59 is ;.
        QTest::newRow("open parens") << "f(a(b)c)" << 40 << 2;
        QTest::newRow("close parens") << "f(a(b)c))" << 41 << 3;
        QTest::newRow("semicolons") << "A;B;C" << 59 << 2;
        QTest::newRow("none") << "abc" << 40 << 0;
        QTest::newRow("empty") << "" << 59 << 0;
        // A code above 0xFFFF must match nothing; 0x10000 + 'a' would match a if it were cut to 16
        // bits.
        QTest::newRow("code out of range") << "abc" << 0x10000 + 'a' << 0;
        // A negative code matches nothing.
        QTest::newRow("negative code") << "abc" << -1 << 0;
    }
    void numStr()
    {
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        QFETCH(int, expected);
        QCOMPARE(DLL_NumStr(texto, codigo), expected);
    }

    void retiraStrings_data()
    {
        QTest::addColumn<QString>("retirar");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "ab"
                                          << "xabyabz"
                                          << "xyz";
        QTest::newRow("case-sensitive") << "AB"
                                        << "xaby"
                                        << "xaby";
        // Occurrences are removed left to right without overlap: the first aa of aaa goes and one
        // a remains.
        QTest::newRow("non-overlapping") << "aa"
                                         << "aaa"
                                         << "a";
        // An empty text to remove leaves the input unchanged.
        QTest::newRow("empty to remove") << ""
                                         << "abc"
                                         << "abc";
        QTest::newRow("everything") << "-"
                                    << "---"
                                    << "";
    }
    void retiraStrings()
    {
        QFETCH(QString, retirar);
        QFETCH(QString, texto);
        QFETCH(QString, expected);
        QCOMPARE(DLL_RetiraStrings(retirar, texto), expected);
    }
};

OMBRIL_TEST(TestZDUtils01Literals)
OMBRIL_TEST(TestZDUtils01Cipher)
OMBRIL_TEST(TestZDUtils01Calendar)
OMBRIL_TEST(TestZDUtils01Text)
#include "tst_ZDUtils01.moc"
