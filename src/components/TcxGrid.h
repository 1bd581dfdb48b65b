#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class TcxCustomGridView;
class TcxGridLevel;

// A grid: a tree of levels, each showing a view. The root level's child
// levels are shown as tabs (on top when the root level says so); the view
// of the chosen level is the active view, on which the grid's operations
// act. Paint runs after every painting of the grid.
class TcxGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TcxGrid(QWidget *parent = nullptr);
    ~TcxGrid() override;

    TcxGridLevel *Levels() const { return m_root; }
    // Options of the root level (its detail tabs' position).
    TcxGridLevel *RootLevel() const { return m_root; }

    // Creates a view of class V owned by the grid.
    template <class V> V *CreateView(const QString &name)
    {
        auto *v = new V(nullptr);
        v->SetName(name);
        AdoptView(v);
        return v;
    }
    int ViewCount() const { return int(m_views.size()); }
    TcxCustomGridView *Views(int index) const { return m_views.value(index); }

    TcxGridLevel *ActiveLevel() const { return m_activeLevel; }
    void SetActiveLevel(TcxGridLevel *level);
    TcxCustomGridView *ActiveView() const;
    QTabBar *Tabs() const { return m_tabs; }

    // Brings the tabs and the shown view in line with the levels.
    void LayoutChanged();

signals:
    void ActiveViewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    // After the grid painted itself.
    virtual void Paint() {}

private:
    void AdoptView(TcxCustomGridView *view);
    QList<TcxGridLevel *> TabLevels() const;

    TcxGridLevel *m_root;
    TcxGridLevel *m_activeLevel = nullptr;
    QList<TcxCustomGridView *> m_views;
    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    bool m_updating = false;
};
