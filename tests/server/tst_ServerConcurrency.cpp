/*
 * Runs several clients at once against a server that shares one SQLite database file, and checks
 * that concurrent writes lose nothing, that lock waits end in clear errors, and that each session
 * keeps its own transaction and error text. Every test gets a fresh fixture from init(), seeded
 * with T_ESCRITA, and the fixture is dropped in cleanup(). Tests set fixture options such as
 * BusyTimeoutMs before calling Start() themselves. Most clients go through fixture channels and
 * the CallConexao, Dml, SqlInteger and MensagemErro helpers. TRawClient drives its own socket so a
 * test can end a session abruptly or politely and then check that the server rolls back the open
 * transaction.
 */
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "WireError.h"
#include "WireSocketIO.h"

#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>
#include <latch>

namespace
{

// The composite primary key (SESSAO, N) makes any row inserted twice fail. The concurrency test
// uses the writer index as SESSAO, so writers never collide with each other, only with themselves.
const char *const kSeed = R"(
CREATE TABLE T_ESCRITA (
    SESSAO  NUMBER(5)  NOT NULL,
    N       NUMBER(5)  NOT NULL,
    CONSTRAINT PK_T_ESCRITA PRIMARY KEY (SESSAO, N)
);
)";

// The boolean the connection methods return on success; tests compare Result(...) against it.
TWireValue True()
{
    return TWireValue::FromBoolean(true);
}

// A client made by hand, so that it can vanish without a goodbye.
class TRawClient
{
public:
    // Connects to localhost, sets the socket IO filters from the fixture's hello parameters so
    // frames match what the server expects, then sends the hello and reads one reply. m_ok ends
    // true only if the connect succeeded and the hello was accepted. std::get throws
    // std::bad_variant_access if the reply is not a hello answer.
    TRawClient(const TServerFixture &fixture) : m_io(m_socket)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, fixture.Port());
        m_ok = m_socket.waitForConnected(5000);
        m_io.SetFilters(TWireFilterSettings::FromFiltersText(
            fixture.HelloParams().value(4).second)); // "Filters"
        m_io.WriteMessage(TWireHello{fixture.HelloParams()}, QDeadlineTimer(5000));
        const TWireMessage answer = m_io.ReadMessage(QDeadlineTimer(5000));
        m_ok = m_ok && std::get<TWireHelloAnswer>(answer).Accepted;
    }
    bool Ok() const { return m_ok; }
    // Prefixes the server class name, numbers the calls 1, 2, 3… on this socket, and blocks up to
    // 10 s for the answer. std::get throws if the server sends anything but a method answer.
    TWireMethodAnswer Call(const QString &method, const QList<TWireValue> &in = {})
    {
        TWireMethodCall call =
            TServerFixture::MethodCall(QStringLiteral("TdmConexaoServer.") + method, in);
        call.CallId = ++m_lastId;
        m_io.WriteMessage(call, QDeadlineTimer(5000));
        return std::get<TWireMethodAnswer>(m_io.ReadMessage(QDeadlineTimer(10000)));
    }
    // abort() drops the connection at once without sending a close, so the server only learns of
    // it from the socket.
    void Vanish() { m_socket.abort(); }
    // Sends the protocol close, waits until it has been flushed, then disconnects, so the server
    // sees an orderly end before the socket goes.
    void SayGoodbye()
    {
        m_io.WriteMessage(TWireClose{}, QDeadlineTimer(5000));
        m_socket.waitForBytesWritten(5000);
        m_socket.disconnectFromHost();
    }

private:
    // This must stay declared before m_io, which is built from it in the constructor; members are
    // initialised in declaration order.
    QTcpSocket m_socket;
    TWireSocketIO m_io;
    bool m_ok = false;
    // The last call id used; Call pre-increments it, so the first id is 1.
    qint64 m_lastId = 0;
};

} // namespace

// Several clients at once on one database file.
class TestServerConcurrency : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    // Counts rows through a separate database handle from the fixture, outside any server session.
    // `where` is appended verbatim after the table name, so it must start with "where".
    qint64 Rows(const QString &where = QString())
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, QStringLiteral("select count(*) from T_ESCRITA ") + where).toLongLong();
    }

private slots:
    // A new fixture per test keeps options changed by one test, such as the busy timeout, from
    // reaching the next. The schema is seeded before the server is started.
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
    }
    void cleanup() { m_fixture.reset(); }

    // 8 writers × 15 rounds × 3 rows gives 360 rows in all, 45 per writer. Whether a round runs as
    // a transaction depends on the parity of r + w, so at any moment about half the writers are in
    // transactions and half are running single statements.
    void eightConcurrentWritersLoseNothing()
    {
        // Generous: every writer must get the lock in the end.
        m_fixture->Options().BusyTimeoutMs = 30000;
        QVERIFY(m_fixture->Start());
        constexpr int Writers = 8;
        constexpr int Rounds = 15;
        std::latch written(Writers);
        // Atomic because every thread increments it. errors and seen are plain vectors, because
        // each thread writes only its own index w.
        std::atomic<int> failures{0};
        std::vector<QString> errors(Writers);
        std::vector<qint32> seen(Writers, -1);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int w = 0; w < Writers; ++w) {
            // The lambda captures w by value and the rest by reference; the vectors outlive the
            // threads because every thread is waited on below.
            threads.emplace_back(QThread::create([&, w] {
                try {
                    // Each thread opens its own channel, so every writer is a separate server
                    // session.
                    auto channel = m_fixture->Connect();
                    for (int r = 0; r < Rounds; ++r) {
                        // Half the rounds in a transaction of three rows,
                        // half as single statements.
                        const bool inTransaction = (r + w) % 2 == 0;
                        if (inTransaction &&
                            Result(CallConexao(*channel, QStringLiteral("IniciaTransacao"))) !=
                                True()) {
                            errors[w] = MensagemErro(*channel);
                            ++failures;
                            // After a failed begin the round loop stops, but the thread still
                            // reaches the latch below, so the others are not held up.
                            break;
                        }
                        for (int k = 0; k < 3; ++k) {
                            // N = r * 3 + k runs 0..44 for each writer; for example round 2, row 1
                            // gives 7. A duplicate would break the primary key and count as a
                            // failure.
                            if (!Dml(*channel,
                                     QStringLiteral("insert into T_ESCRITA values (%1, %2)")
                                         .arg(w)
                                         .arg(r * 3 + k))) {
                                errors[w] = MensagemErro(*channel);
                                ++failures;
                            }
                        }
                        if (inTransaction &&
                            Result(CallConexao(*channel, QStringLiteral("ComitaTransacao"))) !=
                                True()) {
                            errors[w] = MensagemErro(*channel);
                            ++failures;
                        }
                    }
                    // All writers finish writing before any of them counts, so each count must
                    // include every other writer's committed rows.
                    written.arrive_and_wait();
                    // Every writer sees every other writer's committed rows.
                    seen[w] =
                        SqlInteger(*channel, QStringLiteral("select count(*) from T_ESCRITA"));
                } catch (const EWireError &e) {
                    errors[w] = e.Message();
                    ++failures;
                    // count_down keeps the latch reachable when a writer throws before
                    // arrive_and_wait; otherwise the remaining writers would block forever.
                    written.count_down();
                }
            }));
            threads.back()->start();
        }
        for (auto &t : threads)
            QVERIFY(t->wait(120000));
        for (int w = 0; w < Writers; ++w)
            QVERIFY2(errors[w].isEmpty(),
                     qPrintable(QStringLiteral("writer %1: %2").arg(w).arg(errors[w])));
        QCOMPARE(failures.load(), 0);
        // Both the total and the per-writer totals are checked, so rows written under the wrong
        // SESSAO would also show up.
        QCOMPARE(Rows(), qint64(Writers * Rounds * 3));
        for (int w = 0; w < Writers; ++w) {
            QCOMPARE(seen[w], Writers * Rounds * 3);
            QCOMPARE(Rows(QStringLiteral("where SESSAO = %1").arg(w)), qint64(Rounds * 3));
        }
    }

    void stoppingTheServerInterruptsARunningStatement()
    {
        QVERIFY(m_fixture->Start());
        auto channel = m_fixture->Connect();
        std::atomic<bool> answered{false};
        // Counts to a billion (minutes of work), writing rows on the way.
        std::unique_ptr<QThread> caller(QThread::create([&] {
            try {
                // Rows with n ≤ 10 are produced early and n = 1000000000 only at the end. Zero
                // SESSAO 2 rows after the stop therefore shows that the partly done insert was
                // undone as a whole.
                CallConexao(*channel, QStringLiteral("ExecutaDML"),
                            {Text(QStringLiteral(
                                 "insert into T_ESCRITA (SESSAO, N) with c(n) as (select 1 from "
                                 "dual union all select n + 1 from c where n < 1000000000) "
                                 "select 2, n from c where n <= 10 or n = 1000000000")),
                             TWireValue::FromBoolean(false)});
            } catch (const EWireError &) {
                // The session went away under the call: that is the stop.
            }
            answered = true;
        }));
        caller->start();
        // While the statement runs it holds the write lock.
        TSqliteDatabase probe;
        // The probe is a direct connection to the same file, with no busy wait, so
        // BeginTransaction fails with a busy error at once while the server's statement holds the
        // write lock.
        TSqliteDatabase::Options o;
        o.BusyTimeoutMs = 0;
        o.CreateSchema = false;
        VERIFY_SQL(probe.Open(m_fixture->DatabaseFile(), o));
        QVERIFY(WaitFor(
            [&] {
                // Each attempt that gets the lock is rolled back at once, so the probe never holds
                // it. WaitFor polls until the busy error shows that the long statement is really
                // running.
                const auto busy = SqlFailure([&] { probe.BeginTransaction(); });
                if (!busy)
                    probe.Rollback();
                return busy && busy->IsBusy();
            },
            30000));
        std::atomic<bool> stopped{false};
        // Stop is called on its own thread; the test thread then waits with a 30 s limit for both
        // the stop and the interrupted call, so a stop that never returns fails the test instead
        // of blocking it.
        std::unique_ptr<QThread> stopper(QThread::create([&] {
            m_fixture->Stop();
            stopped = true;
        }));
        stopper->start();
        QVERIFY(WaitFor([&] { return stopped.load() && answered.load(); }, 30000));
        stopper->wait();
        caller->wait();
        QCOMPARE(Rows(u"where SESSAO = 2"_qs), 0);
    }

    // With a 300 ms busy timeout, the waiter's insert gives up while the holder's transaction
    // keeps the lock. The error text must mention the lock and the timeout value.
    void writerPastTheBusyTimeoutGetsAClearError()
    {
        m_fixture->Options().BusyTimeoutMs = 300;
        QVERIFY(m_fixture->Start());
        auto holder = m_fixture->Connect();
        auto waiter = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*holder, QStringLiteral("IniciaTransacao"))), True());
        QVERIFY(Dml(*holder, QStringLiteral("insert into T_ESCRITA values (1, 1)")));

        QVERIFY(!Dml(*waiter, QStringLiteral("insert into T_ESCRITA values (2, 1)")));
        const QString why = MensagemErro(*waiter);
        QVERIFY2(why.contains(QStringLiteral("bloqueado")), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("300 ms")), qPrintable(why));
        // A begin that cannot get the lock returns false, and EmTransacao stays false, so the
        // failed begin leaves no half-open transaction on the waiter.
        QCOMPARE(Result(CallConexao(*waiter, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(false));
        QCOMPARE(Result(CallConexao(*waiter, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
        // Readers are not held up by the writer.
        QCOMPARE(SqlInteger(*waiter, QStringLiteral("select count(*) from T_ESCRITA")), 0);

        // Once the holder commits, the same insert by the waiter goes through, giving 2 rows.
        QCOMPARE(Result(CallConexao(*holder, QStringLiteral("ComitaTransacao"))), True());
        QVERIFY(Dml(*waiter, QStringLiteral("insert into T_ESCRITA values (2, 1)")));
        QCOMPARE(Rows(), qint64(2));
    }

    // Session b must not see a's uncommitted row, yet sees it after the commit. Each session's
    // MensagemErro must report only its own last failure, even though b failed first.
    void twoSessionsKeepTheirOwnTransactionAndErrorText()
    {
        QVERIFY(m_fixture->Start());
        auto a = m_fixture->Connect();
        auto b = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*a, QStringLiteral("IniciaTransacao"))), True());
        QVERIFY(Dml(*a, QStringLiteral("insert into T_ESCRITA values (1, 1)")));
        QCOMPARE(Result(CallConexao(*b, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
        QCOMPARE(SqlInteger(*b, QStringLiteral("select count(*) from T_ESCRITA")), 0);

        QVERIFY(!Dml(*b, QStringLiteral("select from")));
        QVERIFY(!Dml(*a, QStringLiteral("delete from NAO_EXISTE_A")));
        QVERIFY2(MensagemErro(*a).contains(QStringLiteral("NAO_EXISTE_A")),
                 qPrintable(MensagemErro(*a)));
        QVERIFY2(MensagemErro(*b).contains(QStringLiteral("syntax error")),
                 qPrintable(MensagemErro(*b)));

        QCOMPARE(Result(CallConexao(*a, QStringLiteral("ComitaTransacao"))), True());
        QCOMPARE(SqlInteger(*b, QStringLiteral("select count(*) from T_ESCRITA")), 1);
    }

    void transactionRolledBackWhenTheClientGoes_data()
    {
        // "vanishes" aborts the socket; "says goodbye" sends the protocol close first. Both must
        // lead to a rollback.
        QTest::addColumn<bool>("goodbye");
        QTest::newRow("vanishes") << false;
        QTest::newRow("says goodbye") << true;
    }
    void transactionRolledBackWhenTheClientGoes()
    {
        QFETCH(bool, goodbye);
        // A short timeout lets other's IniciaTransacao fail quickly while the raw client holds the
        // lock.
        m_fixture->Options().BusyTimeoutMs = 200;
        QVERIFY(m_fixture->Start());
        auto other = m_fixture->Connect();
        {
            // The inner scope destroys the raw client and its socket before the test waits for the
            // server to notice.
            TRawClient client(*m_fixture);
            QVERIFY(client.Ok());
            QCOMPARE(Result(client.Call(QStringLiteral("IniciaTransacao"))), True());
            QCOMPARE(
                Result(client.Call(QStringLiteral("ExecutaDML"),
                                   {Text(QStringLiteral("insert into T_ESCRITA values (9, 9)")),
                                    TWireValue::FromBoolean(false)})),
                True());
            // The lock is held meanwhile.
            QCOMPARE(Result(CallConexao(*other, QStringLiteral("IniciaTransacao"))),
                     TWireValue::FromBoolean(false));
            if (goodbye)
                client.SayGoodbye();
            else
                client.Vanish();
        }
        // One live session left means only `other` remains, so the raw client's session has ended;
        // the checks below rely on its rollback having run by then.
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }));
        QCOMPARE(Rows(), qint64(0));
        // The write lock went with it.
        QCOMPARE(Result(CallConexao(*other, QStringLiteral("IniciaTransacao"))), True());
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA values (1, 1)")));
        QCOMPARE(Result(CallConexao(*other, QStringLiteral("ComitaTransacao"))), True());
        QCOMPARE(Rows(), qint64(1));
        // The server's log must record that the transaction was undone, under the word "desfeita".
        QVERIFY(m_fixture->LogLines().join(u'\n').contains(QStringLiteral("desfeita")));
    }
};

// Registration macro from TestRegistry.h. The .moc include is needed because a Q_OBJECT class is
// defined in this .cpp file.
OMBRIL_TEST(TestServerConcurrency)
#include "tst_ServerConcurrency.moc"
