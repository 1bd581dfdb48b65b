/*
 * Checks how the grid report link prints its pages. TdmFuncoesGerais fills the link's header,
 * footer and margin from the report arguments. The tests install a previewer callback through
 * TVisualizadorTeste, and the link's preview or print call is expected to invoke it. That callback
 * splits the link into pages and paints each page onto a TFolhaGravada, whose TMotorGravador
 * records the drawn texts in order. The assertions then compare those texts, the grid's fold state
 * and the link's scaling with expected values.
 */
#include "FormatSettings.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TLinkRelatorioGrade.h"
#include "TcxGrid.h"
#include "TcxGridDBChartSeries.h"
#include "TcxGridDBChartView.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// The printed page of a grid report: the house header and footer, the
// pages a table view is split into and the scaling of a chart's preview.

namespace
{

// A page that keeps the texts drawn on it, in drawing order.
class TMotorGravador : public QPaintEngine
{
public:
    // Only drawTextItem adds to this list. Pixmaps and polygons are dropped, so the assertions see
    // only text.
    QStringList textos;
    // Claiming every feature keeps QPainter from emulating operations before they reach this
    // engine, so text still arrives through drawTextItem.
    TMotorGravador() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Returning true lets the painter become active on the device; with false, painting would not
    // start.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { textos << item.text(); }
    Type type() const override { return QPaintEngine::User; }
};

// A sheet of a given size in points whose only engine is the recorder below.
class TFolhaGravada : public QPaintDevice
{
public:
    explicit TFolhaGravada(const QSize &pontos) : tamanho(pontos) {}
    // This is mutable because paintEngine() is const but must hand out a non-const engine.
    mutable TMotorGravador motor;
    QSize tamanho;
    QPaintEngine *paintEngine() const override { return &motor; }

protected:
    // Reports 72 dpi, so one device unit is one point. For an A4 sheet of 595 x 842 points, the
    // width in millimetres is int(595 * 25.4 / 72) = 209.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return tamanho.width();
        case PdmHeight:
            return tamanho.height();
        case PdmWidthMM:
            return int(tamanho.width() * 25.4 / 72);
        case PdmHeightMM:
            return int(tamanho.height() * 25.4 / 72);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// A4 portrait with zero margins, so each page uses the whole sheet.
QPageLayout A4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

// A grid with a table level over `linhas` rows (NOME "Linha 001" ...) and a
// chart level over the same rows.
struct TGradeRelatorio {
    // The constructor fills fields by index, so the definition order CODIGO, NOME, VALOR must stay
    // as it is.
    TDataSet dados;
    TDataSource fonte;
    TcxGrid grade;
    TcxGridDBTableView *tabela;
    TcxGridDBChartView *grafico;
    TcxGridLevel *nivelTabela, *nivelGrafico;

    explicit TGradeRelatorio(int linhas)
    {
        dados.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        dados.FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
        dados.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        dados.CreateDataSet();
        for (int i = 1; i <= linhas; ++i) {
            dados.Append();
            dados.Fields(0)->SetAsInteger(i);
            // The padding turns 7 into "Linha 007", which the tests' ^Linha \d{3}$ filter matches.
            // From 1000 rows on, the names would have four digits and escape that filter.
            dados.Fields(1)->SetAsString(QStringLiteral("Linha %1").arg(i, 3, 10, QChar(u'0')));
            dados.Fields(2)->SetValue(double(i));
            dados.Post();
        }
        // Rewinds the cursor after the appends, so the views attach at the first row.
        dados.First();
        fonte.SetDataSet(&dados);
        tabela = grade.CreateView<TcxGridDBTableView>(QStringLiteral("tvLinhas"));
        tabela->SetDataSource(&fonte);
        // Each column is named after its view plus its field, e.g. tvLinhasNOME.
        for (const char *campo : {"CODIGO", "NOME", "VALOR"})
            tabela->CreateColumn(QStringLiteral("tvLinhas") + QLatin1String(campo))
                ->SetFieldName(QLatin1String(campo));
        grafico = grade.CreateView<TcxGridDBChartView>(QStringLiteral("gvLinhas"));
        grafico->SetDataSource(&fonte);
        grafico->CategoriesFieldName = QStringLiteral("NOME");
        grafico->CreateSeries(QStringLiteral("serLinhas_VLR"))
            ->SetFieldName(QStringLiteral("VALOR"));
        // The table level is added first and made active. chartPreviewScaling switches to the
        // chart level when a row asks for it.
        nivelTabela = grade.Levels()->Add(QStringLiteral("nvTabela"));
        nivelTabela->SetGridView(tabela);
        nivelGrafico = grade.Levels()->Add(QStringLiteral("nvGrafico"));
        nivelGrafico->SetGridView(grafico);
        grade.SetActiveLevel(nivelTabela);
    }
};

// Installs a previewer for the test's lifetime.
struct TVisualizadorTeste {
    // Holds the previewer that SetVisualizador returned, and the destructor puts it back. This
    // way, a lambda capturing a test's locals is uninstalled before those locals go out of scope.
    TLinkRelatorioGrade::TVisualizador anterior;
    explicit TVisualizadorTeste(TLinkRelatorioGrade::TVisualizador v)
        : anterior(TLinkRelatorioGrade::SetVisualizador(std::move(v)))
    {
    }
    ~TVisualizadorTeste() { TLinkRelatorioGrade::SetVisualizador(std::move(anterior)); }
};

} // namespace

class TestRelatorioGrade : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so formatting left changed by one test cannot alter the date text of
    // another.
    void init() { ResetFormatSettings(); }

    void padraoRelatorio_data()
    {
        QTest::addColumn<QStringList>("filtros");
        QTest::addColumn<int>("margem");
        QTest::addColumn<QStringList>("esquerda");
        QTest::addColumn<int>("linhaTitulo");
        // The company and dealer arguments reach the left header behind these prefixes, ahead of
        // the filters.
        const QString e = QStringLiteral("Empresa: 1 - Matriz"), r = QStringLiteral("Revenda: 2");
        QTest::newRow("three filters") << QStringList{"F1", "F2", "F3", "", ""} << 25000
                                       << QStringList{e, r, "F1", "F2", "F3"} << 3;
        QTest::newRow("three filters, the third empty")
            << QStringList{"F1", "F2", "", "", ""} << 25000 << QStringList{e, r, "F1", "F2", ""}
            << 3;
        QTest::newRow("four filters") << QStringList{"F1", "F2", "F3", "F4", ""} << 28000
                                      << QStringList{e, r, "F1", "F2", "F3", "F4"} << 4;
        QTest::newRow("five filters") << QStringList{"F1", "F2", "F3", "F4", "F5"} << 31000
                                      << QStringList{e, r, "F1", "F2", "F3", "F4", "F5"} << 5;
        QTest::newRow("a fifth without a fourth")
            << QStringList{"F1", "F2", "F3", "", "F5"} << 31000
            << QStringList{e, r, "F1", "F2", "F3", "F5"} << 4;
    }
    void padraoRelatorio()
    {
        QFETCH(QStringList, filtros);
        QFETCH(int, margem);
        QFETCH(QStringList, esquerda);
        QFETCH(int, linhaTitulo);
        TGradeRelatorio g(1);
        TLinkRelatorioGrade link(&g.grade);
        link.Titulo = QStringLiteral("antigo");
        link.CabecalhoEsquerda = {QStringLiteral("linha de antes")};
        link.CabecalhoCentro = {QStringLiteral("linha de antes")};
        // Times are taken before and after the call, and the date line must equal one of them.
        // This tolerates a second ticking over during the call.
        const QString antes = DateTimeToStr(QDateTime::currentDateTime());
        TdmFuncoesGerais::PadraoRelatorio(&link, QStringLiteral("Vendas do Mês"),
                                          QStringLiteral("FATURISTA"), QStringLiteral("1 - Matriz"),
                                          QStringLiteral("2"), filtros[0], filtros[1], filtros[2],
                                          filtros[3], filtros[4]);
        const QString depois = DateTimeToStr(QDateTime::currentDateTime());

        QCOMPARE(link.MargemSuperior, margem);
        // The old title is cleared, and the earlier header lines are replaced rather than
        // extended.
        QCOMPARE(link.Titulo, QString());
        QCOMPARE(link.CabecalhoEsquerda, esquerda);
        QCOMPARE(link.CabecalhoCentro.size(), linhaTitulo);
        QCOMPARE(link.CabecalhoCentro.last(), QStringLiteral("Vendas do Mês"));
        // Blank centre lines push the title down to line linhaTitulo.
        for (int i = 0; i < linhaTitulo - 1; ++i)
            QCOMPARE(link.CabecalhoCentro.at(i), QString());
        QCOMPARE(link.CabecalhoDireita.size(), 2);
        // The header keeps the page placeholder unresolved. previewSplitsRowsIntoNumberedPages
        // expects the real number once a page is drawn.
        QCOMPARE(link.CabecalhoDireita.at(0), QStringLiteral("Página: [Página #]"));
        const QString data = link.CabecalhoDireita.at(1);
        QVERIFY2(data == QStringLiteral("  Data: ") + antes ||
                     data == QStringLiteral("  Data: ") + depois,
                 qPrintable(data));
        QCOMPARE(link.RodapeDireita, QStringList{QStringLiteral("FATURISTA")});
    }

    // A grid folded into its groups prints every row, as its export does,
    // and is left folded on screen.
    void aFoldedGridPrintsEveryRow()
    {
        TGradeRelatorio g(6);
        // Every row has its own VALOR, so grouping by it gives six groups of one row each. Fully
        // collapsed, only the six headings are shown.
        g.tabela->GroupBy(g.tabela->Columns(2));
        g.tabela->FullCollapse();
        const int dobradas = g.tabela->ShownRowCount();
        QCOMPARE(dobradas, 6); // one heading per value, no data row
        TLinkRelatorioGrade link(&g.grade);
        QStringList impressas;
        // Paints every page and keeps only texts shaped like row names, leaving out the header,
        // footer and column titles.
        TVisualizadorTeste v([&](TLinkRelatorioGrade &l) {
            const QPageLayout layout = A4();
            for (const TLinkRelatorioGrade::TPagina &p : l.Paginas(layout)) {
                TFolhaGravada folha(layout.fullRectPoints().size());
                QPainter painter(&folha);
                l.DesenhaPagina(painter, layout, p);
                painter.end();
                impressas << folha.motor.textos.filter(
                    QRegularExpression(QStringLiteral("^Linha \\d{3}$")));
            }
        });
        link.Visualiza();
        QStringList esperadas;
        for (int i = 1; i <= 6; ++i)
            esperadas << QStringLiteral("Linha %1").arg(i, 3, 10, QChar(u'0'));
        QCOMPARE(impressas, esperadas);
        // Printing must not change the screen state: the grid stays fully collapsed with the same
        // shown row count.
        QVERIFY(g.tabela->FullyCollapsed());
        QCOMPARE(g.tabela->ShownRowCount(), dobradas);
    }

    // Every row of a long grid printed once, in order, across pages that
    // each carry their own number.
    void previewSplitsRowsIntoNumberedPages()
    {
        TGradeRelatorio g(120);
        TLinkRelatorioGrade link(&g.grade);
        QList<QStringList> paginas;
        TVisualizadorTeste v([&](TLinkRelatorioGrade &l) {
            const QPageLayout layout = A4();
            for (const TLinkRelatorioGrade::TPagina &p : l.Paginas(layout)) {
                TFolhaGravada folha(layout.fullRectPoints().size());
                QPainter painter(&folha);
                l.DesenhaPagina(painter, layout, p);
                painter.end();
                paginas << folha.motor.textos;
            }
        });
        TdmFuncoesGerais::ImprimeGridGrafico(&link, g.nivelGrafico, QStringLiteral("Linhas"),
                                             QStringLiteral("FATURISTA"), QStringLiteral("1"),
                                             QStringLiteral("1"), QStringLiteral("F1"),
                                             QStringLiteral("F2"), QStringLiteral("F3"));
        // 120 rows cannot fit on a single A4 page, so the preview must yield more than one page.
        QVERIFY2(paginas.size() > 1, "120 rows fit no A4 page");

        QStringList linhasImpressas;
        for (int n = 0; n < paginas.size(); ++n) {
            const QStringList &textos = paginas[n];
            // Each page must show exactly one page text, with the placeholder replaced by its
            // 1-based position.
            const QStringList numeros = textos.filter(QStringLiteral("Página:"));
            QCOMPARE(numeros, QStringList{QStringLiteral("Página: %1").arg(n + 1)});
            QVERIFY(textos.contains(QStringLiteral("FATURISTA")));
            // The title, footer user and column heading are repeated on every page, not only on
            // the first.
            QVERIFY(textos.contains(QStringLiteral("Linhas")));
            QVERIFY(textos.contains(QStringLiteral("NOME")));
            linhasImpressas << textos.filter(QRegularExpression(QStringLiteral("^Linha \\d{3}$")));
        }
        QStringList esperadas;
        for (int i = 1; i <= 120; ++i)
            esperadas << QStringLiteral("Linha %1").arg(i, 3, 10, QChar(u'0'));
        // Joined in page order, the rows must equal all 120 names in order, so no row is repeated
        // or skipped at a page break.
        QCOMPARE(linhasImpressas, esperadas);
    }

    void chartPreviewScaling_data()
    {
        // durante is the scale the link holds while the previewer runs.
        QTest::addColumn<bool>("grafico");
        QTest::addColumn<int>("durante");
        QTest::newRow("the chart level at its own size") << true << int(erAjuste);
        QTest::newRow("the table level fitting the page") << false << int(erAjustaPagina);
    }
    void chartPreviewScaling()
    {
        QFETCH(bool, grafico);
        QFETCH(int, durante);
        TGradeRelatorio g(3);
        // The active level decides what is printed. ImprimeGridGrafico is given the chart level in
        // both rows.
        g.grade.SetActiveLevel(grafico ? g.nivelGrafico : g.nivelTabela);
        TLinkRelatorioGrade link(&g.grade);
        int visto = -1;
        bool paginaDeGrafico = false;
        TVisualizadorTeste v([&](TLinkRelatorioGrade &l) {
            // The scale is read inside the previewer. An active chart level gives erAjuste and
            // exactly one chart page; an active table level gives erAjustaPagina.
            visto = l.Escala;
            const QList<TLinkRelatorioGrade::TPagina> p = l.Paginas(A4());
            paginaDeGrafico = p.size() == 1 && p.first().Grafico;
        });
        TdmFuncoesGerais::ImprimeGridGrafico(&link, g.nivelGrafico, QStringLiteral("T"),
                                             QStringLiteral("U"), QStringLiteral("1"),
                                             QStringLiteral("1"), QString(), QString(), QString());
        QCOMPARE(visto, durante);
        QCOMPARE(paginaDeGrafico, grafico);
        // After the call, the scale is erAjustaPagina in both rows, so the chart's own-size
        // scaling lasts only for the preview.
        QCOMPARE(int(link.Escala), int(erAjustaPagina));
    }
};

OMBRIL_TEST(TestRelatorioGrade)
#include "tst_RelatorioGrade.moc"
