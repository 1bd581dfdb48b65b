#include "TServerCatalog.h"

#include "EServerError.h"
#include "TSqliteDatabase.h"

#include <QRegularExpression>

#include <algorithm>

const TCatalogColumn *TCatalogTable::Find(const QString &column) const
{
    for (const TCatalogColumn &c : Columns)
        if (c.Name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TCatalogTable::PrimaryKey() const
{
    QList<TCatalogColumn> key;
    for (const TCatalogColumn &c : Columns)
        if (c.KeyPosition > 0)
            key.append(c);
    std::sort(key.begin(), key.end(), [](const TCatalogColumn &a, const TCatalogColumn &b) {
        return a.KeyPosition < b.KeyPosition;
    });
    QStringList names;
    for (const TCatalogColumn &c : key)
        names << c.Name;
    return names;
}

std::optional<TCatalogTable> TServerCatalog::FindTable(TSqliteDatabase &db, const QString &name)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    const QString wanted = name.trimmed();
    if (!plainName.match(wanted).hasMatch())
        return std::nullopt;
    TSqlResult tables;
    db.ExecuteNative(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                    "AND name = ?1 COLLATE NOCASE"),
                     {wanted}, &tables);
    if (tables.Rows.isEmpty())
        return std::nullopt;
    TCatalogTable table;
    table.Name = tables.Rows.first().value(0).toString();
    TSqlResult columns;
    db.ExecuteNative(QStringLiteral("SELECT name, type, pk, \"notnull\" FROM "
                                    "pragma_table_info(?1) ORDER BY cid"),
                     {table.Name}, &columns);
    for (const QVariantList &row : std::as_const(columns.Rows))
        table.Columns.append({row.value(0).toString(), row.value(1).toString(),
                              row.value(2).toInt(), row.value(3).toInt() != 0});
    return table;
}

bool TServerCatalog::HasColumn(TSqliteDatabase &db, const QString &table, const QString &column)
{
    const auto t = FindTable(db, table);
    return t && t->Find(column);
}
