/*
 * Runs statements on a real database opened through the fixture to check the dialect layer. Quoted
 * text and comments must survive rewriting, empty text must act as null, and result columns must
 * carry the dialect's names. The catalog views must answer the client's own catalog queries, and
 * one call must run at most one statement. Data-driven slots pair a _data function that builds
 * rows with a body that reads them through QFETCH. The database is opened once in initTestCase,
 * and the slots that run SQL share that connection. Two slots call translate directly, with no
 * database, to check the rewritten text alone.
 */
#include "DatabaseFixture.h"
#include "OracleDialect.h"
#include "SqlFailure.h"
#include "TestRegistry.h"

#include <QTest>

// What the dialect layer does to statements, seen on a real database: text
// in quotes and comments stays as written, empty text is null, result
// columns are named as the dialect names them, and the catalog views answer
// the client's catalog queries.
class TestOracleDialect : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;
    // Opened once in initTestCase and reused by the slots that run SQL, so they rest on the
    // fixture's starting data, such as the one GER_NUMERADOR row counted in oneStatementPerCall.
    std::unique_ptr<TSqliteDatabase> m_db;

    // Runs sql and returns the first value of each row as text, in row order; a query with no rows
    // gives an empty list, which is how the catalog tests express that nothing was found.
    QStringList firstColumn(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &row : query(*m_db, sql).Rows)
            out << row.value(0).toString();
        return out;
    }

private slots:
    // If the open fails here, QVERIFY fails initTestCase and QTest runs no other slot, which
    // matters because every slot that runs SQL dereferences m_db.
    void initTestCase()
    {
        m_db = m_fixture.open();
        QVERIFY(m_db->IsOpen());
    }

    void quotedTextIsKept_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Each row hides a dialect form inside a literal or comment, where it must not be
        // rewritten; e.g. 'It''s SYSDATE' must come back as It's SYSDATE, the doubled quote folded
        // to one and the word left alone.
        QTest::newRow("SYSDATE in quotes") << "select 'SYSDATE' from dual"
                                           << "SYSDATE";
        QTest::newRow("DUAL in quotes") << "select 'from DUAL' from dual"
                                        << "from DUAL";
        QTest::newRow("bars in quotes") << "select 'a || b' from dual"
                                        << "a || b";
        QTest::newRow("doubled quote") << "select 'It''s SYSDATE' from dual"
                                       << "It's SYSDATE";
        QTest::newRow("a call in quotes") << "select 'TRUNC(x)' || 'y' from dual"
                                          << "TRUNC(x)y";
        // The four quotes inside the literal are two escaped quotes, so the result holds '' as
        // plain characters; had the empty-text rule touched them, the text would change.
        QTest::newRow("empty text in quotes") << "select 'a '''' b' from dual"
                                              << "a '' b";
        // Double quotes make a name, not text, so this reads the DUMMY column of dual, whose row
        // holds X.
        QTest::newRow("quoted name") << "select \"DUMMY\" from dual"
                                     << "X";
        // The block comment holds SYSDATE and '' and the line comment holds || DUAL; the newline
        // ends the line comment, so from dual is still part of the statement.
        QTest::newRow("comments") << "select /* SYSDATE '' */ 'x' -- || DUAL\n from dual"
                                  << "x";
    }
    void quotedTextIsKept()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(scalar(*m_db, sql), QVariant(expected));
    }

    void textWithoutDialectFormsIsUnchanged_data()
    {
        QTest::addColumn<QString>("sql");
        // Spacing, line breaks and the trailing semicolon are part of what must come back
        // unchanged.
        QTest::newRow("query") << "select A.X, B.Y\n  from T A, U B  where A.K = B.K ;";
        QTest::newRow("update") << "update FAT_MOVIMENTO_CAPA set CONTATO = 5 where EMPRESA = 1";
        QTest::newRow("comments kept") << "select 1 /* a */ -- b\n from dual";
        // An unbalanced parenthesis is not an error for translate; text it has nothing to rewrite
        // is returned as given.
        QTest::newRow("unbalanced") << "select (1 from dual";
        // 100000 opening and 100000 closing parentheses: translation must still hand back the
        // input unchanged rather than fail on the depth.
        QTest::newRow("nested past any parser")
            << "select " + QString(100000, u'(') + "1" + QString(100000, u')') + " from dual";
    }
    void textWithoutDialectFormsIsUnchanged()
    {
        QFETCH(QString, sql);
        QCOMPARE(OracleDialect::translate(sql, {}).sql, sql);
    }

    void rewritesLeaveQuotesAndComments()
    {
        const QString sql = u"select 'SYSDATE', SYSDATE /* SYSDATE */ from dual -- SYSDATE\n"_qs;
        // Only the bare SYSDATE outside quotes and comments gains call parentheses; the literal,
        // the block comment and the line comment still read SYSDATE.
        QCOMPARE(OracleDialect::translate(sql, {}).sql,
                 u"select 'SYSDATE', SYSDATE() /* SYSDATE */ from dual -- SYSDATE\n"_qs);
    }

    void emptyTextIsNull()
    {
        // The literal '' is null, so dual's single row passes the filter and the count is 1.
        QCOMPARE(scalar(*m_db, u"select count(*) from dual where '' is null"_qs),
                 QVariant(qint64(1)));
        VERIFY_SQL(
            m_db->Execute(u"insert into CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, NOME) "
                          "values (1, 1, 1, 10, '')"_qs));
        // A null QString bound as a parameter must be stored as null, the same as the literal ''
        // in the row before.
        VERIFY_SQL(
            m_db->Execute(u"insert into CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, NOME) "
                          "values (1, 1, 2, 10, ?)"_qs,
                          {QString()}));
        VERIFY_SQL(
            m_db->Execute(u"insert into CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, NOME) "
                          "values (1, 1, 3, 10, 'Ana')"_qs));
        // Rows 1 and 2 were written with empty text and row 3 with a name, so exactly 2 are null.
        QCOMPARE(scalar(*m_db, u"select count(*) from CAC_CONTATO where NOME is null"_qs),
                 QVariant(qint64(2)));
        // Since '' is null, = '' compares with null and matches no row, not even the two written
        // with empty text.
        QCOMPARE(scalar(*m_db, u"select count(*) from CAC_CONTATO where NOME = ''"_qs),
                 QVariant(qint64(0)));
    }

    void columnNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        // Unquoted aliases come back upper case: qtd is named QTD.
        QTest::newRow("alias in upper case")
            << "select count(*) qtd from dual" << QStringList{"QTD"};
        QTest::newRow("expression") << "select count(*) from dual" << QStringList{"COUNT(*)"};
        // An expression with no alias is named by its own text, upper-cased with literals included
        // and blanks dropped: to_char(sysdate, 'yyyy') becomes TO_CHAR(SYSDATE,'YYYY').
        QTest::newRow("expression text") << "select to_char(sysdate, 'yyyy') from dual"
                                         << QStringList{"TO_CHAR(SYSDATE,'YYYY')"};
        // The table alias d does not enter the name, while a double-quoted alias keeps its case
        // and its blank.
        QTest::newRow("columns and aliases")
            << "select d.dummy, dummy as outro, 1 \"Mixed Case\" from dual d"
            << QStringList{"DUMMY", "OUTRO", "Mixed Case"};
        // Bracketed and backquoted names and aliases keep the case they were written in, unlike
        // bare names, which are upper-cased.
        QTest::newRow("bracketed and backquoted names and aliases")
            << "select [dummy], `dummy` as [Outro], 1 `Mixed Case` from dual [d]"
            << QStringList{"dummy", "Outro", "Mixed Case"};
        QTest::newRow("star") << "select * from dual" << QStringList{"DUMMY"};
        // d.* expands to dual's one column, and the alias n that follows is upper-cased.
        QTest::newRow("star of an alias")
            << "select d.*, 2 n from dual d" << QStringList{"DUMMY", "N"};
        QTest::newRow("clock") << "select sysdate from dual" << QStringList{"SYSDATE"};
        // A union takes its column names from the first branch only, so b does not appear.
        QTest::newRow("union") << "select 1 a from dual union all select 2 b from dual"
                               << QStringList{"A"};
        // CASE and DISTINCT lose their blanks like any other expression text, and 'a' is
        // upper-cased with the rest.
        QTest::newRow("expression text without blanks")
            << "select case when 1 = 1 then 'a' end, count(distinct dummy) from dual"
            << QStringList{"CASEWHEN1=1THEN'A'END", "COUNT(DISTINCTDUMMY)"};
    }
    void columnNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const TSqlResult r = query(*m_db, sql);
        QStringList actual;
        for (const TSqlColumn &c : r.Columns)
            actual << c.Name;
        QCOMPARE(actual, names);
    }

    void primaryKeyQuery_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        // Keys are expected in the order the query's order by POSITION sets.
        QTest::newRow("invoice header")
            << "FAT_MOVIMENTO_CAPA"
            << QStringList{"EMPRESA",           "REVENDA",        "NUMERO_NOTA_FISCAL",
                           "SERIE_NOTA_FISCAL", "TIPO_TRANSACAO", "CONTADOR"};
        QTest::newRow("numerator order")
            << "GER_NUMERADOR" << QStringList{"EMPRESA", "REVENDA", "NUMERADOR", "TABELA"};
        QTest::newRow("row id key") << "GER_LOG_ERRO" << QStringList{"ID"};
        QTest::newRow("audit items")
            << "GER_LOG_CADASTROS_ITENS" << QStringList{"LOG_CADASTROS", "CAMPO"};
        QTest::newRow("no such table") << "NAO_EXISTE" << QStringList{};
        // Catalog names are stored upper case and matched as written, so the lower-case table name
        // finds nothing, just like a table that does not exist.
        QTest::newRow("names are upper case") << "fat_movimento_capa" << QStringList{};
    }
    void primaryKeyQuery()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        // The connection module's key query, as it sends it.
        const QString sql =
            u"select ACC.COLUMN_NAME from USER_CONS_COLUMNS ACC      inner join USER_CONSTRAINTS "
            "ACO on          (ACC.TABLE_NAME = ACO.TABLE_NAME       and ACC.CONSTRAINT_NAME = "
            "ACO.CONSTRAINT_NAME) where ACO.TABLE_NAME = '"_qs +
            table + u"' and ACO.CONSTRAINT_TYPE = 'P' order by POSITION"_qs;
        // The irregular spacing and the inner join with a parenthesised condition are kept as the
        // caller sends them, so the catalog views must answer this exact text.
        QCOMPARE(firstColumn(sql), keys);
    }

    void columnCatalog_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("present") << "STATUS" << QStringList{"STATUS"};
        // A column the table lacks yields no row, and so an empty list.
        QTest::newRow("absent") << "INATIVO_CONSULTAS" << QStringList{};
    }
    void columnCatalog()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, found);
        // The inactive-record filter's catalog query.
        QCOMPARE(firstColumn(u" select column_name nome_campo    from user_tab_columns   where "
                             "table_name =   'FAT_MOVIMENTO_CAPA'   and column_name = '"_qs +
                             column + u"'"_qs),
                 found);
    }

    void catalogDetails()
    {
        // Rows are ordered by COLUMN_ID, so the first row is whichever of the two columns has id
        // 7, a non-nullable CHAR, and the second is the nullable NUMBER at id 15.
        const TSqlResult c =
            query(*m_db, u"select DATA_TYPE, NULLABLE, COLUMN_ID from "
                         "USER_TAB_COLUMNS where TABLE_NAME = 'FAT_MOVIMENTO_CAPA' "
                         "and COLUMN_NAME in ('TOT_SERVICOS', 'STATUS') "
                         "order by COLUMN_ID"_qs);
        QCOMPARE(c.Rows.size(), 2);
        QCOMPARE(c.Rows[0], (QVariantList{u"CHAR"_qs, u"N"_qs, qint64(7)}));
        QCOMPARE(c.Rows[1], (QVariantList{u"NUMBER"_qs, u"Y"_qs, qint64(15)}));

        // FAT_MOVIMENTO_ITEM has exactly two constraints: sorted by type, the primary key P comes
        // first with a null R_CONSTRAINT_NAME, then the reference R naming FAT_MOVIMENTO_CAPA's
        // primary key.
        const TSqlResult fk = query(*m_db, u"select CONSTRAINT_TYPE, R_CONSTRAINT_NAME from "
                                           "USER_CONSTRAINTS where TABLE_NAME = "
                                           "'FAT_MOVIMENTO_ITEM' order by CONSTRAINT_TYPE"_qs);
        QCOMPARE(fk.Rows.size(), 2);
        QCOMPARE(fk.Rows[0], (QVariantList{u"P"_qs, QVariant()}));
        QCOMPARE(fk.Rows[1], (QVariantList{u"R"_qs, u"PK_FAT_MOVIMENTO_CAPA"_qs}));
        // The reference's columns, in POSITION order, are the same six as FAT_MOVIMENTO_CAPA's
        // primary key in primaryKeyQuery.
        QCOMPARE(firstColumn(u"select COLUMN_NAME from USER_CONS_COLUMNS c join USER_CONSTRAINTS "
                             "k on k.CONSTRAINT_NAME = c.CONSTRAINT_NAME and k.TABLE_NAME = "
                             "c.TABLE_NAME where k.TABLE_NAME = 'FAT_MOVIMENTO_ITEM' and "
                             "k.CONSTRAINT_TYPE = 'R' order by POSITION"_qs),
                 (QStringList{"EMPRESA", "REVENDA", "NUMERO_NOTA_FISCAL", "SERIE_NOTA_FISCAL",
                              "TIPO_TRANSACAO", "CONTADOR"}));
    }

    // The expected value is the text 19, not a number, so turning it into a number is left to
    // whoever reads the column.
    void databaseVersionQuery()
    {
        // The general data module reads the major version as a number.
        QCOMPARE(scalar(*m_db, u"select substr(VERSION,1,2) VERSAO from v$instance"_qs),
                 QVariant(u"19"_qs));
    }

    void oneStatementPerCall_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        // A trailing semicolon, even with a comment after it, still counts as one statement.
        QTest::newRow("trailing semicolon") << "select 1 from dual;" << true;
        QTest::newRow("trailing comment") << "select 1 from dual; -- fim" << true;
        QTest::newRow("two statements") << "select 1 from dual; select 2 from dual" << false;
        // The delete would empty GER_NUMERADOR if it ran; the count at the end of the slot shows
        // that it did not.
        QTest::newRow("piggybacked delete")
            << "select 1 from dual; delete from GER_NUMERADOR" << false;
    }
    void oneStatementPerCall()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        TSqlResult r;
        // failure tests false when the call went through, and otherwise gives the error message.
        const auto failure = SqlFailure([&] { m_db->Execute(sql, {}, &r); });
        QCOMPARE(!failure, accepted);
        if (!accepted)
            QVERIFY(failure->Message().contains(u"Apenas uma instrução"_qs));
        // Whether the text was accepted or refused, GER_NUMERADOR must still hold its one row, so
        // a refused text ran none of its statements.
        QCOMPARE(scalar(*m_db, u"select count(*) from GER_NUMERADOR"_qs), QVariant(qint64(1)));
    }
};

OMBRIL_TEST(TestOracleDialect)
#include "tst_OracleDialect.moc"
