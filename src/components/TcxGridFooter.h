#pragma once

#include <QWidget>

class TcxGridDBTableView;

// The footer of a table view: each column's summary under that column,
// following the header's widths, order and scrolling.
class TcxGridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit TcxGridFooter(TcxGridDBTableView *view);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TcxGridDBTableView *m_view;
};
