#pragma once

#include <QHash>
#include <QMutex>

// Slows down guessing of a user's password through the server's checks.
// A check that fails is answered only after a delay, and the failed
// answers for one user queue behind one another however many connections
// ask, so that a user's password can be tried about once per delay from
// the whole network; one connection answers its calls in turn, so it gets
// at most one failed answer per delay too, whichever users it tries. A
// check that succeeds is never delayed: a guesser cannot keep the user out.
// Users without a recent failure hold no entry, so the table stays as small
// as the failures in flight. Safe from any thread.
class TFailedPasswordThrottle
{
public:
    explicit TFailedPasswordThrottle(int delayMs = DefaultDelayMs);

    // A check of `usuario`'s password failed now: how long to wait before
    // answering it. The turn is taken at once, so that failures arriving
    // together are answered one delay apart.
    int Failed(qint32 usuario);

    int DelayMs() const { return m_delayMs; }

    static constexpr int DefaultDelayMs = 1000;

private:
    const int m_delayMs;
    QMutex m_mutex;
    // The time (ms since the epoch) of the last failed answer handed out
    // for the user; the next one comes at least a delay later.
    QHash<qint32, qint64> m_lastAnswerMs;
};
