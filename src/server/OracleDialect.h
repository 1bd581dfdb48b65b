#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Makes the client's statements, written in an Oracle-like dialect, run on
// SQLite. Most of the dialect runs as it is: the functions are registered on
// the connection (OracleFunctions) and DUAL and the catalog views are
// temporary views (catalogViews()). What cannot be done by functions is done
// here on the statement's tokens, never inside quoted text or comments:
//
//  - SYSDATE, SYSTIMESTAMP, CURRENT_DATE and CURRENT_TIMESTAMP become calls
//    of the connection's statement clock;
//  - '' becomes NULL, as the dialect holds no empty text;
//  - division is exact (5 / 2 is 2.5), not SQLite's integer division;
//  - ORDER BY puts nulls last in ascending and first in descending order;
//  - "a || b" becomes a call that reads null as empty text (and gives null
//    for an empty result), with the dialect's precedence, where || binds like
//    + and -, and with dates written in the default date model;
//  - LISTAGG ... WITHIN GROUP (ORDER BY ...) becomes an aggregate that sorts
//    what it gathers (SQLite takes no ORDER BY inside a call before 3.44);
//  - CAST(x AS NUMBER(p, s)) is rounded to its scale, as the dialect's
//    database rounds it and SQLite does not;
//  - TRUNC, ROUND and TO_CHAR of a date become their date forms. Dates are
//    REAL Julian days (see JulianDay), which a function cannot tell from a
//    number, so the statement's own types decide: declared column types of
//    the tables in scope, the date functions, date ± number.
//
// The same type reading gives the result columns of a query their names (in
// upper case, as the dialect names them) and tells which ones are dates, also
// for expressions such as SYSDATE + 1 or MAX(DTA_VALIDADE).
class OracleDialect
{
public:
    struct CatalogColumn {
        QString name;
        QString declaredType;
    };
    // Columns of a table or view, in order; nullopt when there is none.
    using Catalog = std::function<std::optional<std::vector<CatalogColumn>>(const QString &table)>;

    enum class Kind { Unknown, DateTime, Number, Text };
    struct ResultColumn {
        QString name;
        Kind kind = Kind::Unknown;
    };
    struct Translation {
        QString sql;
        // One entry per result column when the statement is a query whose
        // columns could all be followed (a * over an unknown table cannot).
        std::vector<ResultColumn> columns;
        bool columnsKnown = false;
    };

    static Translation translate(const QString &sql, const Catalog &catalog);

    // DATE, TIMESTAMP, DATETIME: the declared types whose values are dates.
    static bool isDateType(const QString &declaredType);

    // CREATE TEMP VIEW statements for DUAL, USER_CONSTRAINTS,
    // USER_CONS_COLUMNS, USER_TAB_COLUMNS and V$INSTANCE.
    static QStringList catalogViews();
};
