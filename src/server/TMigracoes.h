#pragma once

#include <QList>
#include <QString>

class TSqliteDatabase;

// The numbered steps that build the server's database and bring an older
// file up to date. Step n takes a file from schema version n - 1 to n; the
// version a file has reached is kept in its PRAGMA user_version and, once
// GER_DBVERSAO exists, as a row of that table (which the client's version
// dataset and the modules' version check read), so the two never disagree.
//
// A step, once released, is never edited: a change to the schema is always
// a new step at the end. Demo data is no step; it is added only on request.
class TMigracoes
{
public:
    struct TMigracao {
        int Numero = 0;
        QString Nome;
        QString Script; // SQLite's own dialect, several statements
    };

    // The code of the refusal of a file made by a newer server.
    static constexpr int ArquivoMaisNovo = -2;

    struct TResultado {
        bool Ok = true;
        QString Erro;
        // The SQLite result code of the failure, -1 for our own checks,
        // ArquivoMaisNovo for a file of a later version.
        int Codigo = 0;
    };

    // The steps in any order; they must be numbered 1, 2, ... without a
    // gap or a repeat, or every Aplica() refuses.
    explicit TMigracoes(QList<TMigracao> migracoes);

    // The server's own steps, from the files migrations/NNNN_name.sql of
    // its resources.
    static const TMigracoes &DoServidor();

    const QList<TMigracao> &Lista() const { return m_migracoes; }
    // The version a file has once every step has run (0 for no steps).
    int VersaoFinal() const { return m_migracoes.isEmpty() ? 0 : m_migracoes.last().Numero; }

    // Brings the open database to VersaoFinal(). All the missing steps run
    // in one transaction that holds the write lock from its start (BEGIN
    // IMMEDIATE): another session that opens the file meanwhile waits and
    // then finds it current, and a step that fails rolls every step of the
    // run back, leaving the file as it was. A file already current costs
    // one read and takes no lock. A file of a later version than this list
    // knows is refused: it was made for a newer server.
    //
    // Must be called outside a transaction. A failure to take the lock
    // keeps SQLite's busy code, so that the caller can try again.
    TResultado Aplica(TSqliteDatabase &db) const;

private:
    // The version the file has reached, or -1 with `r` filled.
    int VersaoDoArquivo(TSqliteDatabase &db, TResultado &r) const;

    QList<TMigracao> m_migracoes;
    QString m_problema; // why the list cannot be used; empty when it can
};
