#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// A bound on memory that many connections of a server hold together, each
// through a share of its own: the frames in flight on the way in (the bytes
// of frames still being assembled and of a frame being unfiltered), or the
// answers on the way out that their clients have not taken yet. One client
// cannot be stopped from sending a large frame or asking for a large answer,
// but many clients together must not take the process down.
//
// Held() never exceeds Limit(): every share grows only through Take, which
// refuses rather than overshoots. A share may grow at once or give up
// (Resize: the frames coming in, whose connection is then dropped), or wait
// for room up to a deadline (ResizeWithin: an answer, which is refused to
// its client when none comes). Safe from any thread.
class TWireMemoryBudget
{
public:
    explicit TWireMemoryBudget(qint64 limit) : m_limit(limit) {}
    TWireMemoryBudget(const TWireMemoryBudget &) = delete;
    TWireMemoryBudget &operator=(const TWireMemoryBudget &) = delete;

    qint64 Limit() const { return m_limit; }
    qint64 Held() const { return m_held.load(); }
    // The most ever held at once since the budget was made.
    qint64 Peak() const { return m_peak.load(); }
    // Shares waiting for room now.
    int Waiting() const { return m_waiting.load(); }
    // Wakes every share waiting for room, so that it looks again at
    // whatever ends its wait (a stop of its connection).
    void WakeWaiters();

    // How a wait for room ended.
    enum class TWait {
        Taken,    // the share has the size asked for
        TooLarge, // the size could never be had, even with nothing else held
        TimedOut, // the deadline passed first
        Stopped   // the caller's stop came first
    };

    // One connection's part of the budget. It follows what the connection
    // holds (Resize) and gives everything back when destroyed. Without a
    // budget it only keeps the size, so that a client's connection runs the
    // same code unbounded.
    class TShare
    {
    public:
        explicit TShare(TWireMemoryBudget *budget = nullptr) : m_budget(budget) {}
        ~TShare() { Resize(0); }
        TShare(const TShare &) = delete;
        TShare &operator=(const TShare &) = delete;

        // Makes this part `bytes` large. Shrinking always succeeds; growing
        // is refused (false, nothing changed) when it would take the budget
        // past its limit.
        bool Resize(qint64 bytes);
        // Gives `bytes` of this part back (no more than it holds).
        void Release(qint64 bytes) { Resize(m_size - qBound<qint64>(0, bytes, m_size)); }
        // Makes this part `bytes` large, waiting for room until `deadline`
        // or until `stopped` answers true (asked again on each wake-up; see
        // WakeWaiters). Shrinking succeeds at once. A growth must leave at
        // least as much free as it takes, up to an eighth of the limit: a
        // few large answers whose clients have stopped reading can then
        // never take the last of the room that small answers to everyone
        // else need. A growth that this rule refuses even when this part
        // would be the only one held fails at once (TooLarge).
        TWait ResizeWithin(qint64 bytes, QDeadlineTimer deadline,
                           const std::function<bool()> &stopped = {});
        qint64 Size() const { return m_size; }
        qint64 Limit() const { return m_budget ? m_budget->Limit() : -1; }

    private:
        TWireMemoryBudget *m_budget;
        qint64 m_size = 0;
    };

private:
    // Takes `bytes` when the budget keeps at least `keepFree` free after it.
    bool Take(qint64 bytes, qint64 keepFree = 0);
    void Give(qint64 bytes);
    // What a growth of `bytes` that waits must leave free.
    qint64 KeepFreeFor(qint64 bytes) const { return qMin(bytes, m_limit / 8); }

    const qint64 m_limit;
    std::atomic<qint64> m_held{0};
    std::atomic<qint64> m_peak{0};
    // Waits for room sleep on m_room; a give that finds a waiter takes the
    // mutex before it wakes them, so that none misses it between its look
    // at the budget and its sleep.
    std::atomic<int> m_waiting{0};
    std::mutex m_mutex;
    std::condition_variable m_room;
};
