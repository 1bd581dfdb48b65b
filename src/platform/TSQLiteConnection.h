#pragma once

#include "TSQLConnection.h"

struct sqlite3;

// A direct connection to a SQLite database file (the client's direct
// technology, and the store of local providers in tests and tools).
//
// Opening sets WAL journaling, foreign keys and the busy timeout. Values are
// stored as SQLite's own types; dates and times are ISO texts
// ("YYYY-MM-DD", "HH:MM:SS[.zzz]", "YYYY-MM-DD HH:MM:SS[.zzz]"); a date
// column holding a number is read as a Julian day.
//
// Column types come from the declared types: INTEGER/INT -> ftInteger,
// SMALLINT -> ftSmallint, BIGINT -> ftLargeint, NUMBER/NUMERIC/DECIMAL(p,s)
// -> ftInteger, ftLargeint or ftFMTBcd by precision and scale (plain
// NUMBER/NUMERIC -> ftFloat), REAL/FLOAT/DOUBLE -> ftFloat, MONEY ->
// ftCurrency, VARCHAR/CHAR/VARCHAR2(n) -> ftString(n), NVARCHAR.. ->
// ftWideString(n), TEXT/CLOB -> ftMemo, BLOB/RAW -> ftBlob, BOOLEAN ->
// ftBoolean, DATE and TIMESTAMP -> ftTimeStamp (a DATE holds a time of day
// in the client's dialect), DATETIME -> ftDateTime, TIME -> ftTime.
// Expression columns take their type from their first value.
class TSQLiteConnection : public TSQLConnection
{
    Q_OBJECT
public:
    explicit TSQLiteConnection(QObject *owner = nullptr);
    ~TSQLiteConnection() override;

    const QString &Database() const { return m_database; }
    void SetDatabase(const QString &fileName) { m_database = fileName; }
    int BusyTimeout() const { return m_busyTimeout; }
    void SetBusyTimeout(int milliseconds);

    void Open() override;
    void Close() override;
    bool Connected() const override { return m_db != nullptr; }

    int Execute(const QString &sql, const TParams *params) override;
    std::unique_ptr<TSQLCursor> OpenCursor(const QString &sql, const TParams *params) override;

    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;

    QStringList GetFieldNames(const QString &tableName) override;
    QStringList GetKeyFieldNames(const QString &tableName) override;

    sqlite3 *Handle() const { return m_db; }

    // The field type a declared column type maps to (size and precision
    // through the pointers); ftUnknown when the declaration says nothing.
    static TFieldType TypeOfDeclaration(const QString &declared, int *size, int *precision);

private:
    void CheckConnected() const;

    QString m_database;
    int m_busyTimeout = 5000;
    sqlite3 *m_db = nullptr;
};
