#include "OSHelpers.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

class TestOSHelpers : public QObject
{
    Q_OBJECT
private slots:
    void residentSetGrowsWithTouchedMemory()
    {
        const qint64 before = ResidentSetKB();
        QVERIFY(before > 0);
        // 64 MB written page by page must show in the resident set.
        const size_t size = 64u * 1024u * 1024u;
        std::vector<char> block(size);
        for (size_t i = 0; i < size; i += 4096)
            block[i] = char(i);
        const qint64 after = ResidentSetKB();
        QVERIFY2(after >= before + 32 * 1024,
                 qPrintable(QStringLiteral("%1 -> %2 KB").arg(before).arg(after)));
    }

    void missingProgramReportsNotFound_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("absolute path") << QStringLiteral("/nonexistent/folder/program");
        QTest::newRow("bare name not on PATH")
            << QStringLiteral("no-such-program-for-ombril-tests");
    }
    void missingProgramReportsNotFound()
    {
        QFETCH(QString, program);
        QCOMPARE(StartProcessAndWait(program, {}, 10000), ENOENT);
    }

    void programWithoutExecutePermissionIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("not-executable"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(StartProcessAndWait(path, {}, 10000), EACCES);
    }

    // The arguments reach the program one by one, untouched: quotes, blanks
    // and semicolons are not read by any shell.
    void argumentsArriveVerbatimAndTheCallWaits()
    {
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        QVERIFY(!sh.isEmpty());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        const QString tricky = QStringLiteral("a b\"; touch %1/injected; echo '").arg(dir.path());
        // The child pauses before writing, so the file exists afterwards only
        // if the call waited for the child to end.
        const int rc = StartProcessAndWait(
            sh,
            {QStringLiteral("-c"), QStringLiteral("sleep 0.3; printf '%s' \"$1\" > \"$2\""),
             QStringLiteral("sh"), tricky, out},
            60000);
        QCOMPARE(rc, 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), tricky);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("injected"))));
    }

    void failingProgramStillCountsAsStarted()
    {
        QCOMPARE(StartProcessAndWait(QStringLiteral("false"), {}, 60000), 0);
    }

    void deadlineEndsTheWait()
    {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(StartProcessAndWait(QStringLiteral("sleep"), {QStringLiteral("3")}, 100), 0);
        // Waiting for the child's end would take 3 s.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    }

    // A child still running at the time-out is ended and reaped before the
    // call returns: nothing of it is left, not even a process waiting to
    // be reaped. One that ignores the request to end is made to.
    void aChildPastItsTimeIsEndedAndReaped_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("ends when asked") << "echo $$ > \"$1\"; exec sleep 30";
        QTest::newRow("ignores the request")
            << "trap '' TERM; echo $$ > \"$1\"; while :; do sleep 0.1; done";
    }
    void aChildPastItsTimeIsEndedAndReaped()
    {
        QFETCH(QString, script);
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        QVERIFY(!sh.isEmpty());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(StartProcessAndWait(
                     sh, {QStringLiteral("-c"), script, QStringLiteral("sh"), pidFile}, 1500),
                 0);
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(f.readAll().trimmed().toInt());
        QVERIFY(pid > 0);
        // Reaped already: the number names no process, and there is no
        // child of that number left to wait for.
        errno = 0;
        QCOMPARE(::kill(pid, 0), -1);
        QCOMPARE(errno, ESRCH);
        errno = 0;
        QCOMPARE(::waitpid(pid, nullptr, WNOHANG), pid_t(-1));
        QCOMPARE(errno, ECHILD);
    }
};

OMBRIL_TEST(TestOSHelpers)
#include "tst_OSHelpers.moc"
