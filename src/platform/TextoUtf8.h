#pragma once

#include <QString>

// Decodes UTF-8 so that every character comes back. QString::fromUtf8, like
// a decoder left to its defaults, takes a leading U+FEFF for a byte-order
// mark and drops it; a value the program stored or sent must read back
// whole, or comparisons on its bytes and on its text disagree.
QString TextoUtf8(const char *data, qsizetype size);

inline QString TextoUtf8(const QByteArray &bytes)
{
    return TextoUtf8(bytes.constData(), bytes.size());
}
