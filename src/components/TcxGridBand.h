#pragma once

#include <QObject>
#include <QString>

class TcxGridDBBandedTableView;

// A band of a banded table view: a caption over a group of columns. Its
// position, visibility and width are part of the view's stored layout.
class TcxGridBand : public QObject
{
    Q_OBJECT
public:
    TcxGridBand(TcxGridDBBandedTableView *view, int id, const QString &caption);

    // Fixed at creation: names the band in a stored layout whatever its
    // position.
    int Id() const { return m_id; }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // 0 sizes the band to its columns.
    int Width() const { return m_width; }
    void SetWidth(int width);
    // Position among the view's bands; columns name their band by it.
    int Index() const;
    void SetIndex(int index);

private:
    TcxGridDBBandedTableView *m_view;
    int m_id;
    QString m_caption;
    bool m_visible = true;
    int m_width = 0;
};
