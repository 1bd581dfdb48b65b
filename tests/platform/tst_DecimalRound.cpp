#include "DecimalRound.h"
#include "LocaleCPtBr.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <limits>

class TestDecimalRound : public QObject
{
    Q_OBJECT
private slots:
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // 2.675 is held as 2.67499999999999982236431605997495353221893310546875;
        // the decimal it stands for is a half and goes up.
        QTest::newRow("binary just below a half") << 2.675 << 2 << 2.68;
        QTest::newRow("negative half away from zero") << -2.675 << 2 << -2.68;
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("0.285") << 0.285 << 2 << 0.29;
        QTest::newRow("smallest half cent") << 0.005 << 2 << 0.01;
        QTest::newRow("below a half") << 2.674999 << 2 << 2.67;
        QTest::newRow("just below half a cent") << 0.0049 << 2 << 0.0;
        QTest::newRow("already two decimals") << 19.9 << 2 << 19.9;
        QTest::newRow("large amount") << 123456789.125 << 2 << 123456789.13;
        QTest::newRow("product noise 0.07 x 38.5") << 0.07 * 38.5 << 2 << 2.70;
        QTest::newRow("one decimal") << 1.45 << 1 << 1.5;
        QTest::newRow("no decimals") << 2.5 << 0 << 3.0;
        QTest::newRow("no decimals negative") << -0.5 << 0 << -1.0;
        QTest::newRow("beyond double precision") << 1e20 << 2 << 1e20;
        QTest::newRow("zero") << 0.0 << 2 << 0.0;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(RoundHalfAwayFromZero(value, decimals), expected);
    }

    // A desktop in pt_BR puts "," as printf's decimal point: the rounding
    // reads its own digits whatever the C library's locale says.
    void roundingUnderAPortugueseCLocale_data() { rounding_data(); }
    void roundingUnderAPortugueseCLocale()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        const TLocaleCPtBr portugues;
        if (!portugues.Ativo())
            QSKIP(qPrintable(QStringLiteral("no pt_BR C locale on this machine: ") +
                             portugues.Motivo()));
        char texto[16];
        std::snprintf(texto, sizeof texto, "%.1f", 2.5);
        QCOMPARE(QByteArray(texto), QByteArray("2,5"));
        QCOMPARE(RoundHalfAwayFromZero(value, decimals), expected);
    }

    void nonFiniteValuesPassThrough()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QCOMPARE(RoundHalfAwayFromZero(inf, 2), inf);
        QVERIFY(std::isnan(RoundHalfAwayFromZero(std::nan(""), 2)));
    }
};

OMBRIL_TEST(TestDecimalRound)
#include "tst_DecimalRound.moc"
