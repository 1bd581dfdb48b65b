#pragma once

#include <QString>

#include <optional>

class TSqliteDatabase;

// Keeps the columns' declared types on a client session's connection as the
// database the stand-in stands for keeps them, for every row a client
// writes, whatever statement writes it:
// - text longer than its declared length (VARCHAR2(n), CHAR(n): n
//   characters) is refused, naming the column;
// - a number beyond its declared precision (NUMBER(p, s): fewer than p - s
//   digits before the decimal point once rounded) is refused, naming the
//   column; within it, the number is stored rounded half away from zero to
//   its scale (NUMBER(p) has scale 0), reading the double as the shortest
//   decimal that gives it back, so that 10.255 becomes 10.26 as the
//   database would round the literal the client meant;
// - a DATE keeps whole seconds (a TIMESTAMP keeps its fractions).
// A refused row fails its statement and the statement changes nothing; the
// session and its transaction go on.
//
// SQLite stores any value in any column, so the rules ride on TEMP triggers
// of the connection, derived from the catalog as it stands after the
// migrations (so tables later migrations add are covered, and the file
// itself carries nothing another connection would need to understand).
// Their WHEN clause calls a function of ours over the row's constrained
// columns, which refuses what does not fit and answers whether a value must
// be stored in another form; only then does the trigger rewrite the row.
// A table gets its triggers the first time a statement of the session may
// write it (a trigger costs its connection time and memory, and a session
// writes few tables). Rows already in the file stay as they are until a
// statement changes those values.
class TDeclaredTypes
{
public:
    // Installs the functions and the statement hook on a client session's
    // connection; false, with the reason in `error`, when it could not be
    // done (the caller must not serve the session then). The connection is
    // confined (TSessionConfinement) right after: the hook lifts that
    // confinement only while it makes a table's triggers and confines the
    // connection again.
    static bool Apply(TSqliteDatabase &db, QString *error = nullptr);

    // The decimal rounding the stored numbers get, half away from zero at
    // `scale` digits after the point (0 or more), applied to the shortest
    // decimal text of `value`; `integerDigits` receives the digits before
    // the point of the result, leading zeros left out.
    static double RoundToScale(double value, int scale, int *integerDigits = nullptr);
};
