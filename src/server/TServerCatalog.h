#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TSqliteDatabase;

struct TCatalogColumn {
    QString Name; // as the schema spells it
    QString DeclaredType;
    int KeyPosition = 0; // 1, 2... within the primary key; 0 outside it
    bool NotNull = false;
};

struct TCatalogTable {
    QString Name; // as the schema spells it
    QList<TCatalogColumn> Columns;

    // Case-insensitive, as the database compares names; null when absent.
    const TCatalogColumn *Find(const QString &column) const;
    // The primary-key columns in key order.
    QStringList PrimaryKey() const;
};

// Tables and columns as the database knows them. Every table or column name
// that arrives from a client as data (not as part of a statement the client
// wrote) is looked up here before it goes into SQL text, so that only names
// of real tables and columns, spelled as the schema spells them, ever do.
class TServerCatalog
{
public:
    // The table of that name (case-insensitive), or nothing when there is
    // no such table or the name is not a plain name. Throws EServerError
    // when the catalog cannot be read.
    static std::optional<TCatalogTable> FindTable(TSqliteDatabase &db, const QString &name);
    // Whether the table exists and has the column.
    static bool HasColumn(TSqliteDatabase &db, const QString &table, const QString &column);
};
