/*
 * Sets up a throwaway PostgreSQL cluster and one libpq connection to it. Start finds the server
 * tools, makes a temporary folder, and runs initdb and then pg_ctl through Run before connecting.
 * At each failure it fills *why and answers false, leaving what was already done for Stop to undo.
 * Stop closes the connection, stops the server only if it started, and removes the folder. The
 * destructor calls Stop, so cleanup runs after a failed Start as well. Connection and Exec exist
 * only in libpq builds and use the connection Start opened.
 */
#pragma once

// A throwaway PostgreSQL cluster for the benchmarks that compare an answer
// with what a user would otherwise fetch from a database server: initdb in
// a temporary folder, the server on a free loopback port, stopped and
// removed afterwards. PostgreSQL and libpq are a benchmark's dependency
// only: without them (the build found no libpq, or no initdb is installed)
// Start answers false with the reason and the comparison is skipped.
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <unistd.h>

#ifdef OMBRIL_BENCH_LIBPQ
#include <libpq-fe.h>
#endif

namespace bench
{

class TPostgresCluster
{
public:
    // Stop may run again after an explicit call: it nulls m_conn, clears m_started and resets
    // m_dir, so a second call finds nothing left to undo.
    ~TPostgresCluster() { Stop(); }

    bool Start(QString *why)
    {
#ifndef OMBRIL_BENCH_LIBPQ
        *why = QStringLiteral("built without libpq (apt-get install postgresql libpq-dev)");
        return false;
#else
        m_bin = BinDir();
        if (m_bin.isEmpty()) {
            *why = QStringLiteral("initdb and pg_ctl not found (apt-get install postgresql)");
            return false;
        }
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        // The server refuses to run as root: then it runs as the package's
        // own user, which must own the folder.
        m_asPostgres = geteuid() == 0;
        if (m_asPostgres &&
            QProcess::execute(
                QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), m_dir->path()}) != 0) {
            *why = QStringLiteral("running as root and the postgres user is missing");
            return false;
        }
        const QString data = m_dir->filePath(QStringLiteral("data"));
        QString out;
        // Trust authentication with the superuser named bench lets the later connection string do
        // without a password; --no-sync tells initdb not to wait for its files to reach the disk.
        if (!Run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-U"), QStringLiteral("bench"), QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                 &out)) {
            *why = QStringLiteral("initdb failed: ") + out;
            return false;
        }
        {
            // The listener on port 0 takes a free loopback port and closes at the end of the
            // block, which leaves the number free for the server.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            m_port = probe.serverPort();
        }
        // -k puts the server's Unix socket in the temporary folder; fsync and synchronous_commit
        // off keep writes from being flushed to disk.
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 "
                                               "-c fsync=off -c synchronous_commit=off")
                                    .arg(m_port)
                                    .arg(m_dir->path());
        // -w makes pg_ctl wait until the server accepts connections, so the PQconnectdb right
        // after does not meet a server still starting.
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-w"),
                  QStringLiteral("-l"), m_dir->filePath(QStringLiteral("log")),
                  QStringLiteral("start")},
                 &out)) {
            *why = QStringLiteral("pg_ctl start failed: ") + out;
            return false;
        }
        // Set before connecting, so a failed connect still has Stop shut the server down.
        m_started = true;
        m_conn = PQconnectdb(QStringLiteral("host=127.0.0.1 port=%1 user=bench dbname=postgres")
                                 .arg(m_port)
                                 .toUtf8()
                                 .constData());
        if (PQstatus(m_conn) != CONNECTION_OK) {
            *why = QStringLiteral("connect: ") + QString::fromUtf8(PQerrorMessage(m_conn));
            return false;
        }
        return true;
#endif
    }

    void Stop()
    {
#ifdef OMBRIL_BENCH_LIBPQ
        if (m_conn)
            PQfinish(m_conn);
        m_conn = nullptr;
        // Immediate mode stops the server without a checkpoint; m_dir is still set here because it
        // is reset only after this block.
        if (m_started) {
            QString out;
            Run(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")),
                 QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                 QStringLiteral("stop")},
                &out);
            m_started = false;
        }
#endif
        m_dir.reset();
    }

#ifdef OMBRIL_BENCH_LIBPQ
    PGconn *Connection() const
    {
        return m_conn;
    }
    // Runs a statement that answers no rows; false with the text on failure.
    bool Exec(const char *sql, QString *why) const
    {
        PGresult *r = PQexec(m_conn, sql);
        const ExecStatusType st = PQresultStatus(r);
        // For a string of several statements, PQexec answers the result of the last one, so
        // earlier results are not checked here.
        const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
        if (!ok)
            *why = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        return ok;
    }
#endif

private:
    // The tools are looked up on PATH first, then in /usr/lib/postgresql/<major>/bin from the
    // highest number down. For example, folders 9.6, 15 and 16 are tried as 16, 15, then 9.6,
    // since toInt gives 0 for "9.6". An empty answer means neither place held both tools.
    static QString BinDir()
    {
        if (!QStandardPaths::findExecutable(QStringLiteral("initdb")).isEmpty() &&
            !QStandardPaths::findExecutable(QStringLiteral("pg_ctl")).isEmpty())
            return QFileInfo(QStandardPaths::findExecutable(QStringLiteral("initdb"))).path();
        // Debian keeps them per major version.
        QDir base(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &v : versions) {
            const QString bin = base.filePath(v + QStringLiteral("/bin"));
            if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
                QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return QString();
    }

    // Runs the tool from m_bin, through runuser as postgres when running as root, with stdout and
    // stderr merged and trimmed into *out. It answers true only for a normal exit with code 0;
    // after 120 seconds it kills the process and reports "timed out".
    bool Run(const QString &tool, const QStringList &args, QString *out) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = m_bin + u'/' + tool;
        if (m_asPostgres)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                QStringLiteral("--"), program} +
                        args);
        else
            p.start(program, args);
        if (!p.waitForFinished(120000)) {
            *out = QStringLiteral("timed out");
            p.kill();
            p.waitForFinished();
            return false;
        }
        *out = QString::fromLocal8Bit(p.readAll()).trimmed();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_dir;
    quint16 m_port = 0;
    bool m_asPostgres = false;
    bool m_started = false;
#ifdef OMBRIL_BENCH_LIBPQ
    PGconn *m_conn = nullptr;
#endif
};

} // namespace bench
