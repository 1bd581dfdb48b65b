#pragma once

#include <QString>
#include <QStringList>

// The composite-key text with which chosen keys travel between the lookup
// controls, their finders and the general-function module. Inside the
// program one record's key is the text of each key field joined by "<|>";
// outside, records are joined by a record separator and "<|>" becomes a
// field separator, each record between single quotes when keys are text.
// Separators are not escaped: a value holding one comes back split.

// The separator of the key fields of one record, inside the program.
inline constexpr const char *kSeparadorChave = "<|>";

// The selection text of the keys: records joined by SeparadorRegistros,
// every "<|>" replaced by SeparadorCampos and, with aspas, each record put
// between single quotes. An empty list gives the empty text.
QString AgrupaCamposChave(const QStringList &chaves, const QString &SeparadorRegistros, bool aspas,
                          const QString &SeparadorCampos);

// The keys of a selection text: the trimmed text cut at each
// SeparadorRegistros; in each record every SeparadorCampos becomes "<|>"
// and single quotes go (a record before a separator keeps them unless
// aspas; the last record always loses them). A blank text gives no key.
QStringList SeparaCamposChave(const QString &texto, const QString &SeparadorRegistros,
                              const QString &SeparadorCampos, bool aspas);
