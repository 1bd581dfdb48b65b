#pragma once

#include "WireError.h"
#include "WireFilterSettings.h"
#include "WireFrame.h"
#include "WireMessage.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QThread;
class TWireServerConnection;

// A loopback server for the wire tests, built the way the application server
// is meant to use the server end: a listener thread with its own event loop
// and one blocking thread per accepted connection. Each connection reads the
// hello, checks it, and serves messages to the test's handler. What went
// wrong on each connection is recorded for the tests to look at.
class TWireTestServer
{
public:
    using THandler = std::function<void(TWireServerConnection &, const TWireMessage &)>;
    // Answers a refusal text, or an empty text to accept.
    using THelloCheck = std::function<QString(const TWireHello &)>;

    struct TError {
        TWireErrorKind Kind;
        QString Message;
    };

    TWireTestServer(const TWireFilterSettings &filters, THandler handler,
                    qint64 maxFrameSize = WireDefaultMaxFrameSize);
    ~TWireTestServer();

    quint16 Port() const { return m_port; }
    void SetHelloCheck(THelloCheck check);

    QList<TError> Errors() const;
    bool HasError(TWireErrorKind kind) const;
    QList<TWireHello> Hellos() const;
    int ConnectionsEnded() const;

private:
    class TListener;
    void StartConnection(qintptr descriptor);
    void RunConnection(qintptr descriptor);

    TWireFilterSettings m_filters;
    THandler m_handler;
    qint64 m_maxFrameSize;
    THelloCheck m_helloCheck;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_listenerThread;

    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::set<TWireServerConnection *> m_live;
    QList<TError> m_errors;
    QList<TWireHello> m_hellos;
    int m_ended = 0;
    bool m_stopping = false;
};

// A relay between a client and a server that keeps a copy of every byte
// the client sends, so a test can look at what really crossed the wire.
class TWireTap
{
public:
    explicit TWireTap(quint16 targetPort);
    ~TWireTap();

    quint16 Port() const { return m_port; }
    QByteArray ClientBytes() const;

private:
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    mutable QMutex m_mutex;
    QByteArray m_clientBytes;
};
