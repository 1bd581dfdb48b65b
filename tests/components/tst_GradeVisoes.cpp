/*
 * Drives the grid's views directly on a TTelaGrade fixture whose dataset holds ANA, BIA, CAIO and
 * DUDA. The tests cover chart caption positions and defaults, creation options, the find panel,
 * the filter row, footers and sorting, the empty-grid text, header-drag grouping, the header
 * filter menu, user header changes, and bands. Several tests save a view with StoreToStream and
 * then check that RestoreFromStream brings back the same state, including on a second screen.
 */
#include "GradeTeste.h"
#include "TcxGridBand.h"
#include "TcxGridDBBandedTableView.h"
#include "TcxGridDBChartView.h"
#include "TcxGridHeaderView.h"
#include "TcxStyle.h"
#include "TestRegistry.h"
#include "TextosGrade.h"
#include "TextosGradeGuard.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTableView>
#include <QTest>

// The views of the grid on their own: options, find panel, filter row,
// bands, chart settings and their layouts.
class TestGradeVisoes : public QObject
{
    Q_OBJECT
private slots:
    // One row per tag of cxEstiloGraficoLegenda, with the caption position expected on each
    // diagram.
    void legendaGrafico_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("barra");
        QTest::addColumn<int>("pizza");
        QTest::addColumn<int>("linha");
        QTest::newRow("0") << 0 << int(cdvcpNone) << int(cdvcpNone) << int(pdvcpNone)
                           << int(ldvcpNone);
        QTest::newRow("1") << 1 << int(cdvcpCenter) << int(cdvcpCenter) << int(pdvcpCenter)
                           << int(ldvcpCenter);
        // Tag 2 differs per diagram: the bar diagram stays centred while columns go inside base.
        QTest::newRow("2") << 2 << int(cdvcpInsideBase) << int(cdvcpCenter) << int(pdvcpOutsideEnd)
                           << int(ldvcpBelow);
        QTest::newRow("3") << 3 << int(cdvcpInsideEnd) << int(cdvcpInsideEnd) << int(pdvcpInsideEnd)
                           << int(ldvcpAbove);
        QTest::newRow("4") << 4 << int(cdvcpOutsideEnd) << int(cdvcpOutsideEnd)
                           << int(pdvcpOutsideEndWithLeaderLines) << int(ldvcpLeft);
    }
    void legendaGrafico()
    {
        QFETCH(int, tag);
        QFETCH(int, coluna);
        QFETCH(int, barra);
        QFETCH(int, pizza);
        QFETCH(int, linha);
        // An empty list makes a screen with no table views, so the chart is the only view.
        TTelaGrade t(QStringList{});
        auto *g = t.grade->CreateView<TcxGridDBChartView>(QStringLiteral("chVendas"));
        t.grade->Levels()->Add()->SetGridView(g);
        t.grade->cxEstiloGraficoLegenda->SetTag(tag);
        // The tag is read here, not when it is set, so each change needs this call.
        t.grade->AjustaPropriedadesDefault(false);
        QCOMPARE(int(g->DiagramColumn.ValueCaptionPosition), coluna);
        QCOMPARE(int(g->DiagramBar.ValueCaptionPosition), barra);
        QCOMPARE(int(g->DiagramPie.ValueCaptionPosition), pizza);
        QCOMPARE(int(g->DiagramLine.ValueCaptionPosition), linha);
        // The area diagram is expected to follow the line diagram's position.
        QCOMPARE(int(g->DiagramArea.ValueCaptionPosition), linha);
        // A tag outside 0 to 4 leaves every diagram as it was.
        t.grade->cxEstiloGraficoLegenda->SetTag(5);
        t.grade->AjustaPropriedadesDefault(false);
        QCOMPARE(int(g->DiagramColumn.ValueCaptionPosition), coluna);
        QCOMPARE(int(g->DiagramPie.ValueCaptionPosition), pizza);
        QCOMPARE(int(g->DiagramArea.ValueCaptionPosition), linha);
    }

    void padraoGrafico()
    {
        // One table view plus the chart level gives the two tabs checked below.
        TTelaGrade t({QStringLiteral("tvPedidos")});
        auto *g = t.grade->CreateView<TcxGridDBChartView>(QStringLiteral("chVendas"));
        g->SetDataSource(&t.fonte);
        g->CategoriesFieldName = QStringLiteral("NOME");
        g->SeriesFieldNames = {QStringLiteral("VALOR")};
        t.grade->Levels()->Add(QStringLiteral("nvGrafico"))->SetGridView(g);
        // With a single view the tabs start hidden; the standard chart setup is what shows them.
        QVERIFY(t.grade->Tabs()->isHidden());
        t.grade->SetarPadraoGraficoTrevask(g);
        QCOMPARE(g->Legend.Position, cppNone);
        QCOMPARE(g->ToolBox.Border, tbNone);
        QVERIFY(g->ToolBox.CustomizeButton && g->ToolBox.DiagramSelector);
        QCOMPARE(t.grade->RootLevel()->Options.DetailTabsPosition, dtpTop);
        QVERIFY(!t.grade->Tabs()->isHidden());
        QCOMPARE(t.grade->Tabs()->count(), 2);
        // The tabs choose the active view.
        t.grade->Tabs()->setCurrentIndex(1);
        QCOMPARE(t.grade->ActiveView(), g);
        // The chart's settings make its layout.
        g->SetActiveDiagram(dkPie);
        g->DiagramPie.ValueCaptionPosition = pdvcpInsideEnd;
        g->Legend.Position = cppBottom;
        QByteArray layout;
        g->StoreToStream(layout);
        // The stored layout contains no '<' character.
        QVERIFY(!layout.contains('<'));
        g->SetActiveDiagram(dkLine);
        // Each stored setting is changed away before restoring, so every check below proves the
        // layout put it back.
        g->DiagramPie.ValueCaptionPosition = pdvcpNone;
        g->Legend.Position = cppNone;
        g->ToolBox.DiagramSelector = false;
        g->RestoreFromStream(layout);
        QCOMPARE(g->ActiveDiagram(), dkPie);
        QCOMPARE(g->DiagramPie.ValueCaptionPosition, pdvcpInsideEnd);
        QCOMPARE(g->Legend.Position, cppBottom);
        QVERIFY(g->ToolBox.DiagramSelector);
    }

    void opcoesDaCriacao()
    {
        // A view that is active when the grid is made takes the grid's own
        // options; views made by the screen keep what the screen sets.
        TcxGridDBTableView solta;
        // A view outside any screen starts with editing and the group-by box on.
        QVERIFY(solta.OptionsData.Editing && solta.OptionsView.GroupByBox);
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        v->OptionsView.GroupByBox = true;
        v->FindPanel.DisplayMode = fpdmAlways;
        v->FilterRow.Visible = true;
        v->OptionsView.Footer = true;
        // Option fields are set first and then applied together.
        v->ApplyOptions();
        t.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
        QVERIFY(v->GroupByBox()->isVisible());
        QCOMPARE(v->GroupByBox()->text(),
                 QStringLiteral("Drag a column header here to group by that column"));
        QVERIFY(v->FindEdit()->isVisible());
        QVERIFY(v->FilterRowEdit(t.Coluna(0, "NOME")));
    }

    void buscaIncremental()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        v->FindPanel.DisplayMode = fpdmAlways;
        v->ApplyOptions();
        // Typed one key at a time; case is ignored; any shown column counts.
        QTest::keyClicks(v->FindEdit(), QStringLiteral("a"));
        QCOMPARE(v->ShownRowCount(), 4); // ANA, BIA, CAIO, DUDA
        QTest::keyClicks(v->FindEdit(), QStringLiteral("n"));
        QCOMPARE(v->ShownRowCount(), 1);
        QCOMPARE(v->ShownText(0, t.Coluna(0, "NOME")), QStringLiteral("ANA"));
        // "20,0" matches only as VALOR's shown text, in the record whose CODIGO is 2.
        v->SetFindText(QStringLiteral("20,0"));
        QCOMPARE(v->ShownRowCount(), 1);
        QCOMPARE(v->ShownText(0, t.Coluna(0, "CODIGO")), QStringLiteral("2"));
        // A hidden column is not searched.
        t.Coluna(0, "VALOR")->SetVisible(false);
        v->SetFindText(QStringLiteral("20,0"));
        QCOMPARE(v->ShownRowCount(), 0);
        v->SetFindText(QString());
        QCOMPARE(v->ShownRowCount(), 4);
        // The dataset stays whole and its cursor follows the chosen row.
        QCOMPARE(t.dados.RecordCount(), 4);
        v->SetFindText(QStringLiteral("caio"));
        // Choosing the only shown row moves the dataset cursor to CAIO.
        v->Table()->setCurrentIndex(v->Table()->model()->index(0, 0));
        QCOMPARE(t.dados.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("CAIO"));
    }

    void filtroRodapeOrdem()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        v->FilterRow.Visible = true;
        v->OptionsView.Footer = true;
        v->ApplyOptions();
        t.Coluna(0, "VALOR")->SetFooterSummaryKind(skSum);
        t.Coluna(0, "CODIGO")->SetFooterSummaryKind(skCount);
        // Footer sums over the shown rows only: all four give 65,00, and BIA and CAIO alone give
        // 50,00.
        QCOMPARE(v->FooterText(t.Coluna(0, "VALOR")), QStringLiteral("65,00"));
        QTest::keyClicks(v->FilterRowEdit(t.Coluna(0, "NOME")), QStringLiteral("i"));
        QCOMPARE(t.Coluna(0, "NOME")->Filter(), QStringLiteral("i"));
        QCOMPARE(v->ShownRowCount(), 2); // BIA, CAIO
        QCOMPARE(v->FooterText(t.Coluna(0, "VALOR")), QStringLiteral("50,00"));
        QCOMPARE(v->FooterText(t.Coluna(0, "CODIGO")), QStringLiteral("2"));
        t.Coluna(0, "VALOR")->SetFooterSummaryKind(skAverage);
        // Average of the same two rows: 50,00 / 2 = 25,00.
        QCOMPARE(v->FooterText(t.Coluna(0, "VALOR")), QStringLiteral("25,00"));
        t.Coluna(0, "NOME")->SetFilter(QString());
        // After the filter is cleared, sorting by VALOR orders all four records.
        t.Coluna(0, "VALOR")->SetSortOrder(soAscending);
        QStringList nomes;
        for (int i = 0; i < v->ShownRowCount(); ++i)
            nomes << v->ShownText(i, t.Coluna(0, "NOME"));
        QCOMPARE(nomes, QStringList({"DUDA", "ANA", "BIA", "CAIO"}));
        // A header click sorts by that column alone.
        v->Table()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(t.Coluna(0, "VALOR")->SortOrder(), soNone);
        QCOMPARE(v->ShownText(0, t.Coluna(0, "CODIGO")), QStringLiteral("1"));
        v->Table()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(v->ShownText(0, t.Coluna(0, "CODIGO")), QStringLiteral("12"));
    }

    // A view with no row to show writes the grid pack's empty-grid text,
    // in Portuguese once the texts are translated, centred at the top of
    // its rows' area (4 pixels down); with rows it writes nothing.
    void semDados_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("filtered to none") << 0;
        QTest::newRow("no records") << 1;
        QTest::newRow("dataset closed") << 2;
    }
    void semDados()
    {
        QFETCH(int, como);
        TTextosGradeGuard guarda;
        TraduzTextosDevExpress();
        const QString texto = QStringLiteral("<Não existem dados para visualizar>");
        QCOMPARE(TextoGrade(TTextoGrade::GradeSemDados), texto);
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        t.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
        QWidget *area = v->Table()->viewport();
        // Redraws the rows' area with the empty-grid text replaced. Grabbing with the real text
        // and with a null one shows whether the text is painted at all.
        const auto desenho = [area](const QString &semDados) {
            SubstituiTextoGrade(TTextoGrade::GradeSemDados, semDados);
            return area->grab().toImage();
        };
        // With rows: the text is nowhere.
        QCOMPARE(desenho(texto), desenho(QString()));

        // The three ways to reach zero shown rows: a find text that matches nothing, an emptied
        // dataset, or a closed one.
        if (como == 0) {
            v->SetFindText(QStringLiteral("zzz"));
        } else if (como == 1) {
            t.dados.EmptyDataSet();
        } else {
            t.dados.Close();
        }
        QCOMPARE(v->ShownRowCount(), 0);
        const QImage vazia = desenho(QString());
        QImage esperada = vazia;
        QPainter p(&esperada);
        p.setFont(area->font());
        p.setPen(v->Table()->palette().color(QPalette::Text));
        // The expected image paints the text by hand, in the area's font and the table's text
        // colour, 4 pixels down and centred.
        p.drawText(QRect(QPoint(0, 4), QSize(area->width(), area->height() - 4)),
                   Qt::AlignHCenter | Qt::AlignTop, texto);
        p.end();
        QVERIFY(esperada != vazia);
        QCOMPARE(desenho(texto), esperada);
    }

    void agrupamento()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        // DUDA's record becomes a second ANA, so that a group holds two rows.
        t.dados.Last();
        t.dados.Edit();
        t.dados.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("ANA"));
        t.dados.Post();
        t.dados.First();
        v->OptionsView.GroupByBox = true;
        v->ApplyOptions();
        t.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
        QVERIFY(v->GroupByBox()->isVisible());
        const QString dica = v->GroupByBox()->text();

        // NOME's header dragged and let go over the group-by box.
        QHeaderView *h = v->Table()->horizontalHeader();
        // Starts inside NOME's header section (logical 1) and ends at the centre of the group-by
        // box, mapped into header coordinates.
        const QPoint de(h->sectionViewportPosition(1) + 10, h->height() / 2);
        const QPoint ate = h->viewport()->mapFromGlobal(
            v->GroupByBox()->mapToGlobal(v->GroupByBox()->rect().center()));
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, de);
        QTest::mouseMove(h->viewport(), ate);
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, ate);
        QCOMPARE(v->GroupingColumns(), QList<TcxGridDBColumn *>{t.Coluna(0, "NOME")});
        QVERIFY(v->GroupByBox()->text() != dica);
        // The drop neither moved nor sorted the column.
        QCOMPARE(v->Columns(1), t.Coluna(0, "NOME"));
        QCOMPARE(t.Coluna(0, "NOME")->SortOrder(), soNone);

        // Encodes shown rows: a heading at group level L becomes -1 - L (-1 outer, -2 inner) and a
        // record becomes its dataset row.
        const auto linhas = [v] {
            QList<int> r;
            for (int i = 0; i < v->ShownRowCount(); ++i)
                r << (v->GroupLevel(i) >= 0 ? -1 - v->GroupLevel(i) : v->DataRowOf(i));
            return r;
        };
        // Headings (-1 for the outer level, -2 for the inner) before each
        // group; records (dataset rows) in the dataset's order inside it.
        QCOMPARE(linhas(), QList<int>({-1, 0, 3, -1, 1, -1, 2}));
        QAbstractItemModel *m = v->Table()->model();
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("NOME: ANA"));
        QCOMPARE(m->index(3, 0).data().toString(), QStringLiteral("NOME: BIA"));
        // Heading rows cannot be selected.
        QVERIFY(!(m->index(0, 0).flags() & Qt::ItemIsSelectable));

        // The cursor follows a record's row; a heading moves nothing.
        v->Table()->setCurrentIndex(m->index(4, 1));
        QCOMPARE(t.dados.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("BIA"));
        v->Table()->setCurrentIndex(m->index(5, 1));
        QCOMPARE(t.dados.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("BIA"));
        t.dados.First();
        // First() puts the dataset on record 0, which sits in model row 1 under ANA's heading.
        QCOMPARE(v->Table()->currentIndex().row(), 1);

        // A second level inside the first, sorted descending; the footer
        // still counts records only.
        t.Coluna(0, "CODIGO")->SetSortOrder(soDescending);
        v->GroupBy(t.Coluna(0, "CODIGO"));
        // CODIGO descending inside each name puts record 3 ahead of 0 in ANA's group, each under
        // its own inner heading.
        QCOMPARE(linhas(), QList<int>({-1, -2, 3, -2, 0, -1, -2, 1, -1, -2, 2}));
        t.Coluna(0, "CODIGO")->SetFooterSummaryKind(skCount);
        QCOMPARE(v->FooterText(t.Coluna(0, "CODIGO")), QStringLiteral("4"));
        // Filtering drops the groups left empty.
        v->SetFindText(QStringLiteral("caio"));
        // Only CAIO's outer and inner headings survive with record 2.
        QCOMPARE(linhas(), QList<int>({-1, -2, 2}));
        v->SetFindText(QString());

        // The grouping is part of the stored layout.
        QByteArray layout;
        v->StoreToStream(layout);
        TTelaGrade outra;
        outra.visoes[0]->RestoreFromStream(layout);
        QCOMPARE(outra.visoes[0]->GroupingColumns(),
                 QList<TcxGridDBColumn *>({outra.Coluna(0, "NOME"), outra.Coluna(0, "CODIGO")}));

        // Ungrouped again: plain rows and the hint.
        t.Coluna(0, "NOME")->SetGroupIndex(-1);
        t.Coluna(0, "CODIGO")->SetGroupIndex(-1);
        QCOMPARE(v->ShownRowCount(), 4);
        QCOMPARE(v->GroupByBox()->text(), dica);
    }

    void filtroDoCabecalho()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        TcxGridDBColumn *nome = t.Coluna(0, "NOME");
        // DUDA's name is blank.
        t.dados.Last();
        t.dados.Edit();
        t.dados.FieldByName(QStringLiteral("NOME"))->Clear();
        t.dados.Post();
        t.dados.First();
        v->OptionsCustomize.ColumnFiltering = false;
        v->ApplyOptions();
        t.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.janela.get()));
        // The filter button needs the grid's own header view.
        auto *h = qobject_cast<TcxGridHeaderView *>(v->Table()->horizontalHeader());
        QVERIFY(h);
        // With column filtering off there is no filter button rect.
        QVERIFY(!h->FilterButtonRect(1).isValid());

        // With column filtering on, a press on NOME's button opens its list
        // and does not sort.
        v->OptionsCustomize.ColumnFiltering = true;
        v->ApplyOptions();
        const QRect botao = h->FilterButtonRect(1);
        QVERIFY(botao.isValid());
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, botao.center());
        QCOMPARE(nome->SortOrder(), soNone);
        // The opened menu is taken into a unique_ptr so it is deleted at the end of the test.
        std::unique_ptr<QMenu> menu(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QVERIFY(menu);
        QStringList textos;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                textos << a->text();
        // Fixed entries first, then the distinct non-blank names; DUDA, now blank, is not listed.
        QCOMPARE(
            textos,
            QStringList({TextoGrade(TTextoGrade::ValorTodos), TextoGrade(TTextoGrade::ValorVazios),
                         TextoGrade(TTextoGrade::ValorNaoVazios), "ANA", "BIA", "CAIO"}));
        // Builds a fresh menu each time and triggers the entry with the given text. It returns
        // false if no entry matches.
        const auto escolhe = [&](const QString &texto) {
            std::unique_ptr<QMenu> m(v->ColumnFilterMenu(nome));
            for (QAction *a : m->actions())
                if (a->text() == texto)
                    return a->trigger(), true;
            return false;
        };
        const auto registros = [v] {
            QList<int> r;
            for (int i = 0; i < v->ShownRowCount(); ++i)
                r << v->DataRowOf(i);
            return r;
        };
        QVERIFY(escolhe(QStringLiteral("BIA")));
        QCOMPARE(registros(), QList<int>({1}));
        // The chosen entry is the checked one.
        {
            std::unique_ptr<QMenu> m(v->ColumnFilterMenu(nome));
            QStringList marcados;
            for (QAction *a : m->actions())
                if (a->isChecked())
                    marcados << a->text();
            QCOMPARE(marcados, QStringList({"BIA"}));
        }
        QVERIFY(escolhe(TextoGrade(TTextoGrade::ValorVazios)));
        // The blank entry shows only record 3, and the non-blank entry shows the other three.
        QCOMPARE(registros(), QList<int>({3}));
        QVERIFY(escolhe(TextoGrade(TTextoGrade::ValorNaoVazios)));
        QCOMPARE(registros(), QList<int>({0, 1, 2}));
        // On top of the filter row's text.
        nome->SetFilter(QStringLiteral("a"));
        QVERIFY(escolhe(QStringLiteral("CAIO")));
        QCOMPARE(registros(), QList<int>({2}));
        nome->SetFilter(QStringLiteral("b"));
        QCOMPARE(registros(), QList<int>());
        nome->SetFilter(QString());

        // The choice is part of the stored layout.
        QByteArray layout;
        v->StoreToStream(layout);
        TTelaGrade outra;
        outra.visoes[0]->RestoreFromStream(layout);
        // The restored view keeps the CAIO choice and shows one row.
        QCOMPARE(outra.Coluna(0, "NOME")->ValueFilter(), QStringLiteral("CAIO"));
        QCOMPARE(outra.visoes[0]->ShownRowCount(), 1);

        QVERIFY(escolhe(TextoGrade(TTextoGrade::ValorTodos)));
        QCOMPARE(registros(), QList<int>({0, 1, 2, 3}));
    }

    void cabecalhoDoUsuario()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        QHeaderView *h = v->Table()->horizontalHeader();
        // Dragging NOME's header first and widening VALOR's reach the columns.
        h->moveSection(h->visualIndex(1), 0);
        QCOMPARE(v->Columns(0), t.Coluna(0, "NOME"));
        // Logical section 2 is VALOR, and the header resize reaches its Width.
        h->resizeSection(2, 150);
        QCOMPARE(t.Coluna(0, "VALOR")->Width(), 150);
        t.Coluna(0, "NOME")->SetCaption(QStringLiteral("Cliente"));
        QCOMPARE(v->Table()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Cliente"));
    }

    void bandas()
    {
        TTelaGrade t(QStringList{});
        auto *v = t.grade->CreateView<TcxGridDBBandedTableView>(QStringLiteral("bvPedidos"));
        v->SetDataSource(&t.fonte);
        TcxGridBand *pedido = v->AddBand(QStringLiteral("Pedido"));
        TcxGridBand *valores = v->AddBand(QStringLiteral("Valores"));
        // CreateAllItems makes one column per field, named after the view plus the field.
        v->CreateAllItems();
        QCOMPARE(v->ColumnCount(), 3);
        QCOMPARE(v->Columns(0)->Name(), QStringLiteral("bvPedidosCODIGO"));
        v->ColumnByFieldName(QStringLiteral("VALOR"))->SetBandIndex(1);
        QHeaderView *h = v->Table()->horizontalHeader();
        QVERIFY(!h->isSectionHidden(2));
        valores->SetVisible(false);
        // Hiding a band hides its columns' sections, while the column's own Visible stays true.
        QVERIFY(h->isSectionHidden(2));
        QVERIFY(v->ColumnByFieldName(QStringLiteral("VALOR"))->Visible());
        valores->SetVisible(true);
        // Moving a band moves its columns and keeps them in it.
        valores->SetIndex(0);
        QCOMPARE(v->ColumnByFieldName(QStringLiteral("VALOR"))->BandIndex(), 0);
        QCOMPARE(v->ColumnByFieldName(QStringLiteral("NOME"))->BandIndex(), 1);
        QCOMPARE(h->visualIndex(2), 0);
        pedido->SetWidth(200);
        QByteArray layout;
        v->StoreToStream(layout);
        // Back to the first order, then the layout again.
        pedido->SetIndex(0);
        pedido->SetWidth(0);
        valores->SetVisible(false);
        // Order, width and visibility of the bands are all expected back from the layout.
        v->RestoreFromStream(layout);
        QCOMPARE(v->Bands(0), valores);
        QCOMPARE(pedido->Width(), 200);
        QVERIFY(valores->Visible());
        QCOMPARE(v->ColumnByFieldName(QStringLiteral("VALOR"))->BandIndex(), 0);
        QCOMPARE(h->visualIndex(2), 0);
    }

    void layoutInvalido()
    {
        TTelaGrade t;
        TcxGridDBTableView *v = t.visoes[0];
        QByteArray layout;
        v->StoreToStream(layout);
        // Replaces the number at the end of NOME's entry with a word so that restoring must fail.
        layout.replace("C tvPedidosNOME 1 1 100", "C tvPedidosNOME 1 1 cem");
        QVERIFY_THROWS_EXCEPTION(Exception, v->RestoreFromStream(layout));
        // The failed restore must leave NOME's width at 100.
        QCOMPARE(t.Coluna(0, "NOME")->Width(), 100);
    }
};

OMBRIL_TEST(TestGradeVisoes)
#include "tst_GradeVisoes.moc"
