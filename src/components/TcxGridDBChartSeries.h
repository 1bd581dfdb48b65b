#pragma once

#include <QObject>
#include <QString>

class TcxGridDBChartView;

// A series of a chart view: the field whose values it draws, under the
// component name screens find it by ("serVendas_VLR"). A hidden series is
// left out of the drawing. The view owns its series.
class TcxGridDBChartSeries : public QObject
{
    Q_OBJECT
public:
    TcxGridDBChartSeries(TcxGridDBChartView *view, const QString &name);

    QString Name() const { return objectName(); }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

private:
    TcxGridDBChartView *m_view;
    QString m_fieldName;
    bool m_visible = true;
};
