#pragma once

#include <QByteArrayView>
#include <QtGlobal>

struct sqlite3_stmt;

// The row a statement stands on, read in the database's own forms without
// building values: for callers that turn many rows straight into another
// form (the data packets of large queries). Valid only inside the row
// callback of TSqliteDatabase::ExecuteEach.
class TSqliteRow
{
public:
    enum class Storage { Null, Integer, Real, Text, Blob };

    explicit TSqliteRow(sqlite3_stmt *statement) : m_statement(statement) {}

    Storage StorageOf(int column) const;
    qint64 Integer(int column) const;
    double Real(int column) const;
    // UTF-8 bytes of a text, or the bytes of a blob; valid until the next
    // read of the same column or the next row.
    QByteArrayView Utf8(int column) const;
    QByteArrayView Blob(int column) const;

private:
    sqlite3_stmt *m_statement;
};
