#pragma once

// The wall-clock arithmetic lives with the platform, below the session,
// which reads the server's clock with it.
#include "RelogioParede.h"

#include <QDateTime>
#include <QRgb>

#include <functional>

class QPainter;
class QRect;

// Calendar helpers shared by the date controls and the grids: leap years,
// month lengths, and month arithmetic that keeps month ends month ends; and
// the grids' row striping.

// Gregorian leap year: divisible by 4 and (not by 100, or by 400).
bool AnoBissexto(int iPfAno);

// Days of the month in that year (February 29 in a leap year); 0 for a month
// outside 1..12.
int DiasDoMes(int iPfMes, int iPfAno);

// Adds n months (n may be negative). The day is limited to the length of the
// new month; going back from the end of a month (day 30 or 31, or day 28 or 29
// of February) lands on the end of the new month. The time of day is kept.
// An invalid date gives an invalid date.
QDateTime SomaMesesFimMes(int n, const QDateTime &tPfData);

// SomaMesesFimMes with 12 x n months.
QDateTime SomaAnosFimMes(int n, const QDateTime &tPfData);

// The date's year, with two-digit years widened: below 100 and above 49 gives
// 19xx, below 100 otherwise 20xx.
int AnoQuatroDigitos(const QDateTime &tPfData);

// The background of striped rows. The suite writes this colour as $FFEFDF,
// whose bytes are blue, green, red from the high end: red DF, green EF,
// blue FF, a pale blue.
inline constexpr QRgb kCorLinhaZebrada = qRgb(0xDF, 0xEF, 0xFF);

// The grid's own drawing of one cell (its text over the painter's brush).
using TDesenhoPadraoCelula = std::function<void(QPainter &Canvas, const QRect &Rect)>;

// The cell painter of striped grids. A cell of a row with an even record
// number that is not selected is filled with kCorLinhaZebrada and then drawn
// by DesenhoPadrao with that colour as the painter's brush; any other cell
// is left untouched, for the grid's normal drawing.
void PintaCelulaZebrada(QPainter &Canvas, const QRect &Rect, int iPfRecNo, bool bPfSelecionada,
                        const TDesenhoPadraoCelula &DesenhoPadrao);
