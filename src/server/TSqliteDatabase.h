#pragma once

#include "OracleDialect.h"
#include "OracleFunctions.h"
#include "TSqlResult.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class TSqliteRow;
class TMigracoes;

// One connection to the server's SQLite database; the server keeps one per
// client session, so that a session's transaction spans its statements. The
// file is opened (created when new, its schema brought up to date by
// TMigracoes, a file newer than the server refused) in WAL mode, with
// foreign keys enforced, and a writer that finds the database locked by
// another session waits up to the busy timeout and then fails with a clear
// error; nothing is lost.
//
// Every failure raises ESqliteError with the text meant for the user and
// SQLite's extended result code; a failed statement leaves the connection
// and its transaction as they were.
//
// Statements arrive as the client writes them, in an Oracle-like dialect;
// with `OracleDialect` on (the default) they pass through OracleDialect and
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
// One thread at a time per object; only Interrupt() may come from another.
class TSqliteDatabase
{
public:
    struct Options {
        int BusyTimeoutMs = 5000;
        // How long a query that finds SQLite's heap limit reached before its
        // first row waits for the other statements to give memory back, and
        // is then run again; past it, or 0, it fails with the reason.
        int HeapWaitMs = 0;
        bool OracleDialect = true;
        // Bring the file's schema up to date (a new file gets it whole) with
        // `Migracoes`, the server's own steps when null.
        bool CreateSchema = true;
        const TMigracoes *Migracoes = nullptr;
    };

    TSqliteDatabase();
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase &) = delete;
    TSqliteDatabase &operator=(const TSqliteDatabase &) = delete;

    // Closes first when open. On a failure the object stays closed.
    void Open(const QString &path, const Options &options);
    void Open(const QString &path) { Open(path, Options()); }
    // Rolls back a transaction still open.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    QString Path() const { return m_path; }
    // The SQLite connection, for a policy set on it from outside (the
    // server's confinement of client sessions); null while closed.
    sqlite3 *Handle() const { return m_db; }
    // Set by an authorizer as it refuses an action: the failure of the
    // statement refused then reads this text instead of SQLite's own
    // "not authorized...".
    void SetRefusalReason(const QString &reason) { m_refusalReason = reason; }
    // The text of the statement Execute, ExecuteEach or ExecuteNative is
    // preparing or running now (after the dialect), for an authorizer that
    // judges a statement by its form as well as by what it touches; empty
    // outside them.
    const QString &StatementText() const { return m_statementText; }

    // Runs one statement (a trailing ";" is allowed, a second statement is
    // refused) with positional parameters (?, :name) and, when `result` is
    // given, fills it with the columns and rows.
    void Execute(const QString &sql, const QVariantList &params = {}, TSqlResult *result = nullptr);
    // The same, handing each row to `onRow` while the statement stands on it
    // instead of collecting it: `result` holds the columns before the first
    // row and the counts at the end, never rows. A column whose type neither
    // its declaration nor the dialect settles (an expression) is left as
    // Text with no declared type. A false answer from `onRow` stops the
    // statement early; that is not a failure.
    void ExecuteEach(const QString &sql, const QVariantList &params, TSqlResult &result,
                     const std::function<bool(const TSqliteRow &row)> &onRow);
    // Execute and ExecuteEach for a statement whose rows are wanted: one
    // that gives no columns (an INSERT, UPDATE or DELETE), or that writes
    // at all (the same with RETURNING), is refused once it is prepared,
    // before it runs, so that asking for rows never writes.
    void Query(const QString &sql, const QVariantList &params, TSqlResult &result);
    void QueryEach(const QString &sql, const QVariantList &params, TSqlResult &result,
                   const std::function<bool(const TSqliteRow &row)> &onRow);
    // The same without the dialect layer.
    void ExecuteNative(const QString &sql, const QVariantList &params = {},
                       TSqlResult *result = nullptr);
    // Several statements of SQLite's own dialect, no parameters, no rows.
    void ExecuteScript(const QString &sql);
    // The same for statements that set up this connection alone (its
    // temporary triggers), on which no connection's translations depend:
    // the translations every session keeps stay.
    void ExecuteConnectionScript(const QString &sql) { RunScript(sql); }

    // BEGIN IMMEDIATE: the transaction takes the write lock at once, so that
    // it cannot fail later for a write lock another session took meanwhile.
    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // Gives back the pages the connection holds in its cache that no
    // statement is using; they are read again when needed.
    void ReleaseMemory();
    // Bumped whenever a connection of this process changes the schema (a
    // script, CREATE, DROP, ALTER).
    static quint64 SchemaGeneration();

    // From any thread: ends the statement running now, and every one
    // started after this, with an error ("interrupted"); a transaction the
    // interrupted statement was writing in is rolled back. For a connection
    // whose user is going away: it stays interrupted until it is closed or
    // opened again.
    void Interrupt();
    // From the connection's own thread, once the interrupted work has
    // returned: statements run again. For the clean-up a session owes as it
    // ends (its user's session row), which a stop must not skip.
    void ResumeAfterInterrupt() { m_interrupted = false; }

    // Asked now and then while a statement runs (every few thousand of
    // SQLite's steps, on the connection's own thread): a non-empty answer
    // ends the statement, which then fails with that text. For the limits
    // a server puts on what its clients run. None: no watch.
    using TWatch = std::function<QString()>;
    void SetWatch(TWatch watch) { m_watch = std::move(watch); }
    // How long the outermost statement running now has run; -1 between
    // statements.
    qint64 StatementElapsedMs() const
    {
        return m_statementClock.isValid() ? m_statementClock.elapsed() : -1;
    }

    // The tables as the dialect reads them, from this connection.
    OracleDialect::Catalog Catalog() const;

    // The schema version recorded in the file (PRAGMA user_version).
    int SchemaVersion();

    // Called with the text of every statement Execute, ExecuteEach and
    // ExecuteNative are about to prepare (after the dialect), so that a
    // policy of the connection can get it ready first; it may run
    // statements of its own on the connection, which do not call it again.
    // What it raises fails the statement. `release`, when given, is called
    // by ReleaseMemory for the hook to drop what it keeps.
    using TStatementHook = std::function<void(TSqliteDatabase &db, const QString &sql)>;
    void SetStatementHook(TStatementHook hook, std::function<void()> release = {})
    {
        m_statementHook = std::move(hook);
        m_releaseHook = std::move(release);
    }

    // Called before each row a statement gives is copied out, by Execute
    // into its result or by ExecuteEach (`streamed`), with the bytes of the
    // row's texts and blobs as SQLite holds them and its number of columns:
    // the memory a server's answers take is counted before the values are
    // copied out of SQLite. What it raises fails the statement (a
    // transaction it was in stays open). None: no hook.
    using TRowHook = std::function<void(qint64 bytes, int columns, bool streamed)>;
    void SetRowHook(TRowHook hook) { m_rowHook = std::move(hook); }

    static TSqlType TypeOfDeclared(const QString &declaredType, int *size = nullptr,
                                   int *scale = nullptr);

private:
    // What a statement must be to run: anything, or one that gives rows.
    enum class TExpect { Anything, Rows };
    void Run(const QString &sql, const QVariantList &params, TSqlResult *result, bool dialect,
             TExpect expect = TExpect::Anything);
    // Refuses, before it runs, a prepared statement that gives no rows, or
    // that writes, where rows are expected.
    static void CheckGivesRows(sqlite3_stmt *stmt, TExpect expect);
    void RunScript(const QString &sql);
    // The statement hook, once per statement: not for what it runs itself.
    void CallStatementHook(const QString &sql);
    // The steps of Run(): binding the parameters and stepping the rows.
    void BindParameters(sqlite3_stmt *stmt, const QVariantList &params, bool dialect);
    void StepRows(sqlite3_stmt *stmt, TSqlResult *result, const std::vector<bool> &typed);
    // A read that failed on the heap limit before its first row (or a
    // statement that could not be prepared for it, `stmt` null): waits
    // (within its deadline) until the other statements give memory back and
    // answers true to run it again, the statement reset; false to fail.
    struct HeapWait {
        QDeadlineTimer deadline;
        // Run again at once because the others held almost nothing.
        bool triedAlone = false;
    };
    bool WaitForHeap(sqlite3_stmt *stmt, int rc, HeapWait &wait);
    void Setup();
    void EnsureSchema();
    void CheckOpen() const;
    // Raises the failure SQLite reported with `code`.
    [[noreturn]] void FailFromDatabase(int code, bool inFetch = false);
    static int Progress(void *self);

    sqlite3 *m_db = nullptr;
    // Held while m_db changes and by Interrupt(), which may come from
    // another thread and must not reach a connection being closed.
    QMutex m_handleMutex;
    std::atomic<bool> m_interrupted{false};
    QString m_path;
    Options m_options;
    QString m_refusalReason;
    QString m_statementText;
    TWatch m_watch;
    QString m_watchReason; // why the watch ended the statement running now
    QElapsedTimer m_statementClock;
    // Set only while ExecuteEach runs.
    const std::function<bool(const TSqliteRow &)> *m_eachRow = nullptr;
    TStatementHook m_statementHook;
    std::function<void()> m_releaseHook;
    TRowHook m_rowHook;
    bool m_inStatementHook = false;
    // Read by SYSDATE through the connection's function registrations, so it
    // lives on the heap at a fixed address for the connection's lifetime.
    std::unique_ptr<OracleFunctions::Clock> m_clock;
    // The client's statements as the dialect translated them, by their
    // text: screens run the same statements again and again, and the
    // translation is most of a short statement's cost. It reads the
    // catalog, so it holds while no connection of this process changes the
    // schema (SchemaGeneration()).
    OracleDialect::Translation Translate(const QString &sql);
    QHash<QString, OracleDialect::Translation> m_translations;
    quint64 m_translationsGeneration = 0;
    // Empties what was kept of the schema when a connection changed it.
    void FollowSchema();
    // A schema change by this connection: every connection's translations
    // go, and again when a transaction that made it ends.
    void SchemaChanged();
    void TransactionEnded();
    bool m_schemaChangedInTransaction = false;
    // Statements by their shape (SqlShape): a shape seen twice whose
    // translation holds for any values keeps its translation and its
    // prepared statement, and later statements of that shape bind their
    // values to it. A copy of a hundred rows then costs one
    // translation and one compilation, not a hundred. False: the statement
    // takes the ordinary way.
    struct KeptShape {
        enum class State { Seen, Kept, Refused };
        State state = State::Seen;
        // The translated shape (its text for the statement hook) and, for a
        // query, its columns' names and kinds.
        OracleDialect::Translation translation;
        bool running = false; // its rows are being read
        QByteArray sqlite;    // what is prepared
        sqlite3_stmt *stmt = nullptr;
        quint64 lastUse = 0;
    };
    bool RunShaped(const QString &sql, TSqlResult *result, TExpect expect);
    void FinalizeShapes();
    void ForgetShapes();
    QHash<QString, KeptShape> m_shapes;
    int m_preparedShapes = 0;
    quint64 m_shapeUses = 0;
};
