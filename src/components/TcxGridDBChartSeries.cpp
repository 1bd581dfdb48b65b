/*
 * Series setters store the new value and redraw the owning chart view, but skip the redraw when
 * the value is unchanged.
 */
#include "TcxGridDBChartSeries.h"

#include "TcxGridDBChartView.h"

TcxGridDBChartSeries::TcxGridDBChartSeries(TcxGridDBChartView *view, const QString &name)
    : QObject(view), m_view(view)
{
    setObjectName(name);
}

void TcxGridDBChartSeries::SetFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    m_view->Refresh();
}

void TcxGridDBChartSeries::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_view->Refresh();
}
