#pragma once

#include <QHash>
#include <QWidget>

class QLineEdit;
class TcxGridDBColumn;
class TcxGridDBTableView;

// The filter row of a table view: an editor above each shown column; what
// the user types there becomes the column's filter at once.
class TcxGridFilterRow : public QWidget
{
    Q_OBJECT
public:
    explicit TcxGridFilterRow(TcxGridDBTableView *view);

    // Editors for the shown columns, placed under their headers.
    void Rebuild();
    void Reposition();
    QLineEdit *Editor(const TcxGridDBColumn *column) const { return m_edits.value(column); }
    QSize sizeHint() const override;

private:
    TcxGridDBTableView *m_view;
    QHash<const TcxGridDBColumn *, QLineEdit *> m_edits;
};
