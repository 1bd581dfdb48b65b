/*
 * Checks the TdmFuncoesGerais display helpers against small in-memory grids, charts and datasets,
 * with one data-driven slot per helper. Most slots build a TGrade, run the helper once, and then
 * read back what it changed: a pen colour, series visibility, the active level, the shown row
 * count, a sort result or field values. The legend test instead has to see inside a modal dialog
 * while it is open. It uses polling timers that record the dialog's state and then reject it, so
 * the helper's call returns.
 */
#include "DBCheckBox.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TcxGrid.h"
#include "TcxGridDBChartSeries.h"
#include "TcxGridDBChartView.h"
#include "TcxGridDBColumn.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// The display helpers that grid and chart events call: stock-age colours,
// the legend dialog, the chart's series, grouped rows, the sort column, the
// diagnostic-code grid, category names and grayed check boxes.

namespace
{

// A table view over rows of (CODIGO, NOME, VALOR).
struct TGrade {
    TDataSet dados;
    TDataSource fonte;
    TcxGrid grade;
    TcxGridDBTableView *tabela;

    // Rows fill the fields by position, CODIGO, NOME and VALOR. A row with fewer than three
    // entries passes an invalid QVariant for each missing field, because QList::value returns a
    // default-constructed value past the end.
    explicit TGrade(const QList<QVariantList> &linhas)
    {
        dados.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        dados.FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
        dados.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        dados.CreateDataSet();
        for (const QVariantList &l : linhas) {
            dados.Append();
            for (int i = 0; i < 3; ++i)
                dados.Fields(i)->SetValue(l.value(i));
            dados.Post();
        }
        // The table view is bound after this, so it starts on the first record.
        dados.First();
        fonte.SetDataSet(&dados);
        tabela = grade.CreateView<TcxGridDBTableView>(QStringLiteral("tv"));
        tabela->SetDataSource(&fonte);
        // Columns are created in field order, so Columns(i) in the sort test refers to the i-th
        // field.
        for (const char *campo : {"CODIGO", "NOME", "VALOR"})
            tabela->CreateColumn(QStringLiteral("tv") + QLatin1String(campo))
                ->SetFieldName(QLatin1String(campo));
        grade.Levels()->Add(QStringLiteral("nvTabela"))->SetGridView(tabela);
    }
};

} // namespace

class TestAjudantesGrade : public QObject
{
    Q_OBJECT

private slots:
    // Age bands checked on both edges: up to 15 days gives black, 16 to 30 gray, 31 to 60 teal, 61
    // to 90 blue and anything above 90 red. Zero falls in the first band.
    void corDiasEstoque_data()
    {
        QTest::addColumn<double>("dias");
        QTest::addColumn<QColor>("cor");
        const QColor preto(0, 0, 0), cinza(128, 128, 128), verdeAzulado(0, 128, 128),
            azul(0, 0, 255), vermelho(255, 0, 0);
        QTest::newRow("15") << 15.0 << preto;
        QTest::newRow("16") << 16.0 << cinza;
        QTest::newRow("30") << 30.0 << cinza;
        QTest::newRow("31") << 31.0 << verdeAzulado;
        QTest::newRow("60") << 60.0 << verdeAzulado;
        QTest::newRow("61") << 61.0 << azul;
        QTest::newRow("90") << 90.0 << azul;
        QTest::newRow("91") << 91.0 << vermelho;
        QTest::newRow("0") << 0.0 << preto;
    }
    void corDiasEstoque()
    {
        QFETCH(double, dias);
        QFETCH(QColor, cor);
        // The age sits in the third column, the one the caller names.
        TGrade g({{1, "A", 5.0}, {2, "B", dias}});
        QImage imagem(4, 4, QImage::Format_RGB32);
        QPainter p(&imagem);
        // The pen starts green, a colour no band yields, so a helper that leaves the pen untouched
        // fails every row.
        p.setPen(QColor(0, 255, 0));
        // Column 2 and record 1 are passed, and record 1 holds dias. Record 0's 5 days would give
        // black, so every row expecting another colour proves the helper reads the record it is
        // given.
        TdmFuncoesGerais::CorDiasEstoque(2, g.tabela, 1, p);
        QCOMPARE(p.pen().color(), cor);
    }

    // Only the first character picks a category, and matching is case-sensitive. An unknown
    // letter, a lower-case letter or an empty code all give "Item". For example, "PX" gives Peças,
    // while "p" gives Item.
    void pegaDescricaoCategoria_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("A") << "A" << QStringLiteral("Acessórios");
        QTest::newRow("C") << "C" << QStringLiteral("Combustíveis");
        QTest::newRow("L") << "L" << QStringLiteral("Lubrificantes");
        QTest::newRow("O") << "O" << QStringLiteral("Outros");
        QTest::newRow("P") << "P" << QStringLiteral("Peças");
        QTest::newRow("S") << "S" << QStringLiteral("Serviços");
        QTest::newRow("V") << "V" << QStringLiteral("Veículos");
        QTest::newRow("first letter only") << "PX" << QStringLiteral("Peças");
        QTest::newRow("X") << "X" << QStringLiteral("Item");
        QTest::newRow("lower case") << "p" << QStringLiteral("Item");
        QTest::newRow("empty") << "" << QStringLiteral("Item");
    }
    void pegaDescricaoCategoria()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QCOMPARE(TdmFuncoesGerais::PegaDescricaoCategoria(codigo), descricao);
    }

    // Item 0 shows only the values series, 1 only quantities, 2 only percentages, and 3 shows
    // every series including serOutra. Item 4 leaves each series as it was before the call.
    void configuraGrafico_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QList<bool>>("visiveis");
        // Series: serVendas_VLR, serVendas_QTD, serMargem_PER, serOutra;
        // before the call: hidden, shown, hidden, shown.
        QTest::newRow("0 values") << 0 << QList<bool>{true, false, false, false};
        QTest::newRow("1 quantities") << 1 << QList<bool>{false, true, false, false};
        QTest::newRow("2 percentages") << 2 << QList<bool>{false, false, true, false};
        QTest::newRow("3 all") << 3 << QList<bool>{true, true, true, true};
        QTest::newRow("4 changes nothing") << 4 << QList<bool>{false, true, false, true};
    }
    void configuraGrafico()
    {
        QFETCH(int, item);
        QFETCH(QList<bool>, visiveis);
        TGrade g({{1, "A", 5.0}});
        auto *grafico = g.grade.CreateView<TcxGridDBChartView>(QStringLiteral("gv"));
        grafico->SetDataSource(&g.fonte);
        // serOutra has a name unlike the three others. It stays hidden for items 0 to 2 and is
        // shown only by item 3.
        const char *nomes[] = {"serVendas_VLR", "serVendas_QTD", "serMargem_PER", "serOutra"};
        const bool antes[] = {false, true, false, true};
        for (int i = 0; i < 4; ++i) {
            TcxGridDBChartSeries *s = grafico->CreateSeries(QLatin1String(nomes[i]));
            s->SetFieldName(QStringLiteral("VALOR"));
            s->SetVisible(antes[i]);
        }
        TcxGridLevel *nivel = g.grade.Levels()->Add(QStringLiteral("nvGrafico"));
        nivel->SetGridView(grafico);
        // Confirms the new level is not already active, so the check after the call shows that
        // ConfiguraGrafico activates it.
        QVERIFY(g.grade.ActiveLevel() != nivel);

        TdmFuncoesGerais::ConfiguraGrafico(nivel, item);
        QCOMPARE(g.grade.ActiveLevel(), nivel);
        QList<bool> vistos;
        for (int i = 0; i < grafico->SeriesCount(); ++i)
            vistos << grafico->Series(i)->Visible();
        QCOMPARE(vistos, visiveis);
    }

    // The button's object name picks the action. spdExpande shows all seven rows, spdAgrupa leaves
    // only the three group headings, and any other name changes nothing.
    void agrupaExpandeGrid_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("recolhidaAntes");
        QTest::addColumn<int>("linhas");
        // Three groups (ANA twice, BIA, CAIO): three headings, four rows.
        QTest::newRow("expand") << "spdExpande" << true << 7;
        QTest::newRow("collapse") << "spdAgrupa" << false << 3;
        QTest::newRow("another button, collapsed") << "spdImprime" << true << 3;
        QTest::newRow("another button, expanded") << "spdImprime" << false << 7;
    }
    void agrupaExpandeGrid()
    {
        QFETCH(QString, botao);
        QFETCH(bool, recolhidaAntes);
        QFETCH(int, linhas);
        TGrade g({{1, "ANA", 1.0}, {2, "BIA", 2.0}, {3, "ANA", 3.0}, {4, "CAIO", 4.0}});
        g.tabela->GroupBy(g.tabela->ColumnByFieldName(QStringLiteral("NOME")));
        // Grouping by NOME gives three headings (ANA, BIA, CAIO) plus four data rows, and they
        // start expanded: 3 + 4 = 7.
        QCOMPARE(g.tabela->ShownRowCount(), 7);
        if (recolhidaAntes)
            g.tabela->FullCollapse();
        QPushButton b;
        b.setObjectName(botao);
        TdmFuncoesGerais::AgrupaExpandeGrid(&b, g.tabela);
        QCOMPARE(g.tabela->ShownRowCount(), linhas);
        // When collapsed, the three shown rows must all be top-level group headings.
        if (linhas == 3)
            for (int r = 0; r < 3; ++r)
                QCOMPARE(g.tabela->GroupLevel(r), 0);
    }

    // Among the sorted columns, the one furthest right in column order gives the field and
    // direction, whatever its sort index. The direction is reported as "A" or "D". With no sorted
    // column the result is an empty field, the direction string is left as it was and the default
    // flag stays false.
    void retornarIndice_data()
    {
        QTest::addColumn<QList<int>>("indices"); // sort index per column, -1 for none
        QTest::addColumn<QList<int>>("ordens");  // TcxDataSortOrder per column
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("ascDesc");
        QTest::addColumn<bool>("padrao");
        QTest::newRow("none sorted") << QList<int>{-1, -1, -1} << QList<int>{0, 0, 0} << ""
                                     << "X" << false;
        QTest::newRow("one descending")
            << QList<int>{-1, 0, -1} << QList<int>{0, soDescending, 0} << "NOME"
            << "D" << true;
        QTest::newRow("one ascending")
            << QList<int>{0, -1, -1} << QList<int>{soAscending, 0, 0} << "CODIGO"
            << "A" << true;
        // CODIGO is the second sort, ascending, and VALOR is the first sort, descending; the
        // result is VALOR with "D".
        QTest::newRow("the last in column order wins over the first sort")
            << QList<int>{1, -1, 0} << QList<int>{soAscending, 0, soDescending} << "VALOR"
            << "D" << true;
        // CODIGO is the first sort, descending, and NOME is the second, ascending; the result is
        // NOME with "A", so the column order wins over the sort index.
        QTest::newRow("the last in column order wins, ascending")
            << QList<int>{0, 1, -1} << QList<int>{soDescending, soAscending, 0} << "NOME"
            << "A" << true;
    }
    void retornarIndice()
    {
        QFETCH(QList<int>, indices);
        QFETCH(QList<int>, ordens);
        QFETCH(QString, campo);
        QFETCH(QString, ascDesc);
        QFETCH(bool, padrao);
        TGrade g({{1, "A", 1.0}});
        for (int i = 0; i < 3; ++i) {
            TcxGridDBColumn *c = g.tabela->Columns(i);
            // Columns with index -1 are left unsorted; their order entry is then ignored.
            if (indices[i] >= 0) {
                c->SetSortOrder(TcxDataSortOrder(ordens[i]));
                c->SetSortIndex(indices[i]);
            }
        }
        // Starts at "X" so the unsorted row can show that the helper leaves the direction
        // untouched.
        QString ad = QStringLiteral("X");
        bool indiceDefault = false;
        QCOMPARE(TdmFuncoesGerais::RetornarIndiceCxGridTrevask(ad, indiceDefault, g.tabela), campo);
        QCOMPARE(ad, ascDesc);
        QCOMPARE(indiceDefault, padrao);
    }

    // The target grid always ends up with types 1 to 7, one row each. Codes are copied only for
    // source rows reached by walking from the source's current row onward. An empty code set joins
    // to five commas.
    void carregaGridDTC_data()
    {
        QTest::addColumn<bool>("daUltima");
        QTest::addColumn<QStringList>("esperado");
        const QString vazio = QStringLiteral(",,,,,");
        QTest::newRow("from the first source row")
            << false
            << QStringList{"1:" + vazio,        "2:P0100,P0200,,,,", "3:" + vazio, "4:" + vazio,
                           "5:C1000,,,,,U0001", "6:" + vazio,        "7:" + vazio};
        QTest::newRow("from the last source row")
            << true << QStringList{"1:" + vazio,        "2:" + vazio, "3:" + vazio, "4:" + vazio,
                                   "5:C1000,,,,,U0001", "6:" + vazio, "7:" + vazio};
    }
    void carregaGridDTC()
    {
        QFETCH(bool, daUltima);
        QFETCH(QStringList, esperado);
        TClientDataSet grade;
        grade.CreateField(QStringLiteral("TIPO_DTC"), ftInteger);
        grade.CreateField(QStringLiteral("DES_TIPO_DTC"), ftString, 60);
        for (int i = 1; i <= 6; ++i)
            grade.CreateField(QStringLiteral("DTC%1").arg(i), ftString, 10);
        TClientDataSet fonte;
        fonte.CreateField(QStringLiteral("TIPO_DTC"), ftInteger);
        for (int i = 1; i <= 6; ++i)
            fonte.CreateField(QStringLiteral("COD_DTC_%1").arg(i), ftString, 10);
        fonte.CreateDataSet();
        const QList<QPair<int, QStringList>> linhas = {{2, {"P0100", "P0200", "", "", "", ""}},
                                                       {5, {"C1000", "", "", "", "", "U0001"}}};
        for (const auto &[tipo, codigos] : linhas) {
            fonte.Append();
            fonte.FieldByName(QStringLiteral("TIPO_DTC"))->SetAsInteger(tipo);
            for (int i = 0; i < 6; ++i)
                fonte.FieldByName(QStringLiteral("COD_DTC_%1").arg(i + 1))->SetAsString(codigos[i]);
            fonte.Post();
        }
        // On the last row as a search leaves it (Last would also set Eof,
        // and the walk would read nothing).
        if (daUltima)
            QVERIFY(fonte.Locate(QStringLiteral("TIPO_DTC"), 5));
        else
            fonte.First();

        // Afterwards the target grid's cursor must be back on its first record.
        TdmFuncoesGerais::CarregaGridDTC(&grade, &fonte, true);
        QCOMPARE(grade.RecNo(), 1);
        QStringList vistos, descricoes;
        for (grade.First(); !grade.Eof(); grade.Next()) {
            QStringList codigos;
            for (int i = 1; i <= 6; ++i)
                codigos << grade.FieldByName(QStringLiteral("DTC%1").arg(i))->AsString();
            vistos << grade.FieldByName(QStringLiteral("TIPO_DTC"))->AsString() + u':' +
                          codigos.join(u',');
            descricoes << grade.FieldByName(QStringLiteral("DES_TIPO_DTC"))->AsString();
        }
        QCOMPARE(vistos, esperado);
        // The descriptions are fixed for each type from 1 to 7 and do not depend on the source
        // rows.
        QCOMPARE(descricoes,
                 (QStringList{QStringLiteral("Motor & Câmbio (PCM) - KOEO"),
                              QStringLiteral("Motor & Câmbio (PCM) - KOEC"),
                              QStringLiteral("Motor & Câmbio (PCM) - KOER"),
                              QStringLiteral("Carroceria"), QStringLiteral("Chassis"),
                              QStringLiteral("Comunicação"), QStringLiteral("Outros")}));
    }

    // In edit or insert, a grayed field (null, or a value matching neither "S" nor "N") is written
    // as the unchecked value "N". A checked "S" is kept. In browse state nothing is written.
    void ajustaCampoIndeterminado_data()
    {
        QTest::addColumn<int>("estado");       // 0 browse, 1 edit, 2 insert
        QTest::addColumn<QString>("valor");    // the field before (empty for null)
        QTest::addColumn<QString>("esperado"); // the field after
        QTest::newRow("grayed while editing") << 1 << ""
                                              << "N";
        QTest::newRow("grayed while inserting") << 2 << ""
                                                << "N";
        QTest::newRow("grayed while browsing") << 0 << ""
                                               << "";
        QTest::newRow("checked while editing") << 1 << "S"
                                               << "S";
        QTest::newRow("unknown value shows grayed") << 1 << "?"
                                                    << "N";
    }
    void ajustaCampoIndeterminado()
    {
        QFETCH(int, estado);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        TClientDataSet dados;
        dados.CreateField(QStringLiteral("ATIVO"), ftString, 1);
        dados.CreateDataSet();
        dados.Append();
        if (!valor.isEmpty())
            dados.FieldByName(QStringLiteral("ATIVO"))->SetAsString(valor);
        dados.Post();
        TDataSource fonte;
        fonte.SetDataSet(&dados);

        QWidget form;
        // The check box sits inside a panel rather than directly on the form, so the helper has to
        // reach widgets below the form's direct children.
        auto *painel = new QWidget(&form);
        auto *caixa = new TDBCheckBox(painel);
        caixa->ValueChecked = QStringLiteral("S");
        caixa->ValueUnchecked = QStringLiteral("N");
        caixa->SetAllowGrayed(true);
        caixa->SetDataSource(&fonte);
        caixa->SetDataField(QStringLiteral("ATIVO"));
        if (estado == 1) {
            dados.Edit();
        } else if (estado == 2) {
            dados.Insert();
            // Insert starts a new, blank record, so the value is set again on it for that case.
            if (!valor.isEmpty())
                dados.FieldByName(QStringLiteral("ATIVO"))->SetAsString(valor);
        }
        // Precondition: before the helper runs, only "S" shows checked; null and "?" both show
        // grayed.
        QCOMPARE(caixa->State(), valor == QLatin1String("S") ? Qt::Checked : Qt::PartiallyChecked);

        TdmFuncoesGerais::AjustaCampoIndeterminado(&form);
        QCOMPARE(dados.FieldByName(QStringLiteral("ATIVO"))->AsString(), esperado);
    }

    // AbreFormLegenda blocks in a modal dialog. A 10 ms timer waits for that dialog, records the
    // panel's parent, position and visibility and the dialog's size and title, and then rejects
    // the dialog so the call returns. A single-shot 10-second timer rejects any modal dialog if
    // the first timer never catches it.
    void abreFormLegendaGivesThePanelBack()
    {
        QWidget tela;
        tela.resize(300, 200);
        auto *painel = new QWidget(&tela);
        painel->setObjectName(QStringLiteral("pnlLegenda"));
        painel->setGeometry(10, 10, 120, 40);
        tela.show();

        QWidget *paiDuranteModal = nullptr;
        QPoint posicao;
        QSize tamanho;
        QString titulo;
        bool visivel = false;
        bool dentroDoDialogo = false;
        QTimer espera;
        espera.setInterval(10);
        connect(&espera, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            espera.stop();
            // Read while the dialog is still running, because the panel is handed back once the
            // call returns.
            paiDuranteModal = painel->parentWidget();
            posicao = painel->pos();
            tamanho = d->size();
            titulo = d->windowTitle();
            visivel = painel->isVisible();
            dentroDoDialogo = paiDuranteModal == d;
            d->reject();
        });
        espera.start();
        QTimer limite;
        limite.setSingleShot(true);
        connect(&limite, &QTimer::timeout, this, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        limite.start(10000);

        TdmFuncoesGerais::AbreFormLegenda(QStringLiteral("Legenda"), painel);
        QVERIFY(dentroDoDialogo);
        // The panel is placed at (1, 1), and the dialog is 122 by 42 for a 120 by 40 panel, which
        // leaves one pixel on every side.
        QCOMPARE(posicao, QPoint(1, 1));
        QCOMPARE(tamanho, QSize(122, 42));
        QCOMPARE(titulo, QStringLiteral("Legenda"));
        QVERIFY(visivel);
        QCOMPARE(painel->parentWidget(), &tela);
        // After the dialog closes, the panel returns to its first parent but stays hidden, even
        // though it was visible before.
        QVERIFY(painel->isHidden());
    }
};

OMBRIL_TEST(TestAjudantesGrade)
#include "tst_AjudantesGrade.moc"
