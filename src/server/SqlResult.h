#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The kind of a result column, from its declared type or, for an
// expression, from the dialect's reading of the statement and its values.
enum class SqlType { Text, Integer, Real, DateTime, Blob };

struct SqlColumn {
    QString name;         // as the dialect names it (upper case unless quoted)
    QString declaredType; // empty for an expression
    SqlType type = SqlType::Text;
    int size = 0;            // VARCHAR2(60) -> 60, NUMBER(15,2) -> 15; 0 when not declared
    int scale = 0;           // NUMBER(15,2) -> 2
    bool primaryKey = false; // one of its table's primary key columns
    bool notNull = false;
    QString table; // the table and column the value comes from, when it is one
    QString origin;
};

// Rows hold one QVariant per column: QString, qint64, double, QDateTime
// (local wall-clock time), QByteArray, or an invalid QVariant for null.
struct SqlResult {
    QList<SqlColumn> columns;
    QList<QVariantList> rows;
    qint64 rowsAffected = 0; // by an INSERT, UPDATE or DELETE
    qint64 lastInsertId = 0;

    void clear() { *this = SqlResult(); }
};
