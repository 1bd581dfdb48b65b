#pragma once

#include "TSQLConnection.h"
#include "TStringList.h"

#include <QString>

#include <functional>
#include <memory>

class TDBXConnection;

// The connection component with the DataSnap driver: the program's road to
// the application server. Its parameters are a name=value list as the
// connection code writes them ("HostName", "Port", "Filters",
// "ConnectTimeout", "CommunicationTimeout", "DSAuthenticationUser",
// "DSAuthenticationPassword", the "client_" pairs, "util_redireciona"...);
// opening connects to HostName:Port and hands the whole list to the server,
// which checks the filters and the authentication pair.
//
// Statements do not run on this connection: the server runs them through its
// methods (DBXConnection gives what proxies and commands are made on) and
// providers (TDSProviderConnection). The statement operations of the
// connection family therefore raise EDatabaseError here.
class TDataSnapConnection : public TSQLConnection
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    static inline const QString DataSnapDriver = QStringLiteral("DataSnap");
    static constexpr int DefaultPort = 211;
    static constexpr int DefaultConnectTimeout = 60000;

    explicit TDataSnapConnection(QObject *owner = nullptr);
    ~TDataSnapConnection() override;

    const QString &DriverName() const { return m_driverName; }
    void SetDriverName(const QString &name) { m_driverName = name; }
    const QString &ConnectionName() const { return m_connectionName; }
    void SetConnectionName(const QString &name) { m_connectionName = name; }
    TStringList &Params() { return m_params; }
    const TStringList &Params() const { return m_params; }

    // Raises EDatabaseError for another driver or a bad port or time-out,
    // EWireError when the server cannot be reached or refuses. Does nothing
    // when already open. AfterConnect runs after every opening.
    void Open() override;
    void Close() override;
    bool Connected() const override;

    // The session commands and proxies are made on; nullptr while closed.
    // The same object serves every opening, so proxies made on it survive a
    // reconnection.
    TDBXConnection *DBXConnection() const;
    // Where the connection's trace lines go (an SQL monitor); empty: none.
    void SetTraceHandler(std::function<void(const QString &line)> handler);

    TNotifyEvent AfterConnect;

    int Execute(const QString &sql, const TParams *params) override;
    std::unique_ptr<TSQLCursor> OpenCursor(const QString &sql, const TParams *params) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return false; }
    QStringList GetFieldNames(const QString &tableName) override;
    QStringList GetKeyFieldNames(const QString &tableName) override;

private:
    [[noreturn]] void NoStatements() const;
    int IntParam(const QString &name, int defaultValue, int min, int max) const;

    QString m_driverName = DataSnapDriver;
    QString m_connectionName;
    TStringList m_params;
    std::unique_ptr<TDBXConnection> m_dbx;
};
