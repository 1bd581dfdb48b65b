#pragma once

#include <QString>

// Adapts a statement written in the client's Oracle-like dialect before it
// is sent. Two rewrites, both plain text processing (fixed substrings,
// parenthesis counts, cuts at blanks; keyword searches ignore case):
//
// - for every database, the old price columns of the parts-stock table
//   (PRECO_PUBLICO_ATUAL, PRECO_GARANTIA, PRECO_ALTERNATIVO, PRECO_A_VISTA)
//   become look-ups in the price table that the dealership's parameters
//   name, falling back to the stock row's own column;
// - for "SQLSERVER" only: aggregate calls without the blank before "(",
//   join conditions in parentheses, aggregates over correlated subselects
//   turned into left outer joins of derived tables T1, T2, ..., "||" into
//   "+" with character casts, and the type and function names of that
//   database.
//
// Statements the heuristics cannot follow come back partly rewritten and the
// database reports the error; nothing here throws.

// PBancoDados is the session's database kind (compared in upper case);
// PPermiteParametros allows the price rewrite in statements holding ":".
QString ConverteSQLBanco(const QString &PSQL, const QString &PBancoDados, int PRevenda,
                         bool PPermiteParametros);

// The price-column rewrite alone.
QString SubstituiColunasPreco(const QString &PSQL, int PRevenda, bool PPermiteParametros);

// The look-up expression that stands for one price column, aliased with the
// column's name. PAlias is the stock table's alias; empty means the table's
// own name.
QString SubSelectPreco(const QString &PColuna, const QString &PAlias, int PRevenda);
