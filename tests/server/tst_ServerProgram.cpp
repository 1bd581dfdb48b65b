#include "ServerCalls.h"
#include "ServerPeer.h"
#include "SqlFailure.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "WireConnectionDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <poll.h>

// The server program itself, run as a child: its command line, the demo
// data, and an orderly end on SIGTERM and SIGINT.
class TestServerProgram : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_program;

    // Starts the program and waits for the line that tells its port.
    quint16 Start(QProcess &process, const QStringList &arguments)
    {
        process.setProgram(m_program);
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        if (!process.waitForStarted(10000))
            return 0;
        static const QRegularExpression listening(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
        QString err;
        // The demo fill runs every migration first; on a busy machine under
        // the sanitizers that takes a while, and the poll ends as soon as
        // the server says where it listens.
        QDeadlineTimer deadline(90000);
        while (!deadline.hasExpired()) {
            process.waitForReadyRead(100);
            err += QString::fromUtf8(process.readAllStandardError());
            const auto m = listening.match(err);
            if (m.hasMatch())
                return quint16(m.captured(1).toUInt());
            if (process.state() == QProcess::NotRunning)
                break;
        }
        qWarning("%s", qPrintable(err));
        return 0;
    }

    std::unique_ptr<TWireClientChannel> Connect(quint16 port)
    {
        auto channel = std::make_unique<TWireClientChannel>();
        channel->Open(QStringLiteral("127.0.0.1"), port, TServerFixture::HelloParamsFor(port),
                      10000);
        return channel;
    }

private slots:
    void initTestCase()
    {
        // The program this build made; its absence is a failure, not a reason to skip.
        m_program = QStringLiteral(OMBRIL_SERVER_PROGRAM);
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program + " is not built"));
        QVERIFY(m_dir.isValid());
    }

    void commandLineRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no database")
            << QStringList{QStringLiteral("--port"), QStringLiteral("0")} << "--database";
        QTest::newRow("bad port") << QStringList{QStringLiteral("--database"),
                                                 QStringLiteral("x.db"), QStringLiteral("--port"),
                                                 QStringLiteral("porta")}
                                  << "porta inválida";
        QTest::newRow("bad address")
            << QStringList{QStringLiteral("--database"), QStringLiteral("x.db"),
                           QStringLiteral("--port"),     QStringLiteral("0"),
                           QStringLiteral("--listen"),   QStringLiteral("300.1.1.1")}
            << "endereço";
    }
    void commandLineRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(m_program, arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(reason), qPrintable(err));
    }

    void aDatabaseOfANewerServerIsRefused()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("mais-nova.db"));
        {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(arquivo));
            VERIFY_SQL(db.ExecuteScript(
                QStringLiteral("PRAGMA user_version = %1").arg(db.SchemaVersion() + 1)));
        }
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(m_program, {QStringLiteral("--database"), arquivo, QStringLiteral("--port"),
                                  QStringLiteral("0")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("mais nova que a versão")), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("escutando")), qPrintable(err));
    }

    void demoDataAndAnOrderlyEnd_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void demoDataAndAnOrderlyEnd()
    {
        QFETCH(int, signal);
        const QString file =
            m_dir.filePath(QStringLiteral("programa-%1.db").arg(QTest::currentDataTag()));
        QProcess process;
        const quint16 port =
            Start(process, {QStringLiteral("--database"), file, QStringLiteral("--port"),
                            QStringLiteral("0"), QStringLiteral("--demo")});
        QVERIFY(port != 0);
        auto channel = Connect(port);
        // Issued invoices to work on, and the demo users (when the schema
        // has their table).
        QVERIFY(SqlInteger(*channel,
                           QStringLiteral(
                               "select count(*) from FAT_MOVIMENTO_CAPA where STATUS = 'F'")) >= 4);
        QVERIFY(SqlInteger(*channel, QStringLiteral("select count(*) from FAT_MOVIMENTO_ITEM")) >
                0);
        QCOMPARE(
            SqlInteger(*channel, QStringLiteral("select count(*) from FAT_MOVIMENTO_CAPA where "
                                                "NF_REFERENCIAL_SERIE = 'U,1'")),
            1);

        // A transaction open when the server is told to stop is undone.
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*channel, QStringLiteral("delete from FAT_MOVIMENTO_ITEM")));
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("servidor parado")), qPrintable(err));
        QVERIFY(!err.contains(QLatin1String(kSenhaAutenticacaoPadrao)));

        TSqliteDatabase db;
        VERIFY_SQL(db.Open(file));
        QVERIFY(
            DbValue(db, QStringLiteral("select count(*) from FAT_MOVIMENTO_ITEM")).toLongLong() >
            0);
    }

    // Neither a client that never reads a large answer (the server blocked
    // sending to it), nor one that connected and said nothing, nor one in
    // the middle of a transaction holds the stop up: SIGTERM ends the
    // program within seconds, the transaction rolled back.
    void stopsInSecondsWhateverItsClientsDo()
    {
        const QString file = m_dir.filePath(QStringLiteral("parada.db"));
        {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(file));
            // About 16 MB of text that compresses to about half: more than
            // the socket buffers between the two ends take.
            VERIFY_SQL(db.ExecuteScript(QStringLiteral(
                "create table T_ESCRITA (N number(5));"
                "create table T_GRANDE (X varchar2(2000));"
                "insert into T_GRANDE with recursive c(n) as (select 1 union all select n + 1 "
                "from c where n < 8000) select hex(randomblob(1000)) from c")));
        }
        QProcess process;
        const quint16 port = Start(process, {QStringLiteral("--database"), file,
                                             QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(port != 0);

        TServerPeer silent(port);
        QVERIFY(silent.Ok());
        auto writer = Connect(port);
        QCOMPARE(Result(CallConexao(*writer, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*writer, QStringLiteral("insert into T_ESCRITA values (1)")));
        TServerPeer reader(port, 16 * 1024);
        QVERIFY(reader.Hello(TServerFixture::HelloParamsFor(port)));
        TWireProviderRequest r;
        r.CallId = 1;
        r.ServerClass = QStringLiteral("TdmConexaoServer");
        r.ProviderName = QStringLiteral("dspConsulta");
        r.CommandText = QStringLiteral("select X from T_GRANDE");
        reader.IO().WriteMessage(r, QDeadlineTimer(5000));
        // The answer has begun to arrive (and is left unread): the server
        // is now waiting for this client to take the rest.
        pollfd p{int(reader.Socket().socketDescriptor()), POLLIN, 0};
        QCOMPARE(::poll(&p, 1, 60000), 1);

        QElapsedTimer stopping;
        stopping.start();
        ::kill(pid_t(process.processId()), SIGTERM);
        const bool stopped = process.waitForFinished(5000);
        qInfo("%s %lld ms after SIGTERM", stopped ? "stopped" : "still running",
              stopping.elapsed());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(stopped, qPrintable(err));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(err.contains(QStringLiteral("servidor parado")), qPrintable(err));
        TSqliteDatabase db;
        VERIFY_SQL(db.Open(file));
        QCOMPARE(DbValue(db, QStringLiteral("select count(*) from T_ESCRITA")),
                 QVariant(qint64(0)));
    }

    void demoDataGoesInOnce()
    {
        const QString file = m_dir.filePath(QStringLiteral("duas-vezes.db"));
        for (int run = 0; run < 2; ++run) {
            QProcess process;
            QVERIFY(Start(process, {QStringLiteral("--database"), file, QStringLiteral("--port"),
                                    QStringLiteral("0"), QStringLiteral("--demo")}) != 0);
            process.terminate();
            QVERIFY(process.waitForFinished(20000));
        }
        TSqliteDatabase db;
        VERIFY_SQL(db.Open(file));
        // The seven invoices of the renumbering demo, the web store's two and
        // the tax-reform parts invoice with its return.
        QCOMPARE(DbValue(db, QStringLiteral("select count(*) from FAT_MOVIMENTO_CAPA")),
                 QVariant(qint64(11)));
    }
};

OMBRIL_TEST(TestServerProgram)
#include "tst_ServerProgram.moc"
