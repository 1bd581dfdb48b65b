#pragma once

#include <QString>
#include <QVariant>

// A database value (as TSqlResult holds it: text, 64-bit integer, double,
// date-time, bytes, or invalid for null) read as the scalar queries give it
// back. Dates and numbers are written the way the client's Brazilian
// settings read them, independent of the server's own locale.
class TServerScalar
{
public:
    // Null gives "". Dates "dd/MM/yyyy", with " HH:mm:ss" when the time is
    // not midnight; numbers with "," as decimal separator and up to 15
    // significant digits.
    static QString AsText(const QVariant &value);
    // Null gives 0; a fraction is rounded half away from zero; text that
    // is not a whole number (after trimming) raises EServerError.
    static qint32 AsInteger(const QVariant &value);
    // Null gives 0; text is read with "," or "." as decimal separator;
    // text that is not a number raises EServerError.
    static double AsFloat(const QVariant &value);
};
