#pragma once

#include "BancoModelo.h"
#include "SqlFailure.h"
#include "TSqliteDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh database file per test in its own temporary folder, opened with
// the schema and the dialect layer, as the server opens one per session.
class DatabaseFixture
{
public:
    QString file() const { return m_dir.filePath(QStringLiteral("ombril.db")); }

    std::unique_ptr<TSqliteDatabase> open(int busyTimeoutMs = 2000) const
    {
        CopiaBancoModeloSeNovo(file());
        auto db = std::make_unique<TSqliteDatabase>();
        TSqliteDatabase::Options o;
        o.BusyTimeoutMs = busyTimeoutMs;
        m_openFailure = SqlFailure([&] { db->Open(file(), o); });
        if (m_openFailure)
            qWarning("open failed: %s", qPrintable(m_openFailure->Message()));
        return db;
    }
    // The text of the last open() that failed.
    QString openFailure() const { return m_openFailure ? m_openFailure->Message() : QString(); }

private:
    QTemporaryDir m_dir;
    mutable std::optional<ESqliteError> m_openFailure;
};

// One statement that must succeed; its result.
inline TSqlResult query(TSqliteDatabase &db, const QString &sql, const QVariantList &params = {})
{
    TSqlResult r;
    if (const auto failure = SqlFailure([&] { db.Execute(sql, params, &r); }))
        qWarning("%s\n  -> %s", qPrintable(sql), qPrintable(failure->Message()));
    return r;
}

// The one value of a one-row, one-column query; when the query failed or
// gave another shape, a text that says so (and fails any comparison).
inline QVariant scalar(TSqliteDatabase &db, const QString &sql)
{
    const TSqlResult r = query(db, sql);
    if (r.Rows.size() != 1 || r.Columns.size() != 1)
        return QVariant(
            QStringLiteral("<%1 rows, %2 columns>").arg(r.Rows.size()).arg(r.Columns.size()));
    return r.Rows.first().first();
}
