#pragma once

#include <QElapsedTimer>
#include <QString>

class TSqliteDatabase;

// Holds what one session's database connection runs to its client's life
// and to the server's limits, from inside SQLite's progress callback:
// - a statement whose client has gone (its socket closed under it) ends
//   within a fraction of a second, and the connection stays interrupted,
//   so that nothing more runs for a client no one will answer;
// - a statement that runs past the statement limit ends with the reason;
// - a transaction that has held the write lock past the transaction limit
//   ends with the statement it is running, and its session is to end.
// When a limit ends a statement inside a transaction, SQLite may already
// have rolled that transaction back under its client; the session then
// ends as well (EndReason()), so that the client's next statements never
// run outside the transaction it believes open.
//
// Used on the session's thread only.
class TStatementWatch
{
public:
    TStatementWatch(int statementLimitMs, int transactionLimitMs);
    ~TStatementWatch();
    TStatementWatch(const TStatementWatch &) = delete;
    TStatementWatch &operator=(const TStatementWatch &) = delete;

    // The client's socket, looked at while statements run; -1: none.
    void SetSocket(int descriptor) { m_socket = descriptor; }
    // Watches what `db` runs until Detach(), and keeps one value on it
    // (a text or blob a statement makes) to maxValueBytes.
    void Attach(TSqliteDatabase &db, qint64 maxValueBytes);
    void Detach();
    // Holds another connection the session runs its client's statements on
    // (one outside its transaction) to the same limits, for as long as that
    // connection lives; its write lock is its own statements' business.
    void Watch(TSqliteDatabase &other, qint64 maxValueBytes);

    // Around each call the session serves.
    void CallStarting();
    void CallEnded();
    // Why the session must end now; empty while it may go on.
    QString EndReason() const { return m_endReason; }
    // What is left before the transaction limit ends the transaction that
    // holds the write lock, in ms (0: it has passed); -1 when there is no
    // such limit or no write lock is held.
    qint64 TransactionMsLeft();
    QString TransactionLimitText() const;

    // How often, at most, a running statement looks at its client's socket.
    static constexpr qint64 SocketCheckEveryMs = 50;

private:
    QString Check(TSqliteDatabase &running);
    bool ClientGone() const;
    // Notes whether the connection holds the write lock; a lock found
    // newly held counts from `since`.
    void SampleWriteLock(qint64 since);
    // Ends the session with `why`: its connections are interrupted for
    // good.
    QString EndSession(TSqliteDatabase &running, const QString &why);

    const int m_statementLimitMs;
    const int m_transactionLimitMs;
    int m_socket = -1;
    TSqliteDatabase *m_db = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastSocketCheck = -1;
    qint64 m_callStart = 0;
    qint64 m_writeSince = -1; // when the write lock held now was taken
    QString m_endReason;
};
