/*
 * Enforces a session's client and time limits from inside each watched connection's progress
 * callback. Watch installs Check on a connection, and Check returns a non-empty reason when the
 * running statement must stop. When the attached connection's write lock began is kept in
 * m_writeSince, sampled by CallEnded, TransactionMsLeft and Check. EndSession keeps the first
 * reason and interrupts both the running connection and the attached one.
 */
#include "TStatementWatch.h"

#include "TSqliteDatabase.h"

#include <sqlite3.h>

#include <limits>

#include <poll.h>

// Negative limits become 0, which every check reads as no limit.
TStatementWatch::TStatementWatch(int statementLimitMs, int transactionLimitMs)
    : m_statementLimitMs(qMax(0, statementLimitMs)),
      m_transactionLimitMs(qMax(0, transactionLimitMs))
{
    m_clock.start();
}

TStatementWatch::~TStatementWatch()
{
    Detach();
}

void TStatementWatch::Attach(TSqliteDatabase &db, qint64 maxValueBytes)
{
    // Detaching first means the previous connection's callback no longer calls into this watch.
    Detach();
    m_db = &db;
    Watch(db, maxValueBytes);
}

void TStatementWatch::Watch(TSqliteDatabase &other, qint64 maxValueBytes)
{
    // SQLite takes the length limit as an int, so larger byte counts are capped at its maximum;
    // zero or less leaves the connection's limit unchanged.
    if (sqlite3 *handle = other.Handle(); handle && maxValueBytes > 0)
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH,
                      int(qMin<qint64>(maxValueBytes, std::numeric_limits<int>::max())));
    other.SetWatch([this, &other] { return Check(other); });
}

void TStatementWatch::Detach()
{
    // Only the attached connection's callback is cleared; connections passed to Watch alone keep
    // theirs.
    if (m_db)
        m_db->SetWatch({});
    m_db = nullptr;
    m_writeSince = -1;
}

void TStatementWatch::CallStarting()
{
    m_callStart = m_clock.elapsed();
}

void TStatementWatch::CallEnded()
{
    // A write lock found held when a call ends counts from that call's start, so a 10 s call that
    // took the lock counts all 10 s.
    SampleWriteLock(m_callStart);
}

void TStatementWatch::SampleWriteLock(qint64 since)
{
    sqlite3 *handle = m_db ? m_db->Handle() : nullptr;
    if (handle && sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_WRITE) {
        // The earliest sample is kept while the lock stays held; any sample without the lock
        // restarts the count.
        if (m_writeSince < 0)
            m_writeSince = since;
    } else {
        m_writeSince = -1;
    }
}

qint64 TStatementWatch::TransactionMsLeft()
{
    if (m_transactionLimitMs <= 0)
        return -1;
    const qint64 now = m_clock.elapsed();
    SampleWriteLock(now);
    if (m_writeSince < 0)
        return -1;
    // Example: limit 30000, lock since 1000, now 21000 gives 10000 ms left; past the limit it
    // stays 0.
    return qMax<qint64>(0, m_transactionLimitMs - (now - m_writeSince));
}

QString TStatementWatch::TransactionLimitText() const
{
    return QStringLiteral("A transação passou do limite de %1 s com o banco de dados bloqueado "
                          "para gravação: foi desfeita e a sessão encerrada.")
        .arg(m_transactionLimitMs / 1000.0);
}

bool TStatementWatch::ClientGone() const
{
    if (m_socket < 0)
        return false;
    // A zero timeout only looks at the socket, never waits.
    pollfd p{m_socket, POLLRDHUP, 0};
    // A client never closes its side while a call of its waits, so a
    // closed side means the client is gone.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

QString TStatementWatch::EndSession(TSqliteDatabase &running, const QString &why)
{
    // The first reason stays; later ones are only returned.
    if (m_endReason.isEmpty())
        m_endReason = why;
    // Whatever the session still runs for this call fails at once, the
    // statements too short for this watch included.
    running.Interrupt();
    if (m_db && m_db != &running)
        m_db->Interrupt();
    return why;
}

QString TStatementWatch::Check(TSqliteDatabase &running)
{
    const qint64 now = m_clock.elapsed();
    // Polling at most once per SocketCheckEveryMs keeps each progress callback cheap.
    if (m_lastSocketCheck < 0 || now - m_lastSocketCheck >= SocketCheckEveryMs) {
        m_lastSocketCheck = now;
        if (ClientGone())
            return EndSession(running, QStringLiteral("O cliente desconectou-se: a instrução foi "
                                                      "interrompida e a transação desfeita."));
    }
    // The order decides the reason: a gone client comes before the transaction limit, which comes
    // before the statement limit.
    if (m_transactionLimitMs > 0) {
        SampleWriteLock(now);
        if (m_writeSince >= 0 && now - m_writeSince > m_transactionLimitMs)
            return EndSession(running, TransactionLimitText());
    }
    if (m_statementLimitMs > 0 && running.StatementElapsedMs() > m_statementLimitMs) {
        const QString why =
            QStringLiteral("A instrução passou do limite de %1 s de execução e foi interrompida.")
                .arg(m_statementLimitMs / 1000.0);
        // Outside a transaction only the statement stops; the session goes on.
        if (!running.InTransaction())
            return why;
        return EndSession(running,
                          why + QStringLiteral(" A transação aberta foi desfeita e a sessão "
                                               "encerrada."));
    }
    // Empty lets the statement continue.
    return QString();
}
