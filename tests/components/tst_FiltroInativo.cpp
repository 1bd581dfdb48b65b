/*
 * Tests TFiltroInativo::Aplica and the finder's VerificaColunaInativo, which add a
 * "coalesce(<qualifier>.INATIVO_CONSULTAS,'N') <> 'S'" condition to a SELECT for each FROM table
 * that the catalog reports as having that column. The text tests feed Aplica a stub that records
 * every catalog query and answers from a list of flagged tables, so both the rewritten text and
 * the exact queries are checked. The server tests seed a test connection, set the global
 * MenuAtivoUtils to pick a menu row, run the finder's check, and then execute its result to
 * compare the rows returned.
 */
#include "../connection/ConexaoTeste.h"
#include "FiltroInativo.h"
#include "FindRegistro.h"
#include "TDSProviderConnection.h"
#include "TField.h"
#include "TestRegistry.h"
#include "TrevaskUtils.h"
#include "UVariaveis.h"

#include <QTest>

namespace
{

// The column name is already quoted, so each catalog query appends it directly after "column_name
// =".
const QString kColuna = QStringLiteral("'INATIVO_CONSULTAS'");

// Oracle catalog query for one table. The stub in texto() compares whole strings, so this text
// must match what Aplica builds character for character, spaces included.
QString Oracle(const QString &tabela)
{
    return QStringLiteral(" select column_name nome_campo    from user_tab_columns   where "
                          "table_name =   '") +
           tabela + QStringLiteral("'   and column_name = ") + kColuna;
}

// SQL Server form, which is also limited to the dbo schema.
QString SqlServer(const QString &tabela)
{
    return QStringLiteral(" select column_name nome_campo   from INFORMATION_SCHEMA.COLUMNS   "
                          "where table_name = '") +
           tabela + QStringLiteral("'   and table_schema = 'dbo' ") +
           QStringLiteral("   and column_name = ") + kColuna;
}

// Firebird form, used for the INTERBASE kind. It joins the relation fields with their field types.
QString Firebird(const QString &tabela)
{
    return QStringLiteral(" select r.rdb$field_name nome_campo    from rdb$relation_fields r   "
                          "    join rdb$fields f on f.rdb$field_name = r.rdb$field_source      "
                          " join rdb$types t  on f.rdb$field_type = t.rdb$type          where "
                          "r.rdb$relation_name = '") +
           tabela +
           QStringLiteral("' and   t.rdb$field_name = 'RDB$FIELD_TYPE'                     ") +
           QStringLiteral(" and   r.rdb$field_name = ") + kColuna;
}

// Seed script run by TConexaoTeste::Inicia. Menu 5 has TIPO_TELA 'M' and menu 6 has 'C'. Only SI
// and UNO carry 'S'; NULL and 'N' rows survive the filter because coalesce turns NULL into 'N'.
const char *const kSemente =
    "INSERT INTO GER_MENU (MENU, DES_MENU, TIPO_TELA) VALUES (5, 'Cadastro de Marcas', 'M');"
    "INSERT INTO GER_MENU (MENU, DES_MENU, TIPO_TELA) VALUES (6, 'Consulta de Marcas', 'C');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA, INATIVO_CONSULTAS) VALUES ('VW', 'Volkswagen', NULL);"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA, INATIVO_CONSULTAS) VALUES ('FI', 'Fiat', 'N');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA, INATIVO_CONSULTAS) VALUES ('SI', 'Simca', 'S');"
    "CREATE TABLE T_MODELO (MODELO VARCHAR2(10) NOT NULL PRIMARY KEY, MARCA VARCHAR2(10), "
    "INATIVO_CONSULTAS VARCHAR2(1));"
    "INSERT INTO T_MODELO VALUES ('GOL', 'VW', NULL);"
    "INSERT INTO T_MODELO VALUES ('UNO', 'FI', 'S');"
    "INSERT INTO T_MODELO VALUES ('PALIO', 'FI', 'N');"
    "INSERT INTO T_MODELO VALUES ('CHAMBORD', 'SI', NULL);";

} // namespace

class TestFiltroInativo : public QObject
{
    Q_OBJECT

private slots:
    // MenuAtivoUtils is global, and servidor() sets it per row. Resetting it keeps one row's menu
    // from leaking into the next test.
    void cleanup() { MenuAtivoUtils = 0; }

    // The statements whose catalog answers are scripted: the tables named
    // in `marcadas` have the column.
    void texto_data()
    {
        // The statement given to Aplica.
        QTest::addColumn<QString>("sql");
        // The database kind string that selects the catalog query family.
        QTest::addColumn<QString>("banco");
        // TForma passed as int in the data table and cast back in texto().
        QTest::addColumn<int>("forma");
        // Tables whose catalog query the stub answers true.
        QTest::addColumn<QStringList>("marcadas");
        QTest::addColumn<QString>("esperado");
        // Catalog queries expected, in the order Aplica issues them.
        QTest::addColumn<QStringList>("consultas");

        const int controle = TFiltroInativo::fiControle;
        const int localizador = TFiltroInativo::fiLocalizador;
        // The existing WHERE is wrapped in parentheses and the new condition goes before ORDER BY,
        // using the alias c rather than the table name.
        QTest::newRow("SQL Server, alias c")
            << "select * from clientes c where c.ativo = 1 order by c.nome"
            << "SQLSERVER" << controle << QStringList{"CLIENTES"}
            << "select * from clientes c where (c.ativo = 1)   AND ( "
               "coalesce(c.INATIVO_CONSULTAS,'N') "
               "<> 'S') order by c.nome"
            << QStringList{SqlServer("CLIENTES")};
        // With no WHERE, one is inserted ahead of GROUP BY, so the trailing clauses stay intact.
        QTest::newRow("no WHERE, GROUP and ORDER")
            << "select a.marca, count(*) from GER_MARCA a group by a.marca order by a.marca"
            << "ORACLE" << controle << QStringList{"GER_MARCA"}
            << "select a.marca, count(*) from GER_MARCA a  WHERE "
               "(coalesce(a.INATIVO_CONSULTAS,'N') "
               "<> 'S') group by a.marca order by a.marca"
            << QStringList{Oracle("GER_MARCA")};
        // Both tables are queried, but only Y, the alias of flagged B, gets a condition.
        QTest::newRow("A X, B Y with only B")
            << "select * from A X, B Y where X.K = Y.K"
            << "ORACLE" << controle << QStringList{"B"}
            << "select * from A X, B Y where (X.K = Y.K)  AND ( coalesce(Y.INATIVO_CONSULTAS,'N') "
               "<> 'S') "
            << QStringList{Oracle("A"), Oracle("B")};
        // Control and finder forms differ only in spacing. Compare the second condition, "AND (
        // coalesce" here against "AND (coalesce" in the next row.
        QTest::newRow("A X, B Y with both, control")
            << "select * from A X, B Y where X.K = Y.K"
            << "ORACLE" << controle << QStringList{"A", "B"}
            << "select * from A X, B Y where (X.K = Y.K)  AND ( coalesce(X.INATIVO_CONSULTAS,'N') "
               "<> 'S')  AND ( coalesce(Y.INATIVO_CONSULTAS,'N') <> 'S') "
            << QStringList{Oracle("A"), Oracle("B")};
        QTest::newRow("A X, B Y with both, finder")
            << "select * from A X, B Y where X.K = Y.K"
            << "ORACLE" << localizador << QStringList{"A", "B"}
            << "select * from A X, B Y where (X.K = Y.K)  AND ( coalesce(X.INATIVO_CONSULTAS,'N') "
               "<> 'S')  AND (coalesce(Y.INATIVO_CONSULTAS,'N') <> 'S') "
            << QStringList{Oracle("A"), Oracle("B")};
        // The query is still issued, but a false answer leaves the statement untouched.
        QTest::newRow("no flagged table")
            << "select * from GER_MARCA m where m.marca = 'VW'"
            << "ORACLE" << controle << QStringList{}
            << "select * from GER_MARCA m where m.marca = 'VW'" << QStringList{Oracle("GER_MARCA")};
        // No alias, so the table name itself qualifies the column.
        QTest::newRow("INTERBASE") << "select * from GER_MARCA"
                                   << "INTERBASE" << localizador << QStringList{"GER_MARCA"}
                                   << "select * from GER_MARCA WHERE (coalesce(GER_MARCA."
                                      "INATIVO_CONSULTAS,'N') <> 'S') "
                                   << QStringList{Firebird("GER_MARCA")};
        // "MSSQL" is expected to use the same SQL Server catalog query as "SQLSERVER".
        QTest::newRow("the literal 'Maria'")
            << "select * from clientes c where c.nome = 'Maria' order by c.nome"
            << "MSSQL" << controle << QStringList{"CLIENTES"}
            << "select * from clientes c where (c.nome = 'Maria')   AND ( "
               "coalesce(c.INATIVO_CONSULTAS,'N') <> 'S') order by c.nome"
            << QStringList{SqlServer("CLIENTES")};
        // ORDER and FROM inside a quoted literal must not be taken as clause boundaries.
        QTest::newRow("keywords inside a literal")
            << "select * from clientes c where c.obs <> 'x order from y' order by c.nome"
            << "ORACLE" << controle << QStringList{"CLIENTES"}
            << "select * from clientes c where (c.obs <> 'x order from y')   AND ( "
               "coalesce(c.INATIVO_CONSULTAS,'N') <> 'S') order by c.nome"
            << QStringList{Oracle("CLIENTES")};
        // Without aliases each condition is qualified by its table name.
        QTest::newRow("A, B without aliases")
            << "select * from A, B where A.K = B.K"
            << "ORACLE" << controle << QStringList{"A", "B"}
            << "select * from A, B where (A.K = B.K)  AND ( coalesce(A.INATIVO_CONSULTAS,'N') "
               "<> 'S')  AND ( coalesce(B.INATIVO_CONSULTAS,'N') <> 'S') "
            << QStringList{Oracle("A"), Oracle("B")};
        QTest::newRow("a, b, c without aliases, finder")
            << "select * from a, b, c"
            << "ORACLE" << localizador << QStringList{"A", "B", "C"}
            << "select * from a, b, c WHERE (coalesce(a.INATIVO_CONSULTAS,'N') <> 'S')  AND "
               "(coalesce(b.INATIVO_CONSULTAS,'N') <> 'S')  AND (coalesce(c.INATIVO_CONSULTAS,'N') "
               "<> 'S') "
            << QStringList{Oracle("A"), Oracle("B"), Oracle("C")};
        // Mixed case: aliased tables use their aliases, and B uses its own name.
        QTest::newRow("A X, B, C Z")
            << "select * from A X, B, C Z order by X.K"
            << "SQLSERVER" << controle << QStringList{"A", "B", "C"}
            << "select * from A X, B, C Z  WHERE (coalesce(X.INATIVO_CONSULTAS,'N') <> 'S')  AND ( "
               "coalesce(B.INATIVO_CONSULTAS,'N') <> 'S')  AND ( coalesce(Z.INATIVO_CONSULTAS,'N') "
               "<> 'S') order by X.K"
            << QStringList{SqlServer("A"), SqlServer("B"), SqlServer("C")};
        // The parentheses keep the OR from absorbing the new AND term.
        QTest::newRow("an OR in the WHERE")
            << "select * from clientes c where c.tipo = 1 or c.tipo = 2 order by c.nome"
            << "SQLSERVER" << controle << QStringList{"CLIENTES"}
            << "select * from clientes c where (c.tipo = 1 or c.tipo = 2)   AND ( "
               "coalesce(c.INATIVO_CONSULTAS,'N') <> 'S') order by c.nome"
            << QStringList{SqlServer("CLIENTES")};
        // The parts of a UNION are whole statements: no parentheses across
        // them.
        QTest::newRow("a UNION after the WHERE")
            << "select a.k from A a where a.k = 1 union select a.k from A a where a.k = 2"
            << "ORACLE" << localizador << QStringList{"A"}
            << "select a.k from A a where a.k = 1 union select a.k from A a where a.k = 2  AND ( "
               "coalesce(a.INATIVO_CONSULTAS,'N') <> 'S') "
            << QStringList{Oracle("A")};
        // The quoted name yields no catalog query at all and no change, even with both spellings
        // flagged.
        QTest::newRow("a quoted table name")
            << "select * from \"GER_MARCA\" m"
            << "ORACLE" << controle << QStringList{"GER_MARCA", "\"GER_MARCA\""}
            << "select * from \"GER_MARCA\" m" << QStringList{};
        // A kind outside the three families issues no query and returns the statement as given.
        QTest::newRow("a kind outside the families")
            << "select * from GER_MARCA"
            << "SQLITE" << controle << QStringList{"GER_MARCA"} << "select * from GER_MARCA"
            << QStringList{};
    }

    void texto()
    {
        QFETCH(QString, sql);
        QFETCH(QString, banco);
        QFETCH(int, forma);
        QFETCH(QStringList, marcadas);
        QFETCH(QString, esperado);
        QFETCH(QStringList, consultas);
        // Filled by the stub in call order, then compared with the expected query list.
        QStringList feitas;
        const QString resultado = TFiltroInativo::Aplica(
            sql, banco, TFiltroInativo::TForma(forma), [&](const QString &consulta) {
                feitas << consulta;
                // The stub accepts a flagged table in any family's form. The family actually used
                // is checked through the recorded list, not here.
                for (const QString &t : marcadas)
                    if (consulta == Oracle(t) || consulta == SqlServer(t) ||
                        consulta == Firebird(t))
                        return true;
                return false;
            });
        QCOMPARE(resultado, esperado);
        // Checks the count and order of the catalog calls as well as their text.
        QCOMPARE(feitas, consultas);
    }

    // The finder's own test and filter, on the server: the Oracle form of
    // the catalog query and the statement it gives run there.
    void servidor_data()
    {
        // Value assigned to MenuAtivoUtils; 0 matches no GER_MENU row.
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("esperado");
        // First-column values expected after running the resulting statement, in ORDER BY order.
        QTest::addColumn<QStringList>("marcas");

        const QString sql = QStringLiteral("select m.MARCA from GER_MARCA m order by m.MARCA");
        // Menu 6 is a 'C' screen in the seed, so no filter is added and all three brands come
        // back.
        QTest::newRow("not a maintenance screen")
            << 6 << sql << sql << QStringList{"FI", "SI", "VW"};
        QTest::newRow("no menu row") << 0 << sql << sql << QStringList{"FI", "SI", "VW"};
        // Menu 5 is 'M', so the filter applies and SI, marked 'S', drops out.
        QTest::newRow("maintenance screen")
            << 5 << sql
            << "select m.MARCA from GER_MARCA m  WHERE (coalesce(m.INATIVO_CONSULTAS,'N') <> 'S') "
               "order by m.MARCA"
            << QStringList{"FI", "VW"};
        // Both tables, named without aliases, lose their inactive rows: the
        // Simca brand's model and the inactive Uno.
        QTest::newRow("two tables without aliases")
            << 5
            << "select T_MODELO.MODELO from GER_MARCA, T_MODELO where GER_MARCA.MARCA = "
               "T_MODELO.MARCA order by T_MODELO.MODELO"
            << "select T_MODELO.MODELO from GER_MARCA, T_MODELO where (GER_MARCA.MARCA = "
               "T_MODELO.MARCA)   AND ( coalesce(GER_MARCA.INATIVO_CONSULTAS,'N') <> 'S')  AND "
               "(coalesce(T_MODELO.INATIVO_CONSULTAS,'N') <> 'S') order by T_MODELO.MODELO"
            << QStringList{"GOL", "PALIO"};
        // The inactive Simca is not offered through the first term of an OR.
        QTest::newRow("an OR in the WHERE")
            << 5
            << "select m.MARCA from GER_MARCA m where m.MARCA = 'SI' or m.MARCA = 'VW' "
               "order by m.MARCA"
            << "select m.MARCA from GER_MARCA m where (m.MARCA = 'SI' or m.MARCA = 'VW')   AND ( "
               "coalesce(m.INATIVO_CONSULTAS,'N') <> 'S') order by m.MARCA"
            << QStringList{"VW"};
    }

    void servidor()
    {
        QFETCH(int, menu);
        QFETCH(QString, sql);
        QFETCH(QString, esperado);
        QFETCH(QStringList, marcas);
        // A fresh seeded connection per data row, so the CREATE TABLE in the seed does not meet an
        // existing table.
        TConexaoTeste con;
        QVERIFY(con.Inicia(QLatin1String(kSemente)));
        TfrmFindRegistro finder;
        finder.Tecnologia = QStringLiteral("DATASNAP");
        finder.BancoDados = QStringLiteral("ORACLE");
        // The finder's catalog dataset is pointed at the test server's provider so
        // VerificaColunaInativo can query it.
        finder.cdsBuscaInativo.SetRemoteServer(con.conexao->DSProviderdmConexao);
        MenuAtivoUtils = menu;
        const QString resultado = finder.VerificaColunaInativo(sql);
        QCOMPARE(resultado, esperado);

        // Runs the rewritten text through dspEditSelRegistro, which confirms the filter is valid
        // SQL and removes the right rows.
        TClientDataSet cds;
        cds.SetRemoteServer(con.conexao->DSProviderdmConexao);
        cds.SetProviderName(QStringLiteral("dspEditSelRegistro"));
        cds.SetCommandText(resultado);
        cds.Open();
        QStringList lidas;
        for (cds.First(); !cds.Eof(); cds.Next())
            lidas << cds.Fields(0)->AsString();
        QCOMPARE(lidas, marcas);
    }
};

OMBRIL_TEST(TestFiltroInativo)
#include "tst_FiltroInativo.moc"
