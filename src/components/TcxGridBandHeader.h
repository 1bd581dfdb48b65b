#pragma once

#include <QWidget>

class TcxGridDBBandedTableView;

// The band captions above a banded view's column headers, each spanning the
// shown columns of its band.
class TcxGridBandHeader : public QWidget
{
    Q_OBJECT
public:
    explicit TcxGridBandHeader(TcxGridDBBandedTableView *view);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TcxGridDBBandedTableView *m_view;
};
