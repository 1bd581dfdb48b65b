#include "TDemoDataUsuarioGrid.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QVariantList>

void PreencheDemoUsuarioGrid(TSqliteDatabase &db)
{
    if (!TServerCatalog::FindTable(db, QStringLiteral("GER_USUARIO_GRID")))
        return;
    const struct {
        const char *Campo;
        int Posicao, Largura;
        const char *Fixo, *Titulo;
    } colunas[] = {{"NOME", 0, 220, "S", "Cliente"},
                   {"NUMERO_NOTA_FISCAL", 1, 90, "S", "Nota"},
                   {"SERIE_NOTA_FISCAL", 2, 50, "N", "Série"},
                   {"VAL_TOTAL_NOTA", 3, 110, "N", "Valor Total"}};
    for (const auto &c : colunas)
        db.ExecuteNative(QStringLiteral("INSERT INTO GER_USUARIO_GRID (USUARIO, NOME_UNIT, "
                                        "NOME_GRID, NOME_CAMPO, POSICAO, LARGURA, FIXO, "
                                        "TITULO_CAMPO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {2, QStringLiteral("FRMNOTASEMITIDAS"), QStringLiteral("GRDNOTAS"),
                          QString::fromLatin1(c.Campo), c.Posicao, c.Largura,
                          QString::fromLatin1(c.Fixo), QString::fromUtf8(c.Titulo)});
}
