#include "ConverteSQLBanco.h"
#include "TestRegistry.h"

#include <QTest>

// Every expected statement below is worked out by hand from the adapter's
// rules; the look-up of a price column is written out here on its own so
// that the expectations do not lean on the code under test.

namespace
{

const int kRevenda = 7;

QString B(int n)
{
    return QString(n, u' ');
}

// The look-up that stands for a price column: the price of the table that
// the dealership's parameters name in that column, falling back to the
// column itself, aliased with the column's name.
QString Consulta(const QString &coluna, const QString &prefixo, int revenda = kRevenda)
{
    return QStringLiteral(" coalesce((select PRECO") + B(12) +
           QStringLiteral("from PEC_TABELA_PRECO_ITEM ZZY") + B(17) +
           QStringLiteral("inner join PEC_PARAMETRO PPZ on") + B(27) +
           QStringLiteral("(PPZ.EMPRESA = ZZY.EMPRESA") + B(24) +
           QStringLiteral("and PPZ.REVENDA = ") + QString::number(revenda) + B(23) +
           QStringLiteral("and PPZ.") + coluna + QStringLiteral(" = ZZY.TABELA)") + B(11) +
           QStringLiteral("where ZZY.EMPRESA") + B(6) + QStringLiteral("= ") + prefixo +
           QStringLiteral("EMPRESA") + B(13) + QStringLiteral("and ZZY.ITEM_ESTOQUE = ") + prefixo +
           QStringLiteral("ITEM_ESTOQUE),") + prefixo + coluna + QStringLiteral(") ") + coluna;
}

// The same look-up without its alias (the statement gives its own, or the
// expression goes on): it ends with ") ".
QString ConsultaSemAlias(const QString &coluna, const QString &prefixo)
{
    QString c = Consulta(coluna, prefixo);
    c.chop(coluna.size());
    return c;
}

const QString PA = QStringLiteral("PRECO_PUBLICO_ATUAL");
const QString PG = QStringLiteral("PRECO_GARANTIA");
const QString PT = QStringLiteral("PRECO_ALTERNATIVO");
const QString PV = QStringLiteral("PRECO_A_VISTA");
const QString SEM_ALIAS = QStringLiteral("PEC_ITEM_ESTOQUE.");

QString V(const QString &x)
{
    return QStringLiteral("cast(") + x + QStringLiteral(" as varchar(1000))");
}

} // namespace

class TestConverteSQLBanco : public QObject
{
    Q_OBJECT

    void addColumns()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("parametros");
        QTest::addColumn<QString>("esperado");
    }
    void check()
    {
        QFETCH(QString, sql);
        QFETCH(QString, banco);
        QFETCH(bool, parametros);
        QFETCH(QString, esperado);
        QCOMPARE(ConverteSQLBanco(sql, banco, kRevenda, parametros), esperado);
    }

private slots:
    void subSelectPreco()
    {
        QCOMPARE(SubSelectPreco(PV, QStringLiteral("IE"), 12),
                 Consulta(PV, QStringLiteral("IE."), 12));
        QCOMPARE(SubSelectPreco(PG, QString(), 3), Consulta(PG, SEM_ALIAS, 3));
        QVERIFY(SubSelectPreco(PA, QStringLiteral("E"), 1)
                    .endsWith(QStringLiteral(
                        "ITEM_ESTOQUE),E.PRECO_PUBLICO_ATUAL) PRECO_PUBLICO_ATUAL")));
    }

    // The price rewrite, for every kind of database (shown with ORACLE,
    // which gets nothing else).
    void precos_data()
    {
        addColumns();
        const QString O = QStringLiteral("ORACLE");

        QTest::newRow("qualified, followed by a comma: aliased with its name")
            << "SELECT IE.ITEM_ESTOQUE, IE.PRECO_A_VISTA, IE.DESCRICAO FROM PEC_ITEM_ESTOQUE IE"
            << O << false
            << "SELECT IE.ITEM_ESTOQUE, " + Consulta(PV, "IE.") +
                   ", IE.DESCRICAO FROM PEC_ITEM_ESTOQUE IE";
        QTest::newRow("qualified, with its own alias")
            << "SELECT IE.PRECO_A_VISTA VALOR_VISTA FROM PEC_ITEM_ESTOQUE IE" << O << false
            << "SELECT " + ConsultaSemAlias(PV, "IE.") + " VALOR_VISTA FROM PEC_ITEM_ESTOQUE IE";
        QTest::newRow("qualified, aliased with its own name")
            << "SELECT IE.PRECO_A_VISTA PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE" << O << false
            << "SELECT " + ConsultaSemAlias(PV, "IE.") + " PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE";
        QTest::newRow("qualified, followed by FROM, one-letter alias")
            << "SELECT E.CODIGO, E.PRECO_PUBLICO_ATUAL FROM PEC_ITEM_ESTOQUE E WHERE E.EMPRESA = 1"
            << O << false
            << "SELECT E.CODIGO, " + Consulta(PA, "E.") +
                   " FROM PEC_ITEM_ESTOQUE E WHERE E.EMPRESA = 1";
        QTest::newRow("alias read past a parenthesis, expression alias protected")
            << "SELECT SUM(IE.PRECO_ALTERNATIVO)PRECO_ALTERNATIVO FROM PEC_ITEM_ESTOQUE IE" << O
            << false
            << "SELECT SUM(" + ConsultaSemAlias(PT, "IE.") +
                   ") PRECO_ALTERNATIVO FROM PEC_ITEM_ESTOQUE IE";
        QTest::newRow("bare uses, in the list and in a condition")
            << "SELECT ITEM_ESTOQUE, PRECO_GARANTIA FROM PEC_ITEM_ESTOQUE WHERE PRECO_GARANTIA > 0"
            << O << false
            << "SELECT ITEM_ESTOQUE," + Consulta(PG, SEM_ALIAS) + " FROM PEC_ITEM_ESTOQUE WHERE" +
                   ConsultaSemAlias(PG, SEM_ALIAS) + " > 0";
        QTest::newRow("bare use with its own alias")
            << "SELECT PRECO_A_VISTA PV, ITEM FROM PEC_ITEM_ESTOQUE" << O << false
            << "SELECT" + ConsultaSemAlias(PV, SEM_ALIAS) + " PV, ITEM FROM PEC_ITEM_ESTOQUE";
        QTest::newRow("two blanks before the name, any case")
            << "SELECT  preco_a_vista FROM PEC_ITEM_ESTOQUE" << O << false
            << "SELECT" + Consulta(PV, SEM_ALIAS) + " FROM PEC_ITEM_ESTOQUE";
        QTest::newRow("garantia: blank and comma forms of the alias")
            << "SELECT P.PRECO_GARANTIA, P.PRECO_GARANTIA + 1 AS G2 FROM PEC_ITEM_ESTOQUE P" << O
            << false
            << "SELECT " + Consulta(PG, "P.") + ", " + ConsultaSemAlias(PG, "P.") +
                   " + 1 AS G2 FROM PEC_ITEM_ESTOQUE P";
        QTest::newRow("garantia qualified without a comma use is left")
            << "SELECT P.PRECO_GARANTIA G FROM PEC_ITEM_ESTOQUE P" << O << false
            << "SELECT P.PRECO_GARANTIA G FROM PEC_ITEM_ESTOQUE P";
        QTest::newRow("all four columns")
            << "SELECT A.PRECO_PUBLICO_ATUAL, A.PRECO_GARANTIA, A.PRECO_ALTERNATIVO, "
               "A.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE A"
            << O << false
            << "SELECT " + Consulta(PA, "A.") + ", " + Consulta(PG, "A.") + ", " +
                   Consulta(PT, "A.") + ", " + Consulta(PV, "A.") + " FROM PEC_ITEM_ESTOQUE A";
        QTest::newRow("line breaks become blanks, GROUP BY kept as written")
            << "SELECT IE.GRUPO,\r\n  SUM(IE.PRECO_PUBLICO_ATUAL) TOTAL\r\nFROM PEC_ITEM_ESTOQUE "
               "IE "
               "GROUP BY IE.GRUPO,\r\nIE.PRECO_PUBLICO_ATUAL"
            << O << false
            << "SELECT IE.GRUPO,   SUM(" + ConsultaSemAlias(PA, "IE.") +
                   ") TOTAL FROM PEC_ITEM_ESTOQUE IE GROUP BY IE.GRUPO,\r\nIE.PRECO_PUBLICO_ATUAL";
        QTest::newRow("line breaks go even without a price column")
            << "SELECT IE.ITEM_ESTOQUE\r\nFROM PEC_ITEM_ESTOQUE IE\n\rWHERE IE.EMPRESA = 1" << O
            << false << "SELECT IE.ITEM_ESTOQUE FROM PEC_ITEM_ESTOQUE IE WHERE IE.EMPRESA = 1";
        QTest::newRow("concatenation untouched for Oracle")
            << "SELECT IE.ITEM_ESTOQUE || '-' || IE.DESCRICAO, IE.PRECO_A_VISTA FROM "
               "PEC_ITEM_ESTOQUE IE"
            << O << false
            << "SELECT IE.ITEM_ESTOQUE || '-' || IE.DESCRICAO, " + Consulta(PV, "IE.") +
                   " FROM PEC_ITEM_ESTOQUE IE";
        QTest::newRow("parameters allowed by the flag")
            << "SELECT IE.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE WHERE IE.ITEM_ESTOQUE = :ITEM" << O
            << true
            << "SELECT " + Consulta(PV, "IE.") +
                   " FROM PEC_ITEM_ESTOQUE IE WHERE IE.ITEM_ESTOQUE = :ITEM";
    }
    void precos() { check(); }

    // Statements that must come back exactly as they went.
    void inalterados_data()
    {
        addColumns();
        const QString O = QStringLiteral("ORACLE");
        QTest::newRow("no stock table") << "SELECT X.PRECO_A_VISTA FROM OUTRA X" << O << false
                                        << "SELECT X.PRECO_A_VISTA FROM OUTRA X";
        QTest::newRow("stock table name in another case")
            << "SELECT X.PRECO_A_VISTA FROM pec_item_estoque X" << O << false
            << "SELECT X.PRECO_A_VISTA FROM pec_item_estoque X";
        QTest::newRow("parameter without the flag")
            << "SELECT IE.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE WHERE IE.ITEM_ESTOQUE = :ITEM" << O
            << false
            << "SELECT IE.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE WHERE IE.ITEM_ESTOQUE = :ITEM";
        QTest::newRow("already joins the price table as PTP")
            << "SELECT IE.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE JOIN PEC_TABELA_PRECO_ITEM PTP ON "
               "(PTP.ITEM = IE.ITEM)"
            << O << false
            << "SELECT IE.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE JOIN PEC_TABELA_PRECO_ITEM PTP ON "
               "(PTP.ITEM = IE.ITEM)";
        QTest::newRow("Oracle keeps every other form, blanks included")
            << " SELECT A.X || A.Y, SUM ((SELECT 1 FROM DUAL)), CURRENT_DATE FROM T A\nWHERE A.D = "
               "CAST(:D AS DATE) "
            << O << false
            << " SELECT A.X || A.Y, SUM ((SELECT 1 FROM DUAL)), CURRENT_DATE FROM T A\nWHERE A.D = "
               "CAST(:D AS DATE) ";
        QTest::newRow("kind other than SQLSERVER")
            << "SELECT A.X || A.Y FROM T A"
            << "DATASNAP" << false << "SELECT A.X || A.Y FROM T A";
    }
    void inalterados() { check(); }

    void aplicarDuasVezesNaoAninha()
    {
        const QString sql =
            QStringLiteral("SELECT IE.ITEM_ESTOQUE, IE.PRECO_A_VISTA FROM PEC_ITEM_ESTOQUE IE");
        const QString uma = ConverteSQLBanco(sql, QStringLiteral("ORACLE"), kRevenda, false);
        QCOMPARE(uma,
                 "SELECT IE.ITEM_ESTOQUE, " + Consulta(PV, "IE.") + " FROM PEC_ITEM_ESTOQUE IE");
        QCOMPARE(ConverteSQLBanco(uma, QStringLiteral("ORACLE"), kRevenda, false), uma);
        QCOMPARE(SubstituiColunasPreco(uma, kRevenda, true), uma);
    }

    // SQL Server: aggregate calls, join conditions, line feeds and trimming.
    void sqlServerSimples_data()
    {
        addColumns();
        const QString S = QStringLiteral("SQLSERVER");
        QTest::newRow("blank before the aggregate's parenthesis")
            << "SELECT SUM (A.X), COUNT (*),MAX (A.Y) FROM T A" << S << false
            << "SELECT SUM(A.X), COUNT(*),MAX(A.Y) FROM T A";
        QTest::newRow("aggregates in lower case, kind in lower case")
            << "select sum (a.x), min (a.y),avg (a.z) from t a"
            << "sqlserver" << false << "select SUM(a.x), MIN(a.y),AVG(a.z) from t a";
        QTest::newRow("join conditions put in parentheses")
            << "SELECT * FROM A X INNER JOIN B Y ON X.K = Y.K LEFT JOIN C Z ON Z.K = Y.K WHERE X.F "
               "= 1"
            << S << false
            << "SELECT * FROM A X INNER JOIN B Y ON (X.K = Y.K) LEFT JOIN C Z ON (Z.K = Y.K) WHERE "
               "X.F = 1";
        QTest::newRow("join condition ended by a comma")
            << "SELECT * FROM A X JOIN B Y ON X.K = Y.K, C Z WHERE Z.K = X.K" << S << false
            << "SELECT * FROM A X JOIN B Y ON (X.K = Y.K) , C Z WHERE Z.K = X.K";
        QTest::newRow("join keywords in lower case, one already in parentheses")
            << "select * from a x join b y on x.k = y.k left join c z on (z.k = x.k)" << S << false
            << "select * from a x join b y on (x.k = y.k) left join c z on (z.k = x.k)";
        QTest::newRow("last join with nothing after it is left")
            << "SELECT * FROM A X JOIN B Y ON X.K = Y.K ORDER BY X.F" << S << false
            << "SELECT * FROM A X JOIN B Y ON X.K = Y.K ORDER BY X.F";
        QTest::newRow("line feeds become blanks, the result is trimmed")
            << "  SELECT A.X\nFROM T A\r\nWHERE A.Y = 1\n"
            << S << false << "SELECT A.X FROM T A\r WHERE A.Y = 1";
    }
    void sqlServerSimples() { check(); }

    // SQL Server: aggregates over correlated subselects become joins of
    // derived tables.
    void sqlServerSubselects_data()
    {
        addColumns();
        const QString S = QStringLiteral("SQLSERVER");

        QTest::newRow("sum over a correlated subselect")
            << "SELECT C.NUMERO, SUM((SELECT SUM(I.VALOR) FROM FAT_ITEM I WHERE I.EMPRESA = "
               "C.EMPRESA AND I.NUMERO = C.NUMERO)) TOTAL FROM FAT_CAPA C GROUP BY C.NUMERO"
            << S << false
            << "SELECT C.NUMERO, SUM(( T1.VALOR )) TOTAL FROM FAT_CAPA C  left outer join (select "
               "I.NUMERO, I.EMPRESA, SUM(I.VALOR) VALOR  FROM FAT_ITEM I Group by I.EMPRESA, "
               "I.NUMERO) T1 on (T1.EMPRESA = C.EMPRESA and T1.NUMERO = C.NUMERO)GROUP BY C.NUMERO";

        // MAX comes first in the order, SUM later: the later qualifying name
        // is rewritten first and gets T1; COUNT inside the subselect does not
        // qualify and is only set aside for the pass.
        QTest::newRow("two aggregates: T1 and T2")
            << "SELECT C.NUMERO, MAX((SELECT MAX(P.DATA) FROM FAT_PARCELA P WHERE P.NUMERO = "
               "C.NUMERO)) ULTIMA, SUM((SELECT COUNT(*) FROM FAT_ITEM I WHERE I.NUMERO = "
               "C.NUMERO)) "
               "ITENS FROM FAT_CAPA C GROUP BY C.NUMERO"
            << S << false
            << "SELECT C.NUMERO, MAX(( T2.VALOR )) ULTIMA, SUM(( T1.VALOR )) ITENS FROM FAT_CAPA C "
               " "
               "left outer join (select P.NUMERO, MAX(P.DATA) VALOR  FROM FAT_PARCELA P Group by "
               "P.NUMERO) T2 on (T2.NUMERO = C.NUMERO) left outer join (select I.NUMERO, COUNT(*) "
               "VALOR  FROM FAT_ITEM I Group by I.NUMERO) T1 on (T1.NUMERO = C.NUMERO)GROUP BY "
               "C.NUMERO";

        QTest::newRow("distinct subselect, kept condition, outer table joined")
            << "SELECT K.NOME, SUM(C.VALOR * (SELECT DISTINCT T.FATOR FROM TAXA T WHERE T.UF = "
               "C.UF "
               "AND T.ATIVO = 'S')) TOTAL FROM CLIENTE K INNER JOIN FAT_CAPA C ON C.COD = K.COD "
               "WHERE "
               "C.EMPRESA = 1 GROUP BY K.NOME"
            << S << false
            << "SELECT K.NOME, SUM(C.VALOR * ( T1.VALOR )) TOTAL FROM CLIENTE K INNER JOIN "
               "FAT_CAPA C "
               "ON (C.COD = K.COD) left outer join (select distinct T.UF, T.FATOR VALOR  FROM TAXA "
               "T "
               "WHERE T.ATIVO = 'S') T1 on (T1.UF = C.UF) WHERE C.EMPRESA = 1 GROUP BY K.NOME";

        QTest::newRow("subselect after two more open parentheses, aggregate set aside in it")
            << "SELECT SUM(COALESCE(C.DESCONTO,0) * (SELECT MAX(F.PERC) FROM FATOR F WHERE F.TIPO "
               "= "
               "C.TIPO)) FROM FAT_CAPA C WHERE C.EMPRESA = 1"
            << S << false
            << "SELECT SUM(COALESCE(C.DESCONTO,0) * ( T1.VALOR )) FROM FAT_CAPA C  left outer join "
               "(select F.TIPO, MAX(F.PERC) VALOR  FROM FATOR F Group by F.TIPO) T1 on (T1.TIPO = "
               "C.TIPO)WHERE C.EMPRESA = 1";

        QTest::newRow("first call does not qualify, the second does")
            << "SELECT C.N, (SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N) V1, SUM((SELECT "
               "SUM(P.V) FROM FAT_PARCELA P WHERE P.N = C.N)) V2 FROM FAT_CAPA C WHERE C.E = 1"
            << S << false
            << "SELECT C.N, (SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N) V1, SUM(( T1.VALOR "
               ")) "
               "V2 FROM FAT_CAPA C  left outer join (select P.N, SUM(P.V) VALOR  FROM FAT_PARCELA "
               "P "
               "Group by P.N) T1 on (T1.N = C.N)WHERE C.E = 1";

        QTest::newRow("join goes between the alias and its comma")
            << "SELECT SUM((SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N)) FROM FAT_CAPA C, "
               "EMPRESA E WHERE E.E = C.E"
            << S << false
            << "SELECT SUM(( T1.VALOR )) FROM FAT_CAPA C left outer join (select I.N, SUM(I.V) "
               "VALOR  FROM FAT_ITEM I Group by I.N) T1 on (T1.N = C.N), EMPRESA E WHERE E.E = C.E";

        QTest::newRow("join goes before the alias's carriage return")
            << "SELECT SUM((SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N)) FROM FAT_CAPA "
               "C\r\nWHERE "
               "C.E = 1"
            << S << false
            << "SELECT SUM(( T1.VALOR )) FROM FAT_CAPA C left outer join (select I.N, SUM(I.V) "
               "VALOR  FROM FAT_ITEM I Group by I.N) T1 on (T1.N = C.N)\r WHERE C.E = 1";

        QTest::newRow("first occurrence of the name is not a call")
            << "SELECT C.SUMARIO, SUM((SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N)) FROM "
               "FAT_CAPA C WHERE C.E = 1"
            << S << false
            << "SELECT C.SUMARIO, SUM((SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N)) FROM "
               "FAT_CAPA C WHERE C.E = 1";

        QTest::newRow("subselect that correlates with nothing is left")
            << "SELECT SUM((SELECT MAX(P.V) FROM PARAM P WHERE P.ID = 1) * C.Q) FROM FAT_CAPA C "
               "WHERE "
               "C.E = 1"
            << S << false
            << "SELECT SUM((SELECT MAX(P.V) FROM PARAM P WHERE P.ID = 1) * C.Q) FROM FAT_CAPA C "
               "WHERE "
               "C.E = 1";

        QTest::newRow("outer alias with no place to join after it is left")
            << "SELECT SUM((SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N)) FROM FAT_CAPA C" << S
            << false
            << "SELECT SUM((SELECT SUM(I.V) FROM FAT_ITEM I WHERE I.N = C.N)) FROM FAT_CAPA C";

        // The price look-up is itself a correlated subselect: inside SUM it
        // becomes a derived table too.
        const QString derivada = "select ZZY.ITEM_ESTOQUE, ZZY.EMPRESA, PRECO" + B(12) +
                                 "VALOR  from PEC_TABELA_PRECO_ITEM ZZY" + B(17) +
                                 "inner join PEC_PARAMETRO PPZ on" + B(27) +
                                 "(PPZ.EMPRESA = ZZY.EMPRESA" + B(24) + "and PPZ.REVENDA = 7" +
                                 B(23) + "and PPZ.PRECO_A_VISTA = ZZY.TABELA)" + B(10);
        QTest::newRow("price look-up inside SUM")
            << "SELECT SUM(IE.PRECO_A_VISTA * IE.QTDE) TOTAL FROM PEC_ITEM_ESTOQUE IE WHERE "
               "IE.EMPRESA "
               "= 1"
            << S << false
            << "SELECT SUM( coalesce(( T1.VALOR ),IE.PRECO_A_VISTA)  * IE.QTDE) TOTAL FROM "
               "PEC_ITEM_ESTOQUE IE  left outer join (" +
                   derivada + ") T1 on (T1.EMPRESA" + B(6) +
                   "= IE.EMPRESA and T1.ITEM_ESTOQUE = IE.ITEM_ESTOQUE)WHERE IE.EMPRESA = 1";
    }
    void sqlServerSubselects() { check(); }

    // SQL Server: "||" becomes "+" over character operands.
    void sqlServerConcatenacao_data()
    {
        addColumns();
        const QString S = QStringLiteral("SQLSERVER");
        QTest::newRow("column, literal with blanks, column")
            << "SELECT A.NOME || ' - ' || A.CIDADE FROM CLIENTE A" << S << false
            << "SELECT " + V("A.NOME") + "+' - '+" + V("A.CIDADE") + " FROM CLIENTE A";
        QTest::newRow("first word after an operator, then more words")
            << "SELECT A.X || A.Y AS XY, A.Z || A.W FROM T A" << S << false
            << "SELECT " + V("A.X") + "+ " + V("A.Y") + " AS XY, " + V("A.Z") + "+" + V("A.W") +
                   " FROM T A";
        QTest::newRow("operands inside parentheses")
            << "SELECT (A.X || A.Y) AS XY FROM T A" << S << false
            << "SELECT (" + V("A.X") + "+" + V("A.Y") + ") AS XY FROM T A";
        QTest::newRow("closing parenthesis kept out of the cast")
            << "SELECT (A.X || A.Y) || A.Z FROM T A" << S << false
            << "SELECT (" + V("A.X") + "+" + V("A.Y") + ")+" + V("A.Z") + " FROM T A";
        QTest::newRow("first word ending the parentheses")
            << "SELECT (A.X || A.Y) AS XY, B || C FROM T" << S << false
            << "SELECT (" + V("A.X") + "+ " + V("A.Y") + ") AS XY, " + V("B") + "+" + V("C") +
                   " FROM T";
        QTest::newRow("opening parenthesis and blank")
            << "SELECT ( A.X || A.Y) FROM T A" << S << false
            << "SELECT (" + V("A.X") + "+" + V("A.Y") + ") FROM T A";
        QTest::newRow("casts and CHAR kept, last literal cast")
            << "SELECT CAST(A.N AS VARCHAR(10))||A.X||CHAR(13)||'fim' FROM T A" << S << false
            << "SELECT CAST(A.N AS VARCHAR(10))+" + V("A.X") + "+CHAR(13)+" + V("'fim'") +
                   " FROM T A";
        QTest::newRow("last operand COALESCE")
            << "SELECT A.X || COALESCE(A.Y, 'n/d') AS R FROM T A" << S << false
            << "SELECT " + V("A.X") +
                   "+cast (COALESCE(A.Y, 'n/d') as varchar(1000))  AS R FROM T A";
        QTest::newRow("last operand in parentheses")
            << "SELECT A.X || (A.Y) FROM T A" << S << false
            << "SELECT " + V("A.X") + "+cast ((A.Y) as varchar(1000))  FROM T A";
        QTest::newRow("last operand holding CAST before the comma")
            << "SELECT A.X || CAST(A.N AS VARCHAR(5)), A.Z FROM T A" << S << false
            << "SELECT " + V("A.X") + "+CAST(A.N AS VARCHAR(5)), A.Z FROM T A";
        QTest::newRow("segment beginning with a COALESCE group")
            << "SELECT A.X || COALESCE(A.Y, '') AS Y2, A.Z || A.W FROM T A" << S << false
            << "SELECT " + V("A.X") + "+COALESCE(A.Y, '') AS Y2, " + V("A.Z") + "+" + V("A.W") +
                   " FROM T A";
        QTest::newRow("parenthesised segment taken whole")
            << "SELECT A.X || (A.Y + 1) || A.Z FROM T A" << S << false
            << "SELECT " + V("A.X") + "+" + V("(A.Y + 1)") + "+" + V("A.Z") + " FROM T A";
        QTest::newRow("function call before the operator taken whole")
            << "SELECT NVL(A.Y, 0) || 'x' FROM T A" << S << false
            << "SELECT " + V("NVL(A.Y, 0)") + "+" + V("'x'") + " FROM T A";
        QTest::newRow("operand ending the statement")
            << "SELECT A.X || A.Y" << S << false << "SELECT " + V("A.X") + "+" + V("A.Y");
    }
    void sqlServerConcatenacao() { check(); }

    // SQL Server: type and function names.
    void sqlServerTipos_data()
    {
        addColumns();
        const QString S = QStringLiteral("SQLSERVER");
        QTest::newRow("number with precision, current date, date, substr")
            << "SELECT CAST(A.V AS NUMBER(10,2)), CURRENT_DATE, CAST(A.D AS DATE) FROM T A WHERE "
               "SUBSTR(A.C,1,2) = 'AB'"
            << S << false
            << "SELECT CAST(A.V AS NUMERIC(10,2)), CURRENT_TIMESTAMP, CAST(A.D AS DATETIME) FROM T "
               "A WHERE SUBSTRING( A.C,1,2) = 'AB'";
        QTest::newRow("any case")
            << "select cast(a.v as number) n, current_date d from t a where a.dt > cast(:x as date "
               ")"
            << S << false
            << "select cast(a.v as NUMERIC) n, CURRENT_TIMESTAMP d from t a where a.dt > cast(:x "
               "as DATETIME )";
        QTest::newRow("number between blanks") << "SELECT CAST(A.V AS NUMBER ) FROM T A" << S
                                               << false << "SELECT CAST(A.V AS NUMERIC ) FROM T A";
        QTest::newRow("substr after a blank or a parenthesis")
            << "SELECT SUBSTR (A.C,1,2), (SUBSTR(A.C,3,1)), (SUBSTR (A.C,4,1)) FROM T A" << S
            << false
            << "SELECT SUBSTRING  (A.C,1,2), (SUBSTRING(A.C,3,1)), (SUBSTRING (A.C,4,1)) FROM T A";
        QTest::newRow("substr after plus")
            << "SELECT A.X+SUBSTR(A.Y,1,2)+SUBSTR (A.Z,1,1) FROM T A" << S << false
            << "SELECT A.X+SUBSTRING(A.Y,1,2)+SUBSTRING (A.Z,1,1) FROM T A";
        QTest::newRow("substr right after the operator")
            << "SELECT A.X||SUBSTR(CAST(A.Y AS VARCHAR(9)),1,2) FROM T A" << S << false
            << "SELECT " + V("A.X") + "+SUBSTRING(CAST(A.Y AS VARCHAR(9)),1,2) FROM T A";
        QTest::newRow("substr inside a cast operand")
            << "SELECT A.X||SUBSTR(A.Y,1,2) FROM T A" << S << false
            << "SELECT " + V("A.X") + "+" + V("SUBSTRING(A.Y,1,2)") + " FROM T A";
    }
    void sqlServerTipos() { check(); }
};

OMBRIL_TEST(TestConverteSQLBanco)
#include "tst_ConverteSQLBanco.moc"
