/*
 * A horizontal header that can draw a drop-down arrow in each section and turns a left press on
 * that arrow into the FilterButtonClicked signal. ButtonIn gives the one shape used both for
 * painting the arrow and for hit-testing the press, so the drawn arrow and the clickable area
 * always match.
 */
#include "TcxGridHeaderView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TcxGridHeaderView::TcxGridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

void TcxGridHeaderView::SetFilterButtons(bool on)
{
    if (m_filterButtons == on)
        return;
    m_filterButtons = on;
    // Only the viewport is repainted; section sizes do not change.
    viewport()->update();
}

QRect TcxGridHeaderView::ButtonIn(const QRect &section) const
{
    // A square of at most 16 pixels flush with the section's right edge, centred vertically: for a
    // 24-pixel section it spans rows 4 to 19.
    const int lado = std::min(16, section.height());
    return QRect(section.right() - lado, section.top() + (section.height() - lado) / 2, lado, lado);
}

QRect TcxGridHeaderView::FilterButtonRect(int logicalIndex) const
{
    // An empty rectangle contains no point, so presses fall through to normal header handling.
    if (!m_filterButtons || isSectionHidden(logicalIndex))
        return QRect();
    const QRect secao(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex),
                      viewport()->height());
    return ButtonIn(secao);
}

void TcxGridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base painter state is restored before drawing the arrow, so its styling does not leak
    // into the arrow.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!m_filterButtons)
        return;
    QStyleOption opt;
    opt.initFrom(this);
    opt.rect = ButtonIn(rect);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, painter, this);
}

void TcxGridHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (m_filterButtons && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        const int secao = logicalIndexAt(p);
        if (secao >= 0 && FilterButtonRect(secao).contains(p)) {
            // Not passed on: a press on the button neither sorts nor drags.
            emit FilterButtonClicked(secao, event->globalPosition().toPoint());
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}
