#pragma once

#include <QApplication>

// The QApplication the program and its tests run on. Every event passes
// through notify(); an error that a handler let escape is shown by
// TApplication::HandleException there, so it never unwinds Qt's event loop.
// Handlers of our own run their work through GuardEvent, which shows the
// error at once; this is the net under everything else (a slot of a screen
// connected to a button, say).
class TGuardedApplication : public QApplication
{
public:
    TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receiver, QEvent *event) override;
};
