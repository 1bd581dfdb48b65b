/*
 * Take grows the shared total with a compare-and-swap loop that refuses rather than overshoots,
 * and raises the peak the same way. Give shrinks the total and wakes waiters only when some are
 * counted. TShare::Resize moves its own size through these. ResizeWithin adds a wait on m_room
 * under m_mutex and counts itself in m_waiting for the whole wait.
 */
#include "WireMemoryBudget.h"

#include <chrono>

bool TWireMemoryBudget::Take(qint64 bytes, qint64 keepFree)
{
    qint64 held = m_held.load();
    do {
        if (held + bytes + keepFree > m_limit)
            return false;
    } while (!m_held.compare_exchange_weak(held, held + bytes));
    const qint64 now = held + bytes;
    qint64 peak = m_peak.load();
    while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
    }
    return true;
}

void TWireMemoryBudget::Give(qint64 bytes)
{
    m_held.fetch_sub(bytes);
    if (m_waiting.load() > 0)
        WakeWaiters();
}

void TWireMemoryBudget::WakeWaiters()
{
    {
        // The empty locked block waits until a share that has just failed its Take under the mutex
        // is asleep on m_room, so the notify below reaches it.
        const std::lock_guard lock(m_mutex);
    }
    m_room.notify_all();
}

bool TWireMemoryBudget::TShare::Resize(qint64 bytes)
{
    if (bytes < 0)
        bytes = 0;
    if (m_budget) {
        if (bytes > m_size) {
            if (!m_budget->Take(bytes - m_size))
                return false;
        } else if (bytes < m_size) {
            m_budget->Give(m_size - bytes);
        }
    }
    m_size = bytes;
    return true;
}

TWireMemoryBudget::TWait
TWireMemoryBudget::TShare::ResizeWithin(qint64 bytes, QDeadlineTimer deadline,
                                        const std::function<bool()> &stopped)
{
    if (bytes <= m_size || !m_budget) {
        Resize(bytes);
        return TWait::Taken;
    }
    TWireMemoryBudget &b = *m_budget;
    const qint64 growth = bytes - m_size;
    // With limit 800 the kept room is at most 100: growing a share from 0 to 750 needs 850 and is
    // TooLarge; growing it to 500 needs 600 and may wait.
    if (m_size + growth + b.KeepFreeFor(growth) > b.m_limit)
        return TWait::TooLarge;
    if (b.Take(growth, b.KeepFreeFor(growth))) {
        m_size = bytes;
        return TWait::Taken;
    }
    std::unique_lock lock(b.m_mutex);
    ++b.m_waiting;
    TWait result = TWait::TimedOut;
    for (;;) {
        if (b.Take(growth, b.KeepFreeFor(growth))) {
            m_size = bytes;
            result = TWait::Taken;
            break;
        }
        if (stopped && stopped()) {
            result = TWait::Stopped;
            break;
        }
        if (deadline.hasExpired())
            break;
        if (deadline.isForever())
            b.m_room.wait(lock);
        else
            b.m_room.wait_until(lock, deadline.deadline<std::chrono::steady_clock>());
    }
    --b.m_waiting;
    return result;
}
