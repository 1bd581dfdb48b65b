#pragma once

#include <QByteArray>
#include <QString>

// The Windows Western code page (cp1252), the encoding of the text files and
// web bodies that the suite's Windows peers read and write. One encoder for
// the whole program, so that exports, layouts and web bodies agree on every
// character.

// A character cp1252 cannot hold becomes "?".
QByteArray ParaCp1252(const QString &texto);
// Appends the encoded text to `destino` (no allocation when it has room).
void AcrescentaCp1252(QByteArray &destino, const QString &texto);
// The five bytes cp1252 leaves undefined become U+FFFD.
QString DeCp1252(const QByteArray &bytes);
