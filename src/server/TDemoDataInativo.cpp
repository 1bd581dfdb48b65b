/*
 * Adds rows for the inactive-row filter in three independent steps, each guarded by its own column
 * check: menus 20 and 21 under parent menu 10, five brands with INATIVO_CONSULTAS set to null, 'N'
 * or 'S', and group 2 marked 'S'. A missing column skips only its own step.
 */
#include "TDemoDataInativo.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QVariantList>

void PreencheDemoInativo(TSqliteDatabase &db)
{
    const QString inativo = QStringLiteral("INATIVO_CONSULTAS");
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_MENU"), QStringLiteral("TIPO_TELA"))) {
        db.ExecuteNative(
            QStringLiteral("INSERT INTO GER_MENU (MENU, MENU_PAI, DES_MENU, TIPO_TELA) "
                           "VALUES (?, ?, ?, ?)"),
            {20, 10, QStringLiteral("Cadastro de Marcas"), QStringLiteral("M")});
        db.ExecuteNative(
            QStringLiteral("INSERT INTO GER_MENU (MENU, MENU_PAI, DES_MENU, TIPO_TELA) "
                           "VALUES (?, ?, ?, ?)"),
            {21, 10, QStringLiteral("Cadastro de Grupos"), QStringLiteral("M")});
    }
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_MARCA"), inativo)) {
        // Inativo covers all three states: nullptr binds an empty QVariant, which is SQL NULL,
        // while "N" and "S" bind text, so the brands hold null, 'N' and 'S' side by side.
        const struct {
            const char *Marca, *Descricao, *Inativo;
        } marcas[] = {{"VW", "Volkswagen", nullptr},
                      {"FI", "Fiat", "N"},
                      {"GM", "Chevrolet", nullptr},
                      {"SI", "Simca", "S"},
                      {"D'A", "D'Ambrosio Importados", nullptr}};
        // The key D'A contains an apostrophe; it is bound as a parameter, never spliced into the
        // SQL text.
        for (const auto &m : marcas)
            db.ExecuteNative(QStringLiteral("INSERT INTO GER_MARCA (MARCA, DES_MARCA, "
                                            "INATIVO_CONSULTAS) VALUES (?, ?, ?)"),
                             {QString::fromUtf8(m.Marca), QString::fromUtf8(m.Descricao),
                              m.Inativo ? QVariant(QString::fromLatin1(m.Inativo)) : QVariant()});
    }
    if (TServerCatalog::HasColumn(db, QStringLiteral("GER_GRUPO"), inativo))
        db.ExecuteNative(QStringLiteral("INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO, "
                                        "INATIVO_CONSULTAS) VALUES (?, ?, ?)"),
                         {2, QStringLiteral("Grupo Desativado"), QStringLiteral("S")});
}
