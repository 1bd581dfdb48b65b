#pragma once

#include <QString>

// The control-state text: a run of entries "name||value;;" with nothing
// between them and no escaping. A value holding "||" or ";;" cannot come
// back whole, nor can a name holding "||": the format has no way to say
// they belong to the entry.
namespace TTextoEstado
{

// "name||value;;".
QString Entrada(const QString &nome, const QString &valor);

// The value of the entry named `nome`, or a null text when there is none.
// The name must stand whole at the start of an entry (the start of the text
// or right after ";;"): "Edit1" never picks up the entry of "MeuEdit1". The
// value runs to the next ";;", or to the end of the text.
QString Valor(const QString &config, const QString &nome);

} // namespace TTextoEstado
