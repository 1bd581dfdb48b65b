#pragma once

#include "FormatSettings.h"

#include <QString>

// A number written under a float format, the way screens, fields and
// reports show amounts. The format holds up to three sections separated by
// ";": positive, negative, zero. In a section "0" is a digit always shown,
// "#" a digit shown only when significant, the first "." places the decimal
// separator, a "," anywhere groups the integer digits in thousands, text in
// single or double quotes and every other character are copied as they
// stand. The value is rounded half away from zero to the section's decimal
// places, judged on its 15 significant decimal digits (so 2.675 gives 2,68).
// A negative value without a negative section is written with "-" in front;
// a value that rounds to zero takes the zero section when there is one and
// never carries a sign. An empty format gives the general form (up to 15
// significant digits).
QString FormatFloat(const QString &format, double value,
                    const TFormatSettings &fs = FormatSettings());

// Text to number under the given settings: optional sign, digits with at
// most one decimal separator, an optional exponent; no thousands separator.
bool TryStrToFloat(const QString &text, double *out, const TFormatSettings &fs = FormatSettings());
// The same, raising EConvertError ("'x' não é um valor numérico válido").
double StrToFloat(const QString &text, const TFormatSettings &fs = FormatSettings());
// The general form of a number: up to 15 significant digits, the decimal
// separator of the settings, "E" before an exponent ("1E20").
QString FloatToStr(double value, const TFormatSettings &fs = FormatSettings());
