#pragma once

#include <QString>
#include <QVariantList>

class TSqliteDatabase;

// What a foreign key refused. SQLite says only "FOREIGN KEY constraint
// failed"; the user needs to know which reference would have been left
// without its row (a transaction type missing from its table, an invoice
// header that lines still point at).
class TChavesEstrangeiras
{
public:
    // For a statement of a client session (confined by TSessionConfinement)
    // that has just failed on a foreign key: each reference it would have
    // left without its row, as "TABLE (COLUMNS) não encontra a linha a que
    // se refere em TABLE (COLUMNS)", joined by "; "; empty when that cannot
    // be told. The statement is run once more inside a savepoint with the
    // foreign keys checked at its end instead of at once, the tables it
    // writes and the tables that refer to them are checked before and after,
    // and the savepoint is rolled back: the connection, its transaction and
    // its confinement are left as they were. Rows that broke a key before the
    // statement are not blamed on it.
    static QString Descreve(TSqliteDatabase &db, const QString &sql,
                            const QVariantList &params = {});
};
