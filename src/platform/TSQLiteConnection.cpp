#include "TSQLiteConnection.h"

#include "EDatabaseError.h"
#include "JulianDay.h"
#include "ValueConv.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace
{

[[noreturn]] void Fail(sqlite3 *db, const QString &context = QString())
{
    const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : "banco de dados não aberto");
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
    throw EDatabaseError(context.isEmpty() ? msg : context + QStringLiteral(": ") + msg, code);
}

QString IsoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString IsoTime(const QTime &t)
{
    return t.msec() ? t.toString(QStringLiteral("HH:mm:ss.zzz"))
                    : t.toString(QStringLiteral("HH:mm:ss"));
}

void Bind(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &raw, TFieldType type)
{
    int rc = SQLITE_OK;
    const TValueKind kind =
        IsSupportedFieldType(type) ? ValueKindOf(type) : ValueConv::KindOfVariant(raw);
    const QVariant v = raw.isValid() ? ValueConv::ToKind(raw, kind) : QVariant();
    if (!v.isValid()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (kind) {
        case TValueKind::Text: {
            const QString s = v.toString();
            rc = sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        case TValueKind::Int32:
        case TValueKind::Int64:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case TValueKind::Boolean:
            rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
            break;
        case TValueKind::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case TValueKind::Bcd: {
            const TBcd b = v.value<TBcd>().Normalized();
            if (b.Scale() == 0 && b.FitsInt64())
                rc = sqlite3_bind_int64(stmt, index, b.ToInt64());
            else
                rc = sqlite3_bind_double(stmt, index, b.ToDouble());
            break;
        }
        case TValueKind::Date: {
            const QByteArray s = IsoDate(v.toDate()).toUtf8();
            rc = sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case TValueKind::Time: {
            const QByteArray s = IsoTime(v.toTime()).toUtf8();
            rc = sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case TValueKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            const QByteArray s = (IsoDate(dt.date()) + u' ' + IsoTime(dt.time())).toUtf8();
            rc = sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case TValueKind::Bytes: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case TValueKind::None:
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
    }
    if (rc != SQLITE_OK)
        Fail(db);
}

// Owns a prepared statement with its parameters bound.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql, const TParams *params) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK)
            Fail(db);
        if (!m_stmt)
            throw EDatabaseError(QStringLiteral("Comando vazio"));
        if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw EDatabaseError(QStringLiteral("Só um comando por vez é aceito"));
        }
        const int count = sqlite3_bind_parameter_count(m_stmt);
        int positional = 0;
        for (int i = 1; i <= count; ++i) {
            const char *rawName = sqlite3_bind_parameter_name(m_stmt, i);
            const TParam *p = nullptr;
            QString name;
            if (!rawName || rawName[0] == '?') {
                if (params && positional < params->Count())
                    p = params->Items(positional);
                ++positional;
                name = QString::number(positional);
            } else {
                name = QString::fromUtf8(rawName + 1);
                p = params ? params->FindParam(name) : nullptr;
            }
            if (!p) {
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
                throw EDatabaseError(QStringLiteral("Parâmetro '%1' sem valor").arg(name));
            }
            try {
                Bind(db, m_stmt, i, p->ParamType() == ptOutput ? QVariant() : p->RawValue(),
                     p->DataType());
            } catch (...) {
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
                throw;
            }
        }
    }
    ~Statement()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    // SQLITE_ROW or SQLITE_DONE; raises on an error.
    int Step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Fail(m_db);
        return rc;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

QDateTime ReadDateTime(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return JulianDay::toDateTime(sqlite3_column_double(stmt, col));
    default: {
        const QString s =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                              sqlite3_column_bytes(stmt, col));
        QDateTime d = ValueConv::StrToDateTime(s);
        if (!d.isValid()) {
            const QTime t = QTime::fromString(s, Qt::ISODateWithMs);
            if (t.isValid())
                d = QDateTime(QDate(1899, 12, 30), t);
        }
        if (!d.isValid())
            throw EDatabaseError(QStringLiteral("'%1' não é uma data válida").arg(s));
        return d;
    }
    }
}

class SQLiteCursor : public TSQLCursor
{
public:
    SQLiteCursor(sqlite3 *db, const QString &sql, const TParams *params)
        : m_db(db), m_stmt(db, sql, params)
    {
        sqlite3_stmt *st = m_stmt.get();
        const int n = sqlite3_column_count(st);
        // Step once so that columns without a declared type can take the
        // type of their first value.
        m_pending = m_stmt.Step() == SQLITE_ROW;
        m_done = !m_pending;
        for (int c = 0; c < n; ++c) {
            TDataPacket::Field f;
            f.Name = QString::fromUtf8(sqlite3_column_name(st, c));
            const char *decl = sqlite3_column_decltype(st, c);
            int size = 0;
            int precision = 0;
            f.DataType = decl ? TSQLiteConnection::TypeOfDeclaration(QString::fromUtf8(decl), &size,
                                                                     &precision)
                              : ftUnknown;
            if (f.DataType == ftUnknown) {
                switch (m_pending ? sqlite3_column_type(st, c) : SQLITE_TEXT) {
                case SQLITE_INTEGER:
                    f.DataType = ftLargeint;
                    break;
                case SQLITE_FLOAT:
                    f.DataType = ftFloat;
                    break;
                case SQLITE_BLOB:
                    f.DataType = ftBlob;
                    break;
                default:
                    f.DataType = ftString;
                    break;
                }
            }
            f.Size = size;
            f.Precision = precision;
            const char *table = sqlite3_column_table_name(st, c);
            const char *origin = sqlite3_column_origin_name(st, c);
            if (table && origin) {
                const char *declType = nullptr;
                const char *coll = nullptr;
                int notNull = 0, primaryKey = 0, autoinc = 0;
                if (sqlite3_table_column_metadata(db, sqlite3_column_database_name(st, c), table,
                                                  origin, &declType, &coll, &notNull, &primaryKey,
                                                  &autoinc) == SQLITE_OK) {
                    f.Required = notNull && !autoinc;
                    if (primaryKey)
                        f.ProviderFlags |= pfInKey;
                }
            }
            m_fields << f;
        }
    }

    int FieldCount() const override { return int(m_fields.size()); }
    TDataPacket::Field FieldInfo(int column) const override { return m_fields[column]; }

    bool Next() override
    {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        // Never step a finished statement again: SQLite would run it anew.
        if (m_done)
            return false;
        m_done = m_stmt.Step() != SQLITE_ROW;
        return !m_done;
    }

    QVariant Value(int column) const override
    {
        sqlite3_stmt *st = m_stmt.get();
        const int type = sqlite3_column_type(st, column);
        if (type == SQLITE_NULL)
            return QVariant();
        const TDataPacket::Field &f = m_fields[column];
        switch (ValueKindOf(f.DataType)) {
        case TValueKind::Text:
            return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(st, column)),
                           sqlite3_column_bytes16(st, column) / 2);
        case TValueKind::Int32:
        case TValueKind::Int64:
            if (type == SQLITE_FLOAT)
                return ValueConv::ToKind(sqlite3_column_double(st, column), TValueKind::Int64);
            if (type == SQLITE_TEXT) {
                const QString s = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
                return ValueConv::ToKind(s, TValueKind::Int64);
            }
            return qlonglong(sqlite3_column_int64(st, column));
        case TValueKind::Boolean:
            return sqlite3_column_int64(st, column) != 0;
        case TValueKind::Float:
            return sqlite3_column_double(st, column);
        case TValueKind::Bcd: {
            if (type == SQLITE_INTEGER)
                return QVariant::fromValue(TBcd(sqlite3_column_int64(st, column)));
            if (type == SQLITE_TEXT) {
                bool ok = false;
                const TBcd b = TBcd::FromString(QString::fromUtf8(reinterpret_cast<const char *>(
                                                    sqlite3_column_text(st, column))),
                                                &ok);
                if (ok)
                    return QVariant::fromValue(b);
            }
            const double d = sqlite3_column_double(st, column);
            return QVariant::fromValue(f.Size > 0 ? TBcd::FromDouble(d, f.Size)
                                                  : TBcd::FromDouble(d));
        }
        case TValueKind::Date:
            return ReadDateTime(st, column).date();
        case TValueKind::Time:
            return ReadDateTime(st, column).time();
        case TValueKind::DateTime:
            return ReadDateTime(st, column);
        case TValueKind::Bytes:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, column)),
                              sqlite3_column_bytes(st, column));
        case TValueKind::None:
            break;
        }
        return QVariant();
    }

private:
    sqlite3 *m_db;
    mutable Statement m_stmt;
    QList<TDataPacket::Field> m_fields;
    bool m_pending = false; // the first row, stepped to by the constructor
    bool m_done = false;
};

} // namespace

TSQLiteConnection::TSQLiteConnection(QObject *owner) : TSQLConnection(owner) {}

TSQLiteConnection::~TSQLiteConnection()
{
    Close();
}

void TSQLiteConnection::SetBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void TSQLiteConnection::Open()
{
    if (m_db)
        return;
    if (m_database.isEmpty())
        throw EDatabaseError(QStringLiteral("Nome do banco de dados não informado"));
    sqlite3 *db = nullptr;
    const QByteArray name = m_database.toUtf8();
    const int rc =
        sqlite3_open_v2(name.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw EDatabaseError(
            QStringLiteral("Não foi possível abrir o banco de dados '%1': %2").arg(m_database, msg),
            rc);
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, m_busyTimeout);
    sqlite3_extended_result_codes(m_db, 1);
    try {
        ExecuteDirect(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (m_database != QLatin1String(":memory:")) {
            auto c = OpenCursor(QStringLiteral("PRAGMA journal_mode = WAL"), nullptr);
            c->ReadAll();
        }
    } catch (...) {
        Close();
        throw;
    }
}

void TSQLiteConnection::Close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void TSQLiteConnection::CheckConnected() const
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("Conexão com o banco de dados fechada"));
}

int TSQLiteConnection::Execute(const QString &sql, const TParams *params)
{
    CheckConnected();
    Statement st(m_db, sql, params);
    while (st.Step() == SQLITE_ROW) {
    }
    return sqlite3_changes(m_db);
}

std::unique_ptr<TSQLCursor> TSQLiteConnection::OpenCursor(const QString &sql, const TParams *params)
{
    CheckConnected();
    return std::make_unique<SQLiteCursor>(m_db, sql, params);
}

void TSQLiteConnection::StartTransaction()
{
    ExecuteDirect(QStringLiteral("BEGIN"));
}

void TSQLiteConnection::Commit()
{
    ExecuteDirect(QStringLiteral("COMMIT"));
}

void TSQLiteConnection::Rollback()
{
    ExecuteDirect(QStringLiteral("ROLLBACK"));
}

bool TSQLiteConnection::InTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

QStringList TSQLiteConnection::GetFieldNames(const QString &tableName)
{
    CheckConnected();
    TParams p;
    p.Add(QStringLiteral("T"))->SetAsString(tableName);
    auto c = OpenCursor(QStringLiteral("SELECT name FROM pragma_table_info(:T) ORDER BY cid"), &p);
    QStringList out;
    while (c->Next())
        out << c->Value(0).toString();
    return out;
}

QStringList TSQLiteConnection::GetKeyFieldNames(const QString &tableName)
{
    CheckConnected();
    TParams p;
    p.Add(QStringLiteral("T"))->SetAsString(tableName);
    auto c = OpenCursor(
        QStringLiteral("SELECT name FROM pragma_table_info(:T) WHERE pk > 0 ORDER BY pk"), &p);
    QStringList out;
    while (c->Next())
        out << c->Value(0).toString();
    return out;
}

TFieldType TSQLiteConnection::TypeOfDeclaration(const QString &declared, int *size, int *precision)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([A-Za-z0-9_ ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const auto m = re.match(declared);
    *size = 0;
    *precision = 0;
    if (!m.hasMatch())
        return ftUnknown;
    const QString name = m.captured(1).toUpper().simplified();
    const bool hasP = m.capturedLength(2) > 0;
    const int p = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    auto is = [&name](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (name == QLatin1String(n))
                return true;
        }
        return false;
    };
    if (is({"INTEGER", "INT", "MEDIUMINT", "INT4"}))
        return ftInteger;
    if (is({"SMALLINT", "TINYINT", "INT2"}))
        return ftSmallint;
    if (is({"BIGINT", "INT8", "LARGEINT"}))
        return ftLargeint;
    if (is({"NUMBER", "NUMERIC", "DECIMAL"})) {
        if (!hasP)
            return ftFloat;
        *precision = p;
        if (s == 0 && p <= 9)
            return ftInteger;
        if (s == 0 && p <= 18)
            return ftLargeint;
        *size = s;
        return ftFMTBcd;
    }
    if (is({"REAL", "FLOAT", "DOUBLE", "DOUBLE PRECISION", "BINARY_DOUBLE"}))
        return ftFloat;
    if (is({"MONEY", "CURRENCY"}))
        return ftCurrency;
    if (is({"VARCHAR", "VARCHAR2", "CHAR", "CHARACTER", "VARYING CHARACTER"})) {
        *size = hasP ? p : 0;
        return ftString;
    }
    if (is({"NVARCHAR", "NVARCHAR2", "NCHAR", "NATIVE CHARACTER"})) {
        *size = hasP ? p : 0;
        return ftWideString;
    }
    if (is({"TEXT", "CLOB", "LONG", "NCLOB", "NTEXT"}))
        return ftMemo;
    if (is({"BLOB", "RAW", "LONG RAW", "BYTEA", "VARBINARY", "BINARY"}))
        return ftBlob;
    if (is({"BOOLEAN", "BOOL"}))
        return ftBoolean;
    if (is({"DATE", "TIMESTAMP"}))
        return ftTimeStamp;
    if (is({"DATETIME"}))
        return ftDateTime;
    if (is({"TIME"}))
        return ftTime;
    return ftUnknown;
}
