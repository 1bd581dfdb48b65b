#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Plays the user in front of the modal windows that the code under test
// opens with exec(): each window that comes up is handed to the next step
// given with Then(), or to the step given with Always() when none is left.
// A step that leaves its window open (a failed check inside it), a window no
// step expected, and any window still open at the deadline are cancelled
// with done(), which ends exec() even for a message box that ignores
// closing, so a test never hangs on a dialog.
//
// Construct it before the call that opens the windows; it answers while
// that call's own event loop runs.
class TDialogResponder : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;

    explicit TDialogResponder(int deadlineMs = 20000);
    ~TDialogResponder() override;
    TDialogResponder(const TDialogResponder &) = delete;
    TDialogResponder &operator=(const TDialogResponder &) = delete;

    TDialogResponder &Then(Step step);
    // A step for a window of class T; a window of another class is
    // cancelled and counted as unexpected instead.
    template <typename T> TDialogResponder &Then(std::function<void(T *)> step)
    {
        return Then(Typed<T>(std::move(step)));
    }
    TDialogResponder &Always(Step step);
    template <typename T> TDialogResponder &Always(std::function<void(T *)> step)
    {
        return Always(Typed<T>(std::move(step)));
    }

    // Runs the event loop until `count` windows have been answered or the
    // deadline passes; true when they were.
    bool WaitFor(int count);

    int Seen() const { return m_seen; }
    int Unexpected() const { return m_unexpected; }
    // A window was still open when the deadline passed.
    bool Expired() const { return m_expired; }
    // Windows the responder closed itself: unexpected ones, ones a step
    // left open, ones still open at the deadline.
    int Cancelled() const { return m_cancelled; }
    // Every step ran and closed its window, and nothing else came up.
    bool Done() const { return m_steps.empty() && m_cancelled == 0; }

    // Ends the window's exec() without choosing anything.
    static void Cancel(QWidget *window);

private:
    template <typename T> Step Typed(std::function<void(T *)> step)
    {
        return [this, step = std::move(step)](QWidget *w) {
            if (T *t = qobject_cast<T *>(w))
                step(t);
            else
                ++m_unexpected; // left open: the responder cancels it
        };
    }
    void Poll();

    std::deque<Step> m_steps;
    Step m_always;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
    // Windows whose step is still running (it may run a nested event loop).
    QList<QPointer<QWidget>> m_inHand;
    int m_seen = 0;
    int m_unexpected = 0;
    int m_cancelled = 0;
    bool m_expired = false;
};
