#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

// The process-wide number and date format settings that the client formats
// and parses with. The main window sets the short date and time formats at
// start-up; the defaults are the Brazilian settings the edit controls expect.
// Format strings use the letters the client's code is written with:
// d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, "/" for the
// date separator, ":" for the time separator, text in quotes kept as is, and
// "m"/"mm" right after an hour meaning minutes.
struct TFormatSettings {
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = u'.';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString ShortTimeFormat = QStringLiteral("HH:mm:ss");
    QString LongTimeFormat = QStringLiteral("HH:nn:ss");
};

// The one settings object of the process.
TFormatSettings &FormatSettings();
// Puts the defaults back (tests start from a known state this way).
void ResetFormatSettings();

QString FormatDateTime(const QString &format, const QDateTime &value,
                       const TFormatSettings &fs = FormatSettings());
QString DateToStr(const QDate &value, const TFormatSettings &fs = FormatSettings());
QString TimeToStr(const QTime &value, const TFormatSettings &fs = FormatSettings());
QString DateTimeToStr(const QDateTime &value, const TFormatSettings &fs = FormatSettings());

// Parses a date written in the short date format's field order (day, month,
// year for "dd/mm/yyyy") with the date separator; two-digit years take the
// century window 50..99 -> 19xx, 00..49 -> 20xx. Invalid text gives an
// invalid date.
QDate StrToDateDef(const QString &text, const TFormatSettings &fs = FormatSettings());
