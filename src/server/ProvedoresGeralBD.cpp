#include "ProvedoresGeralBD.h"

namespace
{

// The parts selection, one row per part and dealership that stocks it, in
// the columns the client builds its fields from. The figures the client
// calculates (promotion flag, availability, sharing surcharge and the third
// party and standard stock quantities) come as zeros for it to fill.
const char *const kSelPeca =
    "select case when PIE.DRT_MBB = 'S' then 'Sim' else 'Não' end DRT_MBB, "
    "       PIE.ITEM_ESTOQUE, PIE.ITEM_ESTOQUE_PUB, PIE.ITEM_EDICAO, PIE.DES_ITEM_ESTOQUE, "
    "       PIE.GRUPO_DESCONTO, PIE.ITEM_ESTOQUE_SUBSTITUTO, PIE.UNIDADE_MEDIDA, "
    "       PIE.UTILIZACAO_ITEM, PIE.PRECO_PUBLICO_ATUAL PRECO, PIE.PRECO_GARANTIA, "
    "       PIE.PRECO_GARANTIA_BALCAO, PIE.PRECO_BASE_GARANTIA, PIE.CLASSE_FABRICA, "
    "       PIE.PRECO_A_VISTA, PIE.GRUPO, PIE.DTA_DO_CADASTRO, PIE.QTD_EMBALAGEM, "
    "       NIE.QT_PEDIDO_MINIMO, PIE.CATEGORIA, PIE.ALIQUOTA_IPI, PIE.DTA_PRECO_ATUAL, "
    "       PIE.DEMANDA_DIARIA_GMB, PIE.ITEM_DE_FABRICA, PIE.ACRESCIMO_DESCONTO, PIE.IPI_VENDA, "
    "       PIE.FORNECEDOR, PIE.LOTE_ECONOMICO, PGR.GRUPO_DA_MONTADORA, PIE.PCT_DESCONTO_VENDA, "
    "       PGD.PCT_DESCONTO, PIE.PRECO_ALTERNATIVO, PIE.CANCEL_DISTRIB, "
    "       PIE.DTA_CANCEL_DISTRIB, PIE.SITUACAO, 'N' TEM_PROMOCAO, PIE.CANCELADO_FABRICA, "
    "       PIE.BASE_DA_TROCA, PIE.CODIGO_TRIBUTACAO_S, cast(0 as numeric(5,2)) MVA, "
    "       cast(0 as integer) NRO_DIAS, PIE.BASE_PIS, PIE.ITEM_RECON, PIE.BASE_COFINS, "
    "       PIRJ.CODIGO_ITEM_KOLBERN, PIE.LOTE_COMPRA, cast(0 as numeric(5,2)) DISPONIVEL, "
    "       cast(0 as numeric(11,2)) PRECO_ACRESCIMO_PARTILHA, "
    "       cast(0 as numeric(12,2)) QTD_PERTENCE_TERCEIROS, "
    "       cast(0 as numeric(12,2)) QTD_CLIENTE_CWS, "
    "       cast(0 as numeric(12,2)) QTD_ESTOQUE_PADRAO, "
    "       (select PIE2.ITEM_ESTOQUE_PUB from PEC_ITEM_ESTOQUE PIE2 "
    "         where PIE2.EMPRESA = PIE.EMPRESA "
    "           and PIE2.ITEM_ESTOQUE = (select min(PIA.ITEM_ESTOQUE_REFERENCIADO) "
    "                                      from PEC_ITEM_ALTERNATIVO PIA "
    "                                     where PIA.EMPRESA = PIE.EMPRESA "
    "                                       and PIA.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE)) "
    "           ITEM_PUB_REFERENCIADO, "
    "       PIE.PCT_PIS_IMPORTA, PIE.SUBSTITUIDO_VNR_FIAT, PIE.SUBSTITUIDO_CITROEN_PEUGEOT, "
    "       PIE.ORIGEM_PECA "
    "  from PEC_ITEM_ESTOQUE PIE "
    "  left join NIS_ITEM_ESTOQUE NIE "
    "    on (NIE.EMPRESA = PIE.EMPRESA and NIE.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE) "
    "  left join PEC_GRUPO_DESCONTO PGD "
    "    on (PGD.EMPRESA = PIE.EMPRESA and PGD.GRUPO_DESCONTO = PIE.GRUPO_DESCONTO) "
    "  left join PEC_GRUPO PGR on (PGR.MARCA = PIE.MARCA and PGR.GRUPO = PIE.GRUPO) "
    "  join PEC_ITEM_REVENDA PIRJ "
    "    on (PIRJ.EMPRESA = PIE.EMPRESA and PIRJ.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE) "
    " order by PIE.ITEM_ESTOQUE_PUB, PIRJ.REVENDA";

} // namespace

QList<QPair<QString, QString>> ProvedoresGeralBD()
{
    return {
        {QStringLiteral("SelPeca"), QString::fromUtf8(kSelPeca)},
        // A part in every dealership of its company; the client asks the
        // availability of each.
        {QStringLiteral("Revenda"),
         QStringLiteral("select PIR.EMPRESA, PIR.REVENDA, GR.NOME_FANTASIA, PIR.ITEM_ESTOQUE, "
                        "cast(0 as numeric(12,3)) DISPONIVEL "
                        "from PEC_ITEM_REVENDA PIR join GER_REVENDA GR "
                        "on (GR.EMPRESA = PIR.EMPRESA and GR.REVENDA = PIR.REVENDA) "
                        "where PIR.EMPRESA = :Empresa and PIR.ITEM_ESTOQUE = :Item_Estoque "
                        "order by PIR.REVENDA")},
        {QStringLiteral("DetPeca"),
         QStringLiteral("select PIE.EMPRESA, PIR.REVENDA, PIE.ITEM_ESTOQUE, PIE.ITEM_ESTOQUE_PUB, "
                        "PIE.DES_ITEM_ESTOQUE, PIE.UNIDADE_MEDIDA, PIE.PRECO_PUBLICO_ATUAL PRECO, "
                        "PIR.QTD_ESTOQUE, cast(0 as numeric(12,2)) QTD_PERTENCE_TERCEIROS, "
                        "cast(0 as numeric(12,2)) QTD_ENTREGA_FUTURA, "
                        "cast(0 as numeric(12,2)) QTD_VENDA_FUTURA "
                        "from PEC_ITEM_ESTOQUE PIE join PEC_ITEM_REVENDA PIR "
                        "on (PIR.EMPRESA = PIE.EMPRESA and PIR.ITEM_ESTOQUE = PIE.ITEM_ESTOQUE) "
                        "where PIE.EMPRESA = :Empresa and PIR.REVENDA = :Revenda "
                        "and PIE.ITEM_ESTOQUE = :Item_Estoque")},
        // The columns of the client's template for the alternatives.
        {QStringLiteral("Alternativa"),
         QStringLiteral("select PIA.EMPRESA, PIA.ITEM_ESTOQUE, PIA.ITEM_ESTOQUE_REFERENCIADO, "
                        "PIA.COD_REFERENCIA_MBB, PIE.ITEM_ESTOQUE_PUB, PIR.REVENDA, "
                        "PIE.PRECO_PUBLICO_ATUAL PRECO, PIE.PRECO_ALTERNATIVO "
                        "from PEC_ITEM_ESTOQUE PIE, PEC_ITEM_ALTERNATIVO PIA "
                        "left join PEC_ITEM_REVENDA PIR on (PIA.EMPRESA = PIR.EMPRESA and "
                        "PIA.ITEM_ESTOQUE_REFERENCIADO = PIR.ITEM_ESTOQUE) "
                        "where PIA.EMPRESA = PIE.EMPRESA "
                        "and PIA.ITEM_ESTOQUE_REFERENCIADO = PIE.ITEM_ESTOQUE "
                        "and PIA.EMPRESA = :Empresa and PIA.ITEM_ESTOQUE = :Item_Estoque "
                        "order by PIA.ITEM_ESTOQUE_REFERENCIADO, PIR.REVENDA")},
        // The parts of a kit: PK_ columns from the kit, IE_ from the part.
        {QStringLiteral("KitCon"),
         QStringLiteral("select PK.EMPRESA PK_EMPRESA, PK.KIT PK_KIT, PK.DES_KIT PK_DES_KIT, "
                        "IE.ITEM_ESTOQUE IE_ITEM_ESTOQUE, IE.ITEM_ESTOQUE_PUB IE_ITEM_ESTOQUE_PUB, "
                        "IE.DES_ITEM_ESTOQUE IE_DES_ITEM_ESTOQUE, PKI.QUANTIDADE, "
                        "cast(0 as numeric(12,3)) DISPONIVEL "
                        "from PEC_KIT PK join PEC_KIT_ITEM PKI "
                        "on (PKI.EMPRESA = PK.EMPRESA and PKI.KIT = PK.KIT) "
                        "join PEC_ITEM_ESTOQUE IE "
                        "on (IE.EMPRESA = PKI.EMPRESA and IE.ITEM_ESTOQUE = PKI.ITEM_ESTOQUE) "
                        "where PK.EMPRESA = :Empresa and PK.KIT = :Kit "
                        "order by IE.ITEM_ESTOQUE_PUB")},
        {QStringLiteral("ItensPromo"), QString()},
        {QStringLiteral("SelPeca2"), QString()},
        {QStringLiteral("MensagemRec2"), QString()},
        {QStringLiteral("CustoRentabilidade"),
         QStringLiteral("select * from GER_CUSTO_RENTABILIDADE "
                        "order by EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES")},
        {QStringLiteral("CustoRentabilidadeLote"),
         QStringLiteral("select * from GER_CUSTO_RENTABILIDADE_LOTE "
                        "order by EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES, LOTE_ECONOMICO")},
        {QStringLiteral("ObjetivoDepartamento"),
         QStringLiteral("select * from GER_OBJETIVO_DEPARTAMENTO "
                        "order by EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES")},
    };
}
