#pragma once

#include "JulianDay.h"

#include <QDate>
#include <QString>

#include <optional>

// The date format models of the client's dialect ('DD/MM/YYYY HH24:MI:SS' and
// the like), read both ways: TO_CHAR writes a date by a model and TO_DATE
// reads one. Names of months and days are the English ones, as the client's
// database sessions run with American language settings.
//
// Elements: YYYY YYY YY Y RRRR RR, MM MON MONTH, DD DDD D DY DAY, HH HH12
// HH24 MI SS SSSSS, AM PM A.M. P.M., Q J WW IW W, FM (fill mode: no padding)
// and FX; punctuation and "quoted text" are copied. A model element written
// with a capital and a small letter ("Mon") gives a capitalised name, all
// small letters a small name.
class OracleDateFormat
{
public:
    // The model used where the statement gives none (TO_CHAR(date), a date
    // concatenated with text, TO_DATE(text)).
    static QString defaultModel() { return QStringLiteral("DD-MON-RR"); }

    static std::optional<QString> format(const JulianDay::Fields &value, const QString &model,
                                         QString *error);

    // Reads text by a model. Elements the text does not reach keep their
    // defaults: the current year and month (from `today`), day 1, midnight.
    // Punctuation in the text may differ from the model's; text left over
    // after the model, or a value out of range, is an error.
    static std::optional<JulianDay::Fields> parse(const QString &text, const QString &model,
                                                  const QDate &today, QString *error);
};
