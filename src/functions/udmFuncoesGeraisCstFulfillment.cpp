/*
 * Builds and runs SQL for two TdmFuncoesGerais members that work on invoice tax data.
 * RetornaIdTabelaGerCst joins up to four row sources with union all and folds them with max into a
 * single row. It reads the CST reference and the ids for CBS/IBS, IS and regular taxation through
 * the shared sdsAux dataset, closing it before and after. MontaSQLQtdFulfillment only builds text
 * and runs nothing itself. It checks the dealership and item lists, reads the fulfilment
 * transaction type, and joins three branches with UNION ALL, each built from Colunas, ChavesNota
 * and TFiltroItem. The anonymous helpers keep no state between calls.
 */
#include "udmFuncoesGerais.h"

#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QStringList>

#include <stdexcept>

namespace
{

// The dealership list rewritten from its numbers, so that only whole
// numbers reach the "in" list; an empty list or a piece that is no whole
// number is refused.
QString ListaRevendas(const QString &pRevenda)
{
    // Each piece is rewritten through QString::number after trimming, so " 01 , 2" becomes "1,2"
    // and no spaces or leading zeros reach the SQL.
    QStringList numeros;
    // An empty pRevenda still splits into one empty piece, which fails the conversion, and a
    // trailing comma leaves an empty last piece, so both throw.
    const QStringList pedacos = pRevenda.split(u',');
    for (const QString &pedaco : pedacos) {
        bool ok = false;
        const qlonglong n = pedaco.trimmed().toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("Lista de revendas inválida: [%1]").arg(pRevenda).toStdString());
        numeros << QString::number(n);
    }
    return numeros.join(u',');
}

// An invoice header `c` joined to its lines `a` on the six key columns.
QString ChavesNota(const QString &c, const QString &a)
{
    return QStringLiteral("%1.EMPRESA = %2.EMPRESA and %1.REVENDA = %2.REVENDA "
                          "and %1.NUMERO_NOTA_FISCAL = %2.NUMERO_NOTA_FISCAL "
                          "and %1.SERIE_NOTA_FISCAL = %2.SERIE_NOTA_FISCAL "
                          "and %1.TIPO_TRANSACAO = %2.TIPO_TRANSACAO "
                          "and %1.CONTADOR = %2.CONTADOR")
        .arg(c, a);
}

// What every branch filters on the item: one item, or the bounds of a
// range, then the item list, then the movement date up to pDataFinal (only
// when both dates are given; there is no lower bound).
struct TFiltroItem {
    // A value of 1 or more selects that single item, and then primeiro and ultimo are ignored.
    int item;
    // Zero means no bound, and either bound may be given alone: primeiro 100 with ultimo 0 adds
    // only "col >= 100", so a range cannot start or end at 0.
    int primeiro;
    int ultimo;
    QString pecas;
    QString dataInicial;
    // Appended to the SQL exactly as given, so it must already be a literal the database accepts.
    QString dataFinal;

    // Every part begins with " and ", so the result goes straight after an existing where
    // condition, and an empty filter gives an empty text. `igual` must carry its own " and " and
    // comparison, since it is used as is.
    QString Texto(const QString &coluna, const QString &igual, const QString &capa) const
    {
        QString s;
        if (item >= 1) {
            // For example, item 42 with igual " and FMI.ITEM_ESTOQUE = " adds " and
            // FMI.ITEM_ESTOQUE = 42".
            s += igual + QString::number(item);
        } else {
            if (primeiro != 0)
                s += QStringLiteral(" and ") + coluna + QStringLiteral(" >= ") +
                     QString::number(primeiro);
            if (ultimo != 0)
                s += QStringLiteral(" and ") + coluna + QStringLiteral(" <= ") +
                     QString::number(ultimo);
        }
        // Groups of 900 are joined by "or": the parentheses keep them
        // inside this one condition.
        if (!pecas.isEmpty())
            s += QStringLiteral(" and (") + MontaClausulaIn(coluna, pecas, 900, false) + u')';
        if (!dataInicial.isEmpty() && !dataFinal.isEmpty())
            s += QStringLiteral(" and ") + capa + QStringLiteral(".DTA_ENTRADA_SAIDA <= ") +
                 dataFinal;
        return s;
    }
};

// The 39 columns of a branch. `capa` is the header, `linha` the invoice
// line, `pie`, `pir`, `grp`, `fcl` and `gct` the item, its per-dealership
// row, group, customer and tax code; `pedido` the order column (or null).
QString Colunas(const QString &tip, const QString &capa, const QString &linha,
                const QString &pedido, const QString &pie, const QString &pir, const QString &grp,
                const QString &fcl, const QString &gct)
{
    // QString::arg with nine texts fills %1 to %9 in a single pass, so a substituted alias is
    // never scanned again. tip lands in %9 inside quotes and tags each row with its branch. The
    // branches are joined by UNION ALL, so every call keeps this same column order and count.
    return QStringLiteral(
               "select %1.DTA_ENTRADA_SAIDA, '%9' TIP, %1.EMPRESA, %1.REVENDA, "
               "%1.NUMERO_NOTA_FISCAL, %1.TIPO_TRANSACAO, %1.DTA_DOCUMENTO, %3 PEDIDO, "
               "%2.QUANTIDADE, %1.SERIE_NOTA_FISCAL, %4.ITEM_ESTOQUE, %1.TIPO_TRANSACAO, "
               "%5.BASE_ICMS_RETIDO, %5.VAL_ICMS_RETIDO, %2.QUANTIDADE, "
               "(select FTT.TIPO from FAT_TIPO_TRANSACAO FTT "
               "where FTT.TIPO_TRANSACAO = %1.TIPO_TRANSACAO) TIPO, "
               "%2.QUANTIDADE QUANTIDADE_TOTAL, %7.NOME, %4.MARCA, %4.GRUPO, %4.UNIDADE_MEDIDA, "
               "CAST(%6.DES_GRUPO AS VARCHAR(50)) DES_GRUPO, %1.NUMERO_NOTA_FISCAL, %1.CLIENTE, "
               "%4.ITEM_ESTOQUE_PUB, %4.ITEM_EDICAO, %4.DES_ITEM_ESTOQUE, %4.UNIDADE_MEDIDA, "
               "%4.POSICAO_FISCAL, %4.COD_EAN_GTIN, %4.COD_EAN_TRIB_GTIN, "
               "%2.VAL_TOTAL_NOTA_ITEM, 0 CLIENTE_NF, "
               "(select PCF.CEST from PEC_CLASS_FISCAL PCF "
               "where PCF.CLASSIFICACAO = %4.POSICAO_FISCAL "
               "and PCF.COD_SEGMENTO_NCM = %4.COD_SEGMENTO_NCM) CEST, "
               "%4.CEST CEST_ITEM, %8.ORIGEM ORIGEM_CST, %8.CODIGO_CST, %8.OPERACAO_FISCAL, "
               "%1.REVENDA\n")
        .arg(capa, linha, pedido, pie, pir, grp, fcl, gct, tip);
}

} // namespace

// When it returns early, the three integers keep whatever the caller passed in, and only the
// reference text is cleared.
void TdmFuncoesGerais::RetornaIdTabelaGerCst(int &iPfIdCstIs, int &iPfIdCstIbsCbs,
                                             int &iPfIdCstRegular, QString &sPfIdReferenciaCst,
                                             const QString &sPfTipoTransacao,
                                             const QString &sPfCodFornecedor,
                                             const QString &sPfCodClassifIs,
                                             const QString &sPfCodClassifCbsIbs,
                                             const QString &sPfClassTribReg)
{
    sPfIdReferenciaCst.clear();
    // No query runs when the customer code is empty or when all three classifications are empty.
    if (sPfCodFornecedor.isEmpty() ||
        (sPfCodClassifIs.isEmpty() && sPfCodClassifCbsIbs.isEmpty() && sPfClassTribReg.isEmpty()))
        return;

    // A reference applies only when all three of its conditions match: the
    // outer joins find each condition, the filter demands all three.
    QString uniao =
        QStringLiteral(
            "select FRC.ID_REFERENCIA_CST, 0 ID_CBSIBS, 0 ID_IS, 0 ID_REGULAR "
            "from FAT_REF_CST FRC "
            "inner join FAT_CLIENTE FCL on FCL.CLIENTE = %1 "
            "left join FAT_REF_CST_TIPO_TRANSACAO FRT "
            "on FRT.ID_REFERENCIA_CST = FRC.ID_REFERENCIA_CST and FRT.TIPO_TRANSACAO = %2 "
            "left join FAT_REF_CST_CATEGORIA FRA "
            "on FRA.ID_REFERENCIA_CST = FRC.ID_REFERENCIA_CST and FRA.CATEGORIA = FCL.CATEGORIA "
            "left join FAT_REF_CST_UF FRU "
            "on FRU.ID_REFERENCIA_CST = FRC.ID_REFERENCIA_CST and FRU.UF = FCL.UF_ENTREGA "
            "where FRT.ID_REFERENCIA_CST is not null and FRA.ID_REFERENCIA_CST is not null "
            "and FRU.ID_REFERENCIA_CST is not null\n")
            .arg(QuotedStr(sPfCodFornecedor), QuotedStr(sPfTipoTransacao));
    // Each given classification adds one row with a null reference, its ID_CST in its own column
    // and zeros elsewhere, so the outer max picks each id independently.
    if (!sPfCodClassifCbsIbs.isEmpty())
        uniao += QStringLiteral(" union all select null, ID_CST, 0, 0 from GER_CST "
                                "where COD_CLASSIF_TRIB = %1 and IMPOSTO = 'CI'\n")
                     .arg(QuotedStr(sPfCodClassifCbsIbs));
    if (!sPfCodClassifIs.isEmpty())
        uniao += QStringLiteral(" union all select null, 0, ID_CST, 0 from GER_CST "
                                "where COD_CLASSIF_TRIB = %1 and IMPOSTO = 'SI'\n")
                     .arg(QuotedStr(sPfCodClassifIs));
    // The regular classification also reads 'CI' rows, like CBS/IBS does; the two are told apart
    // only by IND_G_TRIB_REGULAR = 1.
    if (!sPfClassTribReg.isEmpty())
        uniao += QStringLiteral(" union all select null, 0, 0, ID_CST from GER_CST "
                                "where COD_CLASSIF_TRIB = %1 and IND_G_TRIB_REGULAR = 1 "
                                "and IMPOSTO = 'CI'\n")
                     .arg(QuotedStr(sPfClassTribReg));

    // sdsAux is shared with the module's other methods, and closing it first drops whatever
    // statement it held.
    sdsAux->Close();
    // max skips the null references of the classification rows and the zeros in the other columns.
    // For example, rows (5,0,0,0) and (null,17,0,0) give (5,17,0,0). When several rows match one
    // column, max keeps the largest id, and the aggregate returns exactly one row.
    sdsAux->SetCommandText(QStringLiteral("select max(ID_REFERENCIA_CST) ID_REFERENCIA_CST, "
                                          "max(ID_CBSIBS) ID_CBSIBS, max(ID_IS) ID_IS, "
                                          "max(ID_REGULAR) ID_REGULAR from (\n") +
                           uniao + QStringLiteral(") CST"));
    sdsAux->Open();
    // All four fields are read before the final Close, since they belong to the open result.
    sPfIdReferenciaCst = sdsAux->FieldByName(QStringLiteral("ID_REFERENCIA_CST"))->AsString();
    iPfIdCstIbsCbs = sdsAux->FieldByName(QStringLiteral("ID_CBSIBS"))->AsInteger();
    iPfIdCstIs = sdsAux->FieldByName(QStringLiteral("ID_IS"))->AsInteger();
    iPfIdCstRegular = sdsAux->FieldByName(QStringLiteral("ID_REGULAR"))->AsInteger();
    sdsAux->Close();
}

// The two unnamed int parameters are never read. PPItem and PUItem are the range bounds, used when
// pItemEstoque is below 1.
QString TdmFuncoesGerais::MontaSQLQtdFulfillment(
    int pEmpresa, const QString &pRevenda, int pItemEstoque, const QString &pDataInicial,
    const QString &pDataFinal, const QString &pTipoFulfillment, const QString &pTabela,
    const QString &sPfPecas, const QString &pAnoMesTabela, int, int, int PPItem, int PUItem)
{
    // This runs first, so a malformed dealership list throws std::invalid_argument before any
    // query is made.
    const QString revendas = ListaRevendas(pRevenda);
    // Refuses a list with anything but numbers before a statement is built.
    if (!sPfPecas.isEmpty())
        MontaClausulaIn(QStringLiteral("I"), sPfPecas, 900, false);

    // The fulfilment transaction type comes from the parameters of the application's own company
    // and dealership, not from pEmpresa and pRevenda.
    const QString transacaoFulfill = dmConexao->ExecutaSQLString(
        QStringLiteral(
            " select Tipo_Transacao_Nffulfill    from PEC_PARAMETRO    where EMPRESA = ") +
        QString::number(Aplicacao->Empresa()) + QStringLiteral("   and REVENDA = ") +
        QString::number(Aplicacao->Revenda()));

    // The period condition belongs to a caller-given table only.
    const bool semTabela = pTabela.isEmpty();
    // A caller-given table replaces PEC_ITEM_REVENDA in the first branch only. It must carry the
    // alias PIR, because both the join and the retained-ICMS columns read PIR. The other branches
    // always use PEC_ITEM_REVENDA as PIR2.
    const QString tabela = semTabela ? QStringLiteral(" PEC_ITEM_REVENDA PIR ") : pTabela;
    // anoMes is appended right after the status filter with nothing in between, so it must start
    // with its own " and ".
    const QString anoMes = semTabela ? QString() : pAnoMesTabela;

    // Aggregate initialisation follows member order: pItemEstoque becomes item, PPItem becomes
    // primeiro and PUItem becomes ultimo.
    const TFiltroItem filtro{pItemEstoque, PPItem, PUItem, sPfPecas, pDataInicial, pDataFinal};
    const QString empresa = QString::number(pEmpresa);
    // Quoted once here and reused in the first two branches.
    const QString subtipo = QuotedStr(pTipoFulfillment);

    // Invoice items of the subtype, in the fiscal books.
    const QString itens =
        Colunas(QStringLiteral("X"), QStringLiteral("FMC"), QStringLiteral("FMI"),
                QStringLiteral("FMI.PEDIDO"), QStringLiteral("PIE"), QStringLiteral("PIR"),
                QStringLiteral("GRP"), QStringLiteral("FCL"), QStringLiteral("GCT")) +
        QStringLiteral(" from FAT_MOVIMENTO_CAPA FMC\n"
                       " inner join FAT_MOVIMENTO_ITEM FMI on ") +
        ChavesNota(QStringLiteral("FMI"), QStringLiteral("FMC")) + QStringLiteral("\n left join ") +
        tabela +
        QStringLiteral(
            " on PIR.EMPRESA = FMI.EMPRESA and PIR.REVENDA = FMI.REVENDA "
            "and PIR.ITEM_ESTOQUE = FMI.ITEM_ESTOQUE\n"
            " inner join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = FMI.EMPRESA "
            "and PIE.ITEM_ESTOQUE = FMI.ITEM_ESTOQUE\n"
            " inner join PEC_GRUPO GRP on GRP.MARCA = PIE.MARCA and GRP.GRUPO = PIE.GRUPO\n"
            " inner join FAT_CLIENTE FCL on FCL.CLIENTE = FMC.CLIENTE\n"
            " inner join GER_CODIGO_TRIBUTACAO GCT on GCT.EMPRESA = FMI.EMPRESA "
            "and GCT.CODIGO_TRIBUTACAO = PIE.CODIGO_TRIBUTACAO_S\n"
            " inner join FAT_CODFISCAL_OPERACAO CFO on CFO.EMPRESA = FMI.EMPRESA "
            "and CFO.REVENDA = FMI.REVENDA and CFO.CODFISCAL_OPERACAO = FMI.CODFISCAL_OPERACAO\n"
            " where FMC.EMPRESA = ") +
        empresa + QStringLiteral(" and FMC.REVENDA in (") + revendas +
        QStringLiteral(") and FMC.STATUS = 'F'") + anoMes +
        filtro.Texto(QStringLiteral("FMI.ITEM_ESTOQUE"), QStringLiteral(" and FMI.ITEM_ESTOQUE = "),
                     QStringLiteral("FMC")) +
        QStringLiteral(" and FMC.INTEGRACAO_LIVRO_FISCAL = 'S'"
                       " and exists (select 1 from FAT_TIPO_TRANSACAO FTT "
                       "where FTT.TIPO_TRANSACAO = FMC.TIPO_TRANSACAO "
                       "and FTT.SUBTIPO_TRANSACAO = ") +
        subtipo + QStringLiteral(")\n");

    // The joins and filters the free-description and fulfilment branches
    // share, the invoice lines under the alias FMDL.
    const auto juncoes = [&](const QString &linhas, const QString &itemDaLinha,
                             const QString &cfo) {
        // The item filter goes on PIE2.ITEM_ESTOQUE, so it works whether the line reaches the item
        // by ITEM_ESTOQUE or by its public code. `cfo` follows the GCT2 join, and an empty `cfo`
        // adds no fiscal-operation join at all.
        return QStringLiteral(" from FAT_MOVIMENTO_CAPA FMC2\n inner join ") + linhas +
               QStringLiteral(" FMDL on ") +
               ChavesNota(QStringLiteral("FMDL"), QStringLiteral("FMC2")) +
               QStringLiteral("\n inner join PEC_ITEM_ESTOQUE PIE2 on PIE2.EMPRESA = FMDL.EMPRESA "
                              "and ") +
               itemDaLinha +
               QStringLiteral(
                   "\n left join PEC_ITEM_REVENDA PIR2 on PIR2.EMPRESA = FMDL.EMPRESA "
                   "and PIR2.REVENDA = FMDL.REVENDA and PIR2.ITEM_ESTOQUE = PIE2.ITEM_ESTOQUE\n"
                   " inner join FAT_CLIENTE FCL2 on FCL2.CLIENTE = FMC2.CLIENTE\n"
                   " inner join PEC_GRUPO GRP2 on GRP2.MARCA = PIE2.MARCA "
                   "and GRP2.GRUPO = PIE2.GRUPO\n"
                   " inner join GER_CODIGO_TRIBUTACAO GCT2 on GCT2.EMPRESA = FMDL.EMPRESA "
                   "and GCT2.CODIGO_TRIBUTACAO = PIE2.CODIGO_TRIBUTACAO_S\n") +
               cfo + QStringLiteral(" where FMC2.EMPRESA = ") + empresa +
               QStringLiteral(" and FMC2.REVENDA in (") + revendas +
               QStringLiteral(") and FMC2.STATUS = 'F'") +
               filtro.Texto(QStringLiteral("PIE2.ITEM_ESTOQUE"),
                            QStringLiteral(" AND PIE2.ITEM_ESTOQUE     = "),
                            QStringLiteral("FMC2"));
    };
    const auto colunas2 = [](const QString &tip) {
        // These branches have no order column, so PEDIDO is a null literal.
        return Colunas(tip, QStringLiteral("FMC2"), QStringLiteral("FMDL"), QStringLiteral("null"),
                       QStringLiteral("PIE2"), QStringLiteral("PIR2"), QStringLiteral("GRP2"),
                       QStringLiteral("FCL2"), QStringLiteral("GCT2"));
    };

    // Free-description lines carrying an item's public code.
    const QString livres =
        colunas2(QStringLiteral("X")) +
        juncoes(QStringLiteral("FAT_MOVIMENTO_DESC_LIVRE"),
                QStringLiteral("PIE2.ITEM_ESTOQUE_PUB = FMDL.CODIGO_ITEM"),
                QStringLiteral(" left outer join FAT_CODFISCAL_OPERACAO CFO2 "
                               "on CFO2.EMPRESA = FMDL.EMPRESA and CFO2.REVENDA = FMDL.REVENDA "
                               "and CFO2.CODFISCAL_OPERACAO = FMDL.CODFISCAL_OPERACAO\n")) +
        QStringLiteral(" and exists (select 1 from FAT_TIPO_TRANSACAO FTT "
                       "where FTT.TIPO_TRANSACAO = FMC2.TIPO_TRANSACAO "
                       "and FTT.SUBTIPO_TRANSACAO = ") +
        subtipo + QStringLiteral(")\n");

    // The items of the dealership's fulfilment invoices.
    const QString fulfillment =
        colunas2(QStringLiteral("S")) +
        juncoes(QStringLiteral("FAT_MOVIMENTO_ITEM"),
                QStringLiteral("PIE2.ITEM_ESTOQUE = FMDL.ITEM_ESTOQUE"), QString()) +
        QStringLiteral(" and FMC2.TIPO_TRANSACAO = ") + QuotedStr(transacaoFulfill) +
        QStringLiteral("\n");

    // UNION ALL appends the rows of all three branches without removing duplicates. The TIP
    // column, X for the first two branches and S for the fulfilment one, tells them apart. The
    // text is returned without being executed.
    return itens + QStringLiteral(" UNION ALL ") + livres + QStringLiteral(" UNION ALL ") +
           fulfillment;
}
