#pragma once

#include <QString>

#include <optional>

// Numbers as the client's dialect writes and rounds them.
//
// Rounding is decimal: a double is first read as the 15-significant-digit
// decimal it stands for, so ROUND(2.675, 2) is 2.68 (halves away from zero),
// as it is on a database with decimal numbers, and not 2.67 as the binary
// value 2.67499999... would give.
class OracleNumberFormat
{
public:
    // The text of a number without a model: no exponent, no trailing zeros,
    // no zero before the decimal point (0.5 gives ".5", 10.0 gives "10").
    static QString toText(double v);
    static QString toText(qint64 v) { return QString::number(v); }

    static double round(double v, int places);
    static double trunc(double v, int places);

    // True when the model is a number model (digits 9 and 0 with separators)
    // rather than a date model.
    static bool isNumberModel(const QString &model);

    // TO_CHAR(number, model). Elements: 9 0 . D , G $ S (first or last) MI
    // (last) and the prefix FM. Without S or MI one position before the digits
    // holds the sign: a blank, or "-" next to the first digit. A value with
    // more integer digits than the model gives "#" over the whole width.
    static std::optional<QString> format(double v, const QString &model, QString *error);

    // TO_NUMBER: a decimal text with "." as decimal point; with a model, group
    // separators "," and a "$" are allowed where the model has them.
    static std::optional<double> parse(const QString &text, const QString &model, bool *integral,
                                       QString *error);
};
