// What idle signed-in sessions cost the application server, and where its
// connection limit stops new ones. The server runs in this process on
// loopback over a fresh database; the clients run in a child process (this
// same program with --clients), so that every figure measured here is the
// server's own: resident memory per session, CPU time and context switches
// over an idle window, connections refused past the limit, and how soon the
// sessions are reaped once their clients go. Run by hand (a release build):
//   bench_idle_sessions [sessions=2000] [idle seconds=35] [hello]
// The idle window outlasts the time after which an idle session closes its
// connection (TServerOptions::IdleCloseMs); the memory is given both just
// after the sessions' calls and at the end of the window.
// With "hello" the clients only sign in, and their sessions open no database.
#include "BenchApresentacao.h"
#include "ESqliteError.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "WireClientChannel.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

#include <sqlite3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>

namespace
{

using bench::HelloParams;

// Signs in and makes the session open its database, as a client that has
// connected and is now idle between calls.
std::unique_ptr<TWireClientChannel> SignIn(quint16 port, bool database = true)
{
    auto channel = std::make_unique<TWireClientChannel>();
    channel->Open(QStringLiteral("127.0.0.1"), port, HelloParams(port), 10000);
    if (!database)
        return channel;
    TWireMethodCall call;
    call.Method = QStringLiteral("TdmConexaoServer.ExecutaSQLInteger");
    call.Params.append(
        TWireParam{TWireDirection::In, TWireValue::FromText(QStringLiteral("select 1 from dual"))});
    const TWireMethodAnswer a = channel->Call(call);
    if (a.Failed)
        throw EWireError(TWireErrorKind::Remote, a.ErrorText);
    return channel;
}

// The child: opens the sessions, then on "extra" tries connections past the
// limit and a good client in a freed place, then on "quit" leaves.
int RunClients(quint16 port, int sessions, int extra, bool database)
{
    QTextStream out(stdout);
    QTextStream in(stdin);
    std::vector<std::unique_ptr<TWireClientChannel>> channels;
    int failed = 0;
    for (int i = 0; i < sessions; ++i) {
        try {
            channels.push_back(SignIn(port, database));
        } catch (const EWireError &e) {
            if (++failed == 1)
                out << "first failure: " << e.Message() << Qt::endl;
        }
    }
    out << "ready " << channels.size() << " failed " << failed << Qt::endl;
    if (in.readLine() != QLatin1String("extra"))
        return 1;
    int refused = 0;
    QString reason;
    for (int i = 0; i < extra; ++i) {
        try {
            SignIn(port);
        } catch (const EWireError &e) {
            ++refused;
            reason = e.Message();
        }
    }
    channels.pop_back();
    bool served = false;
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
        try {
            channels.push_back(SignIn(port));
            served = true;
        } catch (const EWireError &) {
            QThread::msleep(20); // the freed place is reaped as the session ends
        }
    }
    out << "refused " << refused << " of " << extra << " (" << reason << "); good client "
        << (served ? "served" : "NOT served") << Qt::endl;
    in.readLine();
    return 0;
}

// Bytes of the heap's blocks in use: what resident memory holds beyond it
// is the allocator's, pages it could not give back.
qint64 HeapInUse()
{
#ifdef __GLIBC__
    return qint64(mallinfo2().uordblks + mallinfo2().hblkhd);
#else
    return 0;
#endif
}

qint64 ResidentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double CpuSeconds(const rusage &u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool WaitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

QString ReadLine(QProcess &child, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!child.canReadLine() && t.elapsed() < ms)
        child.waitForReadyRead(200);
    return QString::fromUtf8(child.readLine()).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--clients"))
        return RunClients(quint16(args.value(2).toUInt()), args.value(3).toInt(),
                          args.value(4).toInt(), args.value(5) != QLatin1String("hello"));

    const int sessions = args.size() > 1 ? args.value(1).toInt() : 2000;
    const int idleSeconds = args.size() > 2 ? args.value(2).toInt() : 35;
    const bool helloOnly = args.value(3) == QLatin1String("hello");
    const int extra = 50;
    QTextStream out(stdout);

    QTemporaryDir dir;
    TServerOptions options;
    options.DatabaseFile = dir.filePath(QStringLiteral("bench.db"));
    options.Port = 0;
    options.Filters = TWireFilterSettings::FromFiltersText(TextoFiltrosConexao());
    options.AuthUser = QLatin1String(kUsuarioAutenticacaoPadrao);
    options.AuthPassword = QLatin1String(kSenhaAutenticacaoPadrao);
    options.MaxConnections = sessions;
    {
        TSqliteDatabase db;
        try {
            db.Open(options.DatabaseFile);
        } catch (const ESqliteError &e) {
            out << "database: " << e.Message() << Qt::endl;
            return 1;
        }
    }
    TOmbrilServer server(options);
    QString error;
    if (!server.Start(&error)) {
        out << error << Qt::endl;
        return 1;
    }
    QThread::msleep(200);
    const qint64 rssBefore = ResidentKb();
    const qint64 heapBefore = HeapInUse();

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--clients"), QString::number(server.Port()),
                 QString::number(sessions), QString::number(extra),
                 helloOnly ? QStringLiteral("hello") : QStringLiteral("database")});
    QElapsedTimer opening;
    opening.start();
    QString line = ReadLine(child, 600000);
    while (line.startsWith(QLatin1String("first failure")))
        out << line << Qt::endl, line = ReadLine(child, 600000);
    out << "clients: " << line << " in " << opening.elapsed() << " ms" << Qt::endl;
    if (!WaitFor([&] { return server.LiveSessions() == sessions; }, 60000)) {
        out << "only " << server.LiveSessions() << " sessions" << Qt::endl;
        return 1;
    }
    QThread::msleep(500); // let the last sessions settle into their wait
    const qint64 rssWith = ResidentKb();
    const qint64 sqliteWith = sqlite3_memory_used();

    rusage before{};
    rusage after{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer window;
    window.start();
    QThread::sleep(idleSeconds);
    getrusage(RUSAGE_SELF, &after);
    const double seconds = double(window.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds(after) - CpuSeconds(before);
    const long switches = (after.ru_nvcsw - before.ru_nvcsw) + (after.ru_nivcsw - before.ru_nivcsw);

    out << "sessions idle: " << sessions
        << (helloOnly ? " (signed in, no database)" : " (signed in, database open)") << Qt::endl;
    out << "resident memory: " << rssBefore / 1024 << " MB before, " << rssWith / 1024
        << " MB with the sessions: " << (rssWith - rssBefore) / double(sessions)
        << " KB per session just after its calls, of which SQLite "
        << sqliteWith / 1024.0 / sessions << " KB" << Qt::endl;
    // Sessions idle past the release time have given their connections'
    // caches back, and the server has handed the freed memory to the
    // system.
    const qint64 rssIdle = ResidentKb();
    const qint64 sqliteIdle = sqlite3_memory_used();
    const qint64 heapIdle = HeapInUse();
    out << "after " << seconds << " s idle: " << (rssIdle - rssBefore) / double(sessions)
        << " KB per idle session, of which SQLite " << sqliteIdle / 1024.0 / sessions << " KB"
        << " and heap blocks in use " << (heapIdle - heapBefore) / 1024.0 / sessions << " KB"
        << " (cache given back after " << options.IdleReleaseMs << " ms without calls, the "
        << "connection closed after " << options.IdleCloseMs << " ms)" << Qt::endl;
    out << "server CPU over " << seconds << " s idle: " << cpu << " s (" << 100.0 * cpu / seconds
        << "% of a core), " << switches / seconds << " context switches/s" << Qt::endl;

    child.write("extra\n");
    out << "connection limit " << server.ConnectionLimit() << ": " << ReadLine(child, 120000)
        << Qt::endl;

    QElapsedTimer reaping;
    reaping.start();
    child.write("quit\n");
    child.closeWriteChannel();
    child.waitForFinished(60000);
    const bool reaped = WaitFor([&] { return server.HeldSessions() == 0; }, 60000);
    out << "all sessions " << (reaped ? "reaped" : "NOT reaped") << " " << reaping.elapsed()
        << " ms after the clients left; resident memory then " << ResidentKb() / 1024 << " MB";
    // The server hands freed memory back half a second after the last
    // ending; look again once that has passed.
    QThread::msleep(1500);
    out << ", " << ResidentKb() / 1024 << " MB a moment later; SQLite holds "
        << sqlite3_memory_used() / 1024 << " KB" << Qt::endl;
    server.Stop();
    return 0;
}
