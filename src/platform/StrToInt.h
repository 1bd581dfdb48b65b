#pragma once

#include <QString>

// The whole number a text holds, blanks around it allowed. Anything else
// raises EConvertError ("'x' não é um valor inteiro válido") before the
// caller builds a statement from it.
int StrToInt(const QString &texto);
