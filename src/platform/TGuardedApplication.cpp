#include "TGuardedApplication.h"

#include "TApplication.h"

bool TGuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        TApplication::Instance()->HandleException(std::current_exception());
        // The event counts as handled: it goes to no parent.
        return true;
    }
}
