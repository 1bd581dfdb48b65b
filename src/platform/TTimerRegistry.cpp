#include "TTimerRegistry.h"

#include "TTimer.h"

#include <QCoreApplication>
#include <QWidget>

namespace
{

QList<TTimer *> &timers()
{
    static QList<TTimer *> list;
    return list;
}

} // namespace

void TTimerRegistry::Add(TTimer *timer)
{
    timers().append(timer);
}

void TTimerRegistry::Remove(TTimer *timer)
{
    timers().removeOne(timer);
}

QList<TTimer *> TTimerRegistry::Timers()
{
    return timers();
}

QList<QObject *> TTimerRegistry::Owners()
{
    QList<QObject *> forms;
    QList<QObject *> modules;
    for (TTimer *t : timers()) {
        QObject *owner = t->parent();
        if (!owner)
            continue;
        QList<QObject *> &group = owner->isWidgetType() ? forms : modules;
        if (!group.contains(owner))
            group.append(owner);
    }
    return forms + modules;
}

QList<TTimer *> TTimerRegistry::TimersOf(const QObject *owner)
{
    QList<TTimer *> list;
    for (TTimer *t : timers())
        if (owner && t->parent() == owner)
            list.append(t);
    return list;
}

bool TTimerRegistry::OwnedByApplication(const QObject *owner)
{
    if (!owner)
        return false;
    const QObject *parent = owner->parent();
    return parent == nullptr || parent == QCoreApplication::instance();
}

QObject *TTimerRegistry::FindApplicationOwner(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (QObject *owner : Owners())
        if (owner->objectName() == name && OwnedByApplication(owner))
            return owner;
    return nullptr;
}
