#include "TFailedHelloThrottle.h"

#include <QDateTime>
#include <QMutexLocker>

TFailedHelloThrottle::TFailedHelloThrottle(int firstDelayMs, int maxDelayMs)
    : m_firstDelayMs(qMax(0, firstDelayMs)), m_maxDelayMs(qMax(m_firstDelayMs, maxDelayMs))
{
}

int TFailedHelloThrottle::Delay(int failures) const
{
    if (failures <= 0)
        return 0;
    qint64 delay = m_firstDelayMs;
    for (int i = 1; i < failures && delay < m_maxDelayMs; ++i)
        delay *= 2;
    return int(qMin<qint64>(delay, m_maxDelayMs));
}

TFailedHelloThrottle::TEntry &TFailedHelloThrottle::Entry(const QString &address, qint64 now)
{
    if (m_entries.size() >= MaxAddresses && !m_entries.contains(address)) {
        m_entries.removeIf(
            [now](const auto &it) { return now - it.value().LastFailureMs > ForgetAfterMs; });
        // Still full: starting the table over keeps it bounded; an address
        // loses its record only when thousands of others fail meanwhile.
        if (m_entries.size() >= MaxAddresses)
            m_entries.clear();
    }
    TEntry &e = m_entries[address];
    if (e.Failures > 0 && now - e.LastFailureMs > ForgetAfterMs)
        e = TEntry();
    return e;
}

int TFailedHelloThrottle::Failed(const QString &address)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QMutexLocker lock(&m_mutex);
    TEntry &e = Entry(address, now);
    ++e.Failures;
    e.LastFailureMs = now;
    return e.Failures;
}
