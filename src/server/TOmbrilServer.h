#pragma once

#include "TServerModuleRegistry.h"
#include "TServerOptions.h"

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

private:
    class TListener;
    struct TRunning;
    void Accept(qintptr descriptor);
    void Reap(); // with m_mutex held

    TServerOptions m_options;
    TServerModuleRegistry m_registry;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_listenerThread;

    mutable QMutex m_mutex;
    bool m_stopping = false;
    int m_lastSession = 0;
    std::vector<std::unique_ptr<TRunning>> m_sessions;
};
