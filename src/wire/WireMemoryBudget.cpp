#include "WireMemoryBudget.h"

bool TWireMemoryBudget::Take(qint64 bytes)
{
    qint64 held = m_held.load();
    do {
        if (held + bytes > m_limit)
            return false;
    } while (!m_held.compare_exchange_weak(held, held + bytes));
    const qint64 now = held + bytes;
    qint64 peak = m_peak.load();
    while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
    }
    return true;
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
