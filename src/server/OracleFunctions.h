#pragma once

#include <QDateTime>
#include <QString>

struct sqlite3;

// The functions of the client's dialect, registered on one SQLite
// connection: NVL, NVL2, DECODE, TO_DATE, TO_CHAR, TO_NUMBER, TRUNC, ROUND,
// ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, INSTR, LPAD, RPAD, SUBSTR, UPPER,
// LOWER, TRIM, LTRIM, RTRIM, LENGTH, MOD, GREATEST, LEAST, REPLACE, SYSDATE,
// SYSTIMESTAMP, and the internal forms the dialect layer writes
// (OMBRIL_CONCAT, the ordered aggregate OMBRIL_LISTAGG and the date forms
// OMBRIL_TRUNC_DATA, OMBRIL_ROUND_DATA, OMBRIL_TO_CHAR_DATA, and
// OMBRIL_NUMERO_ESCRITO, a number written in a statement and bound as
// text). Where SQLite has a function of the same name, this one takes its
// place on the connection.
//
// The dialect holds no empty text: these functions read '' as null and give
// null where they would give ''. Dates are REAL Julian days (JulianDay);
// a date argument given as ISO text is read too.
class OracleFunctions
{
public:
    // SYSDATE and SYSTIMESTAMP give the start of the running statement, so
    // that every row of one statement sees the same time; TO_DATE takes the
    // current year and month from it.
    struct Clock {
        QDateTime statementStart;
    };

    // The clock must outlive the connection.
    static bool install(sqlite3 *db, Clock *clock, QString *error);
};
