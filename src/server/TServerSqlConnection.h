#pragma once

#include "TSQLConnection.h"

class TServerSession;

// The session's database seen through the dataset layer's connection
// interface, so that a change log is applied by the same provider code the
// client's direct technology uses (key location, per-row savepoints, the
// error limit). Statements that code writes are SQLite's own and run
// without the dialect layer; they run on the session's connection, inside
// its transaction when one is open, and show in its SQL monitor.
class TServerSqlConnection : public TSQLConnection
{
    Q_OBJECT
public:
    explicit TServerSqlConnection(TServerSession &session, QObject *owner = nullptr);

    void Open() override {}
    void Close() override {}
    bool Connected() const override { return true; }

    int Execute(const QString &sql, const TParams *params) override;
    std::unique_ptr<TSQLCursor> OpenCursor(const QString &sql, const TParams *params) override;

    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;

    QStringList GetFieldNames(const QString &tableName) override;
    QStringList GetKeyFieldNames(const QString &tableName) override;

private:
    TServerSession &m_session;
};
