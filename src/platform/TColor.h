#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// A colour as the forms store it: 0x00BBGGRR for a plain colour (blue in the
// high byte), 0xFF0000nn for the system colour nn, and the two special values
// clNone and clDefault. Texts name a colour ("clWhite") or give it as "$"
// and eight hexadecimal digits.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
// System colours: the high byte set, the low byte the system colour index.
inline constexpr TColor clSystemColor = TColor(0xFF000000);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;

// The colour's name when it has one, otherwise "$" and eight upper-case
// hexadecimal digits of its value.
QString ColorToString(TColor color);
// A colour name (case-insensitive) or an integer text ("$" hexadecimal or
// decimal). Raises EConvertError for anything else.
TColor StringToColor(const QString &text);
// Answers false instead of raising.
bool IdentToColor(const QString &ident, TColor &color);

// The colour to paint with; invalid for clDefault and clNone (paint as the
// control would by default). System colours come from the application's
// palette.
QColor ColorToQColor(TColor color);
