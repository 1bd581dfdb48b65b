/*
 * Checks that LISTAGG with a WITHIN GROUP ordering, written as the client writes it, returns the
 * joined text in the requested order on a real database file. initTestCase opens the fixture's
 * database and fills T_LISTA once. The data-driven case runs each statement through scalar and
 * compares whether the result is null before comparing text, so an expected null is never compared
 * as text. Further cases check one list per GROUP BY group with its alias as the column name, and
 * that quoted text shaped like the construct comes back unchanged.
 */
#include "DatabaseFixture.h"
#include "SqlFailure.h"
#include "TestRegistry.h"

#include <QTest>

// LISTAGG ... WITHIN GROUP (ORDER BY ...) as the client writes it, run on a
// real database file whose SQLite takes no ORDER BY inside an aggregate.
class TestOracleListagg : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;
    // Opened once in initTestCase and shared by every case, so the table created there serves them
    // all.
    std::unique_ptr<TSqliteDatabase> m_db;

private slots:
    void initTestCase()
    {
        m_db = m_fixture.open();
        QVERIFY(m_db->IsOpen());
        // Inserted out of every order the cases ask for.
        m_db->ExecuteNative(u"CREATE TABLE T_LISTA (GRUPO NUMBER(5), NOME VARCHAR2(20), "
                            "PESO NUMBER(5), DTA DATE)"_qs);
        // Group 1 has a null NOME, a null PESO and null DTA values so the cases can see where null
        // keys sort. Group 2 has two rows with equal PESO, so a second key has a tie to break. DTA
        // holds julianday numbers, so ordering by it orders by time.
        m_db->ExecuteNative(u"INSERT INTO T_LISTA VALUES "
                            "(1, 'Centro', 3, julianday('2024-03-01')),"
                            "(1, 'Bairro', 10, julianday('2024-01-01')),"
                            "(1, 'Norte', NULL, julianday('2024-02-01')),"
                            "(1, NULL, 1, NULL),"
                            "(1, 'Sul', 2, NULL),"
                            "(2, 'Zona', 5, NULL),"
                            "(2, 'Anexo', 5, NULL)"_qs);
    }

    // Each row pairs a statement with the single value it must return; an invalid QVariant stands
    // for SQL NULL.
    void aggregatesInTheOrderAsked_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("by the value")
            << "select listagg(NOME,',') within group (order by NOME) from T_LISTA where GRUPO = 1"
            << QVariant(u"Bairro,Centro,Norte,Sul"_qs);
        QTest::newRow("descending")
            << "select LISTAGG(NOME, ' / ') WITHIN GROUP (ORDER BY NOME DESC) from T_LISTA "
               "where GRUPO = 1"
            << QVariant(u"Sul / Norte / Centro / Bairro"_qs);
        // Numbers as numbers (10 after 3), a null key last ascending.
        QTest::newRow("by a number, nulls last")
            << "select listagg(NOME, ',') within group (order by PESO) from T_LISTA "
               "where GRUPO = 1"
            << QVariant(u"Sul,Centro,Bairro,Norte"_qs);
        // Descending reverses the whole order, so Norte's null PESO comes before 10, 3 and 2; the
        // row with a null NOME and PESO 1 adds nothing to the list, as in the ascending case.
        QTest::newRow("descending puts nulls first")
            << "select listagg(NOME, ',') within group (order by PESO desc) from T_LISTA "
               "where GRUPO = 1"
            << QVariant(u"Norte,Bairro,Centro,Sul"_qs);
        // An explicit NULLS FIRST overrides the ascending default: Norte, then PESO 2, 3 and 10.
        QTest::newRow("nulls first when said")
            << "select listagg(NOME, ',') within group (order by PESO asc nulls first) "
               "from T_LISTA where GRUPO = 1"
            << QVariant(u"Norte,Sul,Centro,Bairro"_qs);
        // Only three rows of group 1 have both a name and a date; ascending julianday gives
        // Bairro, Norte, Centro, which is not the insertion order.
        QTest::newRow("by a date")
            << "select listagg(NOME, ',') within group (order by DTA) from T_LISTA "
               "where GRUPO = 1 and DTA is not null"
            << QVariant(u"Bairro,Norte,Centro"_qs);
        // Both group 2 rows have PESO 5, so NOME decides: Anexo before Zona.
        QTest::newRow("a second key breaks ties")
            << "select listagg(NOME, ',') within group (order by PESO, NOME) from T_LISTA "
               "where GRUPO = 2"
            << QVariant(u"Anexo,Zona"_qs);
        // With no separator argument the values are joined with nothing between them.
        QTest::newRow("without a separator")
            << "select listagg(NOME) within group (order by NOME) from T_LISTA where GRUPO = 2"
            << QVariant(u"AnexoZona"_qs);
        // PESO is ordered as numbers (1, 2, 3, 10) and each is turned into its text without
        // decimals; Norte's null PESO adds nothing, so only four numbers appear.
        QTest::newRow("numbers as text")
            << "select listagg(PESO, '-') within group (order by PESO) from T_LISTA "
               "where GRUPO = 1"
            << QVariant(u"1-2-3-10"_qs);
        // No row is in group 9, so the aggregate yields NULL rather than empty text.
        QTest::newRow("no row gives null")
            << "select listagg(NOME, ',') within group (order by NOME) from T_LISTA "
               "where GRUPO = 9"
            << QVariant();
        // The rewritten aggregate must still work as an operand of || and keep the trailing alias
        // LISTA.
        QTest::newRow("inside an expression with an alias")
            << "select '[' || listagg(NOME, ',') within group (order by NOME) || ']' LISTA "
               "from T_LISTA where GRUPO = 2"
            << QVariant(u"[Anexo,Zona]"_qs);
    }
    void aggregatesInTheOrderAsked()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, expected);
        const QVariant actual = scalar(*m_db, sql);
        // Nullness is compared first because a null QVariant and an empty string both convert to
        // empty text; the text is compared only when a value is expected.
        QCOMPARE(actual.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(actual.toString(), expected.toString());
    }

    // With GROUP BY each group gets its own ordered list, and the alias NOMES must survive as the
    // name of the second result column.
    void oneListPerGroup()
    {
        const TSqlResult r =
            query(*m_db, u"select GRUPO, listagg(NOME, ',') within group (order by NOME) NOMES "
                         "from T_LISTA group by GRUPO order by GRUPO"_qs);
        QCOMPARE(r.Columns.size(), 2);
        QCOMPARE(r.Columns.at(1).Name, u"NOMES"_qs);
        QCOMPARE(r.Rows.size(), 2);
        QCOMPARE(r.Rows.at(0).at(1).toString(), u"Bairro,Centro,Norte,Sul"_qs);
        QCOMPARE(r.Rows.at(1).at(1).toString(), u"Anexo,Zona"_qs);
    }

    void aWithinGroupTextIsLeftAlone()
    {
        // Only the words of the statement are rewritten, never quoted text.
        QCOMPARE(
            scalar(*m_db, u"select 'listagg(x) within group (order by y)' from dual"_qs).toString(),
            u"listagg(x) within group (order by y)"_qs);
    }
};

OMBRIL_TEST(TestOracleListagg)
#include "tst_OracleListagg.moc"
