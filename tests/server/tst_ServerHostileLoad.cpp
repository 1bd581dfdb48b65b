#include "CompressionBomb.h"
#include "OmbrilSettings.h"
#include "PC1Cipher.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "ServerPeer.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"
#include "WireSocketIO.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr qint64 MB = 1024 * 1024;

QByteArray Header(quint32 length, quint8 flags)
{
    QByteArray h(5, '\0');
    qToBigEndian<quint32>(length, h.data());
    h[4] = char(flags);
    return h;
}

TWireNameValueList With(TWireNameValueList params, const QString &name, const QString &value)
{
    for (auto &p : params)
        if (p.first == name)
            p.second = value;
    return params;
}

// A frame enciphered with the configured key, as only a client that knows
// it can make.
QByteArray Enciphered(quint8 flags, QByteArray payload)
{
    TPC1Cipher(QByteArray(kChavePC1Padrao)).Encipher(payload);
    return Header(quint32(payload.size()), quint8(flags | wffEnciphered)) + payload;
}

// Restores the descriptor limit a test lowered.
class TDescriptorLimitGuard
{
public:
    TDescriptorLimitGuard() { ::getrlimit(RLIMIT_NOFILE, &m_saved); }
    ~TDescriptorLimitGuard() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool Lower(rlim_t soft)
    {
        rlimit l = m_saved;
        l.rlim_cur = soft;
        return ::setrlimit(RLIMIT_NOFILE, &l) == 0;
    }

private:
    rlimit m_saved{};
};

// The server's own end of a loopback connection whose client end is on
// `clientPort`: the server runs in this process, so it is one of ours.
int ServerDescriptorFor(quint16 serverPort, quint16 clientPort)
{
    const QStringList fds =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : fds) {
        const int fd = name.toInt();
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t n = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &n) != 0 ||
            local.sin_family != AF_INET)
            continue;
        n = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &n) != 0)
            continue;
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == clientPort)
            return fd;
    }
    return -1;
}

int SocketOption(int fd, int level, int name)
{
    int value = -1;
    socklen_t n = sizeof value;
    ::getsockopt(fd, level, name, &value, &n);
    return value;
}

// A text of `chars` characters (hex doubles the random bytes).
QString HexText(qint64 chars)
{
    return QStringLiteral("select hex(randomblob(%1)) from DUAL").arg(chars / 2);
}

// Reads a text of 8 MB and then runs on, holding it in its result, until
// its client goes away: the rows read for an answer count as the answer.
const QString HoldingStatement = QStringLiteral(
    "select hex(randomblob(4194304)) from DUAL union all select null from (with recursive "
    "c(n) as (select 1 union all select n + 1 from c where n < 2000000000) select count(*) "
    "from c)");

TWireMethodCall TextCall(const QString &sql)
{
    TWireMethodCall call = TServerFixture::MethodCall(
        QStringLiteral("TdmConexaoServer.ExecutaSQLString"), {TWireValue::FromText(sql)});
    call.CallId = 7;
    return call;
}

} // namespace

// The server under clients that mean it harm or have stopped working: it
// stays up, within its memory, and serves the good clients.
class TestServerHostileLoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    QString Log() const { return m_fixture->LogLines().join(u'\n'); }
    qint64 Rows(const QString &table)
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    // A good client gets in and is answered.
    bool GoodClientServed()
    {
        try {
            auto channel = m_fixture->Connect();
            return Result(CallConexao(*channel, QStringLiteral("EmTransacao"))) ==
                   TWireValue::FromBoolean(false);
        } catch (const EWireError &e) {
            qWarning("good client not served: %s", qPrintable(e.Message()));
            return false;
        }
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QStringLiteral("create table T_ESCRITA (N number(5))")));
    }
    void cleanup() { m_fixture.reset(); }

    // The limits come from the settings file, in the units it states them
    // in, with the defaults when a value is missing or out of range.
    void limitsReadFromTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ombril.conf"));
        QFile conf(file);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Servidor]\nMaximoConexoes=250\nTamanhoMaximoApresentacaoKB=16\n"
                   "MemoriaQuadrosMB=64\nLimiteTransacaoOciosaSegundos=90\n"
                   "LimiteEnvioParadoSegundos=0\nKeepAliveSegundos=0\n"
                   "EsperaApresentacaoFalhaMs=250\nEsperaApresentacaoFalhaMaximaMs=4000\n"
                   "MemoriaRespostasMB=96\nEsperaMemoriaRespostasSegundos=3\n"
                   "LimiteRecebimentoParadoSegundos=7\n");
        conf.close();
        const TSettingsGuard guarda;
        SetOmbrilSettingsFile(file);
        const TServerOptions o = TServerOptions::FromSettings();
        QCOMPARE(o.MaxConnections, 250);
        QCOMPARE(o.HelloFrameSize, 16 * 1024);
        QCOMPARE(o.FrameMemoryBudget, 64 * MB);
        QCOMPARE(o.AnswerMemoryBudget, 96 * MB);
        QCOMPARE(o.AnswerMemoryWaitMs, 3000);
        QCOMPARE(o.IdleTransactionMs, 90000);
        QCOMPARE(o.SendStallMs, 0);
        QCOMPARE(o.ReceiveStallMs, 7000);
        QCOMPARE(o.KeepAliveSeconds, 60); // below the minimum of one second
        QCOMPARE(o.FailedHelloDelayMs, 250);
        QCOMPARE(o.FailedHelloMaxDelayMs, 4000);
    }

    // With every place held by a client that has greeted, a connection
    // past the limit is refused at once. (Sockets that never greet give
    // their places up to new connections: see the greeting tests.)
    void connectionsPastTheLimitRefusedAtOnce()
    {
        m_fixture->Options().MaxConnections = 4;
        QVERIFY(m_fixture->Start());
        QCOMPARE(m_fixture->Server().ConnectionLimit(), 4);
        auto good = m_fixture->Connect();
        // Three more that greet and then sit fill the server up.
        std::vector<std::unique_ptr<TServerPeer>> sitting;
        for (int i = 0; i < 3; ++i) {
            sitting.push_back(std::make_unique<TServerPeer>(m_fixture->Port()));
            QVERIFY(sitting.back()->Hello(m_fixture->HelloParams()));
        }
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 4; }));

        // Past the limit a connection is ended at once, well before the
        // hello time-out would end it, and the server goes on.
        for (int i = 0; i < 20; ++i) {
            TServerPeer extra(m_fixture->Port());
            QVERIFY(extra.Ok());
            const std::optional<QString> reason = extra.EndedBy(2000);
            QVERIFY2(reason && reason->contains(QStringLiteral("limite de 4 conexões")),
                     qPrintable(reason.value_or(QStringLiteral("<not ended>"))));
        }
        try {
            m_fixture->Connect();
            QFAIL("a connection past the limit was served");
        } catch (const EWireError &e) {
            QCOMPARE(e.Kind(), TWireErrorKind::Refused);
            QVERIFY2(e.Message().contains(QStringLiteral("limite de 4 conexões")),
                     qPrintable(e.Message()));
        }
        QCOMPARE(Result(CallConexao(*good, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
        // The listener writes the line after it has closed the connection.
        QVERIFY2(WaitFor([&] { return Log().contains(QStringLiteral("conexão recusada")); }),
                 qPrintable(Log()));

        // Once they go, new clients get in.
        sitting.clear();
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }));
        QVERIFY(GoodClientServed());
    }

    // With few descriptors the limit comes down to what they allow, so
    // that running out of them never ends the process: (400 - 64) / 6.
    void connectionLimitKeptUnderTheDescriptorLimit()
    {
        TDescriptorLimitGuard limit;
        QVERIFY(limit.Lower(400));
        m_fixture->Options().MaxConnections = 1000;
        // All from one address, which would otherwise hold only a few.
        m_fixture->Options().PendingGreetingsPerAddress = 1000;
        QVERIFY(m_fixture->Start());
        QCOMPARE(m_fixture->Server().ConnectionLimit(), 56);
        std::vector<std::unique_ptr<TServerPeer>> sitting;
        for (int i = 0; i < 56; ++i) {
            sitting.push_back(std::make_unique<TServerPeer>(m_fixture->Port()));
            QVERIFY(sitting.back()->Hello(m_fixture->HelloParams()));
        }
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 56; }));
        TServerPeer extra(m_fixture->Port());
        QVERIFY(extra.EndedBy(5000).has_value());
        sitting.pop_back();
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 55; }));
        QVERIFY(GoodClientServed());
    }

    // Before the hello is accepted a frame may be no larger than the hello
    // limit: neither a large frame nor a compression bomb is stored or
    // inflated. Eight at once hold at most a read chunk (64 KB) each.
    void firstFrameHasASmallLimit_data()
    {
        QTest::addColumn<QByteArray>("attack");
        QTest::addColumn<QString>("reason");
        QTest::newRow("250 MB frame")
            << Header(250 * MB, wffEnciphered) + QByteArray(2 * MB, 'x') << "excede o limite";
        QTest::newRow("compressed frame over the limit")
            << Enciphered(wffCompressed, ZeroBomb(250 * MB, 250 * MB)) << "excede o limite";
        QTest::newRow("small bomb that announces 250 MB")
            << Enciphered(wffCompressed, ZeroBomb(40 * MB, 250 * MB)) << "excede o limite";
        QTest::newRow("small bomb that announces a small size")
            << Enciphered(wffCompressed, ZeroBomb(40 * MB, 1000)) << "não descomprimem";
    }
    void firstFrameHasASmallLimit()
    {
        QFETCH(QByteArray, attack);
        QFETCH(QString, reason);
        // Each attack is a failed hello; the slow-down that brings on is
        // tested on its own.
        m_fixture->Options().FailedHelloDelayMs = 0;
        QVERIFY(m_fixture->Start());
        std::vector<std::unique_ptr<TServerPeer>> peers;
        for (int i = 0; i < 8; ++i) {
            peers.push_back(std::make_unique<TServerPeer>(m_fixture->Port()));
            peers.back()->Socket().write(attack);
        }
        for (auto &peer : peers) {
            const std::optional<QString> why = peer->EndedBy(10000);
            QVERIFY2(why && why->contains(reason), qPrintable(why.value_or("<not ended>")));
        }
        QVERIFY2(m_fixture->Server().FrameBudget().Peak() <= 8 * 64 * 1024,
                 qPrintable(QString::number(m_fixture->Server().FrameBudget().Peak())));
        QVERIFY(GoodClientServed());
        QVERIFY(WaitFor([&] { return m_fixture->Server().FrameBudget().Held() == 0; }));
    }

    // Signed-in clients that send large frames share one budget: a frame
    // is charged when its header comes, and a connection whose frame does
    // not fit is dropped with the reason. 24 MB hold four frames of 6 MB.
    void framesInFlightStayWithinTheBudget()
    {
        m_fixture->Options().FrameMemoryBudget = 24 * MB;
        m_fixture->Options().MaxFrameSize = 16 * MB;
        QVERIFY(m_fixture->Start());
        const TWireMemoryBudget &budget = m_fixture->Server().FrameBudget();
        std::vector<std::unique_ptr<TServerPeer>> peers;
        for (int i = 0; i < 8; ++i) {
            auto peer = std::make_unique<TServerPeer>(m_fixture->Port());
            // Most of a 6 MB frame, the rest never comes.
            const QByteArray partial = Header(6 * MB - 5, wffEnciphered) + QByteArray(5 * MB, 'x');
            if (i < 4) {
                QVERIFY(peer->Hello(m_fixture->HelloParams()));
                QVERIFY(peer->Send(partial));
                QVERIFY2(WaitFor([&] { return budget.Held() == (i + 1) * 6 * MB; }),
                         qPrintable(QString::number(budget.Held())));
            } else {
                // With the budget spent, not even a hello gets stored.
                peer->IO().WriteMessage(TWireHello{m_fixture->HelloParams()}, QDeadlineTimer(5000));
                peer->Socket().write(partial); // goes out while the peer waits
                const std::optional<QString> why = peer->EndedBy(10000);
                QVERIFY2(why && why->contains(QStringLiteral("memória")),
                         qPrintable(why.value_or("<not ended>")));
            }
            peers.push_back(std::move(peer));
        }
        QCOMPARE(budget.Peak(), 24 * MB);
        // A refused peer sees its end before the server has reaped its
        // session: the count comes down to the four signed in.
        QVERIFY2(WaitFor([&] { return m_fixture->Server().LiveSessions() == 4; }),
                 qPrintable(QString::number(m_fixture->Server().LiveSessions())));
        // When they go, what they held goes with them.
        peers.clear();
        QVERIFY(WaitFor([&] { return budget.Held() == 0; }));
        QVERIFY(GoodClientServed());
    }

    // Signed-in clients that begin large frames and then send nothing more
    // are dropped once the receive limit passes, with a line in the log
    // each; what their frames held goes back, and another client's large
    // frame, which found no room while they held it, is then served.
    void aFrameThatStopsArrivingIsDropped()
    {
        m_fixture->Options().FrameMemoryBudget = 24 * MB;
        m_fixture->Options().MaxFrameSize = 16 * MB;
        m_fixture->Options().ReceiveStallMs = 1500;
        QVERIFY(m_fixture->Start());
        const TWireMemoryBudget &budget = m_fixture->Server().FrameBudget();
        std::vector<std::unique_ptr<TServerPeer>> silent;
        for (int i = 0; i < 2; ++i) {
            auto peer = std::make_unique<TServerPeer>(m_fixture->Port());
            QVERIFY(peer->Hello(m_fixture->HelloParams()));
            // Most of an 11 MB frame, the rest never comes.
            QVERIFY(peer->Send(Header(11 * MB - 5, wffEnciphered) + QByteArray(10 * MB, 'x')));
            silent.push_back(std::move(peer));
        }
        QVERIFY2(WaitFor([&] { return budget.Peak() >= 20 * MB; }),
                 qPrintable(QString::number(budget.Peak())));
        for (auto &peer : silent)
            QVERIFY(peer->EndedBy(30000).has_value());
        QVERIFY2(WaitFor([&] { return budget.Held() == 0; }),
                 qPrintable(QString::number(budget.Held())));
        QVERIFY2(WaitFor([&] {
                     return m_fixture->LogLines()
                                .filter(QStringLiteral("nada mais do quadro em curso chegou em "
                                                       "1500 ms"))
                                .size() == 2;
                 }),
                 qPrintable(Log()));

        // 8 MB of hex in one statement: it fits only once they are gone.
        QByteArray bytes(4 * MB, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7919 % 251);
        TServerPeer good(m_fixture->Port());
        QVERIFY(good.Hello(m_fixture->HelloParams()));
        const TWireMethodAnswer a = good.Call(QStringLiteral("ExecutaSQLString"),
                                              {Text(QStringLiteral("select length('%1') from DUAL")
                                                        .arg(QString::fromLatin1(bytes.toHex())))});
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QCOMPARE(Result(a), TWireValue::FromText(QString::number(8 * MB)));
    }

    // A signed-in client's compressed frame is charged as it inflates and
    // stops at its announced size.
    void compressionBombsStayWithinTheBudget_data()
    {
        QTest::addColumn<qint64>("heldBefore");
        QTest::addColumn<qint64>("inflated");
        QTest::addColumn<QString>("reason");
        QTest::newRow("inflates past what it announces")
            << qint64(0) << 256 * MB << "não descomprimem";
        QTest::newRow("more than the budget has left") << 12 * MB << 16 * MB << "memória";
    }
    void compressionBombsStayWithinTheBudget()
    {
        QFETCH(qint64, heldBefore);
        QFETCH(qint64, inflated);
        QFETCH(QString, reason);
        m_fixture->Options().FrameMemoryBudget = 24 * MB;
        m_fixture->Options().MaxFrameSize = 16 * MB;
        QVERIFY(m_fixture->Start());
        const TWireMemoryBudget &budget = m_fixture->Server().FrameBudget();
        TServerPeer holder(m_fixture->Port());
        if (heldBefore > 0) {
            QVERIFY(holder.Hello(m_fixture->HelloParams()));
            QVERIFY(holder.Send(Header(quint32(heldBefore - 5), wffEnciphered)));
            QVERIFY(WaitFor([&] { return budget.Held() == heldBefore; }));
        }
        TServerPeer bomber(m_fixture->Port());
        QVERIFY(bomber.Hello(m_fixture->HelloParams()));
        QVERIFY(bomber.Send(Enciphered(wffCompressed, ZeroBomb(inflated, quint32(16 * MB)))));
        const std::optional<QString> why = bomber.EndedBy(20000);
        QVERIFY2(why && why->contains(reason), qPrintable(why.value_or("<not ended>")));
        QVERIFY2(budget.Peak() <= 24 * MB, qPrintable(QString::number(budget.Peak())));
        QVERIFY(WaitFor([&] { return budget.Held() == heldBefore; }));
    }

    // An ended session is reaped when it ends, not when the next
    // connection comes, and what it held is given back.
    void sessionFreedWhenItEnds()
    {
        m_fixture->Options().MaxFrameSize = 16 * MB;
        QVERIFY(m_fixture->Start());
        {
            TServerPeer peer(m_fixture->Port());
            QVERIFY(peer.Hello(m_fixture->HelloParams()));
            QVERIFY(peer.Send(Header(8 * MB, wffEnciphered) + QByteArray(4 * MB, 'x')));
            QVERIFY(WaitFor([&] { return m_fixture->Server().FrameBudget().Held() >= 8 * MB; }));
            QCOMPARE(m_fixture->Server().HeldSessions(), 1);
        }
        QVERIFY(WaitFor([&] {
            return m_fixture->Server().HeldSessions() == 0 &&
                   m_fixture->Server().FrameBudget().Held() == 0;
        }));
    }

    // A client frozen inside a transaction loses it after the idle limit,
    // and the other writers go on; a client idle outside a transaction
    // keeps its session.
    void frozenClientRolledBackAfterTheIdleLimit()
    {
        m_fixture->Options().IdleTransactionMs = 800;
        m_fixture->Options().BusyTimeoutMs = 200;
        QVERIFY(m_fixture->Start());
        auto idle = m_fixture->Connect();
        auto frozen = m_fixture->Connect();
        auto other = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*frozen, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*frozen, QStringLiteral("insert into T_ESCRITA values (1)")));
        QVERIFY(!Dml(*other, QStringLiteral("insert into T_ESCRITA values (2)")));

        QVERIFY2(WaitFor([&] { return Log().contains(QStringLiteral("sem atividade")); }),
                 qPrintable(Log()));
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA values (2)")));
        QCOMPARE(Rows(QStringLiteral("T_ESCRITA")), qint64(1));
        QCOMPARE(Rows(QStringLiteral("T_ESCRITA where N = 1")), qint64(0));
        QVERIFY_THROWS_EXCEPTION(EWireError, CallConexao(*frozen, QStringLiteral("EmTransacao")));
        QCOMPARE(Result(CallConexao(*idle, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
    }

    // A session idle outside a transaction gives back the pages its
    // connection read, later the connection itself, and its next call
    // opens it again. Inside a transaction it keeps both.
    void anIdleSessionGivesItsMemoryBack()
    {
        m_fixture->Options().IdleReleaseMs = 300;
        m_fixture->Options().IdleCloseMs = 1500;
        QVERIFY(m_fixture->Start());
        auto client = m_fixture->Connect();
        QVERIFY2(Dml(*client, QStringLiteral("insert into T_ESCRITA with recursive s(i) as "
                                             "(select 1 union all select i + 1 from s "
                                             "where i < 60000) select i from s")),
                 qPrintable(MensagemErro(*client)));
        const auto sum = [&] {
            return SqlInteger(*client, QStringLiteral("select sum(N) / 1000 from T_ESCRITA"));
        };
        QCOMPARE(sum(), 1800030);
        // The server runs in this process: its connections' memory is ours.
        const auto dropsBelow = [](qint64 limit) {
            return WaitFor([&] { return sqlite3_memory_used() < limit; });
        };
        const qint64 held = sqlite3_memory_used();
        QVERIFY2(dropsBelow(held - 200 * 1024),
                 qPrintable(QStringLiteral("cache: %1 KB before, %2 KB now")
                                .arg(held / 1024)
                                .arg(sqlite3_memory_used() / 1024)));
        const qint64 released = sqlite3_memory_used();
        QVERIFY2(dropsBelow(released - 100 * 1024),
                 qPrintable(QStringLiteral("connection: %1 KB before, %2 KB now")
                                .arg(released / 1024)
                                .arg(sqlite3_memory_used() / 1024)));
        QCOMPARE(sum(), 1800030);

        QCOMPARE(Result(CallConexao(*client, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*client, QStringLiteral("insert into T_ESCRITA values (1000)")));
        // Nothing is there to wait for: the transaction must simply
        // outlive both idle times.
        QThread::msleep(2000);
        QCOMPARE(Result(CallConexao(*client, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(true));
        QCOMPARE(sum(), 1800031);
        QCOMPARE(Result(CallConexao(*client, QStringLiteral("RollbackTransacao"))),
                 TWireValue::FromBoolean(true));
        QCOMPARE(sum(), 1800030);
    }

    void keepAliveOnEveryConnection()
    {
        m_fixture->Options().KeepAliveSeconds = 45;
        QVERIFY(m_fixture->Start());
        TServerPeer peer(m_fixture->Port());
        QVERIFY(peer.Hello(m_fixture->HelloParams()));
        const int fd = ServerDescriptorFor(m_fixture->Port(), peer.Socket().localPort());
        QVERIFY(fd >= 0);
        QCOMPARE(SocketOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
        QCOMPARE(SocketOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), 45);
    }

    // A client that asks for a large answer and never reads it is dropped
    // once it has taken nothing for the send limit, and its transaction
    // goes with it.
    void clientThatNeverReadsIsDropped()
    {
        m_fixture->Options().SendStallMs = 1000;
        m_fixture->Options().BusyTimeoutMs = 200;
        // About 16 MB of text that compresses to about half: well past
        // what the two socket buffers take.
        QVERIFY(m_fixture->Seed(QStringLiteral(
            "create table T_GRANDE (X varchar2(2000));"
            "insert into T_GRANDE with recursive c(n) as (select 1 union all select n + 1 from "
            "c where n < 8000) select hex(randomblob(1000)) from c")));
        QVERIFY(m_fixture->Start());
        TServerPeer reader(m_fixture->Port(), 16 * 1024);
        QVERIFY(reader.Hello(m_fixture->HelloParams()));
        QCOMPARE(Result(reader.Call(QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QCOMPARE(Result(reader.Call(QStringLiteral("ExecutaDML"),
                                    {Text(QStringLiteral("insert into T_ESCRITA values (1)")),
                                     TWireValue::FromBoolean(false)})),
                 TWireValue::FromBoolean(true));
        TWireProviderRequest r;
        r.CallId = 99;
        r.ServerClass = QStringLiteral("TdmConexaoServer");
        r.ProviderName = QStringLiteral("dspConsulta");
        r.CommandText = QStringLiteral("select X from T_GRANDE");
        reader.IO().WriteMessage(r, QDeadlineTimer(5000));

        QVERIFY2(
            WaitFor([&] { return Log().contains(QStringLiteral("nada foi recebido")); }, 60000),
            qPrintable(Log()));
        auto other = m_fixture->Connect();
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA values (2)")));
        QCOMPARE(Rows(QStringLiteral("T_ESCRITA")), qint64(1));
        QCOMPARE(Rows(QStringLiteral("T_ESCRITA where N = 1")), qint64(0));
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }));
    }

    // The rows a call reads for its answer are counted as they are copied
    // out. An answer that then finds no room waits for it and is refused
    // to its client with the reason, and a line in the log; the session
    // goes on, and smaller answers are served to it and to everyone else
    // meanwhile. When the holder goes, what it held goes with it.
    void anAnswerWithoutRoomWaitsAndIsRefused()
    {
        m_fixture->Options().AnswerMemoryBudget = 48 * MB;
        m_fixture->Options().AnswerMemoryWaitMs = 1000;
        QVERIFY(m_fixture->Start());
        const TWireMemoryBudget &budget = m_fixture->Server().AnswerBudget();
        auto holder = std::make_unique<TServerPeer>(m_fixture->Port());
        QVERIFY(holder->Hello(m_fixture->HelloParams()));
        holder->IO().WriteMessage(TextCall(HoldingStatement), QDeadlineTimer(5000));
        // 8 MB of text held as UTF-16, and once more as what is sent on.
        QVERIFY2(WaitFor([&] { return budget.Held() >= 32 * MB; }, 30000),
                 qPrintable(QString::number(budget.Held())));

        auto client = m_fixture->Connect();
        QElapsedTimer waited;
        waited.start();
        // 16 MB for its rows beside the 32 held and the room kept free: no.
        const TWireMethodAnswer refused =
            CallConexao(*client, QStringLiteral("ExecutaSQLString"), {Text(HexText(4 * MB))});
        QVERIFY(refused.Failed);
        QVERIFY2(refused.ErrorText.contains(QStringLiteral("Resposta recusada")) &&
                     refused.ErrorText.contains(
                         QStringLiteral("memória reservada às respostas a caminho dos clientes")) &&
                     refused.ErrorText.contains(QStringLiteral("em 1 s")),
                 qPrintable(refused.ErrorText));
        QVERIFY2(waited.elapsed() >= 900, qPrintable(QString::number(waited.elapsed())));
        QVERIFY2(Log().contains(QStringLiteral("ExecutaSQLString: Resposta recusada")),
                 qPrintable(Log()));

        // The session goes on, and an answer of 1 MB fits beside the one held.
        const TWireValue served =
            Result(CallConexao(*client, QStringLiteral("ExecutaSQLString"), {Text(HexText(MB))}));
        QCOMPARE(served.AsText().size(), MB);
        QVERIFY(GoodClientServed());
        QVERIFY(budget.Peak() <= budget.Limit());

        holder.reset();
        QVERIFY2(WaitFor([&] { return budget.Held() == 0; }),
                 qPrintable(QString::number(budget.Held())));
    }

    // An answer that finds no room waits for it, and is served as soon as
    // the room comes within the wait.
    void anAnswerWaitsForRoomAndIsServedWhenItComes()
    {
        m_fixture->Options().AnswerMemoryBudget = 48 * MB;
        m_fixture->Options().AnswerMemoryWaitMs = 60000;
        QVERIFY(m_fixture->Start());
        const TWireMemoryBudget &budget = m_fixture->Server().AnswerBudget();
        auto holder = std::make_unique<TServerPeer>(m_fixture->Port());
        QVERIFY(holder->Hello(m_fixture->HelloParams()));
        holder->IO().WriteMessage(TextCall(HoldingStatement), QDeadlineTimer(5000));
        QVERIFY(WaitFor([&] { return budget.Held() >= 32 * MB; }, 30000));

        TServerPeer waiting(m_fixture->Port());
        QVERIFY(waiting.Hello(m_fixture->HelloParams()));
        waiting.IO().WriteMessage(TextCall(HexText(4 * MB)), QDeadlineTimer(5000));
        QVERIFY2(WaitFor([&] { return budget.Waiting() == 1; }, 30000),
                 qPrintable(QString::number(budget.Held())));
        holder.reset(); // its statement ends with its client, and its rows go
        const TWireMessage m = waiting.IO().ReadMessage(QDeadlineTimer(30000));
        const auto *answer = std::get_if<TWireMethodAnswer>(&m);
        QVERIFY(answer);
        QVERIFY2(!answer->Failed, qPrintable(answer->ErrorText));
        QCOMPARE(answer->Values.last().AsText().size(), 4 * MB);
        QVERIFY(WaitFor([&] { return budget.Held() == 0; }));
    }

    // An answer whose client reads none of it is held as its frame alone,
    // and counted until the client takes it or goes: neither the text nor
    // its encoding stays behind while it waits.
    void anAnswerNotReadIsHeldAsItsFrameAlone()
    {
        m_fixture->Options().AnswerMemoryBudget = 128 * MB;
        QVERIFY(m_fixture->Start());
        const TWireMemoryBudget &budget = m_fixture->Server().AnswerBudget();
        auto stalled = std::make_unique<TServerPeer>(m_fixture->Port(), 16 * 1024);
        QVERIFY(stalled->Hello(m_fixture->HelloParams()));
        // 16 MB of hex compresses to about 9 MB, well past what the two
        // socket buffers take.
        stalled->IO().WriteMessage(TextCall(HexText(16 * MB)), QDeadlineTimer(5000));
        QVERIFY(stalled->Socket().waitForReadyRead(60000));
        // The text (32 MB as UTF-16) and its encoding (16 MB) are gone and
        // no longer counted; what is left is the part of the frame the
        // client has not taken.
        QVERIFY2(WaitFor([&] { return budget.Held() > 0 && budget.Held() < 16 * MB; }, 30000),
                 qPrintable(QString::number(budget.Held())));
        QVERIFY(budget.Peak() >= 48 * MB); // the text beside its encoding, at the most
        QVERIFY(budget.Peak() <= budget.Limit());
        stalled.reset();
        QVERIFY(WaitFor([&] { return budget.Held() == 0; }));
    }

    // Every failed hello from an address waits for its answer, the first
    // one included, and each further failure twice as long as the one
    // before (100, 200, 400, then the 800 ms maximum); the log says so,
    // and a good client is still let in.
    void failedHellosAreSlowedDown()
    {
        m_fixture->Options().FailedHelloDelayMs = 100;
        m_fixture->Options().FailedHelloMaxDelayMs = 800;
        QVERIFY(m_fixture->Start());
        const TWireNameValueList wrong =
            With(m_fixture->HelloParams(), QStringLiteral("DSAuthenticationPassword"),
                 QStringLiteral("palpite"));
        const QList<int> waits{100, 200, 400, 800, 800, 800};
        for (int i = 0; i < waits.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            QVERIFY_THROWS_EXCEPTION(EWireError, m_fixture->Connect(wrong));
            // Less the few milliseconds between the failure and the next
            // attempt, which the server counts in its wait.
            QVERIFY2(timer.elapsed() >= waits[i] - waits[i] / 10,
                     qPrintable(QStringLiteral("attempt %1 answered after %2 ms")
                                    .arg(i + 1)
                                    .arg(timer.elapsed())));
        }
        const QString log = Log();
        QVERIFY2(log.contains(QStringLiteral("retardada em")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("6 falha(s) de")), qPrintable(log));
        QVERIFY(GoodClientServed());
    }
};

OMBRIL_TEST(TestServerHostileLoad)
#include "tst_ServerHostileLoad.moc"
