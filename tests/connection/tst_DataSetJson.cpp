#include "DataSetParaJSON.h"
#include "TestRegistry.h"

#include <QTest>

#include <ctime>

namespace
{

// Sets the process's time zone for one test and puts the old one back.
class TFusoDoTeste
{
public:
    explicit TFusoDoTeste(const char *tz)
        : FTinha(qEnvironmentVariableIsSet("TZ")), FAnterior(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~TFusoDoTeste()
    {
        if (FTinha)
            qputenv("TZ", FAnterior);
        else
            qunsetenv("TZ");
        tzset();
    }
    TFusoDoTeste(const TFusoDoTeste &) = delete;
    TFusoDoTeste &operator=(const TFusoDoTeste &) = delete;

private:
    bool FTinha;
    QByteArray FAnterior;
};

} // namespace

class TestDataSetJson : public QObject
{
    Q_OBJECT
private slots:
    void dataParaJson()
    {
        QCOMPARE(DataParaJSON(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QCOMPARE(DataParaJSON(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    }

    void dataHoraParaJson_data()
    {
        QTest::addColumn<QByteArray>("fuso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("three hours behind")
            << QByteArray("BRT3") << "2024-03-05T14:07:09.023-03:00";
        QTest::newRow("UTC") << QByteArray("UTC0") << "2024-03-05T14:07:09.023Z";
        QTest::newRow("one hour ahead") << QByteArray("CET-1") << "2024-03-05T14:07:09.023+01:00";
        QTest::newRow("half hour") << QByteArray("IST-5:30") << "2024-03-05T14:07:09.023+05:30";
    }
    void dataHoraParaJson()
    {
        QFETCH(QByteArray, fuso);
        QFETCH(QString, esperado);
        const TFusoDoTeste tz(fuso.constData());
        QCOMPARE(DataHoraParaJSON(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 23))), esperado);
    }
};

OMBRIL_TEST(TestDataSetJson)
#include "tst_DataSetJson.moc"
