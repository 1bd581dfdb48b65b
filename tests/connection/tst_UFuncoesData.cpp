#include "FusoDoTeste.h"
#include "TestRegistry.h"
#include "UFuncoesData.h"

#include <QTest>

class TestUFuncoesData : public QObject
{
    Q_OBJECT
private slots:
    void anoBissexto_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("2024") << 2024 << true;
        QTest::newRow("2023") << 2023 << false;
        QTest::newRow("1900") << 1900 << false;
        QTest::newRow("2000") << 2000 << true;
        QTest::newRow("2100") << 2100 << false;
    }
    void anoBissexto()
    {
        QFETCH(int, ano);
        QFETCH(bool, esperado);
        QCOMPARE(AnoBissexto(ano), esperado);
    }

    void diasDoMes_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("esperado");
        QTest::newRow("January") << 1 << 2023 << 31;
        QTest::newRow("February, leap") << 2 << 2024 << 29;
        QTest::newRow("February") << 2 << 2023 << 28;
        QTest::newRow("February 1900") << 2 << 1900 << 28;
        QTest::newRow("April") << 4 << 2024 << 30;
        QTest::newRow("December") << 12 << 2024 << 31;
        QTest::newRow("no month 13") << 13 << 2024 << 0;
        QTest::newRow("no month 0") << 0 << 2024 << 0;
    }
    void diasDoMes()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(int, esperado);
        QCOMPARE(DiasDoMes(mes, ano), esperado);
    }

    void somaMesesFimMes_data()
    {
        QTest::addColumn<int>("meses");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("back from March 31") << -1 << QDate(2023, 3, 31) << QDate(2023, 2, 28);
        QTest::newRow("back from April 30 to a month end")
            << -1 << QDate(2024, 4, 30) << QDate(2024, 3, 31);
        QTest::newRow("on from January 31, leap") << 1 << QDate(2024, 1, 31) << QDate(2024, 2, 29);
        QTest::newRow("on from January 30") << 1 << QDate(2023, 1, 30) << QDate(2023, 2, 28);
        QTest::newRow("on from April 30 stays on day 30")
            << 1 << QDate(2024, 4, 30) << QDate(2024, 5, 30);
        QTest::newRow("thirteen back") << -13 << QDate(2024, 1, 15) << QDate(2022, 12, 15);
        QTest::newRow("thirteen on") << 13 << QDate(2023, 12, 15) << QDate(2025, 1, 15);
        QTest::newRow("back from February 29") << -12 << QDate(2024, 2, 29) << QDate(2023, 2, 28);
        QTest::newRow("back from February 28 of a leap year")
            << -1 << QDate(2024, 2, 28) << QDate(2024, 1, 31);
        QTest::newRow("back from day 29 of May is no month end")
            << -1 << QDate(2024, 5, 29) << QDate(2024, 4, 29);
        QTest::newRow("back over the year") << -1 << QDate(2024, 1, 30) << QDate(2023, 12, 31);
        QTest::newRow("two years back") << -24 << QDate(2024, 1, 31) << QDate(2022, 1, 31);
        QTest::newRow("no months") << 0 << QDate(2024, 5, 31) << QDate(2024, 5, 31);
    }
    void somaMesesFimMes()
    {
        QFETCH(int, meses);
        QFETCH(QDate, data);
        QFETCH(QDate, esperado);
        const QTime hora(10, 20, 30, 456);
        QCOMPARE(SomaMesesFimMes(meses, QDateTime(data, hora)), QDateTime(esperado, hora));
    }

    void somaAnosFimMes_data()
    {
        QTest::addColumn<int>("anos");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("back from February 28 to a leap year")
            << -1 << QDate(2025, 2, 28) << QDate(2024, 2, 29);
        QTest::newRow("on from February 29") << 1 << QDate(2024, 2, 29) << QDate(2025, 2, 28);
        QTest::newRow("back from a mid-month day")
            << -2 << QDate(2024, 6, 15) << QDate(2022, 6, 15);
    }
    void somaAnosFimMes()
    {
        QFETCH(int, anos);
        QFETCH(QDate, data);
        QFETCH(QDate, esperado);
        QCOMPARE(SomaAnosFimMes(anos, QDateTime(data, QTime(8, 0))),
                 QDateTime(esperado, QTime(8, 0)));
    }

    void somaMesesInvalidDate() { QVERIFY(!SomaMesesFimMes(1, QDateTime()).isValid()); }

    // Seconds added on the clock, in a zone with summer time: the time of
    // day stays, a time inside the gap becomes the first one after it, and
    // the period between two date-times is the clock's.
    void somaSegundosNoRelogio_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<qint64>("segundos");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<qint64>("periodo"); // from start to end on the clock, in seconds
        // Berlin: forward at 02:00 of 31 March 2024, back at 03:00 of 27
        // October 2024. São Paulo: forward at midnight of 4 November 2018.
        QTest::newRow("a day over spring forward")
            << QByteArray("Europe/Berlin") << "2024-03-30 12:00:00" << qint64(86400)
            << "2024-03-31 12:00:00" << qint64(86400);
        QTest::newRow("a day over fall back")
            << QByteArray("Europe/Berlin") << "2024-10-26 12:00:00" << qint64(86400)
            << "2024-10-27 12:00:00" << qint64(86400);
        QTest::newRow("the end of the short day")
            << QByteArray("Europe/Berlin") << "2024-03-31 00:00:00" << qint64(86399)
            << "2024-03-31 23:59:59" << qint64(86399);
        QTest::newRow("backwards over spring forward")
            << QByteArray("Europe/Berlin") << "2024-03-31 12:00:00" << qint64(-86400)
            << "2024-03-30 12:00:00" << qint64(-86400);
        // Midnight did not exist: 01:00 follows, 13 hours on the clock.
        QTest::newRow("into the gap")
            << QByteArray("America/Sao_Paulo") << "2018-11-03 12:00:00" << qint64(12 * 3600)
            << "2018-11-04 01:00:00" << qint64(13 * 3600);
    }
    void somaSegundosNoRelogio()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QString, inicio);
        QFETCH(qint64, segundos);
        QFETCH(QString, fim);
        QFETCH(qint64, periodo);
        const TFusoDoTeste fuso(zona);
        const QString formato = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        const QDateTime de = QDateTime::fromString(inicio, formato);
        QVERIFY(de.isValid());
        const QDateTime ate = SomaSegundosNoRelogio(de, segundos);
        QVERIFY(ate.isValid());
        QCOMPARE(ate.timeSpec(), Qt::LocalTime);
        QCOMPARE(ate.toString(formato), fim);
        QCOMPARE(MilissegundosNoRelogio(de, ate), periodo * 1000);
    }

    void somaSegundosNoRelogioInvalida()
    {
        QVERIFY(!SomaSegundosNoRelogio(QDateTime(), 60).isValid());
        QVERIFY(!RelogioSemFuso(QDateTime()).isValid());
    }

    void anoQuatroDigitos_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("esperado");
        QTest::newRow("49") << 49 << 2049;
        QTest::newRow("50") << 50 << 1950;
        QTest::newRow("99") << 99 << 1999;
        QTest::newRow("1") << 1 << 2001;
        QTest::newRow("2024") << 2024 << 2024;
        QTest::newRow("100") << 100 << 100;
    }
    void anoQuatroDigitos()
    {
        QFETCH(int, ano);
        QFETCH(int, esperado);
        QCOMPARE(AnoQuatroDigitos(QDateTime(QDate(ano, 6, 1), QTime(0, 0))), esperado);
    }
};

OMBRIL_TEST(TestUFuncoesData)
#include "tst_UFuncoesData.moc"
