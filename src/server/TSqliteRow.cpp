#include "TSqliteRow.h"

#include <sqlite3.h>

TSqliteRow::Storage TSqliteRow::StorageOf(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_TEXT:
        return Storage::Text;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Null;
    }
}

qint64 TSqliteRow::Integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double TSqliteRow::Real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView TSqliteRow::Utf8(int column) const
{
    // Read as bytes: no copy of a text a function made just to end it
    // with a zero (the database is UTF-8).
    const auto *text = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    if (!text) // null, or an empty text, told apart as before
        text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView TSqliteRow::Blob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}
