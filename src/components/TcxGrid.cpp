/*
 * Shows the root level's child levels as tabs over a stack of the grid's views, switching the
 * stack to the active level's view. LayoutChanged rebuilds the tabs from the levels and runs again
 * whenever a level reports a change; SetActiveLevel runs it after picking a level. m_updating
 * keeps the tab bar's own index changes during a rebuild from choosing a level.
 */
#include "TcxGrid.h"

#include "TcxCustomGridView.h"
#include "TcxGridLevel.h"

#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

TcxGrid::TcxGrid(QWidget *parent) : QWidget(parent), m_root(new TcxGridLevel(this))
{
    m_root->setObjectName(QStringLiteral("RootLevel"));
    auto *layout = new QVBoxLayout(this);
    // A one-pixel border of the grid's own, so that the grid always has
    // something of its own to paint and Paint runs whenever it is painted.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setVisible(false);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (!m_updating)
            SetActiveLevel(TabLevels().value(i));
    });
    connect(m_root, &TcxGridLevel::Changed, this, &TcxGrid::LayoutChanged);
}

TcxGrid::~TcxGrid() = default;

void TcxGrid::AdoptView(TcxCustomGridView *view)
{
    m_views.append(view);
    m_stack->addWidget(view);
}

QList<TcxGridLevel *> TcxGrid::TabLevels() const
{
    QList<TcxGridLevel *> out;
    for (int i = 0; i < m_root->Count(); ++i)
        out << m_root->Items(i);
    return out;
}

TcxCustomGridView *TcxGrid::ActiveView() const
{
    return m_activeLevel ? m_activeLevel->GridView() : nullptr;
}

void TcxGrid::SetActiveLevel(TcxGridLevel *level)
{
    // Null and the current level are ignored, so choosing the same tab again does not emit
    // ActiveViewChanged.
    if (!level || level == m_activeLevel)
        return;
    m_activeLevel = level;
    LayoutChanged();
    emit ActiveViewChanged();
    update();
}

void TcxGrid::LayoutChanged()
{
    const QList<TcxGridLevel *> niveis = TabLevels();
    for (TcxGridLevel *l : niveis)
        connect(l, &TcxGridLevel::Changed, this, &TcxGrid::LayoutChanged, Qt::UniqueConnection);
    if (!niveis.contains(m_activeLevel))
        m_activeLevel = niveis.value(0);
    m_updating = true;
    while (m_tabs->count() > niveis.size())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < niveis.size(); ++i) {
        const QString texto =
            niveis[i]->Caption().isEmpty() ? niveis[i]->objectName() : niveis[i]->Caption();
        if (i < m_tabs->count())
            m_tabs->setTabText(i, texto);
        else
            m_tabs->addTab(texto);
    }
    m_tabs->setCurrentIndex(int(niveis.indexOf(m_activeLevel)));
    // With a single level there is nothing to choose, so the tabs stay hidden.
    m_tabs->setVisible(m_root->Options.DetailTabsPosition == dtpTop && niveis.size() > 1);
    m_updating = false;
    if (TcxCustomGridView *v = ActiveView())
        m_stack->setCurrentWidget(v);
}

void TcxGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.end();
    Paint();
}
