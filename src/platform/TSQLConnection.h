#pragma once

#include "TParams.h"
#include "TSQLCursor.h"

#include <QObject>
#include <QStringList>

#include <memory>

// A connection to a database that runs statements with typed parameters:
// the direct technology of the client and the backend of local providers.
// Parameters are written ":NAME" in the statement text and bound by name
// (case-insensitive) from the given list; a plain "?" takes the next
// parameter of the list in order. Failures raise EDatabaseError with the
// database's text.
class TSQLConnection : public QObject
{
    Q_OBJECT
public:
    explicit TSQLConnection(QObject *owner = nullptr) : QObject(owner) {}

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    void SetConnected(bool connected)
    {
        if (connected)
            Open();
        else
            Close();
    }

    // Runs a statement that returns no rows; answers the rows it changed.
    virtual int Execute(const QString &sql, const TParams *params) = 0;
    int ExecuteDirect(const QString &sql) { return Execute(sql, nullptr); }
    virtual std::unique_ptr<TSQLCursor> OpenCursor(const QString &sql, const TParams *params) = 0;

    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // Catalog: the columns of a table in order, and its primary-key columns
    // (both empty when there is no such table).
    virtual QStringList GetFieldNames(const QString &tableName) = 0;
    virtual QStringList GetKeyFieldNames(const QString &tableName) = 0;
};
