/*
 * Each band setter stores its value and then has the owning view redraw its columns; the band's
 * position is not held by the band but read from and moved by the view.
 */
#include "TcxGridBand.h"

#include "TcxGridDBBandedTableView.h"

TcxGridBand::TcxGridBand(TcxGridDBBandedTableView *view, int id, const QString &caption)
    : QObject(view), m_view(view), m_id(id), m_caption(caption)
{
}

void TcxGridBand::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_view->ColumnsChanged();
}

void TcxGridBand::SetVisible(bool visible)
{
    m_visible = visible;
    m_view->ColumnsChanged();
}

void TcxGridBand::SetWidth(int width)
{
    m_width = width;
    m_view->ColumnsChanged();
}

int TcxGridBand::Index() const
{
    return m_view->BandIndexOf(this);
}

void TcxGridBand::SetIndex(int index)
{
    m_view->MoveBand(this, index);
}
