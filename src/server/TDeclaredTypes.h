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
// of the connection, derived at open from the catalog (so that tables later
// migrations add are covered, and the file itself carries nothing that
// another connection would need to understand). Their WHEN clause is one
// call of a function of ours over the row's constrained columns, which
// refuses what does not fit and answers whether a value must be stored in
// another form; only then does the trigger rewrite the row. Rows already in
// the file stay as they are until written again.
class TDeclaredTypes
{
public:
    // Installs the functions and the triggers on the connection; false,
    // with the reason in `error`, when it could not be done (the caller must
    // not serve the session then). Before the session's confinement, which
    // refuses schema changes, temporary triggers included.
    static bool Apply(TSqliteDatabase &db, QString *error = nullptr);

    // The decimal rounding the stored numbers get, half away from zero at
    // `scale` digits after the point (0 or more), applied to the shortest
    // decimal text of `value`; `integerDigits` receives the digits before
    // the point of the result, leading zeros left out.
    static double RoundToScale(double value, int scale, int *integerDigits = nullptr);
};
