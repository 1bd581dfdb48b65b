#pragma once

#include <QString>

// The one way a text value enters SQL text in this program: between single
// quotes, every single quote inside doubled, so that no value can end the
// literal early. Both database dialects read the result back as the value.
QString QuotedStr(const QString &valor);
