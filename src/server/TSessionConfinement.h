#pragma once

#include <QString>

class TSqliteDatabase;

// Keeps a client session's SQL inside the database it was given. Set on
// every connection a session opens, after the server's own work on it
// (schema, migrations, the dialect's temporary views) is done:
// - an authorizer refuses ATTACH and DETACH (and so VACUUM, which attaches
//   its target; VACUUM INTO would copy the whole file anywhere), every
//   PRAGMA but a short list that only reads a table's structure or a
//   setting, reading any pragma table outside that list, changes to the
//   schema (CREATE, DROP, ALTER of tables, indexes, views, triggers and
//   virtual tables, ANALYZE), REINDEX, load_extension and fts3_tokenizer
//   (which answers an address in the server's memory);
// - extension loading is off and SQLite's defensive mode on, so that no
//   statement can write the schema tables directly or corrupt the file.
// A refused statement fails before it runs, with a text that says what was
// refused; the session and its transaction go on.
//
// Stored passwords never leave the server and are never written by a
// client (TGuardaSenhas): a client's statement that reads SENHA of
// GER_USUARIO or GER_USUARIO_HISTORICO gets null in its place (also in a
// WHERE clause, so a client cannot probe the cipher text either), and one
// that writes it is refused. Only the server's own password checks read
// them, inside a TLeituraSenhas scope.
class TSessionConfinement
{
public:
    // False, with the reason in `error`, when the connection could not be
    // confined; the caller must not use it then.
    static bool Apply(TSqliteDatabase &db, QString *error = nullptr);
};

// While one lives on a thread, that thread's statements read the stored
// passwords. A session's statements run on its own thread, so the scope
// never reaches another session's statements.
class TLeituraSenhas
{
public:
    TLeituraSenhas();
    ~TLeituraSenhas();
    TLeituraSenhas(const TLeituraSenhas &) = delete;
    TLeituraSenhas &operator=(const TLeituraSenhas &) = delete;
    static bool Ativa();
};
