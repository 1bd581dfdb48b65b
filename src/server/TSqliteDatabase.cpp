#include "TSqliteDatabase.h"

#include "ESqliteError.h"
#include "JulianDay.h"
#include "OracleDialect.h"
#include "OracleNumberFormat.h"
#include "SqlShape.h"
#include "SqlTokenizer.h"
#include "TMigracoes.h"
#include "TSqliteRow.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace
{

struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

QString fromUtf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Times the outermost statement running on a connection; a statement run
// inside it (by a function of the dialect) counts in its time.
class StatementTiming
{
public:
    StatementTiming(QElapsedTimer &clock, QString &watchReason)
        : m_clock(clock), m_outer(!clock.isValid())
    {
        if (m_outer) {
            m_clock.start();
            watchReason.clear();
        }
    }
    ~StatementTiming()
    {
        if (m_outer)
            m_clock.invalidate();
    }
    StatementTiming(const StatementTiming &) = delete;
    StatementTiming &operator=(const StatementTiming &) = delete;

private:
    QElapsedTimer &m_clock;
    const bool m_outer;
};

// Text after the first statement may only be semicolons, blanks and comments.
bool onlySeparators(const char *tail)
{
    if (!tail || !*tail)
        return true;
    for (const SqlToken &t : SqlTokenizer::tokenize(QString::fromUtf8(tail)))
        if (t.kind != SqlToken::Semicolon && t.kind != SqlToken::End)
            return false;
    return true;
}

QString textColumn(sqlite3_stmt *s, int i)
{
    // A text's bytes as they are (the database is UTF-8): asked for as
    // text, SQLite would first copy a text a function made, a large value
    // of an answer among them, only to end it with a zero.
    const auto *t = static_cast<const char *>(sqlite3_column_blob(s, i));
    if (!t) // null, or an empty text, told apart as before
        t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return QString::fromUtf8(t, sqlite3_column_bytes(s, i));
}

QByteArray blobColumn(sqlite3_stmt *s, int i)
{
    const auto *b = static_cast<const char *>(sqlite3_column_blob(s, i));
    return QByteArray(b, sqlite3_column_bytes(s, i));
}

QVariant readValue(sqlite3_stmt *s, int i, TSqlType type, bool typed)
{
    const int storage = sqlite3_column_type(s, i);
    if (storage == SQLITE_NULL)
        return {};
    if (!typed) {
        switch (storage) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(s, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, i);
        case SQLITE_BLOB:
            return blobColumn(s, i);
        default:
            return textColumn(s, i);
        }
    }
    switch (type) {
    case TSqlType::DateTime:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            const QDateTime dt = JulianDay::toDateTime(sqlite3_column_double(s, i));
            if (dt.isValid())
                return dt;
            return sqlite3_column_double(s, i);
        }
        if (storage == SQLITE_TEXT) {
            const QString t = textColumn(s, i);
            if (const auto jd = JulianDay::fromIsoText(t))
                return JulianDay::toDateTime(*jd);
            return t;
        }
        return blobColumn(s, i);
    case TSqlType::Integer:
        if (storage == SQLITE_INTEGER)
            return qint64(sqlite3_column_int64(s, i));
        if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(s, i);
            if (d == std::trunc(d) && std::abs(d) < 9.2e18)
                return qint64(d);
            return d;
        }
        return storage == SQLITE_BLOB ? QVariant(blobColumn(s, i)) : QVariant(textColumn(s, i));
    case TSqlType::Real:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(s, i);
        return storage == SQLITE_BLOB ? QVariant(blobColumn(s, i)) : QVariant(textColumn(s, i));
    case TSqlType::Text:
        if (storage == SQLITE_INTEGER)
            return QString::number(sqlite3_column_int64(s, i));
        if (storage == SQLITE_FLOAT)
            return OracleNumberFormat::toText(sqlite3_column_double(s, i));
        return storage == SQLITE_BLOB ? QVariant(blobColumn(s, i)) : QVariant(textColumn(s, i));
    case TSqlType::Blob:
        return storage == SQLITE_BLOB ? QVariant(blobColumn(s, i)) : QVariant(textColumn(s, i));
    }
    return {};
}

// The dialect layer's view of the catalog: a table's columns and declared
// types, or nothing for a table the file does not have.
OracleDialect::Catalog tableCatalog(sqlite3 *db)
{
    return [db](const QString &table) -> std::optional<std::vector<OracleDialect::CatalogColumn>> {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &raw,
                               nullptr) != SQLITE_OK)
            return std::nullopt;
        Statement s(raw);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(raw, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        std::vector<OracleDialect::CatalogColumn> columns;
        while (sqlite3_step(raw) == SQLITE_ROW)
            columns.push_back({textColumn(raw, 0), textColumn(raw, 1)});
        if (columns.empty())
            return std::nullopt;
        return columns;
    };
}

// Binds one parameter by its value's type; dates go in as Julian day
// numbers, as the file stores them.
int bindValue(sqlite3_stmt *raw, int at, const QVariant &v, bool dialect)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(raw, at);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(raw, at, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(raw, at, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(raw, at, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(raw, at, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? sqlite3_bind_double(raw, at, JulianDay::fromDateTime(dt))
                            : sqlite3_bind_null(raw, at);
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? sqlite3_bind_double(raw, at, JulianDay::fromDate(d))
                           : sqlite3_bind_null(raw, at);
    }
    default: {
        const QString s = v.toString();
        if (dialect && s.isEmpty())
            return sqlite3_bind_null(raw, at); // no empty text in the dialect
        const QByteArray b = s.toUtf8();
        return sqlite3_bind_text64(raw, at, b.constData(), sqlite3_uint64(b.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// How each result column's values are read: by the type its declaration or
// the dialect gives (`typed`), or as they come, to be settled once all rows
// are in.
struct ColumnTyping {
    std::vector<bool> typed;
    std::vector<OracleDialect::Kind> hints;
};

// NOT NULL and primary key of a column that comes straight from a table.
void readColumnConstraints(sqlite3 *db, sqlite3_stmt *raw, int i, TSqlColumn &c)
{
    if (c.Table.isEmpty() || c.Origin.isEmpty())
        return;
    const QByteArray dbName = QByteArray(sqlite3_column_database_name(raw, i));
    const QByteArray table = c.Table.toUtf8();
    const QByteArray origin = c.Origin.toUtf8();
    int notNull = 0;
    int primaryKey = 0;
    if (sqlite3_table_column_metadata(db, dbName.constData(), table.constData(), origin.constData(),
                                      nullptr, nullptr, &notNull, &primaryKey,
                                      nullptr) == SQLITE_OK) {
        c.NotNull = notNull != 0;
        c.PrimaryKey = primaryKey != 0;
    }
}

// Fills `result`'s columns (when a result is wanted) and says how their
// values are to be read. The dialect's names and kinds are used when it
// knew every column.
ColumnTyping describeColumns(sqlite3 *db, sqlite3_stmt *raw,
                             const OracleDialect::Translation &translation, bool dialect,
                             TSqlResult *result)
{
    const int count = sqlite3_column_count(raw);
    const bool hinted =
        dialect && translation.columnsKnown && int(translation.columns.size()) == count;
    ColumnTyping typing{
        std::vector<bool>(size_t(count), true),
        std::vector<OracleDialect::Kind>(size_t(count), OracleDialect::Kind::Unknown)};
    if (!result)
        return typing;
    for (int i = 0; i < count; ++i) {
        TSqlColumn c;
        c.Name = hinted ? translation.columns[size_t(i)].name
                        : (dialect ? fromUtf8(sqlite3_column_name(raw, i)).toUpper()
                                   : fromUtf8(sqlite3_column_name(raw, i)));
        c.DeclaredType = fromUtf8(sqlite3_column_decltype(raw, i));
        c.Table = fromUtf8(sqlite3_column_table_name(raw, i));
        c.Origin = fromUtf8(sqlite3_column_origin_name(raw, i));
        if (hinted)
            typing.hints[size_t(i)] = translation.columns[size_t(i)].kind;
        if (!c.DeclaredType.isEmpty()) {
            c.Type = TSqliteDatabase::TypeOfDeclared(c.DeclaredType, &c.Size, &c.Scale);
        } else if (typing.hints[size_t(i)] == OracleDialect::Kind::DateTime) {
            c.Type = TSqlType::DateTime;
        } else {
            typing.typed[size_t(i)] = false; // settled from the values
        }
        readColumnConstraints(db, raw, i, c);
        result->Columns.append(c);
    }
    return typing;
}

// The one type an expression column's values share: Integer or Real when
// they are all numbers, Blob when all bytes, Text otherwise. A column
// without values is Real when the dialect saw a number in it.
TSqlType typeFromValues(const TSqlResult &result, int i, OracleDialect::Kind hint)
{
    std::set<int> seen;
    for (const QVariantList &row : result.Rows) {
        const QVariant &v = row.at(i);
        if (v.isValid())
            seen.insert(v.typeId());
    }
    if (seen.empty())
        return hint == OracleDialect::Kind::Number ? TSqlType::Real : TSqlType::Text;
    if (seen == std::set<int>{QMetaType::LongLong})
        return TSqlType::Integer;
    if (seen == std::set<int>{QMetaType::Double} ||
        seen == std::set<int>{QMetaType::LongLong, QMetaType::Double})
        return TSqlType::Real;
    if (seen == std::set<int>{QMetaType::QByteArray})
        return TSqlType::Blob;
    return TSqlType::Text;
}

// Expression columns: one type for the whole column, from the values.
void settleExpressionColumns(TSqlResult &result, const ColumnTyping &typing)
{
    for (int i = 0; i < int(typing.typed.size()); ++i) {
        if (typing.typed[size_t(i)])
            continue;
        const TSqlType t = typeFromValues(result, i, typing.hints[size_t(i)]);
        result.Columns[i].Type = t;
        for (QVariantList &row : result.Rows) {
            QVariant &v = row[i];
            if (!v.isValid())
                continue;
            if (t == TSqlType::Real && v.typeId() == QMetaType::LongLong)
                v = v.toDouble();
            else if (t == TSqlType::Text && v.typeId() == QMetaType::LongLong)
                v = QString::number(v.toLongLong());
            else if (t == TSqlType::Text && v.typeId() == QMetaType::Double)
                v = OracleNumberFormat::toText(v.toDouble());
        }
    }
}

// After the last row: the expression columns' types and the counts.
void finishResult(sqlite3 *db, sqlite3_stmt *raw, TSqlResult *result, const ColumnTyping &typing)
{
    if (!result)
        return;
    settleExpressionColumns(*result, typing);
    if (!sqlite3_stmt_readonly(raw))
        result->RowsAffected = sqlite3_changes64(db);
    result->LastInsertId = sqlite3_last_insert_rowid(db);
}

} // namespace

namespace
{

std::atomic<quint64> gSchemaGeneration{1};

// Whether a statement that writes changes the schema: its first word.
bool ChangesSchema(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    for (const char *word : {"CREATE", "DROP", "ALTER"}) {
        const QLatin1StringView w(word);
        if (s.startsWith(w, Qt::CaseInsensitive) &&
            (s.size() == w.size() || !s.at(w.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}

// Statements longer than this are rarely run twice and are not kept; nor
// are more than this many.
constexpr qsizetype kMaxKeptStatement = 16 * 1024;
constexpr qsizetype kMaxKeptTranslations = 512;
// Shapes remembered per connection, and the memory their prepared
// statements may take: a prepared copy of a wide table's rows, with its
// column checks, takes tens of kilobytes, a short update a few.
constexpr qsizetype kMaxKeptShapes = 256;
constexpr int kPreparedShapesBytes = 4 * 1024 * 1024;

} // namespace

TSqliteDatabase::TSqliteDatabase() : m_clock(std::make_unique<OracleFunctions::Clock>()) {}

TSqliteDatabase::~TSqliteDatabase()
{
    Close();
}

void TSqliteDatabase::CheckOpen() const
{
    if (!m_db)
        throw ESqliteError(QStringLiteral("O banco de dados não está aberto."));
    // A statement too short for the progress handler to see would slip
    // past Interrupt() otherwise.
    if (m_interrupted)
        throw ESqliteError(fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)), SQLITE_INTERRUPT);
}

void TSqliteDatabase::FailFromDatabase(int code, bool inFetch)
{
    const int primary = code & 0xff;
    QString message;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        message = QStringLiteral("O banco de dados está bloqueado por outra sessão: a espera de "
                                 "%1 ms terminou sem que a outra sessão o liberasse. Nada foi "
                                 "gravado; tente novamente.")
                      .arg(m_options.BusyTimeoutMs);
    } else if (primary == SQLITE_INTERRUPT && !m_watchReason.isEmpty()) {
        message = std::exchange(m_watchReason, QString());
    } else if (primary == SQLITE_TOOBIG && m_db) {
        message = QStringLiteral("Um valor da instrução passaria de %1 bytes, o maior que uma "
                                 "resposta do servidor de aplicação pode levar; a instrução foi "
                                 "interrompida.")
                      .arg(sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1));
    } else if (primary == SQLITE_NOMEM && sqlite3_hard_heap_limit64(-1) > 0) {
        message = QStringLiteral("A instrução passaria do limite de memória do banco de dados "
                                 "do servidor de aplicação (%1 MB); foi interrompida.")
                      .arg(sqlite3_hard_heap_limit64(-1) / (1024 * 1024));
    } else if (!m_refusalReason.isEmpty()) {
        // Refused by the authorizer, at preparation (SQLite reports some of
        // those as plain errors) or while running.
        message = std::exchange(m_refusalReason, QString());
    } else {
        message = m_db ? fromUtf8(sqlite3_errmsg(m_db)) : fromUtf8(sqlite3_errstr(code));
    }
    throw ESqliteError(message, code, inFetch);
}

int TSqliteDatabase::Progress(void *self)
{
    auto *db = static_cast<TSqliteDatabase *>(self);
    if (db->m_interrupted.load())
        return 1;
    if (!db->m_watchReason.isEmpty())
        return 1;
    if (db->m_watch)
        db->m_watchReason = db->m_watch();
    return db->m_watchReason.isEmpty() ? 0 : 1;
}

void TSqliteDatabase::Setup()
{
    // Every connection's own settings and views, the same for all: no
    // other connection's translations depend on them.
    RunScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    TSqlResult mode;
    ExecuteNative(QStringLiteral("PRAGMA journal_mode = WAL"), {}, &mode);
    if (m_options.OracleDialect) {
        QString error;
        if (!OracleFunctions::install(m_db, m_clock.get(), &error))
            throw ESqliteError(error);
        for (const QString &view : OracleDialect::catalogViews())
            RunScript(view);
    }
    if (m_options.CreateSchema)
        EnsureSchema();
}

void TSqliteDatabase::Open(const QString &path, const Options &options)
{
    Close();
    m_options = options;
    m_interrupted = false;
    const QByteArray file = path.toUtf8();
    // A new file is made readable by the server's user only; SQLite gives
    // its journal, WAL and shared-memory files the mode of the file itself.
    // A file that exists keeps the mode its operator gave it.
    if (!file.isEmpty() && file != ":memory:" && !file.startsWith("file:")) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &db,
                                   // One thread at a time per object: the connection needs no lock
                                   // of its own, which every column read would otherwise take.
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString why = db ? fromUtf8(sqlite3_errmsg(db)) : fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw ESqliteError(
            QStringLiteral("Não foi possível abrir o banco de dados '%1': %2").arg(path, why), rc);
    }
    {
        QMutexLocker lock(&m_handleMutex);
        m_db = db;
    }
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    // Every session holds a connection: a small lookaside (the default
    // takes 120 KB each) keeps idle sessions cheap.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 128, 64);
    sqlite3_busy_timeout(m_db, std::max(0, options.BusyTimeoutMs));
    // "name" is always a name, never a text, as in the client's dialect.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Interrupt() reaches a statement between two of SQLite's own
    // interrupt checks, and one that starts after it, through this.
    sqlite3_progress_handler(m_db, 1000, &TSqliteDatabase::Progress, this);

    // Sessions that open a new file together race for its first write (the
    // switch to WAL, the schema). SQLite answers some of those races with
    // "busy" at once instead of waiting, to avoid a deadlock; every setup
    // step is idempotent, so the setup is tried again until the busy
    // timeout has passed.
    QDeadlineTimer deadline(std::max(0, options.BusyTimeoutMs));
    for (;;) {
        try {
            Setup();
            // Reading the schema filled the page cache with pages of the
            // catalog that the session, once it has parsed them, does not
            // read again: an idle session keeps none of them.
            sqlite3_db_release_memory(m_db);
            return;
        } catch (const ESqliteError &e) {
            if (!e.IsBusy() || deadline.hasExpired()) {
                Close();
                throw ESqliteError(
                    QStringLiteral("Não foi possível abrir o banco de dados '%1': %2")
                        .arg(path, e.Message()),
                    e.Code());
            }
        }
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_sleep(10);
    }
}

void TSqliteDatabase::Close()
{
    if (!m_db)
        return;
    // The rollback below must run even after Interrupt().
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    // A session that ends with its transaction open leaves nothing behind.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    TransactionEnded();
    ForgetShapes();
    {
        QMutexLocker lock(&m_handleMutex);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

void TSqliteDatabase::Interrupt()
{
    m_interrupted = true;
    QMutexLocker lock(&m_handleMutex);
    if (m_db)
        sqlite3_interrupt(m_db);
}

void TSqliteDatabase::EnsureSchema()
{
    const TMigracoes &migracoes =
        m_options.Migracoes ? *m_options.Migracoes : TMigracoes::DoServidor();
    const TMigracoes::TResultado r = migracoes.Aplica(*this);
    if (!r.Ok)
        throw ESqliteError(r.Erro, r.Codigo);
}

int TSqliteDatabase::SchemaVersion()
{
    TSqlResult r;
    ExecuteNative(QStringLiteral("PRAGMA user_version"), {}, &r);
    return r.Rows.isEmpty() ? 0 : r.Rows.first().value(0).toInt();
}

TSqlType TSqliteDatabase::TypeOfDeclared(const QString &declaredType, int *size, int *scale)
{
    static const QRegularExpression args(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(-?\d+)\s*)?\))"));
    const QString t = declaredType.toUpper();
    const auto m = args.match(t);
    const int precision = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int digits = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    if (size)
        *size = precision;
    if (scale)
        *scale = digits;
    if (OracleDialect::isDateType(t))
        return TSqlType::DateTime;
    if (t.contains(u"INT"))
        return TSqlType::Integer;
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return TSqlType::Text;
    if (t.contains(u"BLOB") || t.contains(u"RAW"))
        return TSqlType::Blob;
    if (t.contains(u"NUMBER") || t.contains(u"NUMERIC") || t.contains(u"DECIMAL"))
        return m.hasMatch() && digits <= 0 ? TSqlType::Integer : TSqlType::Real;
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return TSqlType::Real;
    return TSqlType::Text;
}

void TSqliteDatabase::Execute(const QString &sql, const QVariantList &params, TSqlResult *result)
{
    Run(sql, params, result, m_options.OracleDialect);
}

void TSqliteDatabase::ExecuteEach(const QString &sql, const QVariantList &params,
                                  TSqlResult &result,
                                  const std::function<bool(const TSqliteRow &row)> &onRow)
{
    m_eachRow = &onRow;
    const auto done = qScopeGuard([this] { m_eachRow = nullptr; });
    Run(sql, params, &result, m_options.OracleDialect);
}

void TSqliteDatabase::Query(const QString &sql, const QVariantList &params, TSqlResult &result)
{
    Run(sql, params, &result, m_options.OracleDialect, TExpect::Rows);
}

void TSqliteDatabase::QueryEach(const QString &sql, const QVariantList &params, TSqlResult &result,
                                const std::function<bool(const TSqliteRow &row)> &onRow)
{
    m_eachRow = &onRow;
    const auto done = qScopeGuard([this] { m_eachRow = nullptr; });
    Run(sql, params, &result, m_options.OracleDialect, TExpect::Rows);
}

void TSqliteDatabase::CheckGivesRows(sqlite3_stmt *stmt, TExpect expect)
{
    // A write that gives columns (RETURNING) is no query either: asking
    // for rows must never write.
    if (expect == TExpect::Rows &&
        (sqlite3_column_count(stmt) == 0 || !sqlite3_stmt_readonly(stmt)))
        throw ESqliteError(QStringLiteral(
            "A instrução não é uma consulta: não devolve colunas para um conjunto de dados. Ela "
            "não foi executada; INSERT, UPDATE e DELETE são executados por ExecutaDML."));
}

void TSqliteDatabase::ExecuteNative(const QString &sql, const QVariantList &params,
                                    TSqlResult *result)
{
    Run(sql, params, result, false);
}

void TSqliteDatabase::ExecuteScript(const QString &sql)
{
    // A script may change the schema: translations made before it go.
    SchemaChanged();
    RunScript(sql);
    // A script that opens a transaction (a migration's BEGIN) changes the
    // schema inside it.
    if (InTransaction())
        m_schemaChangedInTransaction = true;
}

void TSqliteDatabase::SchemaChanged()
{
    gSchemaGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (InTransaction())
        m_schemaChangedInTransaction = true;
}

void TSqliteDatabase::TransactionEnded()
{
    // Other connections may have kept translations of the schema as it was
    // before this transaction committed; this one, of the schema it rolled
    // back.
    if (m_schemaChangedInTransaction)
        gSchemaGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_schemaChangedInTransaction = false;
}

void TSqliteDatabase::RunScript(const QString &sql)
{
    CheckOpen();
    const StatementTiming timing(m_statementClock, m_watchReason);
    m_clock->statementStart = QDateTime::currentDateTime();
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        FailFromDatabase(rc);
}

void TSqliteDatabase::BindParameters(sqlite3_stmt *stmt, const QVariantList &params, bool dialect)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (params.size() != expected)
        throw ESqliteError(
            QStringLiteral("A instrução espera %1 parâmetro(s), mas %2 foram informados.")
                .arg(expected)
                .arg(params.size()));
    for (int i = 0; i < expected; ++i) {
        const int brc = bindValue(stmt, i + 1, params.at(i), dialect);
        if (brc != SQLITE_OK)
            FailFromDatabase(brc);
    }
}

void TSqliteDatabase::StepRows(sqlite3_stmt *stmt, TSqlResult *result,
                               const std::vector<bool> &typed)
{
    const int count = int(typed.size());
    m_clock->statementStart = QDateTime::currentDateTime();
    bool rowGiven = false;
    auto stepAll = [&] {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rowGiven = true;
            if (m_rowHook && (m_eachRow || result)) {
                qint64 bytes = 0;
                for (int i = 0; i < count; ++i) {
                    const int storage = sqlite3_column_type(stmt, i);
                    if (storage == SQLITE_TEXT || storage == SQLITE_BLOB)
                        bytes += sqlite3_column_bytes(stmt, i);
                }
                m_rowHook(bytes, count, m_eachRow != nullptr);
            }
            if (m_eachRow) {
                if (!(*m_eachRow)(TSqliteRow(stmt)))
                    return SQLITE_DONE;
                continue;
            }
            if (!result)
                continue;
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row.append(readValue(stmt, i, result->Columns[i].Type, typed[size_t(i)]));
            result->Rows.append(std::move(row));
        }
        return rc;
    };
    HeapWait heapWait{QDeadlineTimer(m_options.HeapWaitMs)};
    int rc = stepAll();
    while (rc != SQLITE_DONE && !rowGiven && WaitForHeap(stmt, rc, heapWait))
        rc = stepAll();
    if (rc != SQLITE_DONE)
        FailFromDatabase(rc, true);
}

bool TSqliteDatabase::WaitForHeap(sqlite3_stmt *stmt, int rc, HeapWait &wait)
{
    // Only a read that has given nothing yet can simply run again: the
    // memory of values being built for answers is held by SQLite before
    // they are answers, and many large ones at once wait their turn here
    // instead of failing while others still hold it.
    const qint64 limit = sqlite3_hard_heap_limit64(-1);
    if ((rc & 0xff) != SQLITE_NOMEM || limit <= 0 || m_options.HeapWaitMs <= 0 ||
        (stmt && !sqlite3_stmt_readonly(stmt)))
        return false;
    if (stmt)
        sqlite3_reset(stmt);
    // Room: the others have given back a tenth of the limit since this
    // statement gave its memory back, or hold no more than a quarter of it.
    // When they hold less than a tenth, it runs again at once; failing so a
    // second time, the statement alone does not fit, and waiting would not
    // help.
    const qint64 held = sqlite3_memory_used();
    if (held < limit / 10) {
        if (wait.triedAlone || wait.deadline.hasExpired())
            return false;
        wait.triedAlone = true;
        return true;
    }
    wait.triedAlone = false;
    const qint64 room = qMax(held - limit / 10, limit / 4);
    constexpr int PollMs = 20;
    while (!wait.deadline.hasExpired()) {
        if (Progress(this))
            FailFromDatabase(SQLITE_INTERRUPT, true);
        if (sqlite3_memory_used() <= room)
            return true;
        QThread::msleep(quint64(qBound(qint64(1), wait.deadline.remainingTime(), qint64(PollMs))));
    }
    return false;
}

void TSqliteDatabase::Run(const QString &sql, const QVariantList &params, TSqlResult *result,
                          bool dialect, TExpect expect)
{
    if (result)
        result->Clear();
    m_refusalReason.clear();
    CheckOpen();
    const StatementTiming timing(m_statementClock, m_watchReason);

    if (dialect && params.isEmpty() && !m_inStatementHook && RunShaped(sql, result, expect))
        return;
    OracleDialect::Translation translation;
    if (dialect)
        translation = Translate(sql);
    CallStatementHook(dialect ? translation.sql : sql);
    const auto text = qScopeGuard(
        [this, previous = std::exchange(m_statementText, dialect ? translation.sql : sql)] {
            m_statementText = previous;
        });
    const QByteArray utf8 = (dialect ? translation.sql : sql).toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &raw, &tail);
    for (HeapWait heapWait{QDeadlineTimer(m_options.HeapWaitMs)};
         rc != SQLITE_OK && WaitForHeap(nullptr, rc, heapWait);)
        rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &raw, &tail);
    Statement stmt(raw);
    if (rc != SQLITE_OK)
        FailFromDatabase(rc);
    if (!stmt)
        throw ESqliteError(QStringLiteral("A instrução SQL está vazia."));
    if (!onlySeparators(tail))
        throw ESqliteError(QStringLiteral("Apenas uma instrução SQL pode ser executada por vez."));
    CheckGivesRows(raw, expect);

    if (!sqlite3_stmt_readonly(raw) && ChangesSchema(dialect ? translation.sql : sql))
        SchemaChanged();
    BindParameters(raw, params, dialect);
    const ColumnTyping typing = describeColumns(m_db, raw, translation, dialect, result);
    StepRows(raw, result, typing.typed);
    finishResult(m_db, raw, result, typing);
}

void TSqliteDatabase::CallStatementHook(const QString &sql)
{
    if (!m_statementHook || m_inStatementHook)
        return;
    m_inStatementHook = true;
    const auto done = qScopeGuard([this] { m_inStatementHook = false; });
    m_statementHook(*this, sql);
}

bool TSqliteDatabase::InTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void TSqliteDatabase::ReleaseMemory()
{
    if (m_releaseHook)
        m_releaseHook();
    m_translations.clear();
    m_translations.squeeze();
    ForgetShapes();
    m_shapes.squeeze();
    if (m_db)
        sqlite3_db_release_memory(m_db);
}

quint64 TSqliteDatabase::SchemaGeneration()
{
    return gSchemaGeneration.load(std::memory_order_acquire);
}

void TSqliteDatabase::FollowSchema()
{
    const quint64 generation = SchemaGeneration();
    if (generation == m_translationsGeneration)
        return;
    m_translations.clear();
    ForgetShapes();
    m_translationsGeneration = generation;
}

void TSqliteDatabase::FinalizeShapes()
{
    // A statement whose rows are being read stays until it is done.
    for (KeptShape &kept : m_shapes) {
        if (kept.running || !kept.stmt)
            continue;
        sqlite3_finalize(kept.stmt);
        kept.stmt = nullptr;
        --m_preparedShapes;
    }
}

void TSqliteDatabase::ForgetShapes()
{
    FinalizeShapes();
    m_shapes.removeIf([](const auto &kept) { return !kept.value().running; });
}

bool TSqliteDatabase::RunShaped(const QString &sql, TSqlResult *result, TExpect expect)
{
    if (sql.size() > kMaxKeptStatement)
        return false;
    const std::optional<SqlShape> shape = SqlShape::of(sql);
    if (!shape)
        return false;
    FollowSchema();
    auto it = m_shapes.find(shape->key);
    if (it == m_shapes.end()) {
        // The shape used longest ago makes room.
        if (m_shapes.size() >= kMaxKeptShapes) {
            auto oldest = m_shapes.end();
            for (auto k = m_shapes.begin(); k != m_shapes.end(); ++k)
                if (!k->running && (oldest == m_shapes.end() || k->lastUse < oldest->lastUse))
                    oldest = k;
            if (oldest != m_shapes.end()) {
                if (oldest->stmt) {
                    sqlite3_finalize(oldest->stmt);
                    --m_preparedShapes;
                }
                m_shapes.erase(oldest);
            }
        }
        // A shape that comes once is not worth a second translation.
        KeptShape seen;
        seen.lastUse = ++m_shapeUses;
        m_shapes.insert(shape->key, seen);
        return false;
    }
    KeptShape &kept = it.value();
    // A statement of the same shape run while this one's rows are read
    // takes the ordinary way.
    if (kept.state == KeptShape::State::Refused || kept.running)
        return false;
    if (kept.state == KeptShape::State::Seen) {
        // The dialect reads a literal by its kind, never by its value (but
        // for '', which stays in the shape): when the shape's translation,
        // its literals written back, is this statement's own, it is the
        // translation of every statement of the shape. Otherwise the shape
        // is not kept.
        // A query's columns, named and typed by the dialect, must be the
        // same too, and known: SQLite would name a column of a literal by
        // its parameter.
        kept.state = KeptShape::State::Refused;
        OracleDialect::Translation shaped;
        try {
            const OracleDialect::Catalog catalog = tableCatalog(m_db);
            shaped = OracleDialect::translate(shape->text, catalog);
            const OracleDialect::Translation own = Translate(sql);
            if (SqlShape::fill(shaped.sql, shape->literals) != own.sql ||
                shaped.columnsKnown != own.columnsKnown ||
                shaped.columns.size() != own.columns.size() || (shape->query && !own.columnsKnown))
                return false;
            for (size_t i = 0; i < own.columns.size(); ++i)
                if (shaped.columns[i].name != own.columns[i].name ||
                    shaped.columns[i].kind != own.columns[i].kind)
                    return false;
        } catch (const std::exception &) {
            return false;
        }
        kept.sqlite = SqlShape::wrapReals(shaped.sql, shape->literals,
                                          QStringLiteral("OMBRIL_NUMERO_ESCRITO"))
                          .toUtf8();
        kept.translation = std::move(shaped);
        kept.state = KeptShape::State::Kept;
    }

    CallStatementHook(kept.translation.sql);
    const auto text =
        qScopeGuard([this, previous = std::exchange(m_statementText, kept.translation.sql)] {
            m_statementText = previous;
        });
    kept.lastUse = ++m_shapeUses;
    if (!kept.stmt) {
        // The statements used longest ago make room.
        int used = 0, highest = 0;
        sqlite3_db_status(m_db, SQLITE_DBSTATUS_STMT_USED, &used, &highest, 0);
        while (used > kPreparedShapesBytes && m_preparedShapes > 0) {
            KeptShape *oldest = nullptr;
            for (KeptShape &k : m_shapes)
                if (k.stmt && !k.running && (!oldest || k.lastUse < oldest->lastUse))
                    oldest = &k;
            if (!oldest)
                break;
            sqlite3_finalize(oldest->stmt);
            oldest->stmt = nullptr;
            --m_preparedShapes;
            sqlite3_db_status(m_db, SQLITE_DBSTATUS_STMT_USED, &used, &highest, 0);
        }
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_db, kept.sqlite.constData(), int(kept.sqlite.size()),
                                          SQLITE_PREPARE_PERSISTENT, &kept.stmt, &tail);
        // Each literal must have come through as its own parameter, ?k for
        // the k-th; anything else (a literal where SQLite takes no
        // parameter, as in a type name) is left to the ordinary way, which
        // also reports what the statement does wrong.
        bool usable = rc == SQLITE_OK && kept.stmt && onlySeparators(tail) &&
                      sqlite3_bind_parameter_count(kept.stmt) == int(shape->literals.size());
        for (int k = 1; usable && k <= int(shape->literals.size()); ++k)
            usable = QByteArray(sqlite3_bind_parameter_name(kept.stmt, k)) ==
                     '?' + QByteArray::number(k);
        if (!usable) {
            sqlite3_finalize(kept.stmt);
            kept.stmt = nullptr;
            kept.state = KeptShape::State::Refused;
            m_refusalReason.clear();
            return false;
        }
        ++m_preparedShapes;
    }

    sqlite3_stmt *raw = kept.stmt;
    CheckGivesRows(raw, expect);
    kept.running = true;
    // `kept` may move in the table while the rows are read: the flag is
    // found again by its key.
    const auto reset = qScopeGuard([this, raw, &shape] {
        sqlite3_reset(raw);
        sqlite3_clear_bindings(raw);
        if (const auto k = m_shapes.find(shape->key); k != m_shapes.end())
            k->running = false;
    });
    for (int k = 1; k <= int(shape->literals.size()); ++k) {
        const SqlShape::Literal &literal = shape->literals[size_t(k - 1)];
        int brc;
        if (literal.kind == SqlShape::Kind::Integer) {
            brc = sqlite3_bind_int64(raw, k, literal.text.toLongLong());
        } else {
            const QByteArray text = literal.kind == SqlShape::Kind::Text
                                        ? SqlShape::textValue(literal).toUtf8()
                                        : literal.text.toLatin1();
            brc = sqlite3_bind_text64(raw, k, text.constData(), sqlite3_uint64(text.size()),
                                      SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (brc != SQLITE_OK)
            FailFromDatabase(brc);
    }
    const ColumnTyping typing = describeColumns(m_db, raw, kept.translation, true, result);
    StepRows(raw, result, typing.typed);
    finishResult(m_db, raw, result, typing);
    return true;
}

OracleDialect::Catalog TSqliteDatabase::Catalog() const
{
    return tableCatalog(m_db);
}

OracleDialect::Translation TSqliteDatabase::Translate(const QString &sql)
{
    FollowSchema();
    if (const auto kept = m_translations.constFind(sql); kept != m_translations.constEnd())
        return *kept;
    OracleDialect::Translation translation = OracleDialect::translate(sql, tableCatalog(m_db));
    if (sql.size() <= kMaxKeptStatement) {
        if (m_translations.size() >= kMaxKeptTranslations)
            m_translations.clear();
        m_translations.insert(sql, translation);
    }
    return translation;
}

void TSqliteDatabase::BeginTransaction()
{
    CheckOpen();
    if (InTransaction())
        throw ESqliteError(QStringLiteral("Já existe uma transação aberta nesta sessão."));
    // Beginning, committing and rolling back change no schema by
    // themselves: the translations every session keeps stay.
    RunScript(QStringLiteral("BEGIN IMMEDIATE"));
}

void TSqliteDatabase::Commit()
{
    if (!InTransaction())
        throw ESqliteError(QStringLiteral("Não há transação aberta nesta sessão."));
    RunScript(QStringLiteral("COMMIT"));
    TransactionEnded();
}

void TSqliteDatabase::Rollback()
{
    if (!InTransaction())
        throw ESqliteError(QStringLiteral("Não há transação aberta nesta sessão."));
    RunScript(QStringLiteral("ROLLBACK"));
    TransactionEnded();
}
