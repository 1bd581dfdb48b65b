#pragma once

#include <QDateTime>

// Wall-clock arithmetic. The suite's date-times are a date and a time of
// day, as the database keeps them, without a time zone: a period between two
// of them, or a number of hours or days added to one, counts on the clock.
// Across a change of summer time the elapsed time differs from it by an
// hour, which must not move a day's end or turn ten days into nine.

// The same date and time of day as a date-time without a time zone (UTC);
// an invalid date-time stays invalid.
QDateTime RelogioSemFuso(const QDateTime &tPfData);

// Milliseconds from `tPfDe` to `tPfAte` on the wall clock.
qint64 MilissegundosNoRelogio(const QDateTime &tPfDe, const QDateTime &tPfAte);

// `tPfData` plus `iPfSegundos` on the wall clock, in the time spec of
// `tPfData`. A wall-clock time that does not exist there (inside the gap
// where summer time begins) becomes the first time after the gap. An invalid
// date-time stays invalid.
QDateTime SomaSegundosNoRelogio(const QDateTime &tPfData, qint64 iPfSegundos);
