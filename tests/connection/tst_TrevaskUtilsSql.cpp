#include "TestRegistry.h"
#include "TrevaskUtils.h"

#include <QStringList>
#include <QTest>

#include <stdexcept>

namespace
{

// "a<sep>a+1<sep>...<sep>b"
QString seq(int a, int b, const QString &sep)
{
    QStringList out;
    for (int i = a; i <= b; ++i)
        out << QString::number(i);
    return out.join(sep);
}

bool balanced(const QString &s)
{
    int depth = 0;
    bool inQuote = false;
    for (const QChar c : s) {
        if (c == u'\'')
            inQuote = !inQuote;
        else if (!inQuote && c == u'(')
            ++depth;
        else if (!inQuote && c == u')' && --depth < 0)
            return false;
    }
    return depth == 0 && !inQuote;
}

} // namespace

class TestTrevaskUtilsLiterals : public QObject
{
    Q_OBJECT
private slots:
    // The wrappers take the database kind first; the results are the fixed
    // literal forms the server's dialect layer reads.
    void dataPSql()
    {
        QCOMPARE(DataPSql("ORACLE", QDate(2024, 1, 31)),
                 QStringLiteral("TO_DATE('31/01/2024','DD/MM/YYYY')"));
        QCOMPARE(DataPSql("SQLSERVER", QDate(2024, 1, 31)), QStringLiteral("'20240131'"));
    }
    void dataHoraPSql()
    {
        const QDateTime v(QDate(2024, 1, 31), QTime(13, 45, 7));
        QCOMPARE(DataHoraPSql("ORACLE", v),
                 QStringLiteral("TO_DATE('31/01/2024 13:45:07','DD/MM/YYYY HH24:MI:SS')"));
        QCOMPARE(DataHoraPSql("SQLSERVER", v), QStringLiteral("'2024-01-31T13:45:07'"));
    }
    void wrappersKeepArgumentOrder()
    {
        QCOMPARE(SomaMes(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
        QCOMPARE(SomaAno(QDate(2024, 2, 29), 1), QDate(2025, 2, 28));
        QCOMPARE(DifMes(QDate(2024, 3, 16), QDate(2024, 1, 16)), 2);
        QCOMPARE(SomaMesAnoMes("202412", 1), QStringLiteral("202501"));
        QCOMPARE(AmPMesAno("202401"), QStringLiteral("01/2024"));
        QCOMPARE(RetiraStrings("-", "1-2-3"), QStringLiteral("123"));
        QCOMPARE(NumStr("A;B;C", 59), 2);
        QCOMPARE(DeCript(Cript("segredo")), QStringLiteral("segredo"));
    }
};

class TestTrevaskUtilsClausulas : public QObject
{
    Q_OBJECT
private slots:
    void retiraVirgulasExtremas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both ends") << " ,a,b, "
                                   << "a,b";
        QTest::newRow("only one comma each end") << ",,a,,"
                                                 << ",a,";
        QTest::newRow("blanks inside trimmed again") << ", a ,"
                                                     << "a";
        QTest::newRow("none") << "a"
                              << "a";
        QTest::newRow("comma only") << ","
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading only") << ",x"
                                      << "x";
    }
    void retiraVirgulasExtremas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, expected);
        QCOMPARE(RetiraVirgulasExtremas(texto), expected);
    }

    void clausulaIn_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<bool>("aspas");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one value: equality") << "5" << 900 << false << "(  (COL = 5)  )";
        QTest::newRow("three values") << "1,2,3" << 900 << false << "(  (COL in (1, 2, 3))  )";
        QTest::newRow("blanks after commas kept")
            << "1, 2" << 900 << false << "(  (COL in (1,  2))  )";
        QTest::newRow("exactly the group size: one list")
            << "1,2" << 2 << false << "(  (COL in (1, 2))  )";
        QTest::newRow("one more: second list of one")
            << "1,2,3" << 2 << false << "( (COL in (1, 2)) \nor (COL in (3))  )";
        QTest::newRow("two full lists")
            << "1,2,3,4" << 2 << false << "( (COL in (1, 2)) \nor (COL in (3, 4))  )";
        QTest::newRow("three lists")
            << "1,2,3,4,5" << 2 << false
            << "( (COL in (1, 2)) \nor (COL in (3, 4)) \nor (COL in (5))  )";
        QTest::newRow("signed and decimal numbers")
            << "-1,+2,3.5" << 900 << false << "(  (COL in (-1, +2, 3.5))  )";
        QTest::newRow("group size 0: one list")
            << "1,2,3" << 0 << false << "(  (COL in (1, 2, 3))  )";
        QTest::newRow("empty list") << "" << 900 << false << "";
        QTest::newRow("quoted") << "A, B,C" << 900 << true << "(  (COL in ('A', 'B', 'C'))  )";
        QTest::newRow("quoted, values already quoted")
            << "'A', 'B',C" << 900 << true << "(  (COL in ('A', 'B', 'C'))  )";
        QTest::newRow("quoted, one blank dropped per comma")
            << "A,  B" << 900 << true << "(  (COL in ('A', ' B'))  )";
        QTest::newRow("quoted, one value") << "X" << 900 << true << "(  (COL = 'X')  )";
        QTest::newRow("quoted, inner quote doubled")
            << "O'BRIEN,ANA" << 900 << true << "(  (COL in ('O''BRIEN', 'ANA'))  )";
        QTest::newRow("quoted, break-out attempt stays a value")
            << "x') or 1=1 --" << 900 << true << "(  (COL = 'x'') or 1=1 --')  )";
        QTest::newRow("quoted, already-quoted value with doubled quote")
            << "'D''AVILA'" << 900 << true << "(  (COL = 'D''AVILA')  )";
        QTest::newRow("quoted, empty list is one empty text")
            << "" << 900 << true << "(  (COL = '')  )";
        QTest::newRow("quoted, chunked")
            << "a,b,c" << 2 << true << "( (COL in ('a', 'b')) \nor (COL in ('c'))  )";
    }
    void clausulaIn()
    {
        QFETCH(QString, lista);
        QFETCH(int, grupo);
        QFETCH(bool, aspas);
        QFETCH(QString, expected);
        QCOMPARE(MontaClausulaIn("COL", lista, grupo, aspas), expected);
    }

    void clausulaInGroupSizesInUse_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<int>("valores");
        QTest::addColumn<QString>("expected");
        QTest::newRow("900 of 900") << 900 << 900 << "(  (C in (" + seq(1, 900, ", ") + "))  )";
        QTest::newRow("901 of 900")
            << 900 << 901 << "( (C in (" + seq(1, 900, ", ") + ")) \nor (C in (901))  )";
        QTest::newRow("1990 of 995")
            << 995 << 1990
            << "( (C in (" + seq(1, 995, ", ") + ")) \nor (C in (" + seq(996, 1990, ", ") + "))  )";
        QTest::newRow("1991 of 995") << 995 << 1991
                                     << "( (C in (" + seq(1, 995, ", ") + ")) \nor (C in (" +
                                            seq(996, 1990, ", ") + ")) \nor (C in (1991))  )";
    }
    void clausulaInGroupSizesInUse()
    {
        QFETCH(int, grupo);
        QFETCH(int, valores);
        QFETCH(QString, expected);
        QCOMPARE(MontaClausulaIn("C", seq(1, valores, ","), grupo, false), expected);
    }

    void clausulaInRefusesNonNumbers_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::newRow("condition smuggled in") << "1,2) or (1=1";
        QTest::newRow("word") << "abc";
        QTest::newRow("empty item") << "1,,2";
        QTest::newRow("trailing comma") << "1,2,";
        QTest::newRow("statement") << "1;delete from t";
        QTest::newRow("quoted number") << "'1'";
        QTest::newRow("comma decimal split") << "1 5";
    }
    void clausulaInRefusesNonNumbers()
    {
        QFETCH(QString, lista);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MontaClausulaIn("COL", lista, 900, false));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 MontaClausulaListaOperador("COL", lista, "in", 900, false));
    }

    void listaOperador_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("operador");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<bool>("aspas");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one value is still a list") << "5"
                                                   << "in" << 900 << false << "(  (COL in (5))  )";
        QTest::newRow("not in, one value") << "5"
                                           << "not in" << 900 << false << "(  (COL not in (5))  )";
        QTest::newRow("in chunks joined by or")
            << "1,2,3"
            << "in" << 2 << false << "( (COL in (1, 2)) \nor (COL in (3))  )";
        QTest::newRow("not in chunks joined by and")
            << "1,2,3"
            << "not in" << 2 << false << "( (COL not in (1, 2)) \nand (COL not in (3))  )";
        QTest::newRow("NOT IN in capitals")
            << "1,2,3"
            << "NOT IN" << 2 << false << "( (COL NOT IN (1, 2)) \nand (COL NOT IN (3))  )";
        QTest::newRow("quoted") << "a, b"
                                << "in" << 900 << true << "(  (COL in ('a', 'b'))  )";
        QTest::newRow("empty") << ""
                               << "in" << 900 << false << "";
    }
    void listaOperador()
    {
        QFETCH(QString, lista);
        QFETCH(QString, operador);
        QFETCH(int, grupo);
        QFETCH(bool, aspas);
        QFETCH(QString, expected);
        QCOMPARE(MontaClausulaListaOperador("COL", lista, operador, grupo, aspas), expected);
    }

    void filtroEmpresaRevenda_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QString>("expected");
        QTest::newRow("opcao 0") << "1.2,1.5,3.1" << 0
                                 << "(E = 1 and R = 2) or (E = 1 and R = 5) or (E = 3 and R = 1)";
        QTest::newRow("opcao 1, companies repeated") << "1.2,1.5,3.1" << 1 << "E in (1,1,3)";
        QTest::newRow("opcao 2") << "1.2,1.5,3.1" << 2
                                 << "((E = 1 and R in (2,5)) or (E = 3 and R in (1)))";
        QTest::newRow("opcao 2, company comes back")
            << "1.2,3.1,1.4" << 2
            << "((E = 1 and R in (2)) or (E = 3 and R in (1)) or (E = 1 and R in (4)))";
        QTest::newRow("opcao 2, companies compared trimmed")
            << "1.2, 1.5" << 2 << "((E = 1 and R in (2,5)))";
        QTest::newRow("opcao 2 with one pair is opcao 0") << "1.2" << 2 << "(E = 1 and R = 2)";
        QTest::newRow("empty list is 0.0") << "" << 0 << "(E = 0 and R = 0)";
        QTest::newRow("blank list with opcao 2") << "  " << 2 << "(E = 0 and R = 0)";
        QTest::newRow("empty company") << ".5" << 0 << "(E = -1 and R = 5)";
        QTest::newRow("empty dealership") << "3." << 0 << "(E = 3 and R = -1)";
        QTest::newRow("no point") << "7" << 0 << "(E = 7 and R = -1)";
        QTest::newRow("quoted dealership") << "1.'A'" << 0 << "(E = 1 and R = 'A')";
        QTest::newRow("dealership with a quote inside") << "1.O'B" << 0 << "(E = 1 and R = 'O''B')";
        QTest::newRow("opcao 1, empty company") << ".1,2.2" << 1 << "E in (-1,2)";
    }
    void filtroEmpresaRevenda()
    {
        QFETCH(QString, lista);
        QFETCH(int, opcao);
        QFETCH(QString, expected);
        QCOMPARE(MontaFiltroEmpresaRevenda(lista, "E", "R", opcao), expected);
    }

    void filtroEmpresaRevendaGroupsOf900()
    {
        QStringList pares;
        for (int r = 1; r <= 901; ++r)
            pares << "1." + QString::number(r);
        QCOMPARE(MontaFiltroEmpresaRevenda(pares.join(','), "E", "R", 2),
                 "((E = 1 and R in (" + seq(1, 900, ",") + ")) or (E = 1 and R in (901)))");

        // A company numbered 999 continues its group past 900 pairs.
        pares.clear();
        for (int r = 1; r <= 901; ++r)
            pares << "999." + QString::number(r);
        QCOMPARE(MontaFiltroEmpresaRevenda(pares.join(','), "E", "R", 2),
                 "((E = 999 and R in (" + seq(1, 901, ",") + ")))");
    }

    void filtroEmpresaRevendaRefuses_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("opcao");
        QTest::newRow("condition in dealership") << "1.2 or 1=1" << 0;
        QTest::newRow("word company") << "x.1" << 0;
        QTest::newRow("statement in company, opcao 1") << "1;drop table t.1" << 1;
        QTest::newRow("condition in company, opcao 2") << "1.1,2) or (1=1.2" << 2;
        QTest::newRow("unknown opcao") << "1.2" << 3;
        QTest::newRow("negative opcao") << "1.2" << -1;
    }
    void filtroEmpresaRevendaRefuses()
    {
        QFETCH(QString, lista);
        QFETCH(int, opcao);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 MontaFiltroEmpresaRevenda(lista, "E", "R", opcao));
    }

    void chaveComposta_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("expected");
        QTest::newRow("formats: number and text")
            << "1|ANA#2|O'BRIEN"
            << "EMPRESA;NOME"
            << "N;S"
            << "(EMPRESA = 1 and NOME = 'ANA' or EMPRESA = 2 and NOME = 'O''BRIEN')";
        QTest::newRow("formats: values trimmed, quotes of numbers dropped")
            << " '1' | 'ANA' "
            << "EMPRESA;NOME"
            << "N;S"
            << "(EMPRESA = 1 and NOME = 'ANA')";
        QTest::newRow("formats: empty number before the last is -1") << "|5"
                                                                     << "A;B"
                                                                     << "N;N"
                                                                     << "(A = -1 and B = 5)";
        QTest::newRow("formats: two columns are not grouped")
            << "1|2#1|3"
            << "A;B"
            << "N;N"
            << "(A = 1 and B = 2 or A = 1 and B = 3)";
        QTest::newRow("three columns")
            << "1|2|3#4|5|6"
            << "A;B;C"
            << ""
            << "(A = 1 and B = 2 and C = 3 or A = 4 and B = 5 and C = 6)";
        QTest::newRow("one column") << "1#2"
                                    << "A"
                                    << ""
                                    << "(A = 1 or A = 2)";
        QTest::newRow("three columns, text column by double quote")
            << "1|X|3"
            << "A;\"B\";C"
            << ""
            << "(A = 1 and B = 'X' and C = 3)";
        QTest::newRow("three columns, empty values") << "1||"
                                                     << "A;B;C"
                                                     << ""
                                                     << "(A = 1 and B = -1 and C = -1)";
        QTest::newRow("three columns, quoted value in number column")
            << "1|'X'|3"
            << "A;B;C"
            << ""
            << "(A = 1 and B = 'X' and C = 3)";
        QTest::newRow("two columns grouped by first value")
            << "1|2#1|3#2|1"
            << "EMPRESA;REVENDA"
            << ""
            << "(EMPRESA = 1 and REVENDA in (2,3) or EMPRESA = 2 and REVENDA in (1))";
        QTest::newRow("two columns, key comes back")
            << "1|2#2|1#1|3"
            << "K;V"
            << ""
            << "(K = 1 and V in (2) or K = 2 and V in (1) or K = 1 and V in (3))";
        QTest::newRow("two columns, text second column") << "1|AB#1|C'D"
                                                         << "K;\"V\""
                                                         << ""
                                                         << "(K = 1 and V in ('AB','C''D'))";
        QTest::newRow("two columns, blanks around records and values") << " 1 | 2 # 1 | 3 "
                                                                       << "K;V"
                                                                       << ""
                                                                       << "(K = 1 and V in (2,3))";
        QTest::newRow("two columns, empty first value is its own group")
            << "1|2#|3"
            << "K;V"
            << ""
            << "(K = 1 and V in (2) or K = -1 and V in (3))";
        QTest::newRow("multi-character separators") << "1<|>2;;1<|>3"
                                                    << "K;V"
                                                    << ""
                                                    << "(K = 1 and V in (2,3))";
        QTest::newRow("empty list") << ""
                                    << "K;V"
                                    << ""
                                    << "()";
        QTest::newRow("trailing record separator") << "1|2#"
                                                   << "K;V"
                                                   << ""
                                                   << "(K = 1 and V in (2))";
    }
    void chaveComposta()
    {
        QFETCH(QString, lista);
        QFETCH(QString, campos);
        QFETCH(QString, formato);
        QFETCH(QString, expected);
        const bool multi = lista.contains("<|>");
        const QString result =
            MontaSQLChaveComposta(lista, campos, multi ? "<|>" : "|", multi ? ";;" : "#", formato);
        QCOMPARE(result, expected);
        QVERIFY(balanced(result));
    }

    void chaveCompostaListsOf951()
    {
        // 952 values of one key: a full list of 951 and a new group for the
        // same key; then another key.
        QStringList registros;
        for (int v = 1; v <= 952; ++v)
            registros << "1|" + QString::number(v);
        registros << "2|1";
        const QString result = MontaSQLChaveComposta(registros.join('#'), "K;V", "|", "#", "");
        QCOMPARE(result, "(K = 1 and V in (" + seq(1, 951, ",") +
                             ") or K = 1 and V in (952) or K = 2 and V in (1))");
        QVERIFY(balanced(result));

        // Exactly 951 values then another key: the full list is closed once.
        registros.clear();
        for (int v = 1; v <= 951; ++v)
            registros << "1|" + QString::number(v);
        registros << "2|7";
        const QString exact = MontaSQLChaveComposta(registros.join('#'), "K;V", "|", "#", "");
        QCOMPARE(exact, "(K = 1 and V in (" + seq(1, 951, ",") + ") or K = 2 and V in (7))");
        QVERIFY(balanced(exact));
    }

    void chaveCompostaRefusesNonNumbers_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QString>("formato");
        QTest::newRow("grouped, second value") << "1|2) or (1=1"
                                               << "K;V"
                                               << "";
        QTest::newRow("grouped, first value") << "1 or 1=1|2"
                                              << "K;V"
                                              << "";
        QTest::newRow("three columns") << "1|x|3"
                                       << "A;B;C"
                                       << "";
        QTest::newRow("formats, number column") << "1 or 1=1|A"
                                                << "K;N"
                                                << "N;S";
        QTest::newRow("formats, empty last number") << "1|"
                                                    << "A;B"
                                                    << "N;N";
        QTest::newRow("more values than columns") << "1|2|3"
                                                  << "K;V"
                                                  << "";
    }
    void chaveCompostaRefusesNonNumbers()
    {
        QFETCH(QString, lista);
        QFETCH(QString, campos);
        QFETCH(QString, formato);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 MontaSQLChaveComposta(lista, campos, "|", "#", formato));
    }
};

OMBRIL_TEST(TestTrevaskUtilsLiterals)
OMBRIL_TEST(TestTrevaskUtilsClausulas)
#include "tst_TrevaskUtilsSql.moc"
