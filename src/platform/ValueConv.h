#pragma once

#include "DBTypes.h"
#include "TBcd.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between the values that fields, parameters and expressions
// hold. Every value of a dataset is kept in the storage type of its field's
// value kind (TValueKind); these routines bring any QVariant to that type,
// give its text the way the client shows it (decimal separator and date
// formats of the process format settings), and order two stored values.
// A conversion that cannot be made raises EDatabaseError with a clear text.
class ValueConv
{
public:
    // Null and unassigned become the invalid QVariant (null in storage).
    static QVariant ToKind(const QVariant &value, TValueKind kind);

    // The client's text of a value: "" for null, floats with up to 15
    // significant digits and the process decimal separator ("1,5"), BCD
    // without trailing zeros, dates and date-times in the short formats,
    // Booleans "True"/"False"; an invalid date, time or date-time "".
    static QString ToText(const QVariant &value);
    static QString FloatToStr(double value);

    static qint64 ToInt64(const QVariant &value);       // null -> 0
    static double ToDouble(const QVariant &value);      // null -> 0
    static TBcd ToBcd(const QVariant &value);           // null -> 0
    static bool ToBool(const QVariant &value);          // null -> false
    static QDateTime ToDateTime(const QVariant &value); // null -> invalid
    static QByteArray ToBytes(const QVariant &value);

    // Text to number with the process decimal separator only ("1,5").
    static bool TryStrToFloat(const QString &text, double *out);
    static bool TryStrToInt64(const QString &text, qint64 *out);
    // "dd/mm/yyyy", "dd/mm/yyyy hh:nn[:ss[.zzz]]" in the process formats, or
    // ISO 8601 "yyyy-mm-dd[Thh:mm:ss[.zzz]]".
    static QDateTime StrToDateTime(const QString &text);
    static QTime StrToTime(const QString &text);

    // Order of two values of the same kind; null sorts first.
    static int Compare(const QVariant &a, const QVariant &b, TValueKind kind,
                       bool caseInsensitive = false);
    // The one order of floats that every comparison uses: numbers by
    // value, NaN after every number and equal to any other NaN. A plain
    // `<` leaves NaN unordered, which makes an edit to or from NaN look
    // like no change and a sort on the field undefined.
    static int CompareFloat(double a, double b);
    // Order of two values of any kinds, as expressions compare them: numbers
    // by value, texts by text, dates by time; texts against numbers or
    // dates are converted first. Sets *comparable to false when the two
    // cannot be ordered (then the result is 0).
    static int CompareLoose(const QVariant &a, const QVariant &b, bool caseInsensitive,
                            bool *comparable);

    // The value kind a QVariant holds (None for null).
    static TValueKind KindOfVariant(const QVariant &value);
};
