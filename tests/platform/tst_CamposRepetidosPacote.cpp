/*
 * Checks that repeated column names in a data packet become unique by a numeric suffix, and that a
 * dataset loading such a packet keeps every column. Campos builds a field list from bare names.
 * The data-driven test passes that list to TDataPacket::TornaNomesUnicos and compares the names it
 * leaves. The last test goes the whole way through TDataSet::SetData and reads each field back by
 * its new name.
 */
#include "TDataPacket.h"
#include "TDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// A select may list a column twice; the packet names the repeats with a
// numeric suffix so that a dataset can hold every column.

class TestCamposRepetidosPacote : public QObject
{
    Q_OBJECT

    static QList<TDataPacket::Field> Campos(const QStringList &nomes)
    {
        // Every field gets ftInteger and only the name varies, so any difference in the result can
        // come only from the names.
        QList<TDataPacket::Field> campos;
        for (const QString &n : nomes) {
            TDataPacket::Field f;
            f.Name = n;
            f.DataType = ftInteger;
            campos << f;
        }
        return campos;
    }

private slots:
    void repeatedNamesTakeTheFirstFreeSuffix_data()
    {
        // nomes are the packet's names in column order; esperados are the names the renaming must
        // leave, in the same order.
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("distinct names stay") << QStringList{"A", "B"} << QStringList{"A", "B"};
        // Traced: the first VAL_IPI keeps the bare name, X is untouched, the second VAL_IPI takes
        // VAL_IPI_1 and the third VAL_IPI_2.
        QTest::newRow("a second and a third")
            << QStringList{"VAL_IPI", "X", "VAL_IPI", "VAL_IPI"}
            << QStringList{"VAL_IPI", "X", "VAL_IPI_1", "VAL_IPI_2"};
        // Names that differ only in case count as the same name; the later one keeps its own
        // spelling and gets the suffix, giving NOME_1.
        QTest::newRow("any case repeats")
            << QStringList{"Nome", "NOME"} << QStringList{"Nome", "NOME_1"};
        // The third name A would take A_1, but the second column already holds A_1, so it moves on
        // to A_2.
        QTest::newRow("a suffix already taken is skipped")
            << QStringList{"A", "A_1", "A"} << QStringList{"A", "A_1", "A_2"};
    }
    void repeatedNamesTakeTheFirstFreeSuffix()
    {
        QFETCH(QStringList, nomes);
        QFETCH(QStringList, esperados);
        QList<TDataPacket::Field> campos = Campos(nomes);
        // The list is renamed in place; the test reads the names back from the same list.
        TDataPacket::TornaNomesUnicos(campos);
        QStringList obtidos;
        for (const auto &f : campos)
            obtidos << f.Name;
        QCOMPARE(obtidos, esperados);
    }

    // A packet from elsewhere that repeats a column loads with the suffix,
    // each field holding its own column's value.
    void aDatasetLoadsAPacketThatRepeatsAColumn()
    {
        TDataPacket p;
        p.Fields = Campos({"VAL_IPI", "VAL_IPI"});
        TDataPacket::Row r;
        // The two values differ (7 and 0), so each comparison shows which column a field reads,
        // not just that both fields exist.
        r.Values = {QVariant(qint32(7)), QVariant(qint32(0))};
        p.Rows.push_back(r);
        TDataSet ds;
        ds.SetData(p);
        // SetData must leave the dataset open; fields are read only after this check.
        QVERIFY(ds.Active());
        QCOMPARE(ds.FieldNames(), (QStringList{"VAL_IPI", "VAL_IPI_1"}));
        QCOMPARE(ds.FieldByName(QStringLiteral("VAL_IPI"))->AsInteger(), 7);
        QCOMPARE(ds.FieldByName(QStringLiteral("VAL_IPI_1"))->AsInteger(), 0);
    }
};

OMBRIL_TEST(TestCamposRepetidosPacote)
#include "tst_CamposRepetidosPacote.moc"
