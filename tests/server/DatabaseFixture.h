#pragma once

#include "SqliteDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh database file per test in its own temporary folder, opened with
// the schema and the dialect layer, as the server opens one per session.
class DatabaseFixture
{
public:
    QString file() const { return m_dir.filePath(QStringLiteral("ombril.db")); }

    std::unique_ptr<SqliteDatabase> open(int busyTimeoutMs = 2000) const
    {
        auto db = std::make_unique<SqliteDatabase>();
        SqliteDatabase::Options o;
        o.busyTimeoutMs = busyTimeoutMs;
        if (!db->open(file(), o))
            qWarning("open failed: %s", qPrintable(db->lastError()));
        return db;
    }

private:
    QTemporaryDir m_dir;
};

// One statement that must succeed; its result.
inline SqlResult query(SqliteDatabase &db, const QString &sql, const QVariantList &params = {})
{
    SqlResult r;
    if (!db.execute(sql, params, &r))
        qWarning("%s\n  -> %s", qPrintable(sql), qPrintable(db.lastError()));
    return r;
}

// The one value of a one-row, one-column query; when the query failed or
// gave another shape, a text that says so (and fails any comparison).
inline QVariant scalar(SqliteDatabase &db, const QString &sql)
{
    const SqlResult r = query(db, sql);
    if (r.rows.size() != 1 || r.columns.size() != 1)
        return QVariant(
            QStringLiteral("<%1 rows, %2 columns>").arg(r.rows.size()).arg(r.columns.size()));
    return r.rows.first().first();
}
