/*
 * Builds a Qt Charts chart from a dataset model each time Refresh runs. It gathers the category
 * field and the series fields, reads every row's values, builds the series for the active diagram
 * kind, and places the legend. It then swaps the new chart into the chart view and deletes the old
 * one. SetActiveDiagram leaves exactly one diagram flag set, and ActiveDiagram reads the first
 * flag that is set. The stored layout holds a header line, a "D" line with the diagram and caption
 * positions, and an "L" line with the legend and toolbox settings; restoring reads both lines
 * before applying either.
 */
#include "TcxGridDBChartView.h"

#include "TDataSetModel.h"
#include "TField.h"
#include "TcxGridDBChartSeries.h"
#include "TcxGridLayoutText.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// First field of this view's layout header line.
const char *const kLayoutMarca = "GRAFICO";

// Maps a value caption position to the bar series' label position. None and Center both map to
// centred labels; None is handled by hiding the labels.
QAbstractBarSeries::LabelsPosition BarLabels(TcxChartDiagramValueCaptionPosition p)
{
    switch (p) {
    case cdvcpInsideBase:
        return QAbstractBarSeries::LabelsInsideBase;
    case cdvcpInsideEnd:
        return QAbstractBarSeries::LabelsInsideEnd;
    case cdvcpOutsideEnd:
        return QAbstractBarSeries::LabelsOutsideEnd;
    default:
        return QAbstractBarSeries::LabelsCenter;
    }
}

} // namespace

TcxGridDBChartView::TcxGridDBChartView(QWidget *parent) : TcxCustomGridView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_chart = new QChartView(this);
    layout->addWidget(m_chart);
    // Starts on the column diagram, which is also the kind ActiveDiagram falls back to.
    DiagramColumn.Active = true;
}

TcxGridDBChartView::~TcxGridDBChartView() = default;

void TcxGridDBChartView::SetDataSource(TDataSource *source)
{
    m_source = source;
    // Deleting the old model also drops its modelReset connection, so only resets of the new model
    // redraw the chart.
    delete m_model;
    m_model = new TDataSetModel(source, this);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TcxGridDBChartView::Refresh);
    Refresh();
}

TcxChartDiagramKind TcxGridDBChartView::ActiveDiagram() const
{
    if (DiagramBar.Active)
        return dkBar;
    if (DiagramLine.Active)
        return dkLine;
    if (DiagramArea.Active)
        return dkArea;
    if (DiagramPie.Active)
        return dkPie;
    return dkColumn;
}

void TcxGridDBChartView::SetActiveDiagram(TcxChartDiagramKind kind)
{
    // Clears every other flag so that only the chosen kind stays active.
    DiagramColumn.Active = kind == dkColumn;
    DiagramBar.Active = kind == dkBar;
    DiagramLine.Active = kind == dkLine;
    DiagramArea.Active = kind == dkArea;
    DiagramPie.Active = kind == dkPie;
    Refresh();
}

TcxGridDBChartSeries *TcxGridDBChartView::CreateSeries(const QString &name)
{
    // The view owns the series through QObject parenting. Adding a series does not redraw; setting
    // its field or visibility does.
    auto *s = new TcxGridDBChartSeries(this, name);
    m_series << s;
    return s;
}

void TcxGridDBChartView::Refresh()
{
    // A new chart is built on every refresh instead of updating the current one.
    auto *chart = new QChart();
    // With no model there are no rows or fields, and an empty chart of the active kind is shown.
    const int linhas = m_model ? m_model->rowCount() : 0;
    TField *categoria = nullptr;
    QList<TField *> series;
    if (m_model) {
        // A null field from ColumnField leaves the chart with no category field.
        categoria = m_model->ColumnField(m_model->ColumnOfField(CategoriesFieldName));
        // SeriesFieldNames come first, then the visible named series. Names that match no field
        // are dropped, and a field named both ways is drawn twice.
        for (const QString &n : SeriesFieldNames)
            if (TField *f = m_model->ColumnField(m_model->ColumnOfField(n)))
                series << f;
        for (const TcxGridDBChartSeries *serie : m_series)
            if (serie->Visible())
                if (TField *f = m_model->ColumnField(m_model->ColumnOfField(serie->FieldName())))
                    series << f;
    }
    QStringList categorias;
    // Without a category field the rows are labelled 1, 2, 3 and so on.
    for (int r = 0; r < linhas; ++r)
        categorias << (categoria ? m_model->RowDisplayText(r, categoria) : QString::number(r + 1));
    const auto valor = [&](int r, TField *f) { return m_model->RowValue(r, f).toDouble(); };

    switch (ActiveDiagram()) {
    case dkColumn:
    case dkBar: {
        // Bars and columns share this code: bars use the horizontal series and put the categories
        // on the left axis, columns put them on the bottom axis.
        const ColumnDiagram &d = ActiveDiagram() == dkBar ? DiagramBar : DiagramColumn;
        QAbstractBarSeries *s = ActiveDiagram() == dkBar
                                    ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries())
                                    : static_cast<QAbstractBarSeries *>(new QBarSeries());
        // One bar set per series field, holding one value per row.
        for (TField *f : series) {
            auto *set = new QBarSet(f->DisplayLabel());
            for (int r = 0; r < linhas; ++r)
                *set << valor(r, f);
            s->append(set);
        }
        s->setLabelsVisible(d.ValueCaptionPosition != cdvcpNone);
        s->setLabelsPosition(BarLabels(d.ValueCaptionPosition));
        chart->addSeries(s);
        auto *eixo = new QBarCategoryAxis();
        eixo->append(categorias);
        chart->addAxis(eixo, ActiveDiagram() == dkBar ? Qt::AlignLeft : Qt::AlignBottom);
        s->attachAxis(eixo);
        break;
    }
    case dkLine:
    case dkArea: {
        // Areas reuse the line code: each line becomes the upper edge of an area series, and the
        // area series is added instead of the line.
        const LineDiagram &d = ActiveDiagram() == dkArea ? DiagramArea : DiagramLine;
        for (TField *f : series) {
            auto *linha = new QLineSeries();
            linha->setName(f->DisplayLabel());
            // Points sit at x = 0, 1, 2 and so on by row number; these diagrams do not use the
            // category texts.
            for (int r = 0; r < linhas; ++r)
                linha->append(r, valor(r, f));
            linha->setPointLabelsVisible(d.ValueCaptionPosition != ldvcpNone);
            if (ActiveDiagram() == dkArea) {
                auto *area = new QAreaSeries(linha);
                area->setName(f->DisplayLabel());
                area->setPointLabelsVisible(d.ValueCaptionPosition != ldvcpNone);
                chart->addSeries(area);
            } else {
                chart->addSeries(linha);
            }
        }
        // Axes are fitted to the ranges of the series just added.
        chart->createDefaultAxes();
        break;
    }
    case dkPie: {
        auto *pie = new QPieSeries();
        // A pie draws only the first series field, one slice per row labelled with its category;
        // with no series field the pie is empty.
        if (!series.isEmpty())
            for (int r = 0; r < linhas; ++r) {
                // categorias has one entry per row, so categorias[r] is always in range here.
                QPieSlice *fatia = pie->append(categorias[r], valor(r, series[0]));
                fatia->setLabelVisible(DiagramPie.ValueCaptionPosition != pdvcpNone);
                // Both outside positions put labels outside the pie; every other position puts
                // them inside, horizontally.
                fatia->setLabelPosition(DiagramPie.ValueCaptionPosition == pdvcpOutsideEnd ||
                                                DiagramPie.ValueCaptionPosition ==
                                                    pdvcpOutsideEndWithLeaderLines
                                            ? QPieSlice::LabelOutside
                                            : QPieSlice::LabelInsideHorizontal);
                // Only the leader-line position gets an arm, 0.15 of the pie radius; plain outside
                // labels get an arm of length 0.
                fatia->setLabelArmLengthFactor(
                    DiagramPie.ValueCaptionPosition == pdvcpOutsideEndWithLeaderLines ? 0.15 : 0);
            }
        chart->addSeries(pie);
        break;
    }
    }
    QLegend *legenda = chart->legend();
    // cppNone hides the legend; cppDefault and cppRight both fall to the right alignment below.
    legenda->setVisible(Legend.Position != cppNone);
    switch (Legend.Position) {
    case cppLeft:
        legenda->setAlignment(Qt::AlignLeft);
        break;
    case cppTop:
        legenda->setAlignment(Qt::AlignTop);
        break;
    case cppBottom:
        legenda->setAlignment(Qt::AlignBottom);
        break;
    default:
        legenda->setAlignment(Qt::AlignRight);
        break;
    }
    // QChartView::setChart releases the previous chart without deleting it, so it is deleted here
    // after the view holds the new one.
    QChart *velho = m_chart->chart();
    m_chart->setChart(chart);
    delete velho;
}

void TcxGridDBChartView::StoreToStream(QByteArray &stream) const
{
    using namespace TcxGridLayoutText;
    const auto n = [](int v) { return QString::number(v); };
    stream += Line({QString::fromLatin1(kLayoutMarca), Name()});
    // The D line holds the active diagram kind, then the caption positions of column, bar, line,
    // area and pie, in that order. RestoreFromStream reads the fields by these positions.
    stream +=
        Line({QStringLiteral("D"), n(int(ActiveDiagram())), n(DiagramColumn.ValueCaptionPosition),
              n(DiagramBar.ValueCaptionPosition), n(DiagramLine.ValueCaptionPosition),
              n(DiagramArea.ValueCaptionPosition), n(DiagramPie.ValueCaptionPosition)});
    // The L line holds the legend position, the toolbox border and the two toolbox flags as 0 or
    // 1.
    stream += Line({QStringLiteral("L"), n(Legend.Position), n(ToolBox.Border),
                    n(int(ToolBox.CustomizeButton)), n(int(ToolBox.DiagramSelector))});
}

void TcxGridDBChartView::RestoreFromStream(const QByteArray &stream)
{
    using namespace TcxGridLayoutText;
    // Read all, then apply: a malformed layout changes nothing.
    QList<int> d, l;
    // A second D or L line makes its list longer than expected, so that list is then ignored;
    // lines that are too short are skipped.
    for (const QStringList &linha : Lines(stream)) {
        if (linha.value(0) == QLatin1String("D") && linha.size() >= 7)
            for (int i = 1; i < 7; ++i)
                d << ToInt(linha[i]);
        else if (linha.value(0) == QLatin1String("L") && linha.size() >= 5)
            for (int i = 1; i < 5; ++i)
                l << ToInt(linha[i]);
    }
    // Each value is clamped to its enum's range: a stored column caption position of 9 becomes 4,
    // cdvcpOutsideEnd.
    if (d.size() == 6) {
        DiagramColumn.ValueCaptionPosition =
            TcxChartDiagramValueCaptionPosition(std::clamp(d[1], 0, 4));
        DiagramBar.ValueCaptionPosition =
            TcxChartDiagramValueCaptionPosition(std::clamp(d[2], 0, 4));
        DiagramLine.ValueCaptionPosition =
            TcxLineDiagramValueCaptionPosition(std::clamp(d[3], 0, 5));
        DiagramArea.ValueCaptionPosition =
            TcxLineDiagramValueCaptionPosition(std::clamp(d[4], 0, 5));
        DiagramPie.ValueCaptionPosition = TcxPieDiagramValueCaptionPosition(std::clamp(d[5], 0, 4));
    }
    // Legend position is clamped to 0..5 and border to 0..1; any non-zero value turns a toolbox
    // flag on.
    if (l.size() == 4) {
        Legend.Position = TcxChartPartPosition(std::clamp(l[0], 0, 5));
        ToolBox.Border = TcxToolBoxBorder(std::clamp(l[1], 0, 1));
        ToolBox.CustomizeButton = l[2] != 0;
        ToolBox.DiagramSelector = l[3] != 0;
    }
    // Setting the diagram also redraws. Without a D line the chart is still redrawn so that
    // restored legend settings show.
    if (d.size() == 6)
        SetActiveDiagram(TcxChartDiagramKind(std::clamp(d[0], 0, 4)));
    else
        Refresh();
}
