#pragma once

#include <QObject>

// The program's request to end. Code that finds the program cannot go on
// (a refused server library at start-up, say) asks for the end and goes on
// with what it was doing; the end comes when control is back in the main
// loop: a running loop is left at its next turn, and the start-up checks
// Terminated() before it enters the loop. UI thread only.
class TApplication : public QObject
{
    Q_OBJECT
public:
    static TApplication *Instance();

    void Terminate();
    bool Terminated() const { return m_terminated; }

signals:
    // Emitted by every Terminate(), before the main loop is asked to end.
    void TerminateRequested();

private:
    TApplication() = default;
    bool m_terminated = false;
};
