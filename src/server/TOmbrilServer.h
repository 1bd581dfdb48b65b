#pragma once

#include "TFailedHelloThrottle.h"
#include "TFailedPasswordThrottle.h"
#include "TGreetingSlots.h"
#include "TServerModuleRegistry.h"
#include "TServerOptions.h"
#include "WireMemoryBudget.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class QThread;
class TServerSession;

// The application server: a listener on a thread of its own with an event
// loop, and one thread per accepted connection serving its session. Start()
// and Stop() come from the thread that owns the server (the program's main
// thread, or a test).
//
// It stays up whatever its clients do: at most ConnectionLimit() sessions
// at once; when they are all taken, a new connection takes the place of the
// oldest one that has sent nothing yet (as a web server drops idle
// connections first), and only when every place is held by a client that
// has spoken is it refused at once, with the reason when the client can
// still read it. Sockets that never greet thus never keep a good client
// out, from whatever addresses they come; an error accepting a connection
// pauses
// the listener briefly instead of ending anything; a session is reaped as
// soon as it ends; what the frames in flight hold is bounded by one budget
// for all connections; failed hellos from an address are slowed down, and
// an address holds at most a few connections that have not greeted yet;
// SQLite's heap for the whole process is bounded (a backstop: each
// session's connection keeps one value within a frame).
class TOmbrilServer
{
public:
    TOmbrilServer(TServerOptions options,
                  TServerModuleRegistry registry = TServerModuleRegistry::ApplicationServer());
    ~TOmbrilServer();
    TOmbrilServer(const TOmbrilServer &) = delete;
    TOmbrilServer &operator=(const TOmbrilServer &) = delete;

    // Listens on the configured address and port (port 0: a free one).
    // A server of the application's classes first brings its database's
    // schema up to date. False with the reason in `error` when it cannot
    // listen or the database was made by a newer server.
    bool Start(QString *error = nullptr);
    // Stops listening, asks every session to end and waits for them; open
    // transactions are rolled back as their sessions end.
    void Stop();

    quint16 Port() const { return m_port; }
    const TServerOptions &Options() const { return m_options; }
    // Sessions whose thread has not ended yet.
    int LiveSessions() const;
    // Sessions the server still holds (ended ones until they are reaped).
    int HeldSessions() const;
    // Sessions served at once: the configured maximum, lowered to what the
    // descriptor limit allows. Set by Start().
    int ConnectionLimit() const { return m_connectionLimit; }
    const TWireMemoryBudget &FrameBudget() const { return m_frameBudget; }
    // What the answers on their way out hold, all sessions together.
    const TWireMemoryBudget &AnswerBudget() const { return m_answerBudget; }
    const TGreetingSlots &GreetingSlots() const { return m_greetingSlots; }

    // Descriptors one connection may take: its socket, its thread's
    // wake-up descriptor, the database file, its journal and shared
    // memory, and one to spare (a trace file).
    static constexpr int DescriptorsPerConnection = 6;
    // Kept for the listener, the log, the program's own files.
    static constexpr int DescriptorReserve = 64;
    // Connections dropped to make room that have not ended yet: past this
    // many a new connection waits for them, refused like one past the
    // limit, so that a flood of them cannot outrun the reserve.
    static constexpr int MaxDropping = DescriptorReserve / DescriptorsPerConnection;

private:
    class TListener;
    struct TRunning;
    void Accept(qintptr descriptor);
    void Refuse(qintptr descriptor, const QString &reason); // with m_mutex held
    // With every place taken: stops the oldest session whose client has
    // sent nothing yet, which then no longer counts; false when there is
    // none, or too many dropped ones are still ending. With m_mutex held.
    bool DropOldestSilent();
    void SessionEnded(TRunning *running);
    // From a session's thread: an idle session gave memory back.
    void SessionReleasedMemory();
    void Reap(); // with m_mutex held, on the listener's thread

    TServerOptions m_options;
    TServerModuleRegistry m_registry;
    quint16 m_port = 0;
    int m_connectionLimit = 0;
    TWireMemoryBudget m_frameBudget;
    TWireMemoryBudget m_answerBudget;
    TFailedHelloThrottle m_failedHellos;
    TGreetingSlots m_greetingSlots;
    // SQLite's heap limits before Start() set ours; -1: Start() set none.
    qint64 m_previousSqlHeapLimit = -1;
    qint64 m_previousSqlSoftHeapLimit = 0;
    TFailedPasswordThrottle m_failedPasswords;
    std::unique_ptr<QThread> m_listenerThread;

    mutable QMutex m_mutex;
    bool m_stopping = false;
    int m_lastSession = 0;
    std::vector<std::unique_ptr<TRunning>> m_sessions;
    TListener *m_reaper = nullptr; // the listener, while its thread runs
    // Refusals are logged once and then summed up, so that a flood of
    // connections does not become a flood of log lines.
    int m_refusedSinceLog = 0;
    QElapsedTimer m_lastRefusalLog;
    int m_droppedSinceLog = 0;
    QElapsedTimer m_lastDropLog;
};
