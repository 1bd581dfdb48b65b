/*
 * Answers modal windows by polling: a 10 ms timer looks at the active modal widget, hands each new
 * window the next queued step (or the Always() step), and runs that step from a zero-delay timer.
 * Windows no step wants, windows a step leaves open, and windows found after the deadline are
 * cancelled and counted.
 */
#include "DialogResponder.h"

#include <QApplication>
#include <QDialog>

TDialogResponder::TDialogResponder(int deadlineMs) : m_deadline(deadlineMs)
{
    connect(&m_timer, &QTimer::timeout, this, &TDialogResponder::Poll);
    // The timer's events are delivered by whatever event loop is running, including the nested
    // loop of a dialog's exec().
    m_timer.start(10);
}

TDialogResponder::~TDialogResponder() = default;

TDialogResponder &TDialogResponder::Then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

TDialogResponder &TDialogResponder::Always(Step step)
{
    m_always = std::move(step);
    return *this;
}

bool TDialogResponder::WaitFor(int count)
{
    // Loops on while a step is still in hand even after `count` is reached, so that step's own
    // windows and its final cancel happen before returning. For example, with count 1 and one step
    // running, it waits until that step's timer has finished.
    while ((m_seen < count || !m_inHand.isEmpty()) && !m_deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return m_seen >= count;
}

void TDialogResponder::Cancel(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

void TDialogResponder::Poll()
{
    QWidget *window = QApplication::activeModalWidget();
    // A window whose step is still running stays the active modal widget, so it is skipped here
    // rather than counted twice.
    if (!window || !window->isVisible() || m_inHand.contains(window))
        return;
    // After the deadline, a new window is cancelled without using up a step, so Done() turns false
    // through m_cancelled.
    if (m_deadline.hasExpired()) {
        m_expired = true;
        ++m_cancelled;
        Cancel(window);
        return;
    }
    ++m_seen;
    Step step;
    // Queued steps are used up in order; m_always is copied rather than moved, so it answers every
    // later window.
    if (!m_steps.empty()) {
        step = std::move(m_steps.front());
        m_steps.pop_front();
    } else {
        step = m_always;
    }
    if (!step) {
        ++m_unexpected;
        ++m_cancelled;
        Cancel(window);
        return;
    }
    // The step runs from a timer of its own: a timer's handler is never
    // entered again while it runs, and the poll must go on answering the
    // windows that the step itself opens.
    QPointer<QWidget> guard(window);
    m_inHand.append(guard);
    QTimer::singleShot(0, this, [this, guard, step = std::move(step)] {
        if (guard)
            step(guard);
        // Removing nulls also drops entries whose windows were destroyed meanwhile; left in place,
        // they would keep WaitFor looping until the deadline.
        m_inHand.removeAll(guard);
        m_inHand.removeAll(nullptr);
        // A window left visible here is cancelled: a Typed step given the wrong class, or a step
        // that stopped early.
        if (guard && guard->isVisible()) {
            ++m_cancelled;
            Cancel(guard);
        }
    });
}
