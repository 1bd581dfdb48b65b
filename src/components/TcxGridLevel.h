#pragma once

#include <QList>
#include <QObject>

class TcxCustomGridView;

enum TcxGridDetailTabsPosition { dtpNone, dtpLeft, dtpTop };

// A level of a grid: it shows one view and may hold child levels, shown as
// tabs of their parent. The grid owns its levels and views.
class TcxGridLevel : public QObject
{
    Q_OBJECT
public:
    explicit TcxGridLevel(QObject *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TcxCustomGridView *GridView() const { return m_view; }
    void SetGridView(TcxCustomGridView *view);

    TcxGridLevel *Add(const QString &name = QString());
    int Count() const { return int(m_items.size()); }
    TcxGridLevel *Items(int index) const { return m_items.value(index); }
    TcxGridLevel *ParentLevel() const { return qobject_cast<TcxGridLevel *>(parent()); }

    struct {
        TcxGridDetailTabsPosition DetailTabsPosition = dtpNone;
    } Options;

signals:
    void Changed();

private:
    QString m_caption;
    TcxCustomGridView *m_view = nullptr;
    QList<TcxGridLevel *> m_items;
};
