#pragma once

#include <QString>

// One value of a ";"-separated text export: every ";" removed and every line
// break (CR LF, CR or LF) turned into one blank, so that a value can neither
// open a column nor a line of its own. Every other character stays as it is.
QString ValorTextoExportacao(const QString &valor);
