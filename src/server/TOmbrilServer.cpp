#include "TOmbrilServer.h"

#include "DescriptorLimit.h"
#include "ESqliteError.h"
#include "ServerLog.h"
#include "TMigracoes.h"
#include "TModoProtegido.h"
#include "TServerSession.h"
#include "TSqliteDatabase.h"
#include "WireError.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"
#include "ZDUtils01.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <future>
#include <utility>

#include <sqlite3.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{

// After an accept error (descriptors or memory exhausted) the listener
// waits this long before it accepts again, rather than spinning on a
// connection it cannot take.
constexpr int AcceptRetryMs = 100;
constexpr qint64 RefusalLogEveryMs = 10000;
constexpr int TrimAfterMs = 500;

// The address a connection comes from, as one key per client machine (an
// IPv4 client of a dual-stack listener counts as its IPv4 address).
QString PeerAddressOf(qintptr descriptor)
{
    sockaddr_storage peer{};
    socklen_t n = sizeof peer;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&peer), &n) != 0)
        return QStringLiteral("?");
    QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4)
        address = QHostAddress(ipv4);
    return address.toString();
}

} // namespace

class TOmbrilServer::TListener : public QTcpServer
{
public:
    explicit TListener(TOmbrilServer &owner) : m_owner(owner)
    {
        // What ended sessions freed goes back to the system once a burst of
        // endings is over; glibc keeps freed memory in its per-thread arenas
        // otherwise, and the process would stay as large as at its peak.
        m_trim.setSingleShot(true);
        m_trim.setInterval(TrimAfterMs);
        connect(&m_trim, &QTimer::timeout, this, [] {
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
        // Qt pauses the listener when an accept fails for lack of
        // resources; it is taken up again shortly, the server goes on.
        connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
            ServerLog(QStringLiteral("falha ao aceitar conexão: %1; nova tentativa em %2 ms.")
                          .arg(errorString())
                          .arg(AcceptRetryMs));
            QTimer::singleShot(AcceptRetryMs, this, [this] { resumeAccepting(); });
        });
    }

    // On the listener's thread, after sessions were reaped.
    void Reaped()
    {
        m_trim.start();
    }
    // On the listener's thread, after an idle session gave memory back.
    // Sessions go idle all day long: a trim already due is not put off.
    void Released()
    {
        if (!m_trim.isActive())
            m_trim.start();
    }

protected:
    // Runs on the listener's thread; the session takes the descriptor over
    // on its own thread.
    void incomingConnection(qintptr descriptor) override
    {
        m_owner.Accept(descriptor);
    }

private:
    TOmbrilServer &m_owner;
    QTimer m_trim;
};

struct TOmbrilServer::TRunning {
    std::unique_ptr<TServerSession> Session;
    std::unique_ptr<QThread> Thread;
    bool Done = false; // Run() has returned; guarded by m_mutex
    // Stopped to make room for a new connection; it no longer counts
    // against the limit. Guarded by m_mutex.
    bool Dropped = false;
};

TOmbrilServer::TOmbrilServer(TServerOptions options, TServerModuleRegistry registry)
    : m_options(std::move(options)), m_registry(std::move(registry)),
      m_frameBudget(m_options.FrameMemoryBudget), m_answerBudget(m_options.AnswerMemoryBudget),
      m_failedHellos(m_options.FailedHelloDelayMs, m_options.FailedHelloMaxDelayMs),
      m_greetingSlots(m_options.PendingGreetingsPerAddress)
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
    // An application server checks every client's pair; with the pair
    // every copy knows, it stays on the machine.
    if (m_registry.Find(QStringLiteral("TdmConexaoServer"))) {
        if (const QString recusa = TModoProtegido::Recusa(m_options); !recusa.isEmpty()) {
            if (error)
                *error = recusa;
            return false;
        }
    }
    // The application's database is brought up to date before any client
    // is served, and a file made by a newer server is refused here. A file
    // that cannot be opened at all is left to the sessions, which report
    // why to each client that connects.
    if (m_registry.Find(QStringLiteral("TdmConexaoServer"))) {
        TSqliteDatabase db;
        TSqliteDatabase::Options o;
        o.BusyTimeoutMs = m_options.BusyTimeoutMs;
        try {
            db.Open(m_options.DatabaseFile, o);
        } catch (const ESqliteError &e) {
            if (e.Code() == TMigracoes::ArquivoMaisNovo) {
                if (error)
                    *error = e.Message();
                return false;
            }
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = false;
    }
    // The heap limit is the process's: the previous one comes back at
    // Stop(). Past it a statement fails with the reason, nothing else.
    if (m_options.SqlMemoryMB > 0 && m_previousSqlHeapLimit < 0) {
        const qint64 limit = qint64(m_options.SqlMemoryMB) * 1024 * 1024;
        m_previousSqlHeapLimit = sqlite3_hard_heap_limit64(limit);
        // Page caches give memory back before the hard limit is reached.
        m_previousSqlSoftHeapLimit = sqlite3_soft_heap_limit64(limit / 4 * 3);
    }
    m_connectionLimit = qMax(1, m_options.MaxConnections);
    const long descriptors = DescriptorLimit();
    if (descriptors > 0)
        m_connectionLimit =
            int(qMin<long>(m_connectionLimit, qMax<long>(1, (descriptors - DescriptorReserve) /
                                                                DescriptorsPerConnection)));

    auto ready = std::make_shared<std::promise<std::pair<quint16, QString>>>();
    auto result = ready->get_future();
    m_listenerThread.reset(QThread::create([this, ready] {
        TListener listener(*this);
        if (!listener.listen(m_options.ListenAddress, m_options.Port)) {
            ready->set_value({0, listener.errorString()});
            return;
        }
        {
            QMutexLocker lock(&m_mutex);
            m_reaper = &listener;
        }
        ready->set_value({listener.serverPort(), QString()});
        // QThread::quit() ends this loop, also when it comes before exec().
        QEventLoop loop;
        loop.exec();
        QMutexLocker lock(&m_mutex);
        m_reaper = nullptr;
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
    ServerLog(QStringLiteral("até %1 conexões ao mesmo tempo (configurado %2, limite de "
                             "descritores %3); %4 MB para os quadros em trânsito, %5 MB para as "
                             "respostas a caminho dos clientes.")
                  .arg(m_connectionLimit)
                  .arg(m_options.MaxConnections)
                  .arg(descriptors)
                  .arg(double(m_frameBudget.Limit()) / (1024 * 1024), 0, 'f', 1)
                  .arg(double(m_answerBudget.Limit()) / (1024 * 1024), 0, 'f', 1));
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
    if (m_previousSqlHeapLimit >= 0) {
        sqlite3_hard_heap_limit64(m_previousSqlHeapLimit);
        sqlite3_soft_heap_limit64(m_previousSqlSoftHeapLimit);
        m_previousSqlHeapLimit = -1;
    }
    ServerLog(QStringLiteral("servidor parado."));
}

int TOmbrilServer::LiveSessions() const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const auto &s : m_sessions)
        if (!s->Done)
            ++n;
    return n;
}

int TOmbrilServer::HeldSessions() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_sessions.size());
}

void TOmbrilServer::Reap()
{
    const auto reaped = std::erase_if(m_sessions, [](const std::unique_ptr<TRunning> &s) {
        if (!s->Done)
            return false;
        s->Thread->wait(); // past Run(), only the thread's own end is left
        return true;
    });
    if (reaped > 0 && m_reaper)
        m_reaper->Reaped();
}

void TOmbrilServer::SessionEnded(TRunning *running)
{
    QMutexLocker lock(&m_mutex);
    running->Done = true;
    // Reaped at once on the listener's thread (a thread cannot join
    // itself); after Stop() has begun, Stop() does it.
    if (m_reaper)
        QMetaObject::invokeMethod(
            m_reaper,
            [this] {
                QMutexLocker lock(&m_mutex);
                Reap();
            },
            Qt::QueuedConnection);
}

void TOmbrilServer::SessionReleasedMemory()
{
    QMutexLocker lock(&m_mutex);
    if (TListener *listener = m_reaper)
        QMetaObject::invokeMethod(
            listener, [listener] { listener->Released(); }, Qt::QueuedConnection);
}

void TOmbrilServer::Refuse(qintptr descriptor, const QString &reason)
{
    const int fd = int(descriptor);
    if (!reason.isEmpty()) {
        // The answer a client reads after its hello, sent without waiting:
        // it fits in any socket buffer, and a client that cannot take it
        // learns the same from the closed connection.
        try {
            const QByteArray bytes = EncodeWireFrame(
                TWireFrameFilter(m_options.Filters)
                    .Pack(WireMessageCodec::Encode(TWireHelloAnswer{false, reason})));
            [[maybe_unused]] const ssize_t n =
                ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        } catch (const EWireError &) {
        }
    }
    ::shutdown(fd, SHUT_WR);
    // What the client sent already is read and dropped, so that closing
    // does not reset the connection under the answer.
    char sink[4096];
    while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    ::close(fd);

    ++m_refusedSinceLog;
    if (!m_lastRefusalLog.isValid() || m_lastRefusalLog.hasExpired(RefusalLogEveryMs)) {
        ServerLog(QStringLiteral("conexão recusada: %1 (%2 recusada(s) desde a última linha).")
                      .arg(reason)
                      .arg(m_refusedSinceLog));
        m_refusedSinceLog = 0;
        m_lastRefusalLog.start();
    }
}

bool TOmbrilServer::DropOldestSilent()
{
    int dropping = 0;
    TRunning *oldest = nullptr;
    // The sessions are in the order they were accepted.
    for (const std::unique_ptr<TRunning> &s : m_sessions) {
        if (s->Dropped) {
            ++dropping;
            continue;
        }
        if (!oldest && !s->Done && !s->Session->HelloReceived())
            oldest = s.get();
    }
    if (!oldest || dropping >= MaxDropping)
        return false;
    oldest->Dropped = true;
    oldest->Session->Stop();
    ++m_droppedSinceLog;
    if (!m_lastDropLog.isValid() || m_lastDropLog.hasExpired(RefusalLogEveryMs)) {
        ServerLog(QStringLiteral("limite de %1 conexões atingido: a mais antiga sem apresentação "
                                 "encerrada para atender uma nova (%2 encerrada(s) assim desde a "
                                 "última linha).")
                      .arg(m_connectionLimit)
                      .arg(m_droppedSinceLog));
        m_droppedSinceLog = 0;
        m_lastDropLog.start();
    }
    return true;
}

void TOmbrilServer::Accept(qintptr descriptor)
{
    QMutexLocker lock(&m_mutex);
    if (m_stopping) {
        Refuse(descriptor, QStringLiteral("O servidor de aplicação está parando."));
        return;
    }
    Reap();
    const QString address = PeerAddressOf(descriptor);
    if (!m_greetingSlots.Take(address)) {
        Refuse(descriptor,
               QStringLiteral("O endereço %1 já tem %2 conexões sem apresentação neste servidor "
                              "de aplicação; tente novamente mais tarde.")
                   .arg(address)
                   .arg(m_greetingSlots.PerAddress()));
        return;
    }
    const auto serving =
        std::count_if(m_sessions.begin(), m_sessions.end(),
                      [](const std::unique_ptr<TRunning> &s) { return !s->Dropped; });
    if (serving >= m_connectionLimit && !DropOldestSilent()) {
        m_greetingSlots.Release(address);
        Refuse(descriptor,
               QStringLiteral("O servidor de aplicação atingiu o limite de %1 conexões; tente "
                              "novamente mais tarde.")
                   .arg(m_connectionLimit));
        return;
    }
    auto running = std::make_unique<TRunning>();
    running->Session = std::make_unique<TServerSession>(
        ++m_lastSession, m_options, m_registry,
        TServerSession::TShared{&m_frameBudget, &m_failedHellos, &m_greetingSlots,
                                &m_failedPasswords, [this] { SessionReleasedMemory(); },
                                &m_answerBudget});
    TServerSession *session = running->Session.get();
    session->HoldGreetingSlot(address);
    TRunning *r = running.get();
    running->Thread.reset(QThread::create([this, session, r, descriptor] {
        session->Run(descriptor);
        // The session may have ciphered passwords: what the cipher library
        // kept for this thread goes before the thread is counted as ended.
        DLL_LiberaCriptoDaThread();
        SessionEnded(r);
    }));
    running->Thread->start();
    if (!running->Thread->isRunning() && !running->Thread->isFinished()) {
        // No thread could be made (the system's thread limit): the
        // connection is refused like one past the limit.
        Refuse(descriptor, QStringLiteral("O servidor de aplicação não pôde atender a conexão "
                                          "agora; tente novamente mais tarde."));
        return;
    }
    m_sessions.push_back(std::move(running));
}
