/*
 * Checks the delimited text layout used for the payroll export. It covers how a cell is padded,
 * cut and formatted from a dataset field or a default, how columns are found by id, field name or
 * column name, the layout's own description, a column's JSON round trip and the exact bytes of the
 * file it writes. initTestCase must start the TFuncoesTeste and create its modules before any test
 * reaches CriaLayoutTXT or CriaLayoutTXTPelvaro. init and cleanup reset the format settings around
 * every test. Cell tests build one-field datasets of their own, and file tests fill MovimentoFolha
 * through Linha.
 */
#include "FuncoesTeste.h"

#include "FormatSettings.h"
#include "TColuna.h"
#include "TDataSet.h"
#include "TField.h"
#include "TLayoutTxt.h"
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The delimited text layout: its cells, its description and the files it
// writes. The module's factories are reached through a module started once
// on a real server.

Q_DECLARE_METATYPE(TFieldType)

namespace
{

// The payroll layout's fields, typed as a commission screen fills them.
std::unique_ptr<TDataSet> MovimentoFolha()
{
    // The twelve fields follow the payroll layout's twelve columns in order, from USUARIO for
    // column 0 to VALOR_COMISSAO for column 11, so a row can be filled by position.
    auto ds = std::make_unique<TDataSet>();
    auto &d = ds->FieldDefs();
    d.Add(QStringLiteral("USUARIO"), ftInteger);
    d.Add(QStringLiteral("EMPRESA"), ftInteger);
    d.Add(QStringLiteral("REVENDA"), ftInteger);
    d.Add(QStringLiteral("TP_PESSOA"), ftString, 1);
    d.Add(QStringLiteral("COD_PGTO"), ftInteger);
    d.Add(QStringLiteral("COMPETENCIA"), ftInteger);
    d.Add(QStringLiteral("VERBA"), ftInteger);
    d.Add(QStringLiteral("DT_LANCAMENTO"), ftDate);
    d.Add(QStringLiteral("COD_LOTACAO"), ftString, 17);
    d.Add(QStringLiteral("COD_CENTRO_CUSTO"), ftString, 30);
    d.Add(QStringLiteral("CP_REFERENCIA"), ftString, 18);
    d.Add(QStringLiteral("VALOR_COMISSAO"), ftFloat);
    ds->CreateDataSet();
    return ds;
}

// Values go to fields by position, so valores[i] sets field i; the list must not outnumber the
// fields, and fields past its end are not set.
void Linha(TDataSet &ds, const QVariantList &valores)
{
    ds.Append();
    for (int i = 0; i < valores.size(); ++i)
        ds.Fields(i)->SetValue(valores[i]);
    ds.Post();
}

} // namespace

class TestLayoutTxt : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Valid only between initTestCase, which creates the modules, and cleanupTestCase, which drops
    // them.
    TdmFuncoesGerais &modulo() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // Inicia must succeed before CriaModulos; every test in the class then shares these
        // modules.
        QVERIFY(t->Inicia());
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    // separadorDecimalDoProcesso changes the process-wide decimal separator, so resetting before
    // and after each test keeps every other cell test under the default settings.
    void init() { ResetFormatSettings(); }
    void cleanup() { ResetFormatSettings(); }

    void preencheEsquerda_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("fills") << "123" << 10 << "0"
                               << "0000000123";
        // A pad longer than one character is repeated and the surplus dropped on the left: the gap
        // of 3 before '7' is filled as 'bab'.
        QTest::newRow("two-character pad, odd gap") << "7" << 4 << "ab"
                                                    << "bab7";
        // Padding never cuts; cutting to the width happens later, in ValorColuna.
        QTest::newRow("longer text unchanged") << "1234567" << 4 << "0"
                                               << "1234567";
        QTest::newRow("exact width") << "1234" << 4 << "0"
                                     << "1234";
        QTest::newRow("empty text") << "" << 3 << "X"
                                    << "XXX";
        // An empty pad could never fill the text: it is left as it is.
        QTest::newRow("empty pad") << "12" << 5 << ""
                                   << "12";
    }
    void preencheEsquerda()
    {
        QFETCH(QString, texto);
        QFETCH(int, largura);
        QFETCH(QString, pad);
        QFETCH(QString, esperado);
        QCOMPARE(PreencheEsquerda(texto, largura, pad), esperado);
    }

    // Rows give the field type, the stored value, whether the column's field exists in the
    // dataset, the width, the pad, the column default and the expected cell.
    void valorColuna_data()
    {
        QTest::addColumn<TFieldType>("tipo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("temCampo");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QVariant>("padrao");
        QTest::addColumn<QString>("esperado");
        // As a value it leaves the field unset (null); as a default it means the column has none.
        const QVariant vazio;
        QTest::newRow("user number")
            << ftInteger << QVariant(123) << true << 10 << "0" << vazio << "0000000123";
        QTest::newRow("company") << ftInteger << QVariant(1) << true << 3 << "0" << vazio << "001";
        // With a pad, a value that is not a number gives the full pad: 'F' at width 2 with pad 'M'
        // becomes 'MM'; empty and null text do the same.
        QTest::newRow("letter is not a number")
            << ftString << QVariant("F") << true << 2 << "M" << vazio << "MM";
        QTest::newRow("empty text")
            << ftString << QVariant("") << true << 17 << "X" << vazio << "XXXXXXXXXXXXXXXXX";
        QTest::newRow("null text") << ftString << QVariant() << true << 4 << "X" << vazio << "XXXX";
        QTest::newRow("date, no pad")
            << ftDate << QVariant(QDate(2026, 3, 31)) << true << 10 << "" << vazio << "31/03/2026";
        // Without a pad the value is cut to the width, and 10 characters keep only the date.
        QTest::newRow("date-time cut to width")
            << ftDateTime << QVariant(QDateTime(QDate(2026, 3, 31), QTime(14, 30))) << true << 10
            << "" << vazio << "31/03/2026";
        // '1234567' is left whole by the padding, then cut to width 4 keeping the leftmost
        // characters.
        QTest::newRow("long number kept, then cut")
            << ftString << QVariant("1234567") << true << 4 << "0" << vazio << "1234";
        QTest::newRow("two-character pad")
            << ftInteger << QVariant(7) << true << 4 << "ab" << vazio << "bab7";
        // A padded float is written in cents with no separator: 1234.5 becomes 123450, which fills
        // width 6 exactly.
        QTest::newRow("padded float in cents")
            << ftFloat << QVariant(1234.5) << true << 6 << "0" << vazio << "123450";
        // 0.125 is exact in binary, so its half cent rounds up to 13 cents.
        QTest::newRow("half cent rounds up")
            << ftFloat << QVariant(0.125) << true << 6 << "0" << vazio << "000013";
        // 2.675 is held as 2.67499999...; its decimal value rounds up.
        QTest::newRow("currency half on decimal value")
            << ftCurrency << QVariant(2.675) << true << 6 << "0" << vazio << "000268";
        // Plain rounding to cents would give 0; the expected 1 cent follows from rounding to four
        // decimals first (0.0050) and then to cents.
        QTest::newRow("four decimals first")
            << ftFloat << QVariant(0.00499996) << true << 4 << "0" << vazio << "0001";
        // Zero and negatives give only the pad unless a default is set, which is then padded
        // instead: -1 with default 9 gives '009'.
        QTest::newRow("negative gives the pad")
            << ftFloat << QVariant(-5.0) << true << 4 << "0" << vazio << "0000";
        QTest::newRow("zero gives the pad")
            << ftInteger << QVariant(0) << true << 3 << "0" << vazio << "000";
        QTest::newRow("negative with a default")
            << ftInteger << QVariant(-1) << true << 3 << "0" << QVariant(9) << "009";
        // A BCD is not one of the floating types: its own text is padded.
        QTest::newRow("BCD takes its text") << ftFMTBcd << QVariant(QStringLiteral("1234,5"))
                                            << true << 8 << "0" << vazio << "001234,5";
        // Unpadded, a float is written with the default comma and two decimals when it has a
        // fraction, and with none when whole: 12.345 gives '12,35', 300.0 gives '300'.
        QTest::newRow("float with fraction, no pad")
            << ftFloat << QVariant(12.345) << true << 18 << "" << vazio << "12,35";
        QTest::newRow("whole float, no pad")
            << ftFloat << QVariant(300.0) << true << 18 << "" << vazio << "300";
        // A null numeric field gives the full pad when padded, and the column default when not.
        QTest::newRow("null float, padded")
            << ftFloat << QVariant() << true << 3 << "0" << vazio << "000";
        QTest::newRow("null float, no pad")
            << ftFloat << QVariant() << true << 3 << "" << QVariant("d") << "d";
        QTest::newRow("null integer, no pad")
            << ftInteger << QVariant() << true << 3 << "" << QVariant("d") << "d";
        // The cut counts characters, so 'Peças' at width 3 keeps the accented letter.
        QTest::newRow("text, no pad")
            << ftString << QVariant("Peças") << true << 3 << "" << vazio << "Peç";
        // When no field matches, the default stands in: nothing gives an empty cell unpadded and
        // the full pad when padded, and a float default is '1,5' unpadded but '000150' padded, in
        // cents like a field.
        QTest::newRow("no field, no default")
            << ftString << vazio << false << 5 << "" << vazio << "";
        QTest::newRow("default text, no pad")
            << ftString << vazio << false << 5 << "" << QVariant("abc") << "abc";
        QTest::newRow("default float, no pad")
            << ftString << vazio << false << 5 << "" << QVariant(1.5) << "1,5";
        QTest::newRow("default date, no pad") << ftString << vazio << false << 10 << ""
                                              << QVariant(QDate(2026, 4, 1)) << "01/04/2026";
        QTest::newRow("default float, padded")
            << ftString << vazio << false << 6 << "0" << QVariant(1.5) << "000150";
        QTest::newRow("default integer, padded")
            << ftString << vazio << false << 5 << "0" << QVariant(42) << "00042";
        QTest::newRow("default text, padded")
            << ftString << vazio << false << 4 << "*" << QVariant("ab") << "**ab";
        QTest::newRow("empty default, padded")
            << ftString << vazio << false << 4 << "0" << vazio << "0000";
    }
    void valorColuna()
    {
        QFETCH(TFieldType, tipo);
        QFETCH(QVariant, valor);
        QFETCH(bool, temCampo);
        QFETCH(int, tamanho);
        QFETCH(QString, pad);
        QFETCH(QVariant, padrao);
        QFETCH(QString, esperado);
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CAMPO"), tipo,
                           tipo == ftString ? 20 : (tipo == ftFMTBcd ? 2 : 0));
        ds.CreateDataSet();
        ds.Append();
        // An invalid value leaves the field unset so the null rows are covered.
        if (valor.isValid())
            ds.Fields(0)->SetValue(valor);
        ds.Post();

        TLayoutTxt layout(QStringLiteral(";"));
        // The column names 'campo' in lower case against the field 'CAMPO', so matching ignores
        // case; 'OUTRO' matches no field.
        layout.AddColuna(QStringLiteral("Coluna"),
                         temCampo ? QStringLiteral("campo") : QStringLiteral("OUTRO"), tamanho, pad,
                         padrao);
        QCOMPARE(layout.ValorColuna(*layout.ColunaPorID(0), ds), esperado);
    }

    void separadorDecimalDoProcesso()
    {
        // Under a "." separator nothing is removed from a padded value.
        FormatSettings().DecimalSeparator = u'.';
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("V"), ftFloat);
        ds.CreateDataSet();
        Linha(ds, {1234.5});
        TLayoutTxt layout(QStringLiteral(";"));
        // AddColuna returns the layout, so the calls chain; an empty QString means the column has
        // no pad.
        layout.AddColuna(QStringLiteral("a"), QStringLiteral("V"), 9, QStringLiteral("0"))
            .AddColuna(QStringLiteral("b"), QStringLiteral("V"), 9, QString());
        // Under ',' a padded 1234.5 lost its separator and became cents; under '.' it keeps
        // '1234.50' and is padded to 9.
        QCOMPARE(layout.ValorColuna(*layout.ColunaPorID(0), ds), QStringLiteral("001234.50"));
        QCOMPARE(layout.ValorColuna(*layout.ColunaPorID(1), ds), QStringLiteral("1234.50"));
    }

    void colunasDoLayoutDaFolha()
    {
        // CriaLayoutTXTPelvaro gives the twelve-column payroll layout, separated by ';'.
        const auto layout = modulo().CriaLayoutTXTPelvaro();
        auto *txt = dynamic_cast<TLayoutTxt *>(layout.get());
        QVERIFY(txt);
        QCOMPARE(txt->Count(), 12);
        QCOMPARE(txt->Separador(), QStringLiteral(";"));
        // Both lookups ignore case, accented letters included: 'número de matrícula' finds the
        // column named 'Número de Matrícula'.
        QCOMPARE(layout->ColunaPorFieldName(QStringLiteral("usuario")), layout->ColunaPorID(0));
        QCOMPARE(layout->ColunaPorNomeColuna(QStringLiteral("número de matrícula")),
                 layout->ColunaPorID(0));
        QCOMPARE(layout->ColunaPorNomeColuna(QStringLiteral("CÓDIGO DA LOTAÇÃO")),
                 layout->ColunaPorID(8));
        QCOMPARE(layout->ColunaPorID(11)->FieldName, QStringLiteral("VALOR_COMISSAO"));
        QCOMPARE(layout->ColunaPorID(3)->strPad, QStringLiteral("M"));
        QCOMPARE(layout->ColunaPorID(8)->Tamanho, 17);
        // An id outside 0 to 11 or an unknown field name gives nullptr rather than failing.
        QVERIFY(layout->ColunaPorID(12) == nullptr);
        QVERIFY(layout->ColunaPorID(-1) == nullptr);
        QVERIFY(layout->ColunaPorFieldName(QStringLiteral("CPF")) == nullptr);

        // Both forms chain on the same layout; the first match wins.
        const auto vazio = modulo().CriaLayoutTXT(QStringLiteral("|"));
        ILayoutTXT &mesmo =
            vazio->AddColuna(QStringLiteral("A"), QStringLiteral("X"), 1, QString())
                .AddColuna(QStringLiteral("B"), QStringLiteral("x"), 2, QString(), 5);
        QCOMPARE(&mesmo, vazio.get());
        QCOMPARE(vazio->ColunaPorFieldName(QStringLiteral("X"))->NomeColuna, QStringLiteral("A"));
        // Only the five-argument form sets a default; the four-argument form leaves it invalid.
        QCOMPARE(vazio->ColunaPorID(1)->ValorDefault, QVariant(5));
        QVERIFY(!vazio->ColunaPorID(0)->ValorDefault.isValid());
    }

    void textoLayout()
    {
        // Each column is listed as its name, a dash and its width in 'posições' under a 'LAYOUT'
        // heading, every line ending in CRLF.
        QCOMPARE(modulo().CriaLayoutTXTPelvaro()->TextoLayout(),
                 QStringLiteral("LAYOUT\r\n"
                                "Número de Matrícula - 10 posições\r\n"
                                "Código da Empresa - 3 posições\r\n"
                                "Número da Filial - 4 posições\r\n"
                                "Tipo de Pessoa - 2 posições\r\n"
                                "Código da Folha de Pagto. - 4 posições\r\n"
                                "Competência - 6 posições\r\n"
                                "Código da Rubrica - 4 posições\r\n"
                                "Data do Lançamento - 10 posições\r\n"
                                "Código da Lotação - 17 posições\r\n"
                                "Código do Centro de Custo - 17 posições\r\n"
                                "Campo de Referência - 18 posições\r\n"
                                "Campo de Valor - 18 posições\r\n"));
        const auto layout = modulo().CriaLayoutTXT(QStringLiteral(","));
        layout->AddColuna(QStringLiteral("Sinal"), QStringLiteral("S"), 1, QString());
        // A width of 1 takes the singular 'posição'.
        QCOMPARE(layout->TextoLayout(), QStringLiteral("LAYOUT\r\nSinal - 1 posição\r\n"));
    }

    void colunaComoJson()
    {
        TColuna c;
        c.NomeColuna = QStringLiteral("Código");
        c.FieldName = QStringLiteral("COD");
        c.Tamanho = 4;
        c.strPad = QStringLiteral("0");
        c.ValorDefault = 7;
        TColuna lida;
        // A round trip through AsJSON and AssignFromJSON restores all five members set above.
        lida.AssignFromJSON(c.AsJSON());
        QCOMPARE(lida.NomeColuna, c.NomeColuna);
        QCOMPARE(lida.FieldName, c.FieldName);
        QCOMPARE(lida.Tamanho, 4);
        QCOMPARE(lida.strPad, c.strPad);
        QCOMPARE(lida.ValorDefault.toInt(), 7);
        // A member missing leaves the field as it was; null empties the default.
        lida.AssignFromJSON(QStringLiteral(R"({"Tamanho":9,"ValorDefault":null})"));
        QCOMPARE(lida.Tamanho, 9);
        QCOMPARE(lida.FieldName, c.FieldName);
        QVERIFY(!lida.ValorDefault.isValid());
    }

    void arquivoByteAByte()
    {
        auto ds = MovimentoFolha();
        // The cost centre text has no pad and fits in 17, so it is written whole; the empty
        // lotação with pad 'X' becomes seventeen X's, and 1234.5 unpadded becomes '1234,50'.
        Linha(*ds, {123, 1, 2, "F", 5, 202603, 150, QDate(2026, 3, 31), "",
                    QStringLiteral("Peças € São"), "Ref 1", 1234.5});
        // "L1" is not a number, so the padded column takes its pad.
        Linha(*ds,
              {45, 1, 2, "J", 5, 202603, 150, QDate(2026, 3, 31), "L1", "", QVariant(), 300.0});
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folders a, b and c do not exist yet, so GeraArquivo has to create them before
        // writing.
        const QString nome = dir.filePath(QStringLiteral("a/b/c/folha.txt"));
        QVERIFY(modulo().CriaLayoutTXTPelvaro()->GeraArquivo(ds.get(), nome));

        QFile f(nome);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Cells are joined by ';' and every row ends in CRLF, the last one included; the text
        // column is compared as raw bytes, so this value also fixes the encoding the file is
        // written in.
        QCOMPARE(f.readAll(), QByteArray("0000000123;001;0002;MM;0005;202603;0150;31/03/2026;"
                                         "XXXXXXXXXXXXXXXXX;Pe\xe7"
                                         "as \x80 S\xe3o;Ref 1;1234,50\r\n"
                                         "0000000045;001;0002;MM;0005;202603;0150;31/03/2026;"
                                         "XXXXXXXXXXXXXXXXX;;;300\r\n"));
    }

    void datasetVazioOuAusente()
    {
        const auto layout = modulo().CriaLayoutTXTPelvaro();
        auto ds = MovimentoFolha();
        QTemporaryDir dir;
        const QString nome = dir.filePath(QStringLiteral("vazio.txt"));
        // Removing the file first means its existence afterwards proves GeraArquivo created it.
        QFile::remove(nome);
        // An empty dataset makes GeraArquivo return false but still leaves an empty file behind.
        QVERIFY(!layout->GeraArquivo(ds.get(), nome));
        QVERIFY(QFile::exists(nome));
        QCOMPARE(QFileInfo(nome).size(), 0);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The device form refuses both a null dataset and an empty one, and writes nothing to the
        // buffer.
        QVERIFY(!layout->GeraArquivo(nullptr, buffer));
        QVERIFY(!layout->GeraArquivo(ds.get(), buffer));
        QVERIFY(buffer.data().isEmpty());
    }

    void nomeSemExtensaoRecusado()
    {
        auto ds = MovimentoFolha();
        Linha(*ds, {1, 1, 1, "F", 1, 1, 1, QDate(2026, 1, 1), "", "", "", 1.0});
        QTemporaryDir dir;
        const QString nome = dir.filePath(QStringLiteral("sub/folha"));
        // ErroDe gives the message of the error the call raises; the name has no extension, so the
        // call fails before any file is created.
        QCOMPARE(ErroDe([&] { modulo().CriaLayoutTXTPelvaro()->GeraArquivo(ds.get(), nome); }),
                 QStringLiteral("Arquivo inválido!"));
        QVERIFY(!QFile::exists(nome));
    }

    void arquivoQueNaoAbreLevanta()
    {
        // A folder stands where the file should go.
        auto ds = MovimentoFolha();
        Linha(*ds, {1, 1, 1, "F", 1, 1, 1, QDate(2026, 1, 1), "", "", "", 1.0});
        QTemporaryDir dir;
        // A folder named 'ocupado.txt' takes the file's place, so the file cannot be opened for
        // writing.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ocupado.txt")));
        // Only that some error is raised is checked, not its text.
        QVERIFY(!ErroDe([&] {
                     modulo().CriaLayoutTXTPelvaro()->GeraArquivo(
                         ds.get(), dir.filePath(QStringLiteral("ocupado.txt")));
                 }).isEmpty());
    }
};

OMBRIL_TEST(TestLayoutTxt)
#include "tst_LayoutTxt.moc"
