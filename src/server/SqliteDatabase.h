#pragma once

#include "OracleFunctions.h"
#include "SqlResult.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class SqliteRow;
class TMigracoes;

// One connection to the server's SQLite database; the server keeps one per
// client session, so that a session's transaction spans its statements. The
// file is opened (created when new, its schema brought up to date by
// TMigracoes, a file newer than the server refused) in WAL mode, with
// foreign keys enforced, and a writer that finds the database locked by
// another session waits up to the busy timeout and then fails with a clear
// error; nothing is lost.
//
// Statements arrive as the client writes them, in an Oracle-like dialect;
// with `oracleDialect` on (the default) they pass through OracleDialect and
// run with OracleFunctions, DUAL and the catalog views installed on the
// connection.
//
// Dates. A date or date-time is stored as a REAL Julian day number (see
// JulianDay): comparisons, ORDER BY, date + n (days) and date - date (days)
// are then plain arithmetic and exact for whole days, and SQLite's own date
// functions read the values too. Columns declared DATE, TIMESTAMP or
// DATETIME hold them. Reading rows, a column is a date-time when its
// declared type says so or, for an expression, when the dialect finds it is
// one (SYSDATE, TO_DATE(...), ADD_MONTHS(...), date + n, MAX(date column),
// NVL(date, ...)...); its values then come out as QDateTime. Parameters
// bound as QDateTime or QDate are stored the same way.
//
// One thread at a time per object.
class SqliteDatabase
{
public:
    struct Options {
        int busyTimeoutMs = 5000;
        bool oracleDialect = true;
        // Bring the file's schema up to date (a new file gets it whole) with
        // `migracoes`, the server's own steps when null.
        bool createSchema = true;
        const TMigracoes *migracoes = nullptr;
    };

    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool open(const QString &path, const Options &options);
    bool open(const QString &path) { return open(path, Options()); }
    // Rolls back a transaction still open.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // The SQLite connection, for a policy set on it from outside (the
    // server's confinement of client sessions); null while closed.
    sqlite3 *handle() const { return m_db; }
    // Set by an authorizer as it refuses an action: the failure of the
    // statement refused then reads this text instead of SQLite's own
    // "not authorized...".
    void setRefusalReason(const QString &reason) { m_refusalReason = reason; }

    // Runs one statement (a trailing ";" is allowed, a second statement is
    // refused) with positional parameters (?, :name) and, when `result` is
    // given, fills it with the columns and rows. False keeps the reason in
    // lastError().
    bool execute(const QString &sql, const QVariantList &params = {}, SqlResult *result = nullptr);
    // The same, handing each row to `onRow` while the statement stands on it
    // instead of collecting it: `result` holds the columns before the first
    // row and the counts at the end, never rows. A column whose type neither
    // its declaration nor the dialect settles (an expression) is left as
    // Text with no declared type. A false answer from `onRow` stops the
    // statement early; that is not a failure.
    bool executeEach(const QString &sql, const QVariantList &params, SqlResult &result,
                     const std::function<bool(const SqliteRow &row)> &onRow);
    // The same without the dialect layer.
    bool executeNative(const QString &sql, const QVariantList &params = {},
                       SqlResult *result = nullptr);
    // Several statements of SQLite's own dialect, no parameters, no rows.
    bool executeScript(const QString &sql);

    // BEGIN IMMEDIATE: the transaction takes the write lock at once, so that
    // it cannot fail later for a write lock another session took meanwhile.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastError() const { return m_lastError; }
    // The extended SQLite result code of the last failure (0 when none, -1
    // for a failure of this class's own checks, TMigracoes::ArquivoMaisNovo
    // for a file made by a newer server).
    int lastErrorCode() const { return m_lastErrorCode; }
    bool lastErrorWasBusy() const;
    // True when the last failure came while rows were being stepped, after
    // the statement had been prepared and started (a row that failed).
    bool lastErrorWasInFetch() const { return m_failedInFetch; }

    // The schema version recorded in the file (PRAGMA user_version).
    int schemaVersion();

    static SqlType typeOfDeclared(const QString &declaredType, int *size = nullptr,
                                  int *scale = nullptr);

private:
    bool run(const QString &sql, const QVariantList &params, SqlResult *result, bool dialect);
    // The steps of run(): binding the parameters and stepping the rows, each
    // false with the reason kept when it fails.
    bool bindParameters(sqlite3_stmt *stmt, const QVariantList &params, bool dialect);
    bool stepRows(sqlite3_stmt *stmt, SqlResult *result, const std::vector<bool> &typed);
    bool ensureSchema();
    bool fail(const QString &message, int code = -1);
    bool failFromDatabase(int code, const QString &context = QString());

    sqlite3 *m_db = nullptr;
    QString m_path;
    Options m_options;
    QString m_lastError;
    QString m_refusalReason;
    int m_lastErrorCode = 0;
    bool m_failedInFetch = false;
    // Set only while executeEach runs.
    const std::function<bool(const SqliteRow &)> *m_eachRow = nullptr;
    // Read by SYSDATE through the connection's function registrations, so it
    // lives on the heap at a fixed address for the connection's lifetime.
    std::unique_ptr<OracleFunctions::Clock> m_clock;
};
