/*
 * Keeps a SQLite failure's result code and fetch flag next to its message.
 */
#include "ESqliteError.h"

#include <sqlite3.h>

ESqliteError::ESqliteError(const QString &message, int code, bool inFetch)
    : EServerError(message), m_code(code), m_inFetch(inFetch)
{
}

bool ESqliteError::IsBusy() const
{
    // Extended codes keep their primary code in the low byte, and the database layer's own
    // negative codes never count as busy.
    const int primary = m_code & 0xff;
    return m_code > 0 && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

ESqliteError ESqliteError::WithContext(const QString &context) const
{
    return ESqliteError(context + u": "_qs + Message(), m_code, m_inFetch);
}
