/*
 * Places one line editor over each shown column of a table view so that typing in it sets that
 * column's filter. Rebuild makes the editors from the view's columns, and Reposition lines them up
 * with the header's sections. Both read the same column-to-model mapping, ColumnOfField, to find
 * each column's header section. After a rebuild, Reposition must run again whenever sections move,
 * resize or scroll, because the editors are placed only there.
 */
#include "TcxGridFilterRow.h"

#include "TDataSetModel.h"
#include "TcxGridDBTableView.h"
#include "TextosGrade.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

TcxGridFilterRow::TcxGridFilterRow(TcxGridDBTableView *view) : QWidget(view), m_view(view) {}

QSize TcxGridFilterRow::sizeHint() const
{
    // The row is as tall as a default line edit, so the frameless editors fill it exactly.
    return {0, QLineEdit().sizeHint().height()};
}

void TcxGridFilterRow::Rebuild()
{
    // Editors are children of this widget, so deleting them also removes them from the screen
    // before the new set is made.
    qDeleteAll(m_edits);
    m_edits.clear();
    QHeaderView *h = m_view->Table()->horizontalHeader();
    for (int i = 0; i < m_view->ColumnCount(); ++i) {
        TcxGridDBColumn *c = m_view->Columns(i);
        const int logical = m_view->Model()->ColumnOfField(c->FieldName());
        // Columns with no model column or with a hidden section get no editor, so Editor returns
        // null for them.
        if (logical < 0 || h->isSectionHidden(logical))
            continue;
        auto *e = new QLineEdit(this);
        e->setText(c->Filter());
        e->setPlaceholderText(TextoGrade(TTextoGrade::GradeDefinirFiltro));
        e->setFrame(false);
        // textEdited fires only for the user's typing, not for setText above; using the column as
        // context ends the connection when the column is destroyed.
        connect(e, &QLineEdit::textEdited, c, [c](const QString &t) { c->SetFilter(t); });
        m_edits.insert(c, e);
        e->show();
    }
    Reposition();
}

void TcxGridFilterRow::Reposition()
{
    QHeaderView *h = m_view->Table()->horizontalHeader();
    // Siblings: both measured from the view.
    const int x0 = m_view->Table()->viewport()->mapTo(m_view, QPoint(0, 0)).x() -
                   mapTo(m_view, QPoint(0, 0)).x();
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        const int logical = m_view->Model()->ColumnOfField(it.key()->FieldName());
        it.value()->setGeometry(x0 + h->sectionViewportPosition(logical), 0,
                                h->sectionSize(logical), height());
    }
}
