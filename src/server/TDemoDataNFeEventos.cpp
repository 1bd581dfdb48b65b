/*
 * Points the demo NF-e lookup at one web-service set named DEMO: after checking the table and two
 * columns, it updates four states with their code and the DEMO set, inserts the DEMO row of
 * GER_NFE_WEBSERVICE, and points every dealership's NFE_UF_NORMAL at it.
 */
#include "TDemoDataNFeEventos.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QVariantList>

void PreencheDemoNFeEventos(TSqliteDatabase &db)
{
    if (!TServerCatalog::FindTable(db, QStringLiteral("GER_NFE_WEBSERVICE")) ||
        !TServerCatalog::HasColumn(db, QStringLiteral("GER_REVENDA"),
                                   QStringLiteral("NFE_UF_NORMAL")) ||
        !TServerCatalog::HasColumn(db, QStringLiteral("GER_ESTADO"), QStringLiteral("COD_UF")))
        return;
    // The demo states (filled with the general registers) get their code
    // and set; all of them use the one demo set.
    const struct {
        const char *Uf;
        int Codigo;
    } estados[] = {{"RS", 43}, {"PR", 41}, {"SC", 42}, {"SP", 35}};
    // The code is bound twice, as an integer for COD_UF and as text through QString::number for
    // the event body, so RS gets 43 and "43"; a state absent from GER_ESTADO is simply not
    // updated.
    for (const auto &e : estados)
        db.ExecuteNative(QStringLiteral("UPDATE GER_ESTADO SET COD_UF = ?, WS_UF = 'DEMO', "
                                        "ORGAO_RECEPCAO_EVENTO_NFE = ? WHERE UF = ?"),
                         {e.Codigo, QString::number(e.Codigo), QString::fromLatin1(e.Uf)});
    db.ExecuteNative(
        QStringLiteral("INSERT INTO GER_NFE_WEBSERVICE (WS_UF, TIPO_AUTORIZADO, PRO_ORGAO_EVENTO, "
                       "HOM_ORGAO_EVENTO, PRO_ORGAO_CCORRECAO, HOM_ORGAO_CCORRECAO, "
                       "PRO_ORGAO_MANDEST, HOM_ORGAO_MANDEST, PRO_NFECONSULTAPROTOCOLO, "
                       "HOM_NFECONSULTAPROTOCOLO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("DEMO"), QStringLiteral("SV"), QStringLiteral("43"), QStringLiteral("43"),
         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("91"), QStringLiteral("91"),
         QStringLiteral("https://nfe.demo.invalid/ws/NfeConsultaProtocolo/NfeConsulta4.asmx"),
         QStringLiteral(
             "https://nfe-homologacao.demo.invalid/ws/NfeConsultaProtocolo/NfeConsulta4.asmx")});
    // No WHERE clause: every GER_REVENDA row gets the DEMO set.
    db.ExecuteNative(QStringLiteral("UPDATE GER_REVENDA SET NFE_UF_NORMAL = 'DEMO'"), {});
}
