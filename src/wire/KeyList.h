#pragma once

#include <QString>
#include <QStringList>

// A list of key field names as both programs read it: the "where" of a
// table-change message (GravaBanco on either end) and the key list of
// ApplyUpdatesMem and SetChaveSdsConsulta. Both ends split with this one
// rule, so that a list means the same fields wherever it is read.
//
// Names are separated by commas or blanks; a name in double quotes keeps
// its blanks and commas (a doubled quote inside stands for one). Each name
// comes out trimmed and upper-cased, since names compare without regard to
// case; empty names are dropped.
QStringList SplitKeyList(const QString &text);
