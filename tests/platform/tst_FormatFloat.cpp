#include "EConvertError.h"
#include "FormatFloat.h"
#include "TestRegistry.h"

#include <QTest>

class TestFormatFloat : public QObject
{
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Brazilian settings: "," decimals, "." thousands.
        QTest::newRow("two places") << "##0.00" << 12.34 << "12,34";
        QTest::newRow("places filled") << "##0.00" << 5.0 << "5,00";
        QTest::newRow("zero keeps its forced digit") << "##0.00" << 0.0 << "0,00";
        QTest::newRow("below one") << "##0.00" << 0.5 << "0,50";
        QTest::newRow("more digits than places") << "##0.00" << 1000.0 << "1000,00";
        QTest::newRow("grouping") << "#,##0.00" << 1234.56 << "1.234,56";
        QTest::newRow("grouping from a bare comma") << ",0.00" << 1234567.891 << "1.234.567,89";
        QTest::newRow("fifteen integer digits")
            << ",0.00" << 999999999999999.0 << "999.999.999.999.999,00";
        QTest::newRow("grouping, no decimals") << "#,##0" << 1234567.0 << "1.234.567";
        QTest::newRow("money, positive") << "R$ ,0.00;R$ -,0.00" << 1234.5 << "R$ 1.234,50";
        QTest::newRow("money, negative section")
            << "R$ ,0.00;R$ -,0.00" << -1234.5 << "R$ -1.234,50";
        QTest::newRow("money, zero") << "R$ ,0.00;R$ -,0.00" << 0.0 << "R$ 0,00";
        QTest::newRow("half away, held below") << "0.00" << 2.675 << "2,68";
        QTest::newRow("half away, negative") << "0.00" << -2.675 << "-2,68";
        QTest::newRow("rounds to zero: no sign") << "0.00" << -0.001 << "0,00";
        QTest::newRow("carry into a new digit") << "0.00" << 999.995 << "1000,00";
        QTest::newRow("integer mask rounds") << "0" << 1234.5 << "1235";
        QTest::newRow("thirteen places, zero") << "############0" << 0.0 << "0";
        QTest::newRow("optional digits, zero") << "#.##" << 0.0 << "";
        QTest::newRow("optional decimals dropped") << "#.##" << 5.0 << "5";
        QTest::newRow("optional decimals, one kept") << "#.##" << 5.1 << "5,1";
        QTest::newRow("forced then optional decimal") << "0.0#" << 5.1 << "5,1";
        QTest::newRow("forced then optional, rounded") << "0.0#" << 5.126 << "5,13";
        QTest::newRow("leading zeros") << "000" << 7.0 << "007";
        QTest::newRow("literal between digits") << "00-00" << 1234.0 << "12-34";
        QTest::newRow("negative section in brackets") << "0.00;(0.00);'zero'" << -3.0 << "(3,00)";
        QTest::newRow("zero section") << "0.00;(0.00);'zero'" << 0.0 << "zero";
        QTest::newRow("no negative section: sign in front") << "R$ 0.00" << -5.0 << "-R$ 5,00";
        QTest::newRow("general form") << "" << 1.5 << "1,5";
        QTest::newRow("general form, exponent") << "" << 1e20 << "1E20";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, value, TFormatSettings()), expected);
    }

    void otherSeparators()
    {
        TFormatSettings fs;
        fs.DecimalSeparator = u'.';
        fs.ThousandSeparator = u',';
        QCOMPARE(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, fs), QStringLiteral("1,234.50"));
    }

    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << "12,34" << true << 12.34;
        QTest::newRow("negative") << "-5" << true << -5.0;
        QTest::newRow("trailing comma") << "12," << true << 12.0;
        QTest::newRow("thousands refused") << "1.234,5" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double got = 0;
        QCOMPARE(TryStrToFloat(text, &got, TFormatSettings()), ok);
        if (ok) {
            QCOMPARE(got, value);
            QCOMPARE(StrToFloat(text, TFormatSettings()), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(text, TFormatSettings()));
        }
    }
};

OMBRIL_TEST(TestFormatFloat)
#include "tst_FormatFloat.moc"
