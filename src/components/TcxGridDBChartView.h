#pragma once

#include "TDataSource.h"
#include "TcxCustomGridView.h"

#include <QList>
#include <QPointer>

class QChartView;
class TcxGridDBChartSeries;
class TDataSetModel;

enum TcxChartDiagramValueCaptionPosition {
    cdvcpNone,
    cdvcpCenter,
    cdvcpInsideBase,
    cdvcpInsideEnd,
    cdvcpOutsideEnd
};
enum TcxPieDiagramValueCaptionPosition {
    pdvcpNone,
    pdvcpCenter,
    pdvcpInsideEnd,
    pdvcpOutsideEnd,
    pdvcpOutsideEndWithLeaderLines
};
enum TcxLineDiagramValueCaptionPosition {
    ldvcpNone,
    ldvcpLeft,
    ldvcpAbove,
    ldvcpRight,
    ldvcpBelow,
    ldvcpCenter
};
enum TcxChartPartPosition { cppDefault, cppNone, cppLeft, cppTop, cppRight, cppBottom };
enum TcxToolBoxBorder { tbNone, tbSingle };
enum TcxChartDiagramKind { dkColumn, dkBar, dkLine, dkArea, dkPie };

// The chart view of a dataset: one category field and one or more series
// fields drawn as one of five diagrams (columns, bars, lines, areas, pie),
// with the value captions, legend and toolbox settings the user may change.
// Those settings and the diagram shown are the view's stored layout.
class TcxGridDBChartView : public TcxCustomGridView
{
    Q_OBJECT
public:
    explicit TcxGridDBChartView(QWidget *parent = nullptr);
    ~TcxGridDBChartView() override;

    void SetDataSource(TDataSource *source);
    TDataSource *DataSource() const { return m_source; }
    QString CategoriesFieldName;
    QStringList SeriesFieldNames;
    // Named series, drawn after those of SeriesFieldNames while visible.
    TcxGridDBChartSeries *CreateSeries(const QString &name);
    int SeriesCount() const { return int(m_series.size()); }
    TcxGridDBChartSeries *Series(int index) const { return m_series.value(index); }

    struct ColumnDiagram {
        bool Active = false;
        TcxChartDiagramValueCaptionPosition ValueCaptionPosition = cdvcpNone;
    };
    struct PieDiagram {
        bool Active = false;
        TcxPieDiagramValueCaptionPosition ValueCaptionPosition = pdvcpNone;
    };
    struct LineDiagram {
        bool Active = false;
        TcxLineDiagramValueCaptionPosition ValueCaptionPosition = ldvcpNone;
    };
    ColumnDiagram DiagramColumn, DiagramBar;
    PieDiagram DiagramPie;
    LineDiagram DiagramLine, DiagramArea;
    // The diagram shown (the first is columns when none is active).
    TcxChartDiagramKind ActiveDiagram() const;
    void SetActiveDiagram(TcxChartDiagramKind kind);

    struct {
        TcxChartPartPosition Position = cppDefault;
    } Legend;
    struct {
        TcxToolBoxBorder Border = tbSingle;
        bool CustomizeButton = false;
        bool DiagramSelector = false;
    } ToolBox;

    // Draws the chart again with the settings above.
    void Refresh();
    QChartView *ChartView() const { return m_chart; }

    void StoreToStream(QByteArray &stream) const override;
    void RestoreFromStream(const QByteArray &stream) override;

private:
    QPointer<TDataSource> m_source;
    TDataSetModel *m_model = nullptr;
    QChartView *m_chart;
    QList<TcxGridDBChartSeries *> m_series;
};
