/*
 * Levels hold a caption, one view and child levels; each change emits Changed.
 */
#include "TcxGridLevel.h"

#include "TcxCustomGridView.h"

TcxGridLevel::TcxGridLevel(QObject *parent) : QObject(parent) {}

void TcxGridLevel::SetCaption(const QString &caption)
{
    m_caption = caption;
    emit Changed();
}

void TcxGridLevel::SetGridView(TcxCustomGridView *view)
{
    // The previous view's back pointer is cleared so it no longer names this level.
    if (m_view)
        m_view->m_level = nullptr;
    m_view = view;
    if (view)
        view->m_level = this;
    emit Changed();
}

TcxGridLevel *TcxGridLevel::Add(const QString &name)
{
    // The child is owned through its QObject parent, which is also what ParentLevel reads.
    auto *level = new TcxGridLevel(this);
    level->setObjectName(name);
    m_items.append(level);
    emit Changed();
    return level;
}
