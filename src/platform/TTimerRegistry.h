#pragma once

#include <QList>
#include <QString>

class QObject;
class TTimer;

// Every live TTimer of the program, in the order they were made. Timers add
// and remove themselves; the registry owns none of them.
//
// Owners stand in for the forms and data modules the timers belong to: an
// owner is a form when it is a widget and a data module otherwise. An owner
// counts as owned by the application when it has no parent or the
// application object is its parent (a form shown inside another window, or
// a module made by another module, is owned by that one instead).
//
// UI thread only.
class TTimerRegistry
{
public:
    static QList<TTimer *> Timers();
    // The owners of live timers: the forms first, then the data modules,
    // each group in the order its first timer was made.
    static QList<QObject *> Owners();
    // The timers owned directly by `owner`, in the order they were made.
    static QList<TTimer *> TimersOf(const QObject *owner);
    // The first owner owned by the application whose name is `name`;
    // nullptr for an empty name or when there is none.
    static QObject *FindApplicationOwner(const QString &name);
    static bool OwnedByApplication(const QObject *owner);

private:
    friend class TTimer;
    static void Add(TTimer *timer);
    static void Remove(TTimer *timer);
};
