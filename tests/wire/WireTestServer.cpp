#include "WireTestServer.h"

#include "WireServerConnection.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>

class TWireTestServer::TListener : public QTcpServer
{
public:
    explicit TListener(TWireTestServer &owner) : m_owner(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_owner.StartConnection(descriptor); }

private:
    TWireTestServer &m_owner;
};

namespace
{

// Runs a listening server of type T on a thread with an event loop and
// gives its port back once it listens.
template <typename TMake> std::unique_ptr<QThread> StartListening(TMake make, quint16 &port)
{
    auto ready = std::make_shared<std::promise<quint16>>();
    std::future<quint16> portFuture = ready->get_future();
    std::unique_ptr<QThread> thread(QThread::create([make, ready] {
        auto server = make();
        if (!server->listen(QHostAddress::LocalHost, 0)) {
            ready->set_value(0);
            return;
        }
        ready->set_value(server->serverPort());
        // QThread::quit() ends this loop, also when it comes before exec().
        QEventLoop loop;
        loop.exec();
    }));
    thread->start();
    port = portFuture.get();
    return thread;
}

} // namespace

TWireTestServer::TWireTestServer(const TWireFilterSettings &filters, THandler handler,
                                 qint64 maxFrameSize)
    : m_filters(filters), m_handler(std::move(handler)), m_maxFrameSize(maxFrameSize)
{
    m_listenerThread =
        StartListening([this] { return std::make_unique<TListener>(*this); }, m_port);
}

TWireTestServer::~TWireTestServer()
{
    m_listenerThread->quit();
    m_listenerThread->wait();
    std::vector<std::unique_ptr<QThread>> threads;
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        for (TWireServerConnection *c : m_live)
            c->RequestStop();
        threads.swap(m_threads);
    }
    for (auto &t : threads)
        t->wait();
}

void TWireTestServer::SetHelloCheck(THelloCheck check)
{
    QMutexLocker lock(&m_mutex);
    m_helloCheck = std::move(check);
}

QList<TWireTestServer::TError> TWireTestServer::Errors() const
{
    QMutexLocker lock(&m_mutex);
    return m_errors;
}

bool TWireTestServer::HasError(TWireErrorKind kind) const
{
    QMutexLocker lock(&m_mutex);
    for (const auto &e : m_errors)
        if (e.Kind == kind)
            return true;
    return false;
}

QList<TWireHello> TWireTestServer::Hellos() const
{
    QMutexLocker lock(&m_mutex);
    return m_hellos;
}

int TWireTestServer::ConnectionsEnded() const
{
    QMutexLocker lock(&m_mutex);
    return m_ended;
}

void TWireTestServer::StartConnection(qintptr descriptor)
{
    std::unique_ptr<QThread> thread(
        QThread::create([this, descriptor] { RunConnection(descriptor); }));
    QMutexLocker lock(&m_mutex);
    if (m_stopping)
        return;
    thread->start();
    m_threads.push_back(std::move(thread));
}

void TWireTestServer::RunConnection(qintptr descriptor)
{
    std::unique_ptr<TWireServerConnection> conn;
    try {
        conn = std::make_unique<TWireServerConnection>(descriptor, m_filters, m_maxFrameSize);
        THelloCheck check;
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopping)
                return;
            m_live.insert(conn.get());
            check = m_helloCheck;
        }
        const TWireHello hello = conn->ReadHello(10000);
        {
            QMutexLocker lock(&m_mutex);
            m_hellos.append(hello);
        }
        // Like the application server: the client's filter text must state
        // the server's own filters.
        QString refusal;
        try {
            if (!(TWireFilterSettings::FromFiltersText(hello.Value(QStringLiteral("Filters"))) ==
                  m_filters))
                refusal = QStringLiteral("Os filtros da conexão não conferem com os do servidor.");
        } catch (const EWireError &e) {
            refusal = e.Message();
        }
        if (refusal.isEmpty() && check)
            refusal = check(hello);
        conn->AnswerHello(refusal.isEmpty(), refusal);
        if (refusal.isEmpty())
            conn->Serve([&](const TWireMessage &m) { m_handler(*conn, m); });
    } catch (const EWireError &e) {
        QMutexLocker lock(&m_mutex);
        m_errors.append({e.Kind(), e.Message()});
    }
    QMutexLocker lock(&m_mutex);
    if (conn)
        m_live.erase(conn.get());
    ++m_ended;
}

// ------------------------------------------------------------------ tap

TWireTap::TWireTap(quint16 targetPort)
{
    m_thread = StartListening(
        [this, targetPort] {
            auto server = std::make_unique<QTcpServer>();
            QTcpServer *s = server.get();
            QObject::connect(s, &QTcpServer::newConnection, s, [this, s, targetPort] {
                while (QTcpSocket *in = s->nextPendingConnection()) {
                    auto *out = new QTcpSocket(in); // freed with the accepted socket
                    out->connectToHost(QHostAddress::LocalHost, targetPort);
                    out->waitForConnected(5000);
                    QObject::connect(in, &QTcpSocket::readyRead, in, [this, in, out] {
                        const QByteArray bytes = in->readAll();
                        {
                            QMutexLocker lock(&m_mutex);
                            m_clientBytes.append(bytes);
                        }
                        out->write(bytes);
                    });
                    QObject::connect(out, &QTcpSocket::readyRead, in,
                                     [in, out] { in->write(out->readAll()); });
                    QObject::connect(in, &QTcpSocket::disconnected, out,
                                     [out] { out->disconnectFromHost(); });
                    QObject::connect(out, &QTcpSocket::disconnected, in,
                                     [in] { in->disconnectFromHost(); });
                }
            });
            return server;
        },
        m_port);
}

TWireTap::~TWireTap()
{
    m_thread->quit();
    m_thread->wait();
}

QByteArray TWireTap::ClientBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_clientBytes;
}
