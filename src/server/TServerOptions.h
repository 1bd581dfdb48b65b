#pragma once

#include "WireFilterSettings.h"

#include <QHostAddress>
#include <QString>

// How one server runs: what the command line gives (database file, address,
// port, demo data) and what the settings file beside the program gives (the
// filters and the authentication pair every client must match, the busy
// timeout, the frame limit, the session validity, and the limits that keep
// hostile or broken clients from exhausting the server). FromSettings() fills the
// second half; the first half stays as given.
struct TServerOptions {
    QString DatabaseFile;
    QHostAddress ListenAddress = QHostAddress(QHostAddress::LocalHost);
    quint16 Port = 211; // 0: any free port
    bool Demo = false;

    TWireFilterSettings Filters;
    QString AuthUser;
    QString AuthPassword;

    // How long a writer waits for another session's write lock.
    int BusyTimeoutMs = 5000;
    qint64 MaxFrameSize = 0; // 0: the wire's default
    // How long a new connection may take to say hello.
    int HelloTimeoutMs = 30000;
    // Where the per-session SQL traces go; empty: the database's folder.
    QString MonitorFolder;
    // Keeps each session's SQL trace after the session ends (for the
    // operator to read); by default it goes with its session.
    bool KeepTraces = false;
    // A user's session row stays valid this long after the last sign of
    // life (sign-in or keep-alive). The client treats a session as still
    // signed in while less than 24 minutes of it have passed, so this must
    // stay above 24.
    int SessionValidityMinutes = 30;
    // Connections served at once; past it a new connection is refused at
    // once. The server lowers it further to what its descriptor limit
    // allows (TOmbrilServer::ConnectionLimit()).
    int MaxConnections = 1000;
    // Largest first frame (the hello) a connection may announce, before it
    // has shown it knows the filters and the authentication pair.
    qint64 HelloFrameSize = 64 * 1024;
    // What the frames in flight on all connections may hold together; a
    // connection that needs more is dropped with the reason. Two frames of
    // the largest size fit in the default.
    qint64 FrameMemoryBudget = qint64(512) * 1024 * 1024;
    // What the answers on their way out may hold together until their
    // clients have taken them, in every form they take: the rows read for
    // them, the answer, its encoding and its frames. An answer that does
    // not fit waits for room up to AnswerMemoryWaitMs and is then refused
    // to its client, whose session goes on. One text a statement makes may
    // be about a fifth of it.
    qint64 AnswerMemoryBudget = qint64(512) * 1024 * 1024;
    int AnswerMemoryWaitMs = 10000;
    // How long a session may wait for its client's next call with a
    // transaction open; past it the transaction is rolled back and the
    // session closed, so that a frozen client does not keep the write lock
    // from every other. 0: no limit.
    int IdleTransactionMs = 120000;
    // A session whose client has made no call for this long, outside a
    // transaction, gives back the pages its connection keeps in memory:
    // most signed-in sessions sit idle between a user's bursts of work.
    // 0: never.
    int IdleReleaseMs = 2000;
    // After this long without calls (counted from the last call), outside
    // a transaction, the session closes its connection to the database;
    // the next call that needs one opens it again. 0: never.
    int IdleCloseMs = 30000;
    // A client that takes no byte of an answer for this long is dropped
    // (and its transaction rolled back). 0: no limit.
    int SendStallMs = 30000;
    // A client that has begun a frame and sends no byte more of it for
    // this long is dropped, and the memory the frame held goes back to the
    // frames in flight (FrameMemoryBudget). 0: no limit.
    int ReceiveStallMs = 30000;
    // TCP keepalive on every connection: a client machine gone without
    // closing is noticed after about this long.
    int KeepAliveSeconds = 60;
    // A failed hello, the first from an address included, is answered
    // only after this long, doubled with each further failure from the
    // same address (good hellos between them notwithstanding), up to the
    // maximum; the count starts again after 15 minutes without a failure
    // from that address.
    int FailedHelloDelayMs = 500;
    int FailedHelloMaxDelayMs = 30000;
    // Connections from one address that have not yet said a good hello
    // (those whose failed hello is still waiting for its answer count as
    // well); past it a new one from that address is refused at once, so
    // that one address cannot take every slot from the others.
    int PendingGreetingsPerAddress = 16;
    // The longest a client's statement may run (0: no limit), and the
    // longest one transaction may hold the write lock, even while its
    // client keeps calling (0: no limit). Past either the statement is
    // refused with the reason; a transaction it was in is rolled back and
    // its session ended.
    int StatementLimitMs = 0;
    int TransactionLimitMs = 0;
    // What SQLite may hold on the heap for the whole process, in MB; a
    // backstop behind the limit on one value, which each session's
    // connection keeps to what a frame can carry. With the answers' memory
    // it bounds what large answers take while they are made. A query that
    // finds it full waits for room as long as an answer does
    // (AnswerMemoryWaitMs). 0: no limit.
    int SqlMemoryMB = 384;

    // The database user the sessions' connections count as; a SQLite file
    // has no accounts, so this is the name the server gives its clients.
    QString DatabaseUser = QStringLiteral("Trevask");

    static TServerOptions FromSettings();

    QString EffectiveMonitorFolder() const;
};
