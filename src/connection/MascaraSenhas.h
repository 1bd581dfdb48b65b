#pragma once

#include <QString>

// The text of a traced statement or call with every password value written
// as '*****', so that the SQL trace file never holds one. A value counts as
// a password when it is a quoted literal given to a column, parameter or
// JSON member whose name holds "SENHA" (case ignored):
//   SENHA = 'x', SENHA_NOVA <> 'x', SENHA = UPPER('x'), 'x' = SENHA,
//   "SENHA": "x", an INSERT's value in the place of such a column,
// and every quoted argument of a server method whose name holds "SENHA".
// A traced call "Class.Method('text', ...)" has each text argument read
// back (its doubled quotes undone) and masked as a statement of its own.
QString MascaraSenhas(const QString &texto);
