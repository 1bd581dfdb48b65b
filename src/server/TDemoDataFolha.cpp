#include "TDemoDataFolha.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QVariantList>

namespace
{

// As the rest of the demo: only into tables and columns the schema has.
bool TemColuna(TSqliteDatabase &db, const QString &tabela, const QString &coluna)
{
    const auto t = TServerCatalog::FindTable(db, tabela);
    return t && t->Find(coluna);
}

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
    if (TemColuna(db, QStringLiteral("GER_USUARIO"), QStringLiteral("CPF"))) {
        const QString sql = QStringLiteral("UPDATE GER_USUARIO SET CPF = ? WHERE USUARIO = ?");
        Executa(db, sql, {cpfFaturista, 2});
        Executa(db, sql, {cpfGerente, 3});
    }
    if (TemColuna(db, QStringLiteral("FAT_VENDEDOR"), QStringLiteral("CPF")))
        Executa(
            db,
            QStringLiteral("INSERT INTO FAT_VENDEDOR (VENDEDOR, USUARIO, CPF) VALUES (?, ?, ?)"),
            {12, 3, cpfGerente});
}
