#include "TOmbrilServer.h"

#include "ServerLog.h"
#include "SqliteDatabase.h"
#include "TMigracoes.h"
#include "TServerSession.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>
#include <utility>

class TOmbrilServer::TListener : public QTcpServer
{
public:
    explicit TListener(TOmbrilServer &owner) : m_owner(owner) {}

protected:
    // Runs on the listener's thread; the session takes the descriptor over
    // on its own thread.
    void incomingConnection(qintptr descriptor) override { m_owner.Accept(descriptor); }

private:
    TOmbrilServer &m_owner;
};

struct TOmbrilServer::TRunning {
    std::unique_ptr<TServerSession> Session;
    std::unique_ptr<QThread> Thread;
};

TOmbrilServer::TOmbrilServer(TServerOptions options, TServerModuleRegistry registry)
    : m_options(std::move(options)), m_registry(std::move(registry))
{
}

TOmbrilServer::~TOmbrilServer()
{
    Stop();
}

bool TOmbrilServer::Start(QString *error)
{
    if (m_listenerThread)
        return true;
    // The application's database is brought up to date before any client
    // is served, and a file made by a newer server is refused here. A file
    // that cannot be opened at all is left to the sessions, which report
    // why to each client that connects.
    if (m_registry.Find(QStringLiteral("TdmConexaoServer"))) {
        SqliteDatabase db;
        SqliteDatabase::Options o;
        o.busyTimeoutMs = m_options.BusyTimeoutMs;
        if (!db.open(m_options.DatabaseFile, o) &&
            db.lastErrorCode() == TMigracoes::ArquivoMaisNovo) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = false;
    }
    auto ready = std::make_shared<std::promise<std::pair<quint16, QString>>>();
    auto result = ready->get_future();
    m_listenerThread.reset(QThread::create([this, ready] {
        TListener listener(*this);
        if (!listener.listen(m_options.ListenAddress, m_options.Port)) {
            ready->set_value({0, listener.errorString()});
            return;
        }
        ready->set_value({listener.serverPort(), QString()});
        // QThread::quit() ends this loop, also when it comes before exec().
        QEventLoop loop;
        loop.exec();
    }));
    m_listenerThread->start();
    const auto [port, why] = result.get();
    if (port == 0) {
        m_listenerThread->wait();
        m_listenerThread.reset();
        if (error)
            *error = QStringLiteral("Não foi possível escutar em %1:%2: %3")
                         .arg(m_options.ListenAddress.toString())
                         .arg(m_options.Port)
                         .arg(why);
        return false;
    }
    m_port = port;
    ServerLog(QStringLiteral("servidor escutando em %1:%2, banco \"%3\".")
                  .arg(m_options.ListenAddress.toString())
                  .arg(m_port)
                  .arg(m_options.DatabaseFile));
    return true;
}

void TOmbrilServer::Stop()
{
    if (!m_listenerThread)
        return;
    m_listenerThread->quit();
    m_listenerThread->wait();
    m_listenerThread.reset();

    std::vector<std::unique_ptr<TRunning>> sessions;
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        for (auto &s : m_sessions)
            s->Session->Stop();
        sessions.swap(m_sessions);
    }
    for (auto &s : sessions)
        s->Thread->wait();
    ServerLog(QStringLiteral("servidor parado."));
}

int TOmbrilServer::LiveSessions() const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const auto &s : m_sessions)
        if (!s->Thread->isFinished())
            ++n;
    return n;
}

void TOmbrilServer::Reap()
{
    std::erase_if(m_sessions,
                  [](const std::unique_ptr<TRunning> &s) { return s->Thread->isFinished(); });
}

void TOmbrilServer::Accept(qintptr descriptor)
{
    QMutexLocker lock(&m_mutex);
    if (m_stopping) {
        QTcpSocket refused;
        if (refused.setSocketDescriptor(descriptor))
            refused.abort();
        return;
    }
    Reap();
    auto running = std::make_unique<TRunning>();
    running->Session = std::make_unique<TServerSession>(++m_lastSession, m_options, m_registry);
    TServerSession *session = running->Session.get();
    running->Thread.reset(QThread::create([session, descriptor] { session->Run(descriptor); }));
    running->Thread->start();
    m_sessions.push_back(std::move(running));
}
