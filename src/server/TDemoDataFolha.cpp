/*
 * Writes demo CPFs onto users 2 and 3 and adds salesman 12 for user 3, each step only where its
 * table has a CPF column; both steps go through the local Executa wrapper.
 */
#include "TDemoDataFolha.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QVariantList>

namespace
{

void Executa(TSqliteDatabase &db, const QString &sql, const QVariantList &valores)
{
    db.ExecuteNative(sql, valores);
}

} // namespace

void PreencheDemoFolha(TSqliteDatabase &db)
{
    // Made-up numbers in the CPF's written form.
    const QString cpfFaturista = QStringLiteral("111.222.333-96");
    const QString cpfGerente = QStringLiteral("444.555.666-20");
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_USUARIO"), QStringLiteral("CPF"))) {
        const QString sql = QStringLiteral("UPDATE GER_USUARIO SET CPF = ? WHERE USUARIO = ?");
        Executa(db, sql, {cpfFaturista, 2});
        Executa(db, sql, {cpfGerente, 3});
    }
    // The salesman reuses the manager's CPF, so user 3 and salesman 12 share one document.
    if (TServerCatalog::HasColumn(db, QStringLiteral("FAT_VENDEDOR"), QStringLiteral("CPF")))
        Executa(
            db,
            QStringLiteral("INSERT INTO FAT_VENDEDOR (VENDEDOR, USUARIO, CPF) VALUES (?, ?, ?)"),
            {12, 3, cpfGerente});
}
