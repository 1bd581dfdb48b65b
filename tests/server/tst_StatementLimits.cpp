#include "OmbrilSettings.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "ServerPeer.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"
#include "WireError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace
{

constexpr qint64 MB = 1024 * 1024;

// T_NUM holds 1,000 rows: four of it crossed are 10^12 rows, a statement
// that would run for days.
const char *const kSeed = R"(
CREATE TABLE T_ESCRITA (N NUMBER(5));
INSERT INTO T_ESCRITA (N) VALUES (1);
CREATE TABLE T_NUM (N NUMBER(5));
WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 1000)
INSERT INTO T_NUM (N) SELECT X FROM C;
)";

const QString kRunawayRead =
    QStringLiteral("select count(*) from T_NUM A, T_NUM B, T_NUM C, T_NUM D");
// Takes the write lock first, then runs as long.
const QString kRunawayWrite = QStringLiteral(
    "update T_ESCRITA set N = (select count(*) from T_NUM A, T_NUM B, T_NUM C, T_NUM D)");

TWireValue False()
{
    return TWireValue::FromBoolean(false);
}

// Sends a call of TdmConexaoServer and does not wait for its answer.
void SendCall(TServerPeer &peer, const QString &method, const QList<TWireValue> &in)
{
    TWireMethodCall call =
        TServerFixture::MethodCall(QStringLiteral("TdmConexaoServer.") + method, in);
    call.CallId = 1;
    peer.IO().WriteMessage(call, QDeadlineTimer(5000));
}

} // namespace

// What one client's statements may take from the server and from the other
// clients: no statement outlives its client, none runs past the statement
// limit, no transaction holds the write lock past the transaction limit,
// and no value grows past what a frame can carry.
class TestStatementLimits : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    QString Log() const { return m_fixture->LogLines().join(u'\n'); }
    qint64 Rows(const QString &table)
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    std::unique_ptr<TWireClientChannel> Connect()
    {
        auto channel = m_fixture->Connect();
        // A call the server never answers fails the test instead of
        // hanging it.
        channel->SetCommunicationTimeout(30000);
        return channel;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
        m_fixture->Options().BusyTimeoutMs = 300;
    }
    void cleanup() { m_fixture.reset(); }

    void limitsReadFromTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ombril.conf"));
        QFile conf(file);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Servidor]\nLimiteInstrucaoSegundos=45\nLimiteTransacaoSegundos=300\n"
                   "MemoriaSQLMB=768\nConexoesSemApresentacaoPorEndereco=0\n");
        conf.close();
        const TSettingsGuard guarda;
        SetOmbrilSettingsFile(file);
        const TServerOptions o = TServerOptions::FromSettings();
        QCOMPARE(o.StatementLimitMs, 45000);
        QCOMPARE(o.TransactionLimitMs, 300000);
        QCOMPARE(o.SqlMemoryMB, 768);
        QCOMPARE(o.PendingGreetingsPerAddress, 16); // below the minimum of one

        // None set: no statement or transaction limit.
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[Servidor]\n");
        conf.close();
        const TServerOptions d = TServerOptions::FromSettings();
        QCOMPARE(d.StatementLimitMs, 0);
        QCOMPARE(d.TransactionLimitMs, 0);
        QCOMPARE(d.SqlMemoryMB, 384);
    }

    // A client that dies while its statement runs: the statement ends
    // within moments (its session with it), and a writer's lock is free.
    void statementEndsWithItsClient_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("clone");
        QTest::addColumn<bool>("writes");
        QTest::newRow("query") << kRunawayRead << false << false;
        QTest::newRow("update holding the write lock") << kRunawayWrite << false << true;
        QTest::newRow("update on a connection of its own") << kRunawayWrite << true << true;
    }
    void statementEndsWithItsClient()
    {
        QFETCH(QString, sql);
        QFETCH(bool, clone);
        QFETCH(bool, writes);
        QVERIFY(m_fixture->Start());
        auto other = Connect();
        auto runaway = std::make_unique<TServerPeer>(m_fixture->Port());
        QVERIFY(runaway->Hello(m_fixture->HelloParams()));
        if (writes)
            SendCall(*runaway, QStringLiteral("ExecutaDML"),
                     {Text(sql), TWireValue::FromBoolean(clone)});
        else
            SendCall(*runaway, QStringLiteral("ExecutaSQLInteger"), {Text(sql)});
        QCOMPARE(m_fixture->Server().LiveSessions(), 2);
        if (writes) {
            // The statement runs and holds the lock: the other session's
            // writes wait for it and give up.
            QVERIFY(WaitFor([&] {
                return !Dml(*other, QStringLiteral("insert into T_ESCRITA (N) values (2)"));
            }));
            QVERIFY2(MensagemErro(*other).contains(QStringLiteral("bloqueado")),
                     qPrintable(MensagemErro(*other)));
        }

        runaway.reset(); // the client is gone
        QVERIFY2(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }, 5000),
                 qPrintable(Log()));
        QVERIFY2(Log().contains(QStringLiteral("O cliente desconectou-se")), qPrintable(Log()));
        // Nothing of the statement stays, and the lock is free at once.
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA (N) values (3)")));
        QCOMPARE(Rows(QStringLiteral("T_ESCRITA where N = 1")), 1);
    }

    // Past the statement limit a statement is refused with the reason; on
    // its own the session goes on, inside a transaction the transaction is
    // undone and the session ended (its client must not go on believing it
    // still open).
    void statementLimit_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("no transaction") << false;
        QTest::newRow("in a transaction") << true;
    }
    void statementLimit()
    {
        QFETCH(bool, inTransaction);
        m_fixture->Options().StatementLimitMs = 500;
        QVERIFY(m_fixture->Start());
        auto channel = Connect();
        if (inTransaction) {
            QCOMPARE(Result(CallConexao(*channel, QStringLiteral("IniciaTransacao"))),
                     TWireValue::FromBoolean(true));
            QVERIFY(Dml(*channel, QStringLiteral("insert into T_ESCRITA (N) values (7)")));
        }
        // Statements within the limit run as ever.
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_NUM")), 1000);

        QElapsedTimer timer;
        timer.start();
        const TWireMethodAnswer answer =
            CallConexao(*channel, QStringLiteral("ExecutaSQLInteger"), {Text(kRunawayRead)});
        QVERIFY(answer.Failed);
        QVERIFY2(answer.ErrorText.contains(QStringLiteral("limite de 0.5 s")),
                 qPrintable(answer.ErrorText));
        QVERIFY2(timer.elapsed() >= 500, qPrintable(QString::number(timer.elapsed())));

        auto other = Connect();
        if (!inTransaction) {
            QCOMPARE(Result(CallConexao(*channel, QStringLiteral("EmTransacao"))), False());
            QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_ESCRITA")), 1);
        } else {
            QVERIFY2(answer.ErrorText.contains(QStringLiteral("desfeita")),
                     qPrintable(answer.ErrorText));
            QVERIFY_THROWS_EXCEPTION(EWireError,
                                     CallConexao(*channel, QStringLiteral("EmTransacao")));
            QCOMPARE(Rows(QStringLiteral("T_ESCRITA where N = 7")), 0);
        }
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA (N) values (8)")));
    }

    // A transaction holds the write lock no longer than the limit, whether
    // its client sits idle (well within the idle limit) or keeps calling;
    // then it is undone and the session ended with the reason.
    void transactionLimit_data()
    {
        QTest::addColumn<bool>("keepsCalling");
        QTest::newRow("client idle") << false;
        QTest::newRow("client calling") << true;
    }
    void transactionLimit()
    {
        QFETCH(bool, keepsCalling);
        m_fixture->Options().TransactionLimitMs = 1500;
        QVERIFY(m_fixture->Start());
        auto channel = Connect();
        QElapsedTimer held;
        held.start();
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*channel, QStringLiteral("insert into T_ESCRITA (N) values (9)")));

        QString reason;
        if (keepsCalling) {
            QDeadlineTimer deadline(20000);
            while (reason.isEmpty() && !deadline.hasExpired()) {
                try {
                    if (!Dml(*channel, QStringLiteral("insert into T_ESCRITA (N) values (10)")))
                        reason = MensagemErro(*channel);
                } catch (const EWireError &e) {
                    reason = e.Message();
                }
                QThread::msleep(50); // the client's own pace
            }
        } else {
            QVERIFY2(WaitFor([&] { return m_fixture->Server().LiveSessions() == 0; }),
                     qPrintable(Log()));
            try {
                CallConexao(*channel, QStringLiteral("EmTransacao"));
            } catch (const EWireError &e) {
                reason = e.Message();
            }
        }
        QVERIFY2(reason.contains(QStringLiteral("limite de 1.5 s")), qPrintable(reason));
        QVERIFY(held.elapsed() >= 1500);
        QVERIFY2(Log().contains(QStringLiteral("passou do limite de 1.5 s")), qPrintable(Log()));

        // Undone, and the lock free for the others.
        QCOMPARE(Rows(QStringLiteral("T_ESCRITA where N in (9, 10)")), 0);
        auto other = Connect();
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA (N) values (11)")));
    }

    // A value that could never go out in a frame is refused where it would
    // be made, before SQLite takes the memory for it; the session and its
    // neighbours go on.
    void oneValueKeptWithinAFrame_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("sql");
        QTest::newRow("query") << "ExecutaSQLString"
                               << "select hex(randomblob(200000000)) from DUAL";
        QTest::newRow("text built up") << "ExecutaSQLInteger"
                                       << "select length(replace(hex(zeroblob(1000000)), '0', "
                                          "hex(zeroblob(1000)))) from DUAL";
        QTest::newRow("rows gathered into one")
            << "ExecutaSQLInteger"
            << "select length(listagg(hex(zeroblob(10000)), ',') within group (order by N)) "
               "from T_NUM";
        QTest::newRow("on a connection of its own")
            << "ExecutaDML"
            << "insert into T_ESCRITA (N) select length(randomblob(200000000))";
    }
    void oneValueKeptWithinAFrame()
    {
        QFETCH(QString, method);
        QFETCH(QString, sql);
        m_fixture->Options().MaxFrameSize = 16 * MB;
        QVERIFY(m_fixture->Start());
        auto channel = Connect();
        auto neighbour = Connect();
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_NUM")), 1000);

        sqlite3_memory_highwater(1);
        QString error;
        if (method == QLatin1String("ExecutaDML")) {
            const TWireMethodAnswer a =
                CallConexao(*channel, method, {Text(sql), TWireValue::FromBoolean(true)});
            QCOMPARE(Result(a), False());
            error = MensagemErro(*channel);
        } else {
            const TWireMethodAnswer a = CallConexao(*channel, method, {Text(sql)});
            QVERIFY(a.Failed);
            error = a.ErrorText;
        }
        const qint64 peak = sqlite3_memory_highwater(0);
        QVERIFY2(error.contains(QStringLiteral("passaria de")), qPrintable(error));
        QVERIFY2(peak < 48 * MB, qPrintable(QStringLiteral("SQLite held %1 MB").arg(peak / MB)));

        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_ESCRITA")), 1);
        QCOMPARE(SqlInteger(*neighbour, QStringLiteral("select count(*) from T_NUM")), 1000);
        // A value that fits still goes out whole.
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select length(hex(randomblob(1000000))) "
                                                     "from DUAL")),
                 2000000);
    }

    // Behind the limit on one value, SQLite's heap for the whole process
    // is bounded: past it a statement fails with the reason and the server
    // goes on. The process's previous limit comes back when the server
    // stops.
    void sqlHeapBounded()
    {
        const qint64 before = sqlite3_hard_heap_limit64(-1);
        m_fixture->Options().SqlMemoryMB = 32;
        QVERIFY(m_fixture->Start());
        QCOMPARE(sqlite3_hard_heap_limit64(-1), 32 * MB);
        auto channel = Connect();
        const TWireMethodAnswer a =
            CallConexao(*channel, QStringLiteral("ExecutaSQLInteger"),
                        {Text(QStringLiteral("select length(randomblob(100000000)) from DUAL"))});
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(QStringLiteral("limite de memória")),
                 qPrintable(a.ErrorText));
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_NUM")), 1000);
        auto other = Connect();
        QVERIFY(Dml(*other, QStringLiteral("insert into T_ESCRITA (N) values (12)")));
        channel.reset();
        other.reset();
        m_fixture->Stop();
        QCOMPARE(sqlite3_hard_heap_limit64(-1), before);
    }

    // A query that finds SQLite's heap full waits for room as long as an
    // answer waits for the answers' memory, and is refused with the reason
    // only then; once the memory is back, the same query runs.
    void aQueryWaitsForTheHeapAsAnAnswerWaits()
    {
        m_fixture->Options().SqlMemoryMB = 30;
        m_fixture->Options().AnswerMemoryWaitMs = 1500;
        QVERIFY(m_fixture->Start());
        auto waiter = Connect();
        // The holder's row keeps a value of 20 MB while its second column
        // runs for days.
        auto holder = std::make_unique<TServerPeer>(m_fixture->Port());
        QVERIFY(holder->Hello(m_fixture->HelloParams()));
        const qint64 before = sqlite3_memory_used();
        SendCall(*holder, QStringLiteral("ExecutaSQLInteger"),
                 {Text(QStringLiteral("select randomblob(20000000), (") + kRunawayRead +
                       QStringLiteral(") from DUAL"))});
        QVERIFY2(WaitFor([&] { return sqlite3_memory_used() - before >= 19 * MB; }, 30000),
                 qPrintable(Log()));

        const QString sql = QStringLiteral("select length(randomblob(20000000)) from DUAL");
        QElapsedTimer clock;
        clock.start();
        const TWireMethodAnswer refused =
            CallConexao(*waiter, QStringLiteral("ExecutaSQLInteger"), {Text(sql)});
        const qint64 waited = clock.elapsed();
        QVERIFY(refused.Failed);
        QVERIFY2(refused.ErrorText.contains(QStringLiteral("limite de memória")),
                 qPrintable(refused.ErrorText));
        QVERIFY2(waited >= 1400, qPrintable(QString::number(waited)));

        holder.reset(); // its statement ends with it
        QVERIFY2(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }, 30000),
                 qPrintable(Log()));
        QCOMPARE(SqlInteger(*waiter, sql), 20000000);
    }
};

OMBRIL_TEST(TestStatementLimits)
#include "tst_StatementLimits.moc"
