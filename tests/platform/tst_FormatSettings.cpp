#include "FormatSettings.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"

#include <QTest>

class TestFormatSettings : public QObject
{
    Q_OBJECT
private slots:
    void formatDateTime_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        const QDateTime v(QDate(2024, 2, 9), QTime(7, 5, 3, 42));
        QTest::newRow("short date") << "dd/mm/yyyy" << v << "09/02/2024";
        QTest::newRow("log stamp")
            << "yyyy/mm/dd - HH:nn:ss:zzz" << v << "2024/02/09 - 07:05:03:042";
        QTest::newRow("rotation stamp") << "yyyymmddHHnnsszzz" << v << "20240209070503042";
        QTest::newRow("minutes after hour") << "HH:mm:ss" << v << "07:05:03";
        QTest::newRow("unpadded") << "d/m/yy h:n:s" << v << "9/2/24 7:5:3";
        QTest::newRow("quoted text kept") << "dd 'de' mmmm" << v << "09 de fevereiro";
        QTest::newRow("c without time")
            << "c" << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << "31/12/2024";
        QTest::newRow("c with time") << "c" << v << "09/02/2024 07:05:03";
    }
    void formatDateTime()
    {
        QFETCH(QString, format);
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatDateTime(format, value), expected);
    }

    void separatorsFollowSettings()
    {
        const TSettingsGuard guard;
        FormatSettings().DateSeparator = u'-';
        QCOMPARE(DateToStr(QDate(2023, 3, 1)), QStringLiteral("01-03-2023"));
    }

    void strToDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("full") << "31/12/2024" << QDate(2024, 12, 31);
        QTest::newRow("two-digit year 49") << "1/2/49" << QDate(2049, 2, 1);
        QTest::newRow("two-digit year 50") << "1/2/50" << QDate(1950, 2, 1);
        QTest::newRow("no such day") << "30/02/2024" << QDate();
        QTest::newRow("not a date") << "abc" << QDate();
        QTest::newRow("missing part") << "12/2024" << QDate();
    }
    void strToDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(StrToDateDef(text), expected);
    }
};

OMBRIL_TEST(TestFormatSettings)
#include "tst_FormatSettings.moc"
