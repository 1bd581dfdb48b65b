#include "TServerSqlConnection.h"

#include "EDatabaseError.h"
#include "EServerError.h"
#include "SqliteDatabase.h"
#include "TServerCatalog.h"
#include "TServerPacket.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TServerValues.h"

namespace
{

// The rows of a query already read.
class TResultCursor : public TSQLCursor
{
public:
    explicit TResultCursor(TDataPacket packet) : m_packet(std::move(packet)) {}
    int FieldCount() const override { return int(m_packet.Fields.size()); }
    TDataPacket::Field FieldInfo(int column) const override { return m_packet.Fields.at(column); }
    bool Next() override { return ++m_row < qsizetype(m_packet.Rows.size()); }
    QVariant Value(int column) const override
    {
        return m_packet.Rows[size_t(m_row)].Values[size_t(column)];
    }

private:
    TDataPacket m_packet;
    qsizetype m_row = -1;
};

} // namespace

TServerSqlConnection::TServerSqlConnection(TServerSession &session, QObject *owner)
    : TSQLConnection(owner), m_session(session)
{
}

int TServerSqlConnection::Execute(const QString &sql, const TParams *params)
{
    QVariantList values;
    try {
        values = TServerValues::Bind(sql, params);
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
    SqliteDatabase &db = m_session.Database();
    m_session.Trace().Add(sql);
    SqlResult r;
    if (!db.executeNative(sql, values, &r))
        throw EDatabaseError(db.lastError(), db.lastErrorCode());
    return int(r.rowsAffected);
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
    SqliteDatabase &db = m_session.Database();
    m_session.Trace().Add(sql);
    SqlResult r;
    if (!db.executeNative(sql, values, &r))
        throw EDatabaseError(db.lastError(), db.lastErrorCode());
    try {
        return std::make_unique<TResultCursor>(TServerPacket::FromResult(r, {}));
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
}

void TServerSqlConnection::StartTransaction()
{
    SqliteDatabase &db = m_session.Database();
    if (!db.beginTransaction())
        throw EDatabaseError(db.lastError(), db.lastErrorCode());
}

void TServerSqlConnection::Commit()
{
    SqliteDatabase &db = m_session.Database();
    if (!db.commit())
        throw EDatabaseError(db.lastError(), db.lastErrorCode());
}

void TServerSqlConnection::Rollback()
{
    SqliteDatabase &db = m_session.Database();
    if (!db.rollback())
        throw EDatabaseError(db.lastError(), db.lastErrorCode());
}

bool TServerSqlConnection::InTransaction() const
{
    return m_session.DatabaseOpen() && m_session.Database().inTransaction();
}

QStringList TServerSqlConnection::GetFieldNames(const QString &tableName)
{
    try {
        const auto table = TServerCatalog::FindTable(m_session.Database(), tableName);
        QStringList names;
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
        return table ? table->PrimaryKey() : QStringList();
    } catch (const EServerError &e) {
        throw EDatabaseError(e.Message());
    }
}
