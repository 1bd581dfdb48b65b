#pragma once

#include "TOmbrilServer.h"
#include "TServerModuleRegistry.h"
#include "TServerOptions.h"
#include "WireClientChannel.h"
#include "WireMessage.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TSqliteDatabase;

// The application server started in-process for a test: a listener on
// 127.0.0.1 at a free port, over a fresh database file in a temporary
// folder, built from the schema plus the test's own rows. The server's log
// lines are kept for the test to look at instead of going to stderr.
//
// Use: construct, optionally adjust Options() and add rows with Seed(),
// then Start(); Connect() gives a client channel that has said hello with
// the parameters the real client sends.
class TServerFixture
{
public:
    TServerFixture();
    ~TServerFixture();
    TServerFixture(const TServerFixture &) = delete;
    TServerFixture &operator=(const TServerFixture &) = delete;

    bool Valid() const { return m_dir.isValid(); }
    QString DatabaseFile() const;
    // Before Start(): how the server will run (busy timeout, frame limit...).
    TServerOptions &Options() { return m_options; }

    // Statements in SQLite's own dialect (several, separated by ";"), run
    // on the database before or while the server runs. Creates the schema
    // first when the file is new. False (with a warning) on failure.
    bool Seed(const QString &script);
    // A connection of the test's own to the server's file, with the
    // dialect layer, for checking what the server wrote.
    std::unique_ptr<TSqliteDatabase> OpenDatabase() const;

    bool Start();
    // The same with the server classes given instead of the application
    // server's own (a test may host a watching stand-in of one of them).
    bool Start(TServerModuleRegistry registry);
    void Stop();
    TOmbrilServer &Server() { return *m_server; }
    quint16 Port() const;

    // The hello the client sends to an application server: filters, the
    // authentication pair, the client identification pairs and
    // "util_redireciona=Não".
    TWireNameValueList HelloParams() const { return HelloParamsFor(Port()); }
    // The same for a server at `port` that is not this fixture's.
    static TWireNameValueList HelloParamsFor(quint16 port);
    // A channel opened with HelloParams() (or `params`); throws EWireError
    // as TWireClientChannel::Open does.
    std::unique_ptr<TWireClientChannel> Connect() const;
    std::unique_ptr<TWireClientChannel> Connect(const TWireNameValueList &params) const;

    QStringList LogLines() const;

    // A method call with its in slots in order.
    static TWireMethodCall MethodCall(const QString &method, const QList<TWireValue> &in);

private:
    QTemporaryDir m_dir;
    TServerOptions m_options;
    std::unique_ptr<TOmbrilServer> m_server;
    mutable QMutex m_logMutex;
    QStringList m_log;
};
