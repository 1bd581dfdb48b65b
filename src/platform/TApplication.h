#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <utility>

// The program's request to end, and its last word on errors. Code that finds
// the program cannot go on (a refused server library at start-up, say) asks
// for the end and goes on with what it was doing; the end comes when
// control is back in the main loop: a running loop is left at its next
// turn, and the start-up checks Terminated() before it enters the loop.
//
// An error that an event handler lets escape is shown here as an error
// message and goes no further: Qt's event loop is never unwound by an
// exception. Handlers run their work through GuardEvent; TGuardedApplication
// catches what still slips past one. UI thread only.
class TApplication : public QObject
{
    Q_OBJECT
public:
    static TApplication *Instance();

    void Terminate();
    bool Terminated() const { return m_terminated; }
    // The program starts once in a process, not ended. A process that
    // starts it again after an end (a test program, case after case) begins
    // each start with this, so that one start's end is not the next one's.
    void ClearTerminated() { m_terminated = false; }

    // The caption of the error messages; the application's display name
    // (the program's title) until set.
    QString Title() const;
    void SetTitle(const QString &title) { m_title = title; }

    // Shows the error held by `error`: EAbort silently ends the work, any
    // other error becomes an error message with an OK button.
    void HandleException(std::exception_ptr error);
    // The message of an error as the user sees it: its text, with a "."
    // added when the text ends in a character that sorts after ".".
    void ShowException(const QString &message);

signals:
    // Emitted by every Terminate(), before the main loop is asked to end.
    void TerminateRequested();

private:
    TApplication() = default;
    bool m_terminated = false;
    QString m_title;
};

// Runs the work of an event handler; an error it lets escape is shown by
// TApplication::HandleException. Answers whether the work ran to its end.
template <class Work> bool GuardEvent(Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        TApplication::Instance()->HandleException(std::current_exception());
        return false;
    }
}
