/*
 * Counts ungreeted connections per address under one mutex: Take raises a count up to the cap,
 * Release lowers it and drops the entry at zero, and Held reads it, 0 when absent.
 */
#include "TGreetingSlots.h"

#include <QMutexLocker>

// A cap below 1 becomes 1, so every address can hold at least one connection.
TGreetingSlots::TGreetingSlots(int perAddress) : m_perAddress(qMax(1, perAddress)) {}

bool TGreetingSlots::Take(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    int &held = m_held[address];
    if (held >= m_perAddress)
        return false;
    ++held;
    return true;
}

void TGreetingSlots::Release(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_held.find(address);
    if (it == m_held.end())
        return;
    // Only addresses with a connection waiting are kept.
    if (--it.value() <= 0)
        m_held.erase(it);
}

int TGreetingSlots::Held(const QString &address) const
{
    QMutexLocker lock(&m_mutex);
    return m_held.value(address);
}
