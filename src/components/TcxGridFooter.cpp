/*
 * Paints each column's summary text right under that column, at the header section's current
 * position and width.
 */
#include "TcxGridFooter.h"

#include "TDataSetModel.h"
#include "TcxGridDBTableView.h"
#include "TcxStyle.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

TcxGridFooter::TcxGridFooter(TcxGridDBTableView *view) : QWidget(view), m_view(view) {}

QSize TcxGridFooter::sizeHint() const
{
    // Six pixels beyond the font height leave room above and below the text.
    return {0, fontMetrics().height() + 6};
}

void TcxGridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fundo =
        m_view->Styles.Footer ? ColorToQColor(m_view->Styles.Footer->Color()) : QColor();
    // An invalid or absent footer style falls back to the palette's button colour.
    p.fillRect(rect(), fundo.isValid() ? fundo : palette().color(QPalette::Button));
    QHeaderView *h = m_view->Table()->horizontalHeader();
    // Siblings: both measured from the view.
    const int x0 = m_view->Table()->viewport()->mapTo(m_view, QPoint(0, 0)).x() -
                   mapTo(m_view, QPoint(0, 0)).x();
    for (int i = 0; i < m_view->ColumnCount(); ++i) {
        const TcxGridDBColumn *c = m_view->Columns(i);
        const int logical = m_view->Model()->ColumnOfField(c->FieldName());
        // Unmapped, hidden or summary-less columns draw nothing, leaving the background.
        if (logical < 0 || h->isSectionHidden(logical) || c->FooterSummaryKind() == skNone)
            continue;
        const QRect r(x0 + h->sectionViewportPosition(logical), 0, h->sectionSize(logical),
                      height());
        // The text is inset three pixels on each side and right-aligned.
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                   m_view->FooterText(c));
    }
}
