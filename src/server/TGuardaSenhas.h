#pragma once

#include <QString>

#include <optional>

class TSqliteDatabase;

// The stored passwords (SENHA of GER_USUARIO and GER_USUARIO_HISTORICO) as
// a client session's SQL may touch them: not at all. A client holding the
// authentication pair could otherwise store a password of its choosing for
// any user and sign in as that user. So, on every session's connection:
// - reading SENHA gives null, also in a WHERE clause (the cipher text
//   cannot be probed), unless the server's own check reads it inside a
//   TLeituraSenhas scope;
// - an UPDATE that sets SENHA (also the DO UPDATE of an upsert) is refused
//   before it runs;
// - an INSERT (or REPLACE) of a row with a SENHA is refused by a temporary
//   trigger of the connection, which a client can neither drop nor outrun;
//   a row without one goes in as before.
// A password also changes hands when its row does: a user's number or
// login moved onto another row, or a row put in place of another one,
// gives that user the other row's password. So a client's statement may
// not change USUARIO or LOGIN (nor set the rowid) of GER_USUARIO, nor
// write GER_USUARIO in a form that replaces rows (REPLACE, INSERT/UPDATE
// OR REPLACE, an upsert's DO UPDATE). A number or login written with the
// value the row already holds (a row written back whole, its key among its
// columns) moves nothing and goes through; another temporary trigger
// refuses any other value. The history, which the password policy
// reads to refuse an old password again, is written by no client
// statement at all.
// Only the server's own password methods write them, inside a
// TGravacaoSenhas scope. Refusals say why; the session goes on.
class TGuardaSenhas
{
public:
    // Installs the triggers; false, with the reason in `error`, when they
    // could not be made (the connection must not be used then). A file
    // without the user tables has nothing to guard.
    static bool Apply(TSqliteDatabase &db, QString *error = nullptr);

    // The authorizer's answer for an action on the guarded tables
    // (SQLITE_OK, SQLITE_IGNORE or SQLITE_DENY, with the reason in `why`);
    // nothing when the action does not touch them. `inner` is the trigger
    // or view the action comes from; `statement` the text of the statement
    // being prepared.
    static std::optional<int> Autoriza(int action, const char *table, const char *column,
                                       const char *inner, const QString &statement, QString *why);

    // The statement text replaces rows on a conflict: REPLACE INTO,
    // INSERT/UPDATE OR REPLACE, or an upsert's DO UPDATE.
    static bool SubstituiLinhas(QStringView statement);
};

// While one lives on a thread, that thread's statements may write the
// stored passwords. A session's statements run on its own thread, so the
// scope never reaches another session's statements.
class TGravacaoSenhas
{
public:
    TGravacaoSenhas();
    ~TGravacaoSenhas();
    TGravacaoSenhas(const TGravacaoSenhas &) = delete;
    TGravacaoSenhas &operator=(const TGravacaoSenhas &) = delete;
    static bool Ativa();
};
