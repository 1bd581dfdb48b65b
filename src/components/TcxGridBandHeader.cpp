/*
 * Paints a strip of band captions for a banded view: for each visible band it finds the horizontal
 * span covered by that band's shown column sections in the table's header and draws a framed
 * caption box centred over that span. Section positions are in the header viewport's coordinates
 * and are shifted by x0 into this widget's coordinates.
 */
#include "TcxGridBandHeader.h"

#include "TDataSetModel.h"
#include "TcxGridBand.h"
#include "TcxGridDBBandedTableView.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

#include <climits>

TcxGridBandHeader::TcxGridBandHeader(TcxGridDBBandedTableView *view) : QWidget(view), m_view(view)
{
}

QSize TcxGridBandHeader::sizeHint() const
{
    // One text line plus 6 pixels of padding; a width of 0 leaves the width to the layout.
    return {0, fontMetrics().height() + 6};
}

void TcxGridBandHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    QHeaderView *h = m_view->Table()->horizontalHeader();
    // Siblings: both measured from the view.
    const int x0 = m_view->Table()->viewport()->mapTo(m_view, QPoint(0, 0)).x() -
                   mapTo(m_view, QPoint(0, 0)).x();
    for (int b = 0; b < m_view->BandCount(); ++b) {
        const TcxGridBand *band = m_view->Bands(b);
        if (!band->Visible())
            continue;
        // The span starts inverted (left past right) so the first shown column sets both edges; if
        // no column of the band is shown, it stays inverted and the band is skipped below.
        int esquerda = INT_MAX, direita = INT_MIN;
        for (int i = 0; i < m_view->ColumnCount(); ++i) {
            const TcxGridDBColumn *c = m_view->Columns(i);
            const int logical = m_view->Model()->ColumnOfField(c->FieldName());
            // A column adds nothing to the span if it belongs to another band, its field is not in
            // the model, or its section is hidden.
            if (c->BandIndex() != b || logical < 0 || h->isSectionHidden(logical))
                continue;
            esquerda = std::min(esquerda, h->sectionViewportPosition(logical));
            direita =
                std::max(direita, h->sectionViewportPosition(logical) + h->sectionSize(logical));
        }
        if (esquerda > direita)
            continue;
        // Example: sections at viewport x 0..80 and 80..200 give a span of 0..200; with x0 = 30
        // the box runs from 30 to 230 at full height.
        const QRect r(x0 + esquerda, 0, direita - esquerda, height());
        // Shrinking by one pixel keeps the frame's right and bottom edges inside the widget.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r, Qt::AlignCenter, band->Caption());
    }
}
