#pragma once

#include <QByteArrayView>
#include <QtGlobal>

struct sqlite3_stmt;

// The row a statement stands on, read in the database's own forms without
// building values: for callers that turn many rows straight into another
// form (the data packets of large queries). Valid only inside the row
// callback of SqliteDatabase::executeEach.
class SqliteRow
{
public:
    enum class Storage { Null, Integer, Real, Text, Blob };

    explicit SqliteRow(sqlite3_stmt *statement) : m_statement(statement) {}

    Storage storage(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // UTF-8 bytes of a text, or the bytes of a blob; valid until the next
    // read of the same column or the next row.
    QByteArrayView utf8(int column) const;
    QByteArrayView blob(int column) const;

private:
    sqlite3_stmt *m_statement;
};
