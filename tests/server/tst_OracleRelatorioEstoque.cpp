/*
 * Runs the statement forms used by the vehicle stock report on a real database and checks their
 * rows as text. initTestCase inserts three invoice headers and their vehicle lines into tables the
 * fixture already has. The rows helper renders each result row as its cells joined by '|', so
 * every case compares a plain QStringList. The cases cover ORDER BY names resolved through the
 * select list, a name that stays ambiguous and must fail, MAX over concatenated TO_CHAR keys in a
 * correlated subquery, and CASTs to sized types.
 */
#include "DatabaseFixture.h"
#include "SqlFailure.h"
#include "TestRegistry.h"

#include <QTest>

// The dialect forms the vehicle stock report runs, on a real database: the
// order by a name of the select list taken from a qualified column (where
// SQLite alone finds the name ambiguous), dates and numbers as text joined
// with "||" inside correlated MAX subqueries, and casts.
class TestOracleRelatorioEstoque : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;
    // Opened once in initTestCase; the inserted rows are never changed, so the cases do not depend
    // on the order they run in.
    std::unique_ptr<TSqliteDatabase> m_db;

    // Each row becomes its cells' toString values joined by '|'. For example, a row 1, 5, 11
    // becomes "1|5|11", and a null cell is empty text between bars.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &row : query(*m_db, sql).Rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        m_db = m_fixture.open();
        QVERIFY(m_db->IsOpen());
        // Headers and vehicle lines share the six-column invoice key. Vehicle 5 has two movements,
        // an E01 entry at reseller 2 and an S01 exit at reseller 1, and vehicle 6 has one, so the
        // per-vehicle MAX has something to choose. Only the first header carries a time of day.
        VERIFY_SQL(m_db->ExecuteScript(QStringLiteral(
            "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
            "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, OPERACAO, DTA_ENTRADA_SAIDA) "
            "VALUES (1, 2, 10, '1', 'E01', 1, 'F', 7, julianday('2026-01-05 10:30')),"
            " (1, 1, 11, '1', 'S01', 1, 'F', 1234, julianday('2026-02-01')),"
            " (1, 1, 12, '1', 'E01', 1, 'F', 8, julianday('2025-12-31'));"
            "INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
            "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, VEICULO) VALUES "
            "(1, 2, 10, '1', 'E01', 1, 5), (1, 1, 11, '1', 'S01', 1, 5), "
            "(1, 1, 12, '1', 'E01', 1, 6);")));
    }

    void orderBySelectName_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        // Joining on the full six-column key pairs each vehicle line with exactly its own header,
        // giving three rows.
        const QString from = QStringLiteral(
            " FROM FAT_MOVIMENTO_VEICULO MV JOIN FAT_MOVIMENTO_CAPA MC ON MC.EMPRESA = MV.EMPRESA"
            " AND MC.REVENDA = MV.REVENDA AND MC.NUMERO_NOTA_FISCAL = MV.NUMERO_NOTA_FISCAL"
            " AND MC.SERIE_NOTA_FISCAL = MV.SERIE_NOTA_FISCAL"
            " AND MC.TIPO_TRANSACAO = MV.TIPO_TRANSACAO AND MC.CONTADOR = MV.CONTADOR");
        // REVENDA is a column of both tables: the select list's MC.REVENDA.
        QTest::newRow("qualified column")
            << "SELECT MC.REVENDA, MV.VEICULO, MC.NUMERO_NOTA_FISCAL" + from +
                   " ORDER BY REVENDA, NUMERO_NOTA_FISCAL"
            << QStringList{"1|5|11", "1|6|12", "2|5|10"};
        // REVENDA DESC puts reseller 2 first; the tie on reseller 1 then falls to the positional
        // key 2, the invoice number, so 11 comes before 12.
        QTest::newRow("descending")
            << "SELECT MC.REVENDA, MC.NUMERO_NOTA_FISCAL" + from + " ORDER BY REVENDA DESC, 2"
            << QStringList{"2|10", "1|11", "1|12"};
        // REVENDA_X must not be taken for REVENDA. Ordering by the negated vehicle gives -6 first,
        // then the two -5 rows by invoice number, 10 then 11.
        QTest::newRow("an alias beside")
            << "SELECT MC.REVENDA, MV.VEICULO * -1 REVENDA_X, MC.NUMERO_NOTA_FISCAL" + from +
                   " ORDER BY REVENDA_X, NUMERO_NOTA_FISCAL"
            << QStringList{"1|-6|12", "2|-5|10", "1|-5|11"};
        // The alias QUEBRA_EMPRESA of the same column does not make EMPRESA ambiguous. All rows
        // share company 1, so the descending invoice number decides: 12, 11, 10.
        QTest::newRow("with the alias names")
            << "SELECT MC.EMPRESA, MC.EMPRESA QUEBRA_EMPRESA, MC.NUMERO_NOTA_FISCAL" + from +
                   " ORDER BY EMPRESA, NUMERO_NOTA_FISCAL DESC"
            << QStringList{"1|1|12", "1|1|11", "1|1|10"};
    }
    void orderBySelectName()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QCOMPARE(rows(sql), expected);
    }

    void nameOfTwoColumnsStaysAmbiguous()
    {
        // Two result columns named REVENDA: the name is the statement's own
        // fault, reported as the database reports it.
        const auto failure = SqlFailure([&] {
            TSqlResult r;
            m_db->Execute(QStringLiteral("SELECT MC.REVENDA, MV.REVENDA FROM FAT_MOVIMENTO_VEICULO "
                                         "MV, FAT_MOVIMENTO_CAPA MC ORDER BY REVENDA"),
                          {}, &r);
        });
        // Only a raised failure passes, and its message must be the database's own, naming the
        // ambiguity; the message is printed when it does not.
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(QStringLiteral("ambiguous")),
                 qPrintable(failure->Message()));
    }

    // Each key expression goes inside the MAX of the correlated subquery. MAX compares text here,
    // so the key's text order must follow time: for vehicle 5 the later S01 movement with
    // operation 1234 wins over the earlier entry.
    void lastMovementKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // Vehicle 5's last movement by date text, type and operation;
        // with the operation padded to ten digits (and the sign's blank).
        QTest::newRow("date and operation")
            << "TO_CHAR(C.DTA_ENTRADA_SAIDA,'YYYY/MM/DD')||C.TIPO_TRANSACAO||C.OPERACAO"
            << QStringList{"5|2026/02/01S011234", "6|2025/12/31E018"};
        // The format of ten zeros pads 1234 to 0000001234 after the blank kept for the sign. The
        // morning time of the earlier movement does not change the winner, because the later date
        // already ranks first.
        QTest::newRow("time and padded operation")
            << "TO_CHAR(C.DTA_ENTRADA_SAIDA,'YYYY/MM/DD HH24:MI')||C.TIPO_TRANSACAO||"
               "to_char(C.OPERACAO,'0000000000')"
            << QStringList{"5|2026/02/01 00:00S01 0000001234", "6|2025/12/31 00:00E01 0000000008"};
    }
    void lastMovementKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        // Grouping by company and vehicle gives one row per vehicle. The subquery reads that
        // vehicle's movements through its own aliases V2 and C, so it is tied to the outer row
        // only through V.EMPRESA and V.VEICULO. The unqualified ORDER BY VEICULO is resolved
        // through the select list.
        const QString sql =
            QStringLiteral(
                "SELECT V.VEICULO, (SELECT MAX(%1) FROM FAT_MOVIMENTO_VEICULO V2 "
                "JOIN FAT_MOVIMENTO_CAPA C ON C.EMPRESA = V2.EMPRESA AND C.REVENDA = V2.REVENDA "
                "AND C.NUMERO_NOTA_FISCAL = V2.NUMERO_NOTA_FISCAL AND C.SERIE_NOTA_FISCAL = "
                "V2.SERIE_NOTA_FISCAL AND C.TIPO_TRANSACAO = V2.TIPO_TRANSACAO AND C.CONTADOR = "
                "V2.CONTADOR WHERE V2.EMPRESA = V.EMPRESA AND V2.VEICULO = V.VEICULO) CHAVE "
                "FROM FAT_MOVIMENTO_VEICULO V GROUP BY V.EMPRESA, V.VEICULO ORDER BY VEICULO")
                .arg(key);
        QCOMPARE(rows(sql), expected);
    }

    void castsOfTheReport()
    {
        // A CAST to VARCHAR(50) keeps the text as it is, so the concatenation gives Modelo!
        QCOMPARE(
            scalar(*m_db, QStringLiteral("SELECT CAST('Modelo' AS VARCHAR(50)) || '!' FROM DUAL")),
            QVariant(QStringLiteral("Modelo!")));
        // The NUMERIC(12,2) result is compared as a double: 2 * 150.5 is 301.
        QCOMPARE(scalar(*m_db, QStringLiteral("SELECT CAST(2 * 150.5 AS NUMERIC(12,2)) FROM DUAL"))
                     .toDouble(),
                 301.0);
    }
};

OMBRIL_TEST(TestOracleRelatorioEstoque)
#include "tst_OracleRelatorioEstoque.moc"
