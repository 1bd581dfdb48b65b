#include "EListError.h"
#include "TIntList.h"
#include "TestRegistry.h"

#include <QTest>

class TestTIntList : public QObject
{
    Q_OBJECT
private slots:
    void addAndRead()
    {
        TIntList l;
        QCOMPARE(l.Count(), 0);
        l.Add(7);
        l.Add(-5000000000LL);
        l.Add(7);
        QCOMPARE(l.Count(), 3);
        QCOMPARE(l.GetInts(1), -5000000000LL);
        QCOMPARE(l[2], 7LL);
    }

    void find_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<bool>("achou");
        QTest::addColumn<int>("posicao");
        QTest::newRow("first of two") << qint64(7) << true << 0;
        QTest::newRow("beyond 32 bits") << qint64(5000000000LL) << true << 2;
        QTest::newRow("negative beyond 32 bits") << qint64(-5000000000LL) << true << 3;
        QTest::newRow("same low 32 bits is another value") << qint64(705032704) << false << 0;
        QTest::newRow("absent") << qint64(8) << false << 0;
    }
    void find()
    {
        QFETCH(qint64, valor);
        QFETCH(bool, achou);
        QFETCH(int, posicao);
        TIntList l;
        for (qint64 v : {7LL, -1LL, 5000000000LL, -5000000000LL, 7LL})
            l.Add(v);
        int p = 99;
        QCOMPARE(l.Find(valor, p), achou);
        QCOMPARE(p, posicao);
    }

    void deleteAnswersTheWholeValue()
    {
        TIntList l;
        l.Add(1);
        l.Add(5000000000LL); // low 32 bits: 705032704
        l.Add(3);
        QCOMPARE(l.Delete(1), 5000000000LL);
        QCOMPARE(l.Count(), 2);
        QCOMPARE(l.GetInts(1), 3LL);
        QCOMPARE(l.Delete(0), 1LL);
        QCOMPARE(l.Count(), 1);
    }

    void positionsOutsideTheList()
    {
        TIntList l;
        l.Add(10);
        l.Add(20);
        l.SetInts(1, 25);
        l.SetInts(2, 99);  // ignored
        l.SetInts(-1, 99); // ignored
        QCOMPARE(l.Count(), 2);
        QCOMPARE(l.GetInts(0), 10LL);
        QCOMPARE(l.GetInts(1), 25LL);
        QVERIFY_THROWS_EXCEPTION(EListError, l.GetInts(2));
        QVERIFY_THROWS_EXCEPTION(EListError, l.GetInts(-1));
        QVERIFY_THROWS_EXCEPTION(EListError, l.Delete(2));
        QCOMPARE(l.Count(), 2);
        try {
            l.GetInts(5);
            QFAIL("no error raised");
        } catch (const EListError &e) {
            QCOMPARE(e.Message(), QStringLiteral("List index out of bounds (5)"));
        }
    }

    void sortBySignedValue()
    {
        TIntList l;
        for (qint64 v : {3LL, -1LL, 5000000000LL, -5000000000LL, 0LL, 3LL})
            l.Add(v);
        l.Sort();
        const qint64 esperado[] = {-5000000000LL, -1, 0, 3, 3, 5000000000LL};
        QCOMPARE(l.Count(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(l.GetInts(i), esperado[i]);
    }

    void clearEmptiesTheList()
    {
        TIntList l;
        l.Add(1);
        l.Add(2);
        l.Clear();
        QCOMPARE(l.Count(), 0);
        int p = 99;
        QVERIFY(!l.Find(1, p));
        l.Add(4);
        QCOMPARE(l.GetInts(0), 4LL);
    }
};

OMBRIL_TEST(TestTIntList)
#include "tst_TIntList.moc"
