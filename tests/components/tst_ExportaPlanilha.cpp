/*
 * Checks the spreadsheet export of a grid by reading the written .xlsx back through minizip and
 * Qt's XML reader, and checks the keyed list of spreadsheet cells held in cdsPlanilhaExcel. Each
 * export test builds a fresh TGradeExporta, exports into a temporary folder and compares the cell
 * map from Celulas with the expected text, skipping style keys except where date formats are
 * checked. The test case seeds two users, and only user 7 holds function 269. init resets the
 * format settings before every test, so number and date text never depends on an earlier test.
 */
#include "../functions/FuncoesTeste.h"
#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TFileOpenerService.h"
#include "TcxGrid.h"
#include "TcxGridDBColumn.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "TestRegistry.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <unzip.h>

// The spreadsheet export of a grid, read back from the file, and the keyed
// list of spreadsheet cells.

namespace
{

// User 7 (ANA) holds function 269 and user 8 (BIA) holds no function, and the opening test
// switches between them.
const char *const kSeed = R"(
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (8, 'BIA');
INSERT INTO GER_FUNCAO (FUNCAO) VALUES (269);
INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (269, 7);
)";

// One member of the zip file, empty when missing.
QByteArray LeDoZip(const QString &arquivo, const char *membro)
{
    // unzOpen takes an 8-bit path, so the name goes through QFile::encodeName; a missing or
    // non-zip file gives a null handle and an empty result.
    unzFile z = unzOpen(QFile::encodeName(arquivo).constData());
    if (!z)
        return {};
    QByteArray r;
    // A member that is absent or fails to open leaves r empty, and the archive is still closed
    // below.
    if (unzLocateFile(z, membro, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[8192];
        int n;
        // Reads in 8192-byte chunks until unzReadCurrentFile returns 0 at the end or a negative
        // error, so a read error keeps the bytes read so far.
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            r.append(buf, n);
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return r;
}

// The cells of the first worksheet: "A1" -> its text (a shared string's
// text, "TRUE"/"FALSE", or the number as written), plus "A1#s" -> its
// style index when it has one.
QMap<QString, QString> Celulas(const QString &arquivo)
{
    // Shared strings are indexed by the order of their si elements; one si can hold several t
    // runs, and these are joined into that one entry.
    QStringList compartilhados;
    QXmlStreamReader s(LeDoZip(arquivo, "xl/sharedStrings.xml"));
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == QLatin1String("si"))
            compartilhados << QString();
        else if (s.isStartElement() && s.name() == QLatin1String("t") && !compartilhados.isEmpty())
            compartilhados.last() += s.readElementText();
    }
    QMap<QString, QString> r;
    // An empty byte array from a missing member gives a reader that ends at once, so a missing
    // sheet yields an empty map.
    QXmlStreamReader x(LeDoZip(arquivo, "xl/worksheets/sheet1.xml"));
    // celula and tipo carry over from a c start tag to the v element that follows it; a cell with
    // no t attribute has an empty tipo, so its value is kept as written.
    QString celula, tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            celula = x.attributes().value(QLatin1String("r")).toString();
            tipo = x.attributes().value(QLatin1String("t")).toString();
            if (x.attributes().hasAttribute(QLatin1String("s")))
                r[celula + QLatin1String("#s")] =
                    x.attributes().value(QLatin1String("s")).toString();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // With t="s" the value is an index into compartilhados, so v "0" gives the first si
            // text; an index out of range gives an empty string through QList::value.
            if (tipo == QLatin1String("s"))
                r[celula] = compartilhados.value(v.toInt());
            else if (tipo == QLatin1String("b"))
                r[celula] =
                    v == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            else
                r[celula] = v;
        }
    }
    return r;
}

// A grid of (CODIGO hidden, NOME, VALOR captioned "Valor total", DATA).
struct TGradeExporta {
    TDataSet dados;
    TDataSource fonte;
    TcxGrid grade;
    // Made by grade.CreateView in the constructor; the tests reach columns, grouping and the find
    // panel through it.
    TcxGridDBTableView *tabela;

    TGradeExporta()
    {
        dados.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        dados.FieldDefs().Add(QStringLiteral("NOME"), ftString, 30);
        dados.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        dados.FieldDefs().Add(QStringLiteral("DATA"), ftDate);
        dados.CreateDataSet();
        // Row 1 has an accent, an ampersand and angle brackets, so XML escaping must survive the
        // round trip; row 3 has a null DATA, so C4 is expected to be missing from the sheet.
        const QVariantList linhas[] = {
            {1, QStringLiteral("Ação & <Sul>"), 1234.5, QDate(2024, 3, 15)},
            {2, QStringLiteral("Bia"), 0.25, QDate(2024, 1, 1)},
            {3, QStringLiteral("Caio"), -2.0, QVariant()}};
        for (const QVariantList &l : linhas) {
            dados.Append();
            for (int i = 0; i < 4; ++i)
                dados.Fields(i)->SetValue(l[i]);
            dados.Post();
        }
        // Puts the cursor back on the first record after the last Append/Post.
        dados.First();
        fonte.SetDataSet(&dados);
        tabela = grade.CreateView<TcxGridDBTableView>(QStringLiteral("tv"));
        tabela->SetDataSource(&fonte);
        // Column names are "tv" plus the field, for example tvNOME.
        for (const char *campo : {"CODIGO", "NOME", "VALOR", "DATA"})
            tabela->CreateColumn(QStringLiteral("tv") + QLatin1String(campo))
                ->SetFieldName(QLatin1String(campo));
        // The hidden CODIGO must not reach the file, so the exported columns begin with NOME in
        // column A.
        tabela->ColumnByFieldName(QStringLiteral("CODIGO"))->SetVisible(false);
        tabela->ColumnByFieldName(QStringLiteral("VALOR"))
            ->SetCaption(QStringLiteral("Valor total"));
        grade.Levels()->Add(QStringLiteral("nv"))->SetGridView(tabela);
    }
};

// Worked number: 15/03/2024 is 45366 days after 30/12/1899, and the first test asserts this value.
QString Serial(const QDate &d)
{
    // Spreadsheet day numbers count from 30/12/1899.
    return QString::number(QDate(1899, 12, 30).daysTo(d));
}

} // namespace

class TestExportaPlanilha : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // A failed seed stops the whole test case here, before any module is created.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }
    // Number and date text in the exported cells depends on these settings, so each test starts
    // from the same state.
    void init() { ResetFormatSettings(); }

    void exportaGridExcelWritesEveryCell()
    {
        QTemporaryDir dir;
        TGradeExporta g;
        const QString pedido = dir.filePath(QStringLiteral("vendas.xls"));
        // Asked for vendas.xls, the export writes vendas.xlsx and leaves no .xls file behind;
        // false asks for no opening.
        TdmFuncoesGerais::ExportaGridExcel(pedido, &g.grade, false);
        const QString arquivo = dir.filePath(QStringLiteral("vendas.xlsx"));
        QVERIFY(QFile::exists(arquivo));
        QVERIFY(!QFile::exists(pedido));

        QMap<QString, QString> c = Celulas(arquivo);
        const QMap<QString, QString> esperado = {
            {"A1", "NOME"},
            {"B1", "Valor total"},
            {"C1", "DATA"},
            {"A2", QStringLiteral("Ação & <Sul>")},
            {"B2", "1234.5"},
            {"C2", Serial(QDate(2024, 3, 15))},
            {"A3", "Bia"},
            {"B3", "0.25"},
            {"C3", Serial(QDate(2024, 1, 1))},
            {"A4", "Caio"},
            {"B4", "-2"},
        };
        // Drops the "#s" style keys so that only the cell texts are compared.
        QMap<QString, QString> valores;
        for (auto it = c.cbegin(); it != c.cend(); ++it)
            if (!it.key().endsWith(QLatin1String("#s")))
                valores.insert(it.key(), it.value());
        QCOMPARE(valores, esperado);
        QCOMPARE(Serial(QDate(2024, 3, 15)), QStringLiteral("45366"));
        // The date cells carry a date format; the numbers do not.
        QVERIFY(c.contains(QStringLiteral("C2#s")));
        // Both date cells share one style index, and the number cell B2 uses a different one, so
        // the date format comes only from the column type.
        QCOMPARE(c.value(QStringLiteral("C3#s")), c.value(QStringLiteral("C2#s")));
        QVERIFY(c.value(QStringLiteral("B2#s")) != c.value(QStringLiteral("C2#s")));
        QVERIFY(LeDoZip(arquivo, "xl/styles.xml").contains("formatCode=\"dd/mm/yyyy\""));
    }

    // The whole grid goes to the file whatever is folded on screen: every
    // row that passes the grid's filters, group by group. Here the user
    // searched for "i" (Bia and Caio), grouped by NOME and folded the
    // groups with the screen's fold button, so the grid shows two headings.
    void exportaGridExcelWritesFoldedGroupsWhole()
    {
        QTemporaryDir dir;
        TGradeExporta g;
        // The grid is shown and exposed before typing, so the key clicks reach the find edit.
        g.grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grade));
        g.tabela->FindPanel.DisplayMode = fpdmAlways;
        g.tabela->ApplyOptions();
        // Typing "i" keeps Bia and Caio and drops "Ação & <Sul>", which has no i.
        QTest::keyClicks(g.tabela->FindEdit(), QStringLiteral("i"));
        g.tabela->GroupBy(g.tabela->ColumnByFieldName(QStringLiteral("NOME")));
        QPushButton agrupa;
        agrupa.setObjectName(QStringLiteral("spdAgrupa"));
        // With the button named spdAgrupa, AgrupaExpandeGrid folds the groups; two shown rows,
        // both at group level 0, confirm that only the two headings are visible.
        TdmFuncoesGerais::AgrupaExpandeGrid(&agrupa, g.tabela);
        QCOMPARE(g.tabela->ShownRowCount(), 2);
        QCOMPARE(g.tabela->GroupLevel(0), 0);
        QCOMPARE(g.tabela->GroupLevel(1), 0);

        // A path with no extension also gets .xlsx added.
        TdmFuncoesGerais::ExportaGridExcel(dir.filePath(QStringLiteral("vendas")), &g.grade, false);
        QMap<QString, QString> valores;
        const QMap<QString, QString> c = Celulas(dir.filePath(QStringLiteral("vendas.xlsx")));
        for (auto it = c.cbegin(); it != c.cend(); ++it)
            if (!it.key().endsWith(QLatin1String("#s")))
                valores.insert(it.key(), it.value());
        // Only the two found rows are exported, each as a normal row; C3 is missing because Caio's
        // DATA is null.
        const QMap<QString, QString> esperado = {
            {"A1", "NOME"}, {"B1", "Valor total"}, {"C1", "DATA"},
            {"A2", "Bia"},  {"B2", "0.25"},        {"C2", Serial(QDate(2024, 1, 1))},
            {"A3", "Caio"}, {"B3", "-2"},
        };
        QCOMPARE(valores, esperado);
    }

    // Opening happens only when it is asked for and the user holds function 269; asking without
    // the function opens nothing.
    void exportaGridExcelOpensOnlyForFunction269_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<bool>("abreAuto");
        QTest::addColumn<bool>("aberto");
        QTest::newRow("holder, open asked") << 7 << true << true;
        QTest::newRow("holder, open not asked") << 7 << false << false;
        QTest::newRow("without the function") << 8 << true << false;
    }
    void exportaGridExcelOpensOnlyForFunction269()
    {
        QFETCH(int, usuario);
        QFETCH(bool, abreAuto);
        QFETCH(bool, aberto);
        QTemporaryDir dir;
        TGradeExporta g;
        t->aplicacao->SetUsuario(usuario);
        QStringList abertos;
        // While in scope, the opener records each path instead of opening it and reports success.
        TFileOpenerService::ScopedOpener abre([&](const QString &p) {
            abertos << p;
            return true;
        });
        TdmFuncoesGerais::ExportaGridExcel(dir.filePath(QStringLiteral("vendas")), &g.grade,
                                           abreAuto);
        const QString arquivo = dir.filePath(QStringLiteral("vendas.xlsx"));
        QVERIFY(QFile::exists(arquivo));
        // When opened, the path passed is the final .xlsx path, not the requested one.
        QCOMPARE(abertos, aberto ? QStringList{arquivo} : QStringList());
    }

    void exportaGridExcelToAMissingFolderRaises()
    {
        QTemporaryDir dir;
        TGradeExporta g;
        QStringList abertos;
        TFileOpenerService::ScopedOpener abre([&](const QString &p) {
            abertos << p;
            return true;
        });
        t->aplicacao->SetUsuario(7);
        // ErroDe runs the call and returns the message of the error it raises.
        const QString erro = ErroDe([&] {
            TdmFuncoesGerais::ExportaGridExcel(dir.filePath(QStringLiteral("nao/existe/v.xls")),
                                               &g.grade, true);
        });
        // The message names the .xlsx path, and nothing is opened even though user 7 asked for
        // opening.
        QVERIFY2(erro.contains(QStringLiteral("v.xlsx")), qPrintable(erro));
        QVERIFY(abertos.isEmpty());
    }

    void gravaDatasetPlanilhaExcelKeepsTheFirstOfACell()
    {
        f().CriaDatasetPlanilhaExcel();
        TClientDataSet *c = f().cdsPlanilhaExcel;
        // The column order is fixed, and GravaDatasetPlanilhaExcel's arguments follow it, minus
        // WORKSHEET's place being first.
        QCOMPARE(c->FieldNames(), (QStringList{"WORKSHEET", "CELULA", "VALOR", "ALINHAMENTO", "COR",
                                               "NEGRITO", "NOME_FONTE", "TAMANHO_FONTE",
                                               "COR_FONTE", "BORDA", "MERGE", "VERSAO_PLANILHA"}));
        // The first write of Plan1!B2, with value primeiro and font Arial.
        f().GravaDatasetPlanilhaExcel("Plan1", "B2", "primeiro", "C", 255, true, "Arial", 10, 0,
                                      true, false, "2007");
        const QString erro = ErroDe([&] {
            f().GravaDatasetPlanilhaExcel("Plan1", "B2", "segundo", "E", 0, false, "Calibri", 11, 0,
                                          false, false, "2007");
        });
        // A second write to the same sheet and cell raises a key error, and the first write's
        // values stay.
        QVERIFY2(erro.contains(QStringLiteral("Violação de chave")), qPrintable(erro));
        // Later cells still go in: the same cell of another sheet, another cell.
        f().GravaDatasetPlanilhaExcel("Plan2", "B2", "outra folha", "C", 0, false, "Arial", 10, 0,
                                      false, false, "2007");
        f().GravaDatasetPlanilhaExcel("Plan1", "A1", "outra celula", "C", 0, false, "Arial", 10, 0,
                                      false, false, "2007");
        QStringList linhas;
        for (c->First(); !c->Eof(); c->Next())
            linhas << c->FieldByName("WORKSHEET")->AsString() + u'!' +
                          c->FieldByName("CELULA")->AsString() + u'=' +
                          c->FieldByName("VALOR")->AsString() + u'/' +
                          c->FieldByName("NOME_FONTE")->AsString();
        // Plan1!A1 was written last but comes first, so the walk follows WORKSHEET then CELULA
        // order; B2 still holds primeiro/Arial from the first write.
        QCOMPARE(linhas, (QStringList{"Plan1!A1=outra celula/Arial", "Plan1!B2=primeiro/Arial",
                                      "Plan2!B2=outra folha/Arial"}));
        // Made again, the list is empty.
        f().CriaDatasetPlanilhaExcel();
        // Calling CriaDatasetPlanilhaExcel again empties the same dataset that c still points to.
        QVERIFY(c->IsEmpty());
    }
};

OMBRIL_TEST(TestExportaPlanilha)
#include "tst_ExportaPlanilha.moc"
