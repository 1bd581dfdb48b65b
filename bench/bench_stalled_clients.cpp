// What clients that ask for a large answer and then stop reading cost the
// application server. The real `ombril-server` program runs as a child over
// a fresh database; the clients are this process: each signs in with the
// installation's pair, asks for a text of 40 MB through ExecutaSQLString
// and never reads a byte of it, keeping its connection open. Meanwhile a
// good client signs in and asks for a text of 1 MB. The figures are the
// server's own, read from /proc/<pid>/status: its peak resident memory
// (VmHWM) and its resident memory with every stalled client held (VmRSS).
// Run by hand (a release build, no sanitizers):
//   bench_stalled_clients [clients=10] [at-once|one-by-one] [server program]
//                         [Servidor setting=value ...]
// "one-by-one" (the default) has each client ask once the one before it
// is stuck: the server has begun its answer or refused it. "at-once" has
// every client ask at the same moment. The server program defaults to the
// one this build made; settings given go to the [Servidor] section of an
// "ombril.conf" beside a link to it (none: the defaults).
#include "BenchApresentacao.h"
#include "WireClientChannel.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"
#include "WireSocketIO.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{

constexpr qint64 MB = 1024 * 1024;

using bench::HelloParams;

TWireMethodCall TextCall(qint64 callId, qint64 randomBytes)
{
    TWireMethodCall call;
    call.CallId = callId;
    call.Method = QStringLiteral("TdmConexaoServer.ExecutaSQLString");
    call.Params.append(
        TWireParam{TWireDirection::In,
                   TWireValue::FromText(
                       QStringLiteral("select hex(randomblob(%1)) from DUAL").arg(randomBytes))});
    return call;
}

// A client on a plain socket with a small receive buffer, so that an
// answer it does not read backs up to the server at once.
class TStalledClient
{
public:
    explicit TStalledClient(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int receiveBuffer = 16 * 1024;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
        m_socket.setSocketDescriptor(fd);
        m_io.SetFilters(TWireFilterSettings::FromFiltersText(TextoFiltrosConexao()));
    }
    bool SignIn(quint16 port)
    {
        if (!m_ok)
            return false;
        try {
            m_io.WriteMessage(TWireHello{HelloParams(port)}, QDeadlineTimer(10000));
            const TWireMessage answer = m_io.ReadMessage(QDeadlineTimer(30000));
            const auto *hello = std::get_if<TWireHelloAnswer>(&answer);
            return hello && hello->Accepted;
        } catch (const EWireError &) {
            return false;
        }
    }
    void Ask(qint64 randomBytes)
    {
        m_io.WriteMessage(TextCall(1, randomBytes), QDeadlineTimer(10000));
    }
    // Whether something of the answer has reached this end, without
    // reading it.
    bool AnswerBegun(int ms)
    {
        pollfd p{int(m_socket.socketDescriptor()), POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // After the figures: reads what came, and tells whether it was the
    // whole text, a refusal (its reason) or nothing.
    QString Outcome()
    {
        try {
            const TWireMessage m = m_io.ReadMessage(QDeadlineTimer(120000));
            if (const auto *a = std::get_if<TWireMethodAnswer>(&m))
                return a->Failed ? QStringLiteral("refused: ") + a->ErrorText
                                 : QStringLiteral("answered");
            if (const auto *c = std::get_if<TWireClose>(&m))
                return QStringLiteral("closed: ") + c->Reason;
            return QStringLiteral("other message");
        } catch (const EWireError &e) {
            return QStringLiteral("no answer: ") + e.Message();
        }
    }

private:
    QTcpSocket m_socket;
    TWireSocketIO m_io{m_socket};
    bool m_ok = false;
};

qint64 StatusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QString Mb(qint64 kb)
{
    return QString::number(double(kb) / 1024, 'f', 0) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args.value(1).toInt() : 10;
    const bool atOnce = args.value(2) == QLatin1String("at-once");
    QString program = args.value(3);
    if (program.isEmpty())
        program = QStringLiteral(OMBRIL_SERVER_PROGRAM);
    const QStringList settings = args.mid(4);
    QTextStream out(stdout);

    QTemporaryDir dir;
    // The program reads the "ombril.conf" beside itself: a link to it in a
    // folder of our own gets ours.
    const QString linked = dir.filePath(QStringLiteral("ombril-server"));
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(linked).constData()) !=
            0 &&
        !QFile::copy(program, linked)) {
        out << "cannot place the server program " << program << Qt::endl;
        return 1;
    }
    QFile conf(dir.filePath(QStringLiteral("ombril.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write("[Servidor]\n");
    for (const QString &s : settings)
        conf.write(s.toUtf8() + '\n');
    conf.close();

    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(linked, {QStringLiteral("--database"), dir.filePath(QStringLiteral("bench.db")),
                          QStringLiteral("--port"), QStringLiteral("0")});
    if (!server.waitForStarted(10000)) {
        out << "server did not start" << Qt::endl;
        return 1;
    }
    static const QRegularExpression listening(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
    QString log;
    quint16 port = 0;
    for (QDeadlineTimer d(120000); !d.hasExpired() && port == 0;) {
        server.waitForReadyRead(100);
        log += QString::fromUtf8(server.readAllStandardError());
        if (const auto m = listening.match(log); m.hasMatch())
            port = quint16(m.captured(1).toUInt());
        if (server.state() == QProcess::NotRunning)
            break;
    }
    if (port == 0) {
        out << "server did not listen:\n" << log << Qt::endl;
        return 1;
    }
    const qint64 pid = server.processId();
    QThread::msleep(300);
    const qint64 rssStart = StatusKb(pid, "VmRSS");

    // The server's resident memory, sampled from another thread while the
    // clients work (VmHWM holds the peak; the samples show when it came).
    std::atomic<bool> sampling{true};
    std::atomic<qint64> rssPeakSeen{0};
    std::thread sampler([&] {
        while (sampling.load()) {
            const qint64 kb = StatusKb(pid, "VmRSS");
            if (kb > rssPeakSeen.load())
                rssPeakSeen.store(kb);
            QThread::msleep(20);
        }
    });

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<TStalledClient>> stalled;
    int signedIn = 0;
    for (int i = 0; i < clients; ++i) {
        stalled.push_back(std::make_unique<TStalledClient>(port));
        signedIn += stalled.back()->SignIn(port) ? 1 : 0;
    }
    int begun = 0;
    for (auto &c : stalled) {
        c->Ask(20 * MB); // hex doubles it: a text of 40 MB
        if (!atOnce)
            begun += c->AnswerBegun(60000) ? 1 : 0;
    }
    if (atOnce)
        for (auto &c : stalled)
            begun += c->AnswerBegun(60000) ? 1 : 0;
    const qint64 askedMs = clock.elapsed();
    QThread::msleep(1000); // the last answers settle into their wait
    const qint64 rssHeld = StatusKb(pid, "VmRSS");

    // A good client meanwhile: signs in and gets a text of 1 MB.
    QString good;
    QElapsedTimer goodClock;
    goodClock.start();
    try {
        TWireClientChannel channel;
        channel.Open(QStringLiteral("127.0.0.1"), port, HelloParams(port), 30000);
        const TWireMethodAnswer a = channel.Call(TextCall(1, MB / 2));
        if (a.Failed)
            good = QStringLiteral("refused (%1)").arg(a.ErrorText);
        else if (a.Values.value(a.Values.size() - 1).AsText().size() == MB)
            good = QStringLiteral("served a text of 1 MB");
        else
            good = QStringLiteral("served a text of the wrong size");
        channel.Close();
    } catch (const EWireError &e) {
        good = QStringLiteral("NOT served (%1)").arg(e.Message());
    }
    const qint64 goodMs = goodClock.elapsed();
    const qint64 peak = StatusKb(pid, "VmHWM");
    sampling.store(false);
    sampler.join();

    out << clients << " stalled clients (" << signedIn << " signed in), asking "
        << (atOnce ? "at once" : "one by one") << "; an answer had begun to reach " << begun
        << " of them " << askedMs << " ms after the first asked" << Qt::endl;
    out << "server resident memory: " << Mb(rssStart) << " at start, " << Mb(rssHeld)
        << " with the stalled clients held, peak " << Mb(peak) << " (VmHWM; highest sample "
        << Mb(rssPeakSeen.load()) << ")" << Qt::endl;
    out << "good client: " << good << " in " << goodMs << " ms" << Qt::endl;

    // Now the stalled clients read what came, to tell what the server did.
    QMap<QString, int> outcomes;
    for (auto &c : stalled) {
        QString o = c->Outcome();
        if (o.size() > 140)
            o = o.left(140) + QStringLiteral("...");
        ++outcomes[o];
    }
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        out << "  " << it.value() << " x " << it.key() << Qt::endl;
    stalled.clear();

    ::kill(pid_t(pid), SIGTERM);
    server.waitForFinished(30000);
    log += QString::fromUtf8(server.readAllStandardError());
    // Refused for the answers' memory, or for SQLite's while the value was
    // being made.
    const qsizetype refusedLines = log.count(QStringLiteral("Resposta recusada")) +
                                   log.count(QStringLiteral("limite de memória do banco"));
    if (qEnvironmentVariableIsSet("BENCH_LOG"))
        out << log << Qt::endl;
    out << "server log: " << refusedLines << " line(s) of a refused answer" << Qt::endl;
    return 0;
}
