#pragma once

#include <QtGlobal>

#include <atomic>

// A bound on the memory that the frames in flight on all of a server's
// connections may hold together: the bytes of frames still being assembled
// and of a frame being unfiltered (deciphered, inflated). One client cannot
// be stopped from sending a large frame, but many clients together must not
// take the process down; a connection whose next step would go past the
// limit is refused that step (and dropped) while the others go on.
//
// Held() never exceeds Limit(): every share grows only through Take, which
// refuses rather than overshoots. Safe from any thread.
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
        qint64 Size() const { return m_size; }
        qint64 Limit() const { return m_budget ? m_budget->Limit() : -1; }

    private:
        TWireMemoryBudget *m_budget;
        qint64 m_size = 0;
    };

private:
    bool Take(qint64 bytes);
    void Give(qint64 bytes) { m_held.fetch_sub(bytes); }

    const qint64 m_limit;
    std::atomic<qint64> m_held{0};
    std::atomic<qint64> m_peak{0};
};
