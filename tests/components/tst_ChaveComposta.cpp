/*
 * Tests three composite-key helpers in which the fields of one key are joined by "<|>".
 * AgrupaCamposChave turns a list of such keys into one text with a record separator, a field
 * separator and optional single quotes. SeparaCamposChave reads such a text back into the list.
 * SelecionaRegistrosTexto reads a text of records and marks the Sel field of the matching rows of
 * a dataset, possibly rewriting a selection text. Every case is a data row checked by one test
 * slot.
 */
#include "ChaveComposta.h"
#include "FindRegistro.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

class TestChaveComposta : public QObject
{
    Q_OBJECT

private slots:
    void agrupa_data()
    {
        QTest::addColumn<QStringList>("chaves");
        QTest::addColumn<QString>("registros");
        QTest::addColumn<bool>("aspas");
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QString>("esperado");
        // Each "<|>" becomes the field separator, the keys are joined by the record separator, and
        // with aspas each key is wrapped in single quotes: "1<|>A" becomes '1;A'.
        QTest::newRow("two keys quoted") << QStringList{"1<|>A", "2<|>B"} << "," << true << ";"
                                         << "'1;A','2;B'";
        QTest::newRow("two keys plain") << QStringList{"1<|>A", "2<|>B"} << "," << false << ";"
                                        << "1;A,2;B";
        // An empty list gives an empty text even when quoting, never a lone pair of quotes.
        QTest::newRow("empty quoted") << QStringList{} << "," << true << ";"
                                      << "";
        QTest::newRow("empty plain") << QStringList{} << "," << false << ";"
                                     << "";
        // A key with no "<|>" is a single field and is quoted whole.
        QTest::newRow("one text key") << QStringList{"ABC"} << "," << true << ";"
                                      << "'ABC'";
        QTest::newRow("longer separators") << QStringList{"1<|>2", "3<|>4"} << "||" << true << "--"
                                           << "'1--2'||'3--4'";
        // With no record separator the records run together, quoted once
        // as a whole, never a quote between every character.
        QTest::newRow("no record separator") << QStringList{"1<|>A", "2"} << "" << true << ";"
                                             << "'1;A2'";
    }
    void agrupa()
    {
        QFETCH(QStringList, chaves);
        QFETCH(QString, registros);
        QFETCH(bool, aspas);
        QFETCH(QString, campos);
        QFETCH(QString, esperado);
        // Argument order here is keys, record separator, quotes flag, field separator;
        // SeparaCamposChave below takes text, record separator, field separator, then the flag.
        QCOMPARE(AgrupaCamposChave(chaves, registros, aspas, campos), esperado);
    }

    void separa_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("registros");
        QTest::addColumn<QString>("campos");
        QTest::addColumn<bool>("aspas");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("quoted pairs") << "'1;A','2;B'"
                                      << ","
                                      << ";" << true << QStringList{"1<|>A", "2<|>B"};
        // A text of blanks only reads as no keys at all.
        QTest::newRow("blank") << "   "
                               << ","
                               << ";" << true << QStringList{};
        QTest::newRow("empty") << ""
                               << ","
                               << ";" << false << QStringList{};
        // Blanks around the whole text are dropped before splitting, and without quotes the pairs
        // read the same.
        QTest::newRow("plain pairs") << " 1;A,2;B "
                                     << ","
                                     << ";" << false << QStringList{"1<|>A", "2<|>B"};
        QTest::newRow("hyphen fields") << "'1-2','3-4'"
                                       << ","
                                       << "-" << true << QStringList{"1<|>2", "3<|>4"};
        // Separators may be longer than one character; the last record has no field separator and
        // comes back as the single field "5".
        QTest::newRow("longer separators") << "'1--2'||'3--4'||'5'"
                                           << "||"
                                           << "--" << true << QStringList{"1<|>2", "3<|>4", "5"};
        QTest::newRow("three-character separator") << "'A;B'<->'C'"
                                                   << "<->"
                                                   << ";" << true << QStringList{"A<|>B", "C"};
        // Separators are not escaped: a value that holds one comes back split.
        QTest::newRow("a comma inside a key") << "'A,B'"
                                              << ","
                                              << ";" << true << QStringList{"A", "B"};
    }
    void separa()
    {
        QFETCH(QString, texto);
        QFETCH(QString, registros);
        QFETCH(QString, campos);
        QFETCH(bool, aspas);
        QFETCH(QStringList, esperado);
        // For the same separators this undoes AgrupaCamposChave, except where a value holds a
        // separator, as the last row shows.
        QCOMPARE(SeparaCamposChave(texto, registros, campos, aspas), esperado);
    }

    void selecionaRegistros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("selecaoAntes");
        QTest::addColumn<QList<int>>("marcadas");
        QTest::addColumn<QString>("selecaoDepois");
        // Values inside a record are cut at "." and matched to the key fields in list order, so
        // "10.A" names COD 10, SERIE A; with commas at both ends the selection text is rewritten
        // to the records without those outer commas.
        QTest::newRow("commas at both ends") << ",10.A,20.B," << QStringList{"COD", "SERIE"} << "x"
                                             << QList<int>{10, 20} << "10.A,20.B";
        // The row is still marked, but without an end comma the selection text is left as it was.
        QTest::newRow("no end comma keeps the selection")
            << "10.A" << QStringList{"COD", "SERIE"} << "x" << QList<int>{10} << "x";
        // Quotes and blanks around values are dropped, so the first record is 10.B, which matches
        // no row (row 10 holds A); only 30.C is marked.
        QTest::newRow("quotes and blanks")
            << "\"10\" . 'B' , 30.C" << QStringList{"COD", "SERIE"} << "" << QList<int>{30} << "";
        // "-1" takes its records from the current selection instead: 20 marks row 20, and "1.000"
        // names COD 1, which no row has, so row 1000 stays unmarked.
        QTest::newRow("-1 is the current selection")
            << "-1" << QStringList{"COD"} << "20,1.000" << QList<int>{20} << "20,1.000";
        // With no key fields every row is marked, whatever the text says.
        QTest::newRow("no key fields: every row")
            << "99" << QStringList{} << "" << QList<int>{10, 20, 30, 1000} << "";
        // An empty text marks nothing and keeps the selection.
        QTest::newRow("empty does nothing")
            << "" << QStringList{"COD"} << "y" << QList<int>{} << "y";
        // "a" does not match the stored "A", so matching is case-sensitive.
        QTest::newRow("case counts")
            << "10.a" << QStringList{"COD", "SERIE"} << "" << QList<int>{} << "";
    }
    void selecionaRegistros()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, campos);
        QFETCH(QString, selecaoAntes);
        QFETCH(QList<int>, marcadas);
        QFETCH(QString, selecaoDepois);
        TDataSet ds;
        // An in-memory table: Sel is the mark the call sets, COD and SERIE are the key fields the
        // records are matched on.
        ds.FieldDefs().Add(QStringLiteral("Sel"), ftBoolean);
        ds.FieldDefs().Add(QStringLiteral("COD"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("SERIE"), ftString, 5);
        ds.CreateDataSet();
        // A record is cut at every ".", so "1.000" names COD 1 (and a second
        // value), not the row 1000.
        const QList<QPair<int, QString>> linhas{{10, "A"}, {20, "B"}, {30, "C"}, {1000, "D"}};
        for (const auto &[cod, serie] : linhas) {
            ds.Append();
            // Every row starts unmarked, so the rows read back after the call are only those it
            // marked.
            ds.FieldByName(QStringLiteral("Sel"))->SetAsBoolean(false);
            ds.FieldByName(QStringLiteral("COD"))->SetAsInteger(cod);
            ds.FieldByName(QStringLiteral("SERIE"))->SetAsString(serie);
            ds.Post();
        }
        TStringLista lista;
        for (const QString &c : campos)
            lista.Add(c);
        // The selection is checked after the call, so a copy of the row's value is handed in and
        // compared afterwards.
        QString selecao = selecaoAntes;
        SelecionaRegistrosTexto(ds, &lista, selecao, texto);
        QList<int> lidas;
        // Rows are read in table order, so the expected list follows insertion order: 10, 20, 30,
        // 1000.
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("Sel"))->AsBoolean())
                lidas << ds.FieldByName(QStringLiteral("COD"))->AsInteger();
        QCOMPARE(lidas, marcadas);
        QCOMPARE(selecao, selecaoDepois);
    }
};

OMBRIL_TEST(TestChaveComposta)
#include "tst_ChaveComposta.moc"
