#include "TApplication.h"

#include <QCoreApplication>
#include <QThread>

TApplication *TApplication::Instance()
{
    static TApplication instance;
    return &instance;
}

void TApplication::Terminate()
{
    m_terminated = true;
    emit TerminateRequested();
    // A loop that is running ends at its next turn; before the main loop
    // starts, the start-up sees Terminated().
    if (auto *app = QCoreApplication::instance(); app && QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}
