#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The kind of a result column, from its declared type or, for an
// expression, from the dialect's reading of the statement and its values.
enum class TSqlType { Text, Integer, Real, DateTime, Blob };

struct TSqlColumn {
    QString Name;         // as the dialect names it (upper case unless quoted)
    QString DeclaredType; // empty for an expression
    TSqlType Type = TSqlType::Text;
    int Size = 0;            // VARCHAR2(60) -> 60, NUMBER(15,2) -> 15; 0 when not declared
    int Scale = 0;           // NUMBER(15,2) -> 2
    bool PrimaryKey = false; // one of its table's primary key columns
    bool NotNull = false;
    QString Table; // the table and column the value comes from, when it is one
    QString Origin;
};

// Rows hold one QVariant per column: QString, qint64, double, QDateTime
// (local wall-clock time), QByteArray, or an invalid QVariant for null.
struct TSqlResult {
    QList<TSqlColumn> Columns;
    QList<QVariantList> Rows;
    qint64 RowsAffected = 0; // by an INSERT, UPDATE or DELETE
    qint64 LastInsertId = 0;

    void Clear() { *this = TSqlResult(); }
};
