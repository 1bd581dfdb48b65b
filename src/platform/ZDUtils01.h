#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Our own build of the calendar, text, SQL-literal and password-cipher
// functions that the client takes from its outside utility library. The
// utility unit reaches each through a wrapper of the same name without the
// "DLL_" prefix.
//
// Fixed forms that other code and the server's dialect layer rely on:
//   ORACLE date        TO_DATE('31/01/2024','DD/MM/YYYY')
//   ORACLE date-time   TO_DATE('31/01/2024 13:45:07','DD/MM/YYYY HH24:MI:SS')
//   SQLSERVER date     '20240131'
//   SQLSERVER date-time '2024-01-31T13:45:07'
//   year-month text    "yyyymm" (e.g. "202401"), so such texts compare in
//                      time order as texts
//   month-year text    "mm/yyyy" (e.g. "01/2024")
//   day number         days since 30/12/1899 (that day is 0, a Saturday)
//
// Results for invalid input are stated with each function; none of them
// throws.

// The settings key of the installation's password-cipher key and its
// compiled-in default (client, server and demo data agree on it until an
// installation sets its own). Any text serves as key; a long random one is
// what an installation should set.
inline constexpr const char *kChaveSenhaSetting = "Seguranca/ChaveSenha";
inline constexpr const char *kChaveSenhaPadrao =
    "cfd1edb569df9b02f9f016b4e8b3a74abef7c2a59f165a1646e5dcadf586b0e3";

// SQL literal of the day of `data` for the database kind. The kind is
// compared without regard to case and surrounding blanks: "ORACLE" gives the
// Oracle form, any other kind (also "SQLSERVER") the SQL Server form. An
// invalid date, or a year outside 1..9999, gives "NULL", which no "=", "<="
// or ">=" comparison matches.
QString DLL_DataPSql(const QDate &data, const QString &banco);
// The same with the time of day to the second (milliseconds are dropped).
QString DLL_DataHoraPSql(const QDateTime &dataHora, const QString &banco);

// The stored form of a password: AES-SIV (deterministic authenticated
// encryption) under the installation key of the settings file, of one
// format byte (1) followed by the UTF-8 text, written as base64 of the
// 16-byte tag followed by the cipher text. The same text and
// key always give the same form. A failure of the cipher library gives an
// empty text.
QString DLL_Cript(const QString &texto);
// Undoes DLL_Cript. A text that is not a cipher text made under the current
// key (not base64, too short, altered, another key) gives an empty text.
QString DLL_DeCript(const QString &texto);
// Frees what the cipher library keeps for the calling thread (its error
// queue among it). A thread that may have ciphered calls it as its last
// act, so that nothing of it outlives the thread while it is being joined.
void DLL_LiberaCriptoDaThread();

// Year and month of the date; 0 for an invalid date.
int DLL_Ano(const QDate &data);
int DLL_Mes(const QDate &data);

// Days since 30/12/1899, so that the remainder modulo 7 is 0 on Saturdays,
// 1 on Sundays ... 6 on Fridays. Dates before that day give negative
// numbers (their remainder in C++ is then not above 0). An invalid date
// gives 0.
int DLL_Juliano(const QDate &data);

// The last day of the date's month; an invalid date stays invalid.
QDate DLL_UltimoDiaTdt(const QDate &data);

// The date moved by whole months (or years); a day past the end of the
// target month becomes that month's last day (31/01 + 1 month = 28/02 or
// 29/02; 29/02 + 1 year = 28/02). An invalid date stays invalid.
QDate DLL_SomaMes(const QDate &data, int meses);
QDate DLL_SomaAno(const QDate &data, int anos);

// The whole months from `dataAnterior` to `dataPosterior`: the largest n
// with DLL_SomaMes(dataAnterior, n) <= dataPosterior. When the first date is
// earlier, the same count from it to the second, negated. 0 when either date
// is invalid.
int DLL_DifMes(const QDate &dataPosterior, const QDate &dataAnterior);

// "yyyymm" moved by `meses` months (negative moves back). Blanks around the
// text are ignored. A text that is not six digits with a month 01..12, or a
// result outside the years 1..9999, gives an empty text.
QString DLL_SomaMesAnoMes(const QString &anoMes, int meses);

// "yyyymm" written "mm/yyyy". Blanks around the text are ignored; invalid
// text (as above) gives an empty text.
QString DLL_AmPMesAno(const QString &anoMes);

// True when the text is a valid date in the process's short date format
// (FormatSettings), e.g. "31/01/2024" or "1/2/24".
bool DLL_IsDate(const QString &texto);

// True when the text (blanks around it ignored) is a number written with the
// process's decimal separator: optional sign, digits with at most one
// decimal separator, at least one digit, optional exponent ("1,5E3").
// Thousands separators are not accepted.
bool DLL_IsNumber(const QString &texto);

// How many times the character of that code occurs in the text; 0 for a code
// outside 0..0xFFFF.
int DLL_NumStr(const QString &texto, int codigo);

// The text with every occurrence of `retirar` removed (case-sensitive); an
// empty `retirar` leaves the text unchanged.
QString DLL_RetiraStrings(const QString &retirar, const QString &texto);
