/*
 * Lets server classes run SQL through the TSQLConnection interface on the session's own database
 * connection, which TServerSession::Database() opens on first use. Execute and OpenCursor bind
 * their parameters with TServerValues and record the statement in the session's trace before
 * running it. Each query is read in full and then served from memory by a cursor. Server errors
 * and SQLite errors come out as EDatabaseError, and the transaction calls go straight to the
 * session's database.
 */
#include "TServerSqlConnection.h"

#include "EDatabaseError.h"
#include "EServerError.h"
#include "ESqliteError.h"
#include "TServerCatalog.h"
#include "TServerPacket.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TServerValues.h"
#include "TSqliteDatabase.h"

namespace
{

// The rows of a query already read.
class TResultCursor : public TSQLCursor
{
public:
    explicit TResultCursor(TDataPacket packet) : m_packet(std::move(packet)) {}
    int FieldCount() const override { return int(m_packet.Fields.size()); }
    TDataPacket::Field FieldInfo(int column) const override { return m_packet.Fields.at(column); }
    // m_row starts at -1, so the first Next() moves to row 0. With two rows, Next() returns true
    // twice and then false once m_row reaches 2.
    bool Next() override { return ++m_row < qsizetype(m_packet.Rows.size()); }
    QVariant Value(int column) const override
    {
        // Reads the row that the last successful Next() moved to.
        return m_packet.Rows[size_t(m_row)].Values[size_t(column)];
    }

private:
    TDataPacket m_packet;
    qsizetype m_row = -1;
};

// Runs one step on the session's database: the connection's users expect
// EDatabaseError, with SQLite's code, from a failed statement.
template <typename F> void OnDatabase(F &&step)
{
    try {
        step();
    } catch (const ESqliteError &e) {
        // SQLite's code is kept along with the message. Other exceptions pass through unchanged.
        throw EDatabaseError(e.Message(), e.Code());
    }
}

} // namespace

TServerSqlConnection::TServerSqlConnection(TServerSession &session, QObject *owner)
    : TSQLConnection(owner), m_session(session)
{
}

int TServerSqlConnection::Execute(const QString &sql, const TParams *params)
{
    QVariantList values;
    try {
        // A binding failure happens before SQLite is reached, so its EDatabaseError carries no
        // code.
        values = TServerValues::Bind(sql, params);
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
    TSqliteDatabase &db = m_session.Database();
    // The trace entry is added before the statement runs, so a statement that fails still shows in
    // the trace.
    m_session.Trace().Add(sql);
    TSqlResult r;
    OnDatabase([&] { db.ExecuteNative(sql, values, &r); });
    return int(r.RowsAffected);
}

std::unique_ptr<TSQLCursor> TServerSqlConnection::OpenCursor(const QString &sql,
                                                             const TParams *params)
{
    QVariantList values;
    try {
        values = TServerValues::Bind(sql, params);
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
    TSqliteDatabase &db = m_session.Database();
    m_session.Trace().Add(sql);
    TSqlResult r;
    OnDatabase([&] { db.ExecuteNative(sql, values, &r); });
    try {
        // r already holds every row, so the cursor never goes back to the database.
        return std::make_unique<TResultCursor>(TServerPacket::FromResult(r, {}));
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
}

void TServerSqlConnection::StartTransaction()
{
    TSqliteDatabase &db = m_session.Database();
    OnDatabase([&] { db.BeginTransaction(); });
}

void TServerSqlConnection::Commit()
{
    TSqliteDatabase &db = m_session.Database();
    OnDatabase([&] { db.Commit(); });
}

void TServerSqlConnection::Rollback()
{
    TSqliteDatabase &db = m_session.Database();
    OnDatabase([&] { db.Rollback(); });
}

bool TServerSqlConnection::InTransaction() const
{
    // DatabaseOpen() is checked first so that this question never opens the database or throws
    // because the file cannot be opened.
    return m_session.DatabaseOpen() && m_session.Database().InTransaction();
}

QStringList TServerSqlConnection::GetFieldNames(const QString &tableName)
{
    try {
        const auto table = TServerCatalog::FindTable(m_session.Database(), tableName);
        QStringList names;
        // An unknown table gives an empty list, not an error.
        if (table)
            for (const TCatalogColumn &c : table->Columns)
                names << c.Name;
        return names;
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
}

QStringList TServerSqlConnection::GetKeyFieldNames(const QString &tableName)
{
    try {
        const auto table = TServerCatalog::FindTable(m_session.Database(), tableName);
        // An unknown table gives an empty list here as well.
        return table ? table->PrimaryKey() : QStringList();
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
}
