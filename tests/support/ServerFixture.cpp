/*
 * Runs the application server in-process for tests. The constructor prepares options for a
 * loopback listener with the connection filters and the default authentication pair, and sends
 * server log lines to a mutex-guarded list. OpenDatabase and Seed prepare the SQLite file; Start
 * builds and starts the server over it; Connect opens client channels with the hello the client
 * program sends. The destructor stops the server before clearing the log sink.
 */
#include "ServerFixture.h"

#include "BancoModelo.h"
#include "ServerLog.h"
#include "SqlFailure.h"
#include "TSqliteDatabase.h"
#include "WireConnectionDefaults.h"

#include <QMutexLocker>
#include <QtGlobal>

TServerFixture::TServerFixture()
{
    m_options.DatabaseFile = DatabaseFile();
    m_options.ListenAddress = QHostAddress(QHostAddress::LocalHost);
    // Port 0 lets the system choose a free port; Port() asks the running server which one it got.
    m_options.Port = 0;
    // The server gets the same filters text that HelloParamsFor puts in the hello, so both ends
    // use the same filters.
    m_options.Filters = TWireFilterSettings::FromFiltersText(TextoFiltrosConexao());
    m_options.AuthUser = QLatin1String(kUsuarioAutenticacaoPadrao);
    m_options.AuthPassword = QLatin1String(kSenhaAutenticacaoPadrao);
    m_options.BusyTimeoutMs = 2000;
    m_options.HelloTimeoutMs = 5000;
    // The mutex lets log lines arrive from other threads while LogLines copies the list under the
    // same lock.
    SetServerLogSink([this](const QString &line) {
        QMutexLocker lock(&m_logMutex);
        m_log.append(line);
    });
}

TServerFixture::~TServerFixture()
{
    // Stopping before clearing the sink means lines written during shutdown still land in m_log.
    Stop();
    SetServerLogSink({});
}

QString TServerFixture::DatabaseFile() const
{
    return m_dir.filePath(QStringLiteral("ombril.db"));
}

std::unique_ptr<TSqliteDatabase> TServerFixture::OpenDatabase() const
{
    // Copies the model database into place only when the file is new, so the schema exists before
    // the first open and rows already seeded are kept.
    CopiaBancoModeloSeNovo(DatabaseFile());
    auto db = std::make_unique<TSqliteDatabase>();
    TSqliteDatabase::Options o;
    o.BusyTimeoutMs = 5000;
    // An open failure only produces a warning; callers check IsOpen() on the returned object.
    if (const auto failure = SqlFailure([&] { db->Open(DatabaseFile(), o); }))
        qWarning("TServerFixture: %s", qPrintable(failure->Message()));
    return db;
}

bool TServerFixture::Seed(const QString &script)
{
    // Each Seed uses its own connection, which is destroyed on return.
    auto db = OpenDatabase();
    if (!db->IsOpen())
        return false;
    if (const auto failure = SqlFailure([&] { db->ExecuteScript(script); })) {
        qWarning("TServerFixture::Seed: %s", qPrintable(failure->Message()));
        return false;
    }
    return true;
}

bool TServerFixture::Start()
{
    return Start(TServerModuleRegistry::ApplicationServer());
}

bool TServerFixture::Start(TServerModuleRegistry registry)
{
    // Opening first creates the file from the model before the server touches it; the temporary
    // connection is dropped at once.
    if (!OpenDatabase()->IsOpen()) // the schema, before the first client
        return false;
    m_server = std::make_unique<TOmbrilServer>(m_options, std::move(registry));
    QString error;
    if (!m_server->Start(&error)) {
        qWarning("TServerFixture::Start: %s", qPrintable(error));
        // After a failed start m_server is empty, so Port() returns 0 and Stop() does nothing.
        m_server.reset();
        return false;
    }
    return true;
}

void TServerFixture::Stop()
{
    if (m_server)
        m_server->Stop();
}

quint16 TServerFixture::Port() const
{
    return m_server ? m_server->Port() : 0;
}

TWireNameValueList TServerFixture::HelloParamsFor(quint16 port)
{
    // Only the port varies between calls; the authentication pair matches the one the constructor
    // gives the server, and the other pairs are fixed test values.
    return {{QStringLiteral("DriverName"), QStringLiteral("DataSnap")},
            {QStringLiteral("HostName"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Port"), QString::number(port)},
            {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
            {QStringLiteral("Filters"), TextoFiltrosConexao()},
            {QStringLiteral("BufferKBSize"), QStringLiteral("32")},
            {QStringLiteral("ConnectTimeout"), QStringLiteral("60000")},
            {QStringLiteral("DSAuthenticationUser"), QLatin1String(kUsuarioAutenticacaoPadrao)},
            {QStringLiteral("DSAuthenticationPassword"), QLatin1String(kSenhaAutenticacaoPadrao)},
            {QStringLiteral("client_computer"), QStringLiteral("ESTACAO-TESTE")},
            {QStringLiteral("client_currentuser"), QStringLiteral("tester")},
            {QStringLiteral("client_ip"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("client_horaconexao"), QStringLiteral("01/02/2026 10:00:00")},
            {QStringLiteral("client_datacompila"), QStringLiteral("28/03/2026 - 04:17")},
            {QStringLiteral("client_program"), QStringLiteral("OMBRIL_01.01")},
            {QStringLiteral("util_redireciona"), QStringLiteral("Não")}};
}

std::unique_ptr<TWireClientChannel> TServerFixture::Connect() const
{
    return Connect(HelloParams());
}

std::unique_ptr<TWireClientChannel> TServerFixture::Connect(const TWireNameValueList &params) const
{
    auto channel = std::make_unique<TWireClientChannel>();
    // Uses Port(), which is 0 before Start() or after a failed start.
    channel->Open(QStringLiteral("127.0.0.1"), Port(), params, 10000);
    return channel;
}

QStringList TServerFixture::LogLines() const
{
    QMutexLocker lock(&m_logMutex);
    return m_log;
}

TWireMethodCall TServerFixture::MethodCall(const QString &method, const QList<TWireValue> &in)
{
    TWireMethodCall call;
    call.Method = method;
    // Each value becomes an In parameter in the given order, so in[i] is the call's i-th
    // parameter.
    for (const TWireValue &v : in)
        call.Params.append(TWireParam{TWireDirection::In, v});
    return call;
}
