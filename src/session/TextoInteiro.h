#pragma once

#include <QString>

// The integer conversion that the configuration files and the database's
// text columns were always read with: blanks before the number are skipped,
// then an optional sign and decimal digits, or hexadecimal digits after "$",
// "0x" or "x"; nothing may follow, and the value must fit in 32 bits.
bool TextoParaInteiro(const QString &texto, int &valor);
// The same, giving `padrao` for a text that does not convert.
int TextoParaInteiroDef(const QString &texto, int padrao);
