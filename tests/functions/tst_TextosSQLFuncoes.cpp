/*
 * Tests the general-function module's static text and SQL helpers, with only a local TAplicacao
 * installed as the global Aplicacao, because the date literal depends on its database type. The
 * date literal runs in two modes, Oracle TO_DATE and a quoted ISO text for SQL Server, and takes
 * an option that can move the time to the end of the day. The company and dealership condition has
 * three output forms and throws for any entry that is not made of whole numbers. The composite-key
 * split and join are checked as inverses of each other. The date parser, byte replace and ";"
 * splitter are driven by tables of edge cases.
 */
#include "EConvertError.h"
#include "FusoDoTeste.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <memory>
#include <stdexcept>

// The general-function module's SQL pieces and text helpers, which need no
// server: the date-time literal with a day boundary, the company and
// dealership condition, the composite-key texts, the date parser, the
// 8-bit replace-all and the ";" splitter.

class TestTextosSQLFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;

private slots:
    // The helpers read the database type through the global Aplicacao, so each test installs a
    // fresh instance.
    void init()
    {
        aplicacao = std::make_unique<TAplicacao>();
        Aplicacao = aplicacao.get();
    }
    void cleanup()
    {
        // The global is cleared only if it still points at this instance, so no later test finds
        // it pointing at a freed object.
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
    }

    void dateTimeToSQLDateTime_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QString>("esperado");
        // Oracle literal with day first and a 24-hour clock; the SQL Server form below is a quoted
        // ISO date-time with a "T".
        const QString o = QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')");
        const QString s = QStringLiteral("'%1'");
        QTest::newRow("oracle, midnight, none")
            << "ORACLE" << QTime(0, 0) << int(doNone) << o.arg("15/03/2024 00:00:00");
        QTest::newRow("oracle, midnight, begin")
            << "ORACLE" << QTime(0, 0) << int(doBeginDay) << o.arg("15/03/2024 00:00:00");
        // doEndDay adds one day less one second to the given time: midnight becomes 23:59:59 of
        // the same day.
        QTest::newRow("oracle, midnight, end")
            << "ORACLE" << QTime(0, 0) << int(doEndDay) << o.arg("15/03/2024 23:59:59");
        QTest::newRow("oracle, 10:00, none")
            << "ORACLE" << QTime(10, 0) << int(doNone) << o.arg("15/03/2024 10:00:00");
        QTest::newRow("oracle, 10:00, begin keeps the time")
            << "ORACLE" << QTime(10, 0) << int(doBeginDay) << o.arg("15/03/2024 10:00:00");
        // The same rule from 10:00 gives 09:59:59 of the next day. doBeginDay leaves any time as
        // it is, as the row above shows.
        QTest::newRow("oracle, 10:00, end runs into the next day")
            << "ORACLE" << QTime(10, 0) << int(doEndDay) << o.arg("16/03/2024 09:59:59");
        QTest::newRow("sql server, midnight, none")
            << "SQLSERVER" << QTime(0, 0) << int(doNone) << s.arg("2024-03-15T00:00:00");
        QTest::newRow("sql server, midnight, begin")
            << "SQLSERVER" << QTime(0, 0) << int(doBeginDay) << s.arg("2024-03-15T00:00:00");
        QTest::newRow("sql server, midnight, end")
            << "SQLSERVER" << QTime(0, 0) << int(doEndDay) << s.arg("2024-03-15T23:59:59");
        QTest::newRow("sql server, 10:00, none")
            << "SQLSERVER" << QTime(10, 0) << int(doNone) << s.arg("2024-03-15T10:00:00");
        QTest::newRow("sql server, 10:00, begin")
            << "SQLSERVER" << QTime(10, 0) << int(doBeginDay) << s.arg("2024-03-15T10:00:00");
        QTest::newRow("sql server, 10:00, end")
            << "SQLSERVER" << QTime(10, 0) << int(doEndDay) << s.arg("2024-03-16T09:59:59");
    }
    void dateTimeToSQLDateTime()
    {
        QFETCH(QString, banco);
        QFETCH(QTime, hora);
        QFETCH(int, opcao);
        QFETCH(QString, esperado);
        aplicacao->SetBancoDados(banco);
        QCOMPARE(TdmFuncoesGerais::DateTimeToSQLDateTime(QDateTime(QDate(2024, 3, 15), hora),
                                                         TDateOpc(opcao)),
                 esperado);
    }

    // In a zone with summer time the boundary is added on the clock: the
    // day the clocks move still runs from 00:00:00 to 23:59:59.
    void dateTimeToSQLDateTimeComHorarioDeVerao_data()
    {
        // Each row gives the zone name, a day on which the clocks move, and a start time.
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QString>("esperado");
        const QString o = QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')");
        QTest::newRow("spring forward, end of day")
            << QByteArray("Europe/Berlin") << QDate(2024, 3, 31) << QTime(0, 0) << int(doEndDay)
            << o.arg("31/03/2024 23:59:59");
        QTest::newRow("fall back, end of day")
            << QByteArray("Europe/Berlin") << QDate(2024, 10, 27) << QTime(0, 0) << int(doEndDay)
            << o.arg("27/10/2024 23:59:59");
        QTest::newRow("fall back, begin of day")
            << QByteArray("Europe/Berlin") << QDate(2024, 10, 27) << QTime(0, 0) << int(doBeginDay)
            << o.arg("27/10/2024 00:00:00");
        QTest::newRow("10:00 the day before summer time ends")
            << QByteArray("America/Sao_Paulo") << QDate(2019, 2, 16) << QTime(10, 0)
            << int(doEndDay) << o.arg("17/02/2019 09:59:59");
    }
    void dateTimeToSQLDateTimeComHorarioDeVerao()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QDate, dia);
        QFETCH(QTime, hora);
        QFETCH(int, opcao);
        QFETCH(QString, esperado);
        // Built before valor, so the date-time is made while the row's zone is in effect.
        const TFusoDoTeste fuso(zona);
        aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        // The QVERIFY guards against a start time the zone skips; the start times used here all
        // exist.
        const QDateTime valor(dia, hora);
        QVERIFY(valor.isValid());
        QCOMPARE(TdmFuncoesGerais::DateTimeToSQLDateTime(valor, TDateOpc(opcao)), esperado);
    }

    void sqlEmpresaRevenda_data()
    {
        // Entries are "company.dealership" or a bare company, joined by the separator.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("opcao");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("esperado");
        // Option 0 joins one bracketed pair per entry with "or".
        QTest::newRow("pairs, option 0")
            << "1.2;1.3" << 0 << ";"
            << "(EMPRESA = 1 and REVENDA = 2) or (EMPRESA = 1 and REVENDA = 3)";
        // Option 1 lists only the companies; repeats are kept, so two entries for company 1 give
        // "1,1".
        QTest::newRow("pairs, option 1") << "1.2;1.3" << 1 << ";"
                                         << "EMPRESA in (1,1)";
        // Option 2 is the same list without the column name or brackets.
        QTest::newRow("pairs, option 2") << "1.2;1.3" << 2 << ";"
                                         << "1,1";
        QTest::newRow("one pair, option 0") << "12.34" << 0 << ";"
                                            << "(EMPRESA = 12 and REVENDA = 34)";
        // A separator of more than one character is matched whole; the blank inside ", " does not
        // end up in the numbers.
        QTest::newRow("multi-character separator") << "1.2, 2.5" << 1 << ", "
                                                   << "EMPRESA in (1,2)";
        // Bare companies are accepted by options 1 and 2; option 0 needs the dealership and throws
        // without it, as the refusal table shows.
        QTest::newRow("companies only, option 1") << "1;2" << 1 << ";"
                                                  << "EMPRESA in (1,2)";
        QTest::newRow("companies only, option 2") << "1;2" << 2 << ";"
                                                  << "1,2";
        // An empty list gives an empty text rather than an empty condition.
        QTest::newRow("empty list, option 0") << "" << 0 << ";"
                                              << "";
        QTest::newRow("empty list, option 2") << "" << 2 << ";"
                                              << "";
    }
    void sqlEmpresaRevenda()
    {
        QFETCH(QString, lista);
        QFETCH(int, opcao);
        QFETCH(QString, separador);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::SQLEmpresaRevenda(lista, "EMPRESA", "REVENDA", opcao, separador),
                 esperado);
    }

    // Any entry that is not made of whole numbers, including an empty entry, a third part or a
    // leading blank, throws std::invalid_argument.
    void sqlEmpresaRevendaRefusesWhatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("opcao");
        QTest::newRow("quote in the dealership, option 0") << "1.2;1.3' or '1'='1" << 0;
        QTest::newRow("quote in the company, option 1") << "1.2;1' or 1=1--.3" << 1;
        QTest::newRow("word as company, option 2") << "1.2;x.3" << 2;
        QTest::newRow("company alone, option 0") << "1;2" << 0;
        QTest::newRow("empty entry in the middle") << "1.2;;1.3" << 1;
        QTest::newRow("decimal company") << "1.5.2" << 0;
        QTest::newRow("blank before the company") << " 1.2" << 1;
    }
    void sqlEmpresaRevendaRefusesWhatIsNoWholeNumber()
    {
        QFETCH(QString, lista);
        QFETCH(int, opcao);
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            TdmFuncoesGerais::SQLEmpresaRevenda(lista, "EMPRESA", "REVENDA", opcao, ";"));
    }

    // Values come as "1-2,1-3" (fields split by "-", records by ","); the columns are named by
    // "A;B".
    void sqlChaveCompostaIsTheCompositeKeyCondition()
    {
        // Two number columns grouped by the first value.
        QCOMPARE(TdmFuncoesGerais::SQLChaveComposta("1-2,1-3", "A;B", "-", ",", ""),
                 QStringLiteral("(A = 1 and B in (2,3))"));
    }

    // Keys come back with their fields joined by "<|>", whatever the field separator was.
    void separaEAgrupaCamposChave_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("registros");
        QTest::addColumn<bool>("aspas");
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QStringList>("chaves");
        QTest::newRow("quoted") << "'1-2','3-4'"
                                << "," << true << "-" << QStringList{"1<|>2", "3<|>4"};
        QTest::newRow("unquoted") << "1-2,3-4"
                                  << "," << false << "-" << QStringList{"1<|>2", "3<|>4"};
        QTest::newRow("three records, quoted")
            << "'A-1-x','B-2-y','C-3-z'"
            << "," << true << "-" << QStringList{"A<|>1<|>x", "B<|>2<|>y", "C<|>3<|>z"};
        // Both separators may be longer than one character and are matched whole.
        QTest::newRow("two-character separators, quoted")
            << "'1::2';;'3::4'"
            << ";;" << true << "::" << QStringList{"1<|>2", "3<|>4"};
        // The blanks around ";" are part of the record separator here, so they must match exactly.
        QTest::newRow("three-character record separator, quoted")
            << "'10|20' ; '30|40'"
            << " ; " << true << "|" << QStringList{"10<|>20", "30<|>40"};
        QTest::newRow("multi-character separators, unquoted")
            << "1<>2##3<>4##5<>6"
            << "##" << false << "<>" << QStringList{"1<|>2", "3<|>4", "5<|>6"};
        QTest::newRow("one record, quoted") << "'7-8'"
                                            << "," << true << "-" << QStringList{"7<|>8"};
    }
    // Each row is also joined back, so the text must be exactly what AgrupaCamposChave produces
    // from the keys.
    void separaEAgrupaCamposChave()
    {
        QFETCH(QString, texto);
        QFETCH(QString, registros);
        QFETCH(bool, aspas);
        QFETCH(QString, campos);
        QFETCH(QStringList, chaves);
        QCOMPARE(TdmFuncoesGerais::SeparaCamposChave(texto, registros, aspas, campos), chaves);
        // Back to the text the keys came from.
        QCOMPARE(TdmFuncoesGerais::AgrupaCamposChave(chaves, registros, aspas, campos), texto);
    }

    // Text that is empty or only blanks gives no keys at all, not a single empty key.
    void separaCamposChaveOfEmptyTextIsEmpty()
    {
        QVERIFY(TdmFuncoesGerais::SeparaCamposChave("   ", ",", true, "-").isEmpty());
        QVERIFY(TdmFuncoesGerais::SeparaCamposChave("", ",", false, "-").isEmpty());
        // Blanks around the whole text go; the last record loses its quotes
        // in both modes.
        QCOMPARE(TdmFuncoesGerais::SeparaCamposChave(" 1-2,'3-4' ", ",", false, "-"),
                 (QStringList{"1<|>2", "3<|>4"}));
    }

    // Joins keys with "-" between fields and "," between records, quoting each record when aspas
    // is set.
    void agrupaCamposChave_data()
    {
        QTest::addColumn<QStringList>("chaves");
        QTest::addColumn<bool>("aspas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain") << QStringList{"1<|>2", "3<|>4"} << false << "1-2,3-4";
        QTest::newRow("quoted") << QStringList{"1<|>2", "3<|>4"} << true << "'1-2','3-4'";
        // No keys give an empty text, even in quoted mode.
        QTest::newRow("empty, quoted") << QStringList{} << true << "";
        QTest::newRow("empty, plain") << QStringList{} << false << "";
        // A key with one field keeps no field separator.
        QTest::newRow("one key, quoted") << QStringList{"9"} << true << "'9'";
    }
    void agrupaCamposChave()
    {
        QFETCH(QStringList, chaves);
        QFETCH(bool, aspas);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::AgrupaCamposChave(chaves, ",", aspas, "-"), esperado);
    }

    // Fields are taken by position, not split at the separators. A year that cannot be read gives
    // 1980, and a month or day that cannot be read gives 1.
    void strParaData_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("full text") << "2024-03-15" << QDate(2024, 3, 15);
        QTest::newRow("other separators") << "2024/12/31" << QDate(2024, 12, 31);
        // "2024-3-15" yields 5 January: the month position holds "3-", which falls back to 1, and
        // the day position holds "5".
        QTest::newRow("one-digit month shifts the positions") << "2024-3-15" << QDate(2024, 1, 5);
        QTest::newRow("no year") << "xxxx-02-29" << QDate(1980, 2, 29);
        QTest::newRow("year alone") << "2023" << QDate(2023, 1, 1);
        QTest::newRow("empty") << "" << QDate(1980, 1, 1);
        // Anything after the date's ten characters is ignored.
        QTest::newRow("time after the date") << "2024-03-15 10:20" << QDate(2024, 3, 15);
    }
    void strParaData()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, esperado);
        QCOMPARE(TdmFuncoesGerais::StrParaData(texto), esperado);
    }

    // A date whose fields parse but do not exist raises EConvertError instead of being moved to a
    // valid date.
    void strParaDataRefusesImpossibleDates_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("month 13") << "2024-13-01";
        QTest::newRow("31 April") << "2024-04-31";
        QTest::newRow("29 February of a common year") << "2023-02-29";
        QTest::newRow("day 0") << "2024-01-00";
    }
    void strParaDataRefusesImpossibleDates()
    {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(EConvertError, TdmFuncoesGerais::StrParaData(texto));
    }

    // Replaces every match of a byte sequence, scanning left to right and resuming after each
    // match.
    void replaceString_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QByteArray>("busca");
        QTest::addColumn<QByteArray>("troca");
        QTest::addColumn<QByteArray>("esperado");
        // "aaa" with "aa" becomes "ba": the scan resumes after the first match, so the overlapping
        // second "aa" is not replaced.
        QTest::newRow("no overlap")
            << QByteArray("aaa") << QByteArray("aa") << QByteArray("b") << QByteArray("ba");
        QTest::newRow("every occurrence")
            << QByteArray("a-b-c") << QByteArray("-") << QByteArray("--") << QByteArray("a--b--c");
        // Matching is case-sensitive, so only the lowercase "a" changes.
        QTest::newRow("with case")
            << QByteArray("Aa") << QByteArray("a") << QByteArray("x") << QByteArray("Ax");
        // Works on raw bytes, so a byte outside ASCII matches without any decoding.
        QTest::newRow("8-bit bytes")
            << QByteArray("p\xe7o") << QByteArray("\xe7") << QByteArray("c") << QByteArray("pco");
        QTest::newRow("to nothing")
            << QByteArray("abcabc") << QByteArray("b") << QByteArray() << QByteArray("acac");
        QTest::newRow("empty value")
            << QByteArray() << QByteArray("a") << QByteArray("b") << QByteArray();
        // An empty search text leaves the value unchanged.
        QTest::newRow("empty search")
            << QByteArray("abc") << QByteArray() << QByteArray("x") << QByteArray("abc");
        QTest::newRow("absent") << QByteArray("abc") << QByteArray("z") << QByteArray("x")
                                << QByteArray("abc");
    }
    void replaceString()
    {
        QFETCH(QByteArray, valor);
        QFETCH(QByteArray, busca);
        QFETCH(QByteArray, troca);
        QFETCH(QByteArray, esperado);
        QCOMPARE(TdmFuncoesGerais::ReplaceString(valor, busca, troca), esperado);
    }

    // Splits on ";" keeping empty pieces, so the number of pieces is always one more than the
    // number of separators.
    void separaListaPontoVirgula_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("pecas");
        QTest::newRow("three pieces") << "a;b;c" << QStringList{"a", "b", "c"};
        QTest::newRow("empty middle piece") << "a;;b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing separator") << "a;b;" << QStringList{"a", "b", ""};
        QTest::newRow("leading separator") << ";a" << QStringList{"", "a"};
        // Only the whole text is trimmed; blanks inside a piece stay.
        QTest::newRow("pieces untrimmed, text trimmed")
            << "  ID|3; CST |4 " << QStringList{"ID|3", " CST |4"};
        QTest::newRow("one piece") << "a" << QStringList{"a"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks") << "   " << QStringList{};
    }
    void separaListaPontoVirgula()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, pecas);
        // The list starts non-empty to show the split replaces its contents rather than appending
        // to them.
        QStringList lista{"antes"};
        TdmFuncoesGerais::SeparaListaPontoVirgula(texto, lista);
        QCOMPARE(lista, pecas);
    }
};

OMBRIL_TEST(TestTextosSQLFuncoes)
#include "tst_TextosSQLFuncoes.moc"
