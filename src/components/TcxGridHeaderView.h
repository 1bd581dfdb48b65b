#pragma once

#include <QHeaderView>

// The column header of a table view. With filter buttons on, each section
// shows a drop-down arrow at its right edge; a press there asks for the
// column's filter list instead of sorting or dragging the column.
class TcxGridHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit TcxGridHeaderView(QWidget *parent = nullptr);

    void SetFilterButtons(bool on);
    bool FilterButtons() const { return m_filterButtons; }
    // The button's rectangle of a section, in viewport coordinates.
    QRect FilterButtonRect(int logicalIndex) const;

signals:
    void FilterButtonClicked(int logicalIndex, const QPoint &globalPos);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect ButtonIn(const QRect &section) const;

    bool m_filterButtons = false;
};
