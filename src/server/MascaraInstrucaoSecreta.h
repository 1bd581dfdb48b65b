#pragma once

#include <QString>

#include <functional>

// The text of a statement as the server's SQL trace writes it. A statement
// that names a secret column or parameter (NomeSecreto: SENHA, SENHA_EMAIL,
// "SENHA"...) has every literal written as '*****' (texts, X'...' blobs)
// or ***** (numbers), wherever it stands: a value may reach the secret
// column through a `||` chain, char(...), a row value or an INSERT ...
// SELECT, and no rule short of all of them catches every form. So has a
// statement that writes a table holding a secret column, whatever its
// form: a positional INSERT names no column at all. `tabelaSecreta`
// answers whether a table, as the statement names it, holds one (none
// given: only the names count); a table named by a 'text' (insert into
// 'T', main.'T'), as SQLite reads it, is that table, and its name stays.
// Any other text is masked by MascaraSegredos.
QString
MascaraInstrucaoSecreta(const QString &sql,
                        const std::function<bool(const QString &tabela)> &tabelaSecreta = {});
