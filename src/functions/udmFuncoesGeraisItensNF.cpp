/*
 * Builds, as text only, the SELECT that lists one invoice's items of one kind; nothing runs here.
 * RetornaSQLItensDaNF maps the kind letter P, L, S or V to index 0 to 3, to the item table's alias
 * and to its FROM clause. ListaColunas turns kColunas into the column list for that index.
 * JuncaoCapa and JuncaoCFO add the joins to the invoice header, customer, transaction type and
 * fiscal operation. Because every kind yields the same column names in the same order, a caller
 * can read the rows of any kind with the same code.
 */
#include "udmFuncoesGerais.h"

#include "SqlQuote.h"

#include <array>

namespace
{

// One column of the item rows: its name and its source for parts, free
// description, services and vehicles, in that order. A source that is the
// column itself (alias and name alike) is written bare, any other gets the
// name as its alias, so every kind gives the same column names.
struct TColunaItem {
    // The output column name; a source whose text after the first dot equals it is written without
    // an alias.
    const char *nome;
    // The sources, indexed by the kind number 0 to 3 that RetornaSQLItensDaNF chooses. Each is a
    // column, an expression, a subquery or a literal such as "0".
    std::array<const char *, 4> fonte;
};

// Every kind selects these columns in this order. VAL_IPI comes twice (the
// raw value, then with 0 for null): the data packet names the second
// VAL_IPI_1.
const TColunaItem kColunas[] = {
    {"EMPRESA", {"FMI.EMPRESA", "FMDL.EMPRESA", "FMS.EMPRESA", "FMV.EMPRESA"}},
    {"REVENDA", {"FMI.REVENDA", "FMDL.REVENDA", "FMS.REVENDA", "FMV.REVENDA"}},
    {"ITEM_ESTOQUE", {"FMI.ITEM_ESTOQUE", "0", "0", "0"}},
    {"ORDEM", {"FMI.ORDEM", "FMDL.ORDEM", "FMS.ORDEM", "FMV.ORDEM"}},
    {"CODIGO_ITEM", {"FMI.ITEM_ESTOQUE", "FMDL.CODIGO_ITEM", "FMS.SERVICO", "FMV.VEICULO"}},
    {"QUANTIDADE", {"FMI.QUANTIDADE", "FMDL.QUANTIDADE", "FMS.QUANTIDADE", "1"}},
    {"VALOR_ITEM",
     {"coalesce(FMI.VAL_TOTAL_NOTA_ITEM, 0) - coalesce(FMI.VAL_DESCONTO, 0) + "
      "coalesce(FMI.VAL_FRETE, 0) + coalesce(FMI.VAL_SEGURO, 0) + coalesce(FMI.VAL_EMBALAGEM, 0) + "
      "coalesce(FMI.VAL_ENCARGOS_FINANCEIROS, 0)",
      "coalesce(FMDL.VAL_TOTAL_NOTA_ITEM, 0) - coalesce(FMDL.VAL_DESCONTO, 0) + "
      "coalesce(FMDL.VAL_FRETE, 0) + coalesce(FMDL.VAL_SEGURO, 0) + "
      "coalesce(FMDL.VAL_EMBALAGEM, 0) + coalesce(FMDL.VAL_ENCARGOS_FINANCEIROS, 0)",
      "coalesce(FMS.VAL_NOTA_TOTAL, 0) - coalesce(FMS.VAL_DESCONTO, 0)",
      "coalesce(FMV.VAL_TOTAL, 0) - coalesce(FMV.VAL_DESCONTO, 0) + coalesce(FMV.VAL_FRETE, 0) + "
      "coalesce(FMV.VAL_SEGURO, 0) + coalesce(FMV.VAL_ENCARGOS_FINANCEIROS, 0)"}},
    // The poverty-fund term of every kind falls back to 0, so that an item
    // without either poverty-fund value keeps its other taxes.
    {"VAL_IMPOSTOS",
     {"coalesce(FMI.VAL_ICMS, 0) + coalesce(FMI.VAL_ICMS_FRETE_SEGURO, 0) + "
      "coalesce(FMI.VAL_PIS, 0) + coalesce(FMI.VAL_COFINS, 0) + coalesce(FMI.VAL_PIS_OUTROS, 0) + "
      "coalesce(FMI.VAL_COFINS_OUTROS, 0) + "
      "coalesce(FMI.VAL_ICMS_COMB_POBREZA, coalesce(FMI.VAL_FCP_OUTROS, 0))",
      "coalesce(FMDL.VAL_ICMS, 0) + coalesce(FMDL.VAL_ICMS_FRETE_SEGURO, 0) + "
      "coalesce(FMDL.VAL_ISSQN, 0) + coalesce(FMDL.VAL_ISS_RETIDO, 0) + "
      "coalesce(FMDL.VAL_PIS, 0) + coalesce(FMDL.VAL_COFINS, 0) + "
      "coalesce(FMDL.VAL_ICMS_COMB_POBREZA, coalesce(FMDL.VAL_FCP_OUTROS, 0))",
      "coalesce(FMS.VAL_ICMS, 0) + coalesce(FMS.VAL_ISSQN, 0) + coalesce(FMS.VAL_ISS_RETIDO, 0) + "
      "coalesce(FMS.VAL_PIS, 0) + coalesce(FMS.VAL_COFINS, 0)",
      "coalesce(FMV.VAL_ICMS, 0) + coalesce(FMV.VAL_ICMS_FRETE_SEGURO, 0) + "
      "coalesce(FMV.VAL_PIS, 0) + coalesce(FMV.VAL_COFINS, 0) + coalesce(FMV.VAL_PIS_OUTROS, 0) + "
      "coalesce(FMV.VAL_COFINS_OUTROS, 0) + "
      "coalesce(FMV.VAL_ICMS_COMB_POBREZA, coalesce(FMV.VAL_FCP_OUTROS,0))"}},
    {"POSICAO_FISCAL", {"PIE.POSICAO_FISCAL", "FMDL.POSICAO_FISCAL", "0", "VEI.POSICAO_FISCAL"}},
    {"VAL_IPI", {"FMI.VAL_IPI", "FMDL.VAL_IPI", "0", "FMV.VAL_IPI"}},
    {"NBS_SERVICO",
     {"0",
      "(case when FMDL.COD_NBS is null then coalesce((select CAT.COD_NBS from "
      "OFI_CATEGORIA_SERVICO CAT where CAT.EMPRESA = FMDL.EMPRESA and CAT.CATEGORIA_SERVICO = "
      "FMDL.CATEGORIA),0) else FMDL.COD_NBS end)",
      "CAT.COD_NBS", "0"}},
    {"CLIENTE", {"FMC.CLIENTE", "FMC.CLIENTE", "FMC.CLIENTE", "FMC.CLIENTE"}},
    {"DTA_ENTRADA_SAIDA",
     {"FMC.DTA_ENTRADA_SAIDA", "FMC.DTA_ENTRADA_SAIDA", "FMC.DTA_ENTRADA_SAIDA",
      "FMC.DTA_ENTRADA_SAIDA"}},
    {"CONTADOR", {"FMC.CONTADOR", "FMC.CONTADOR", "FMC.CONTADOR", "FMC.CONTADOR"}},
    {"NUMERO_NOTA_FISCAL",
     {"FMC.NUMERO_NOTA_FISCAL", "FMC.NUMERO_NOTA_FISCAL", "FMC.NUMERO_NOTA_FISCAL",
      "FMC.NUMERO_NOTA_FISCAL"}},
    {"SERIE_NOTA_FISCAL",
     {"FMC.SERIE_NOTA_FISCAL", "FMC.SERIE_NOTA_FISCAL", "FMC.SERIE_NOTA_FISCAL",
      "FMC.SERIE_NOTA_FISCAL"}},
    {"ORDEM_DEVOLUCAO", {"FMI.ORDEM_DEVOLUCAO", "0", "0", "FMV.ORDEM"}},
    {"NFE_REFERENCIAL_CHAVE_ACESSO",
     {"FMC.NFE_REFERENCIAL_CHAVE_ACESSO", "FMC.NFE_REFERENCIAL_CHAVE_ACESSO",
      "FMC.NFE_REFERENCIAL_CHAVE_ACESSO", "FMC.NFE_REFERENCIAL_CHAVE_ACESSO"}},
    {"NFE_CHAVE_ACESSO",
     {"FMC.NFE_CHAVE_ACESSO", "FMC.NFE_CHAVE_ACESSO", "FMC.NFE_CHAVE_ACESSO",
      "FMC.NFE_CHAVE_ACESSO"}},
    {"MODALIDADE", {"FMC.MODALIDADE", "FMC.MODALIDADE", "FMC.MODALIDADE", "FMC.MODALIDADE"}},
    {"TIPO_NF_CREDDEB",
     {"FMC.TIPO_NF_CREDDEB", "FMC.TIPO_NF_CREDDEB", "FMC.TIPO_NF_CREDDEB", "FMC.TIPO_NF_CREDDEB"}},
    {"SOMA_PIS_COFINS",
     {"COALESCE(FMC.SOMA_PIS_COFINS, 'N')", "COALESCE(FMC.SOMA_PIS_COFINS, 'N')",
      "COALESCE(FMC.SOMA_PIS_COFINS, 'N')", "COALESCE(FMC.SOMA_PIS_COFINS, 'N')"}},
    {"ICMSDESONERADO_DESCONTADONOTA",
     {"COALESCE(FMC.ICMSDESONERADO_DESCONTADONOTA, 'N')",
      "COALESCE(FMC.ICMSDESONERADO_DESCONTADONOTA, 'N')",
      "COALESCE(FMC.ICMSDESONERADO_DESCONTADONOTA, 'N')",
      "COALESCE(FMC.ICMSDESONERADO_DESCONTADONOTA, 'N')"}},
    {"TOT_SERVICOS",
     {"coalesce(FMC.TOT_SERVICOS, 0)", "coalesce(FMC.TOT_SERVICOS, 0)",
      "coalesce(FMC.TOT_SERVICOS, 0)", "coalesce(FMC.TOT_SERVICOS, 0)"}},
    {"VAL_ICMS_RETIDO",
     {"coalesce(FMI.VAL_ICMS_RETIDO, 0)", "coalesce(FMDL.VAL_ICMS_RETIDO, 0)", "0",
      "coalesce(FMV.VAL_ICMS_RETIDO, 0)"}},
    {"VAL_PIS_ST",
     {"coalesce(FMI.VAL_PIS_SUBTRIBUTARIA, 0)", "coalesce(FMDL.VAL_PIS_SUBTRIBUTARIA, 0)",
      "coalesce(FMS.VAL_PIS_SUBTRIBUTARIA, 0)", "coalesce(FMV.VAL_PIS_SUBTRIBUTARIA, 0)"}},
    {"VAL_COFINS_ST",
     {"coalesce(FMI.VAL_COFINS_SUBST_TRIBUTARIA, 0)", "coalesce(FMDL.VAL_COFINS_SUBTRIBUTARIA, 0)",
      "coalesce(FMS.VAL_COFINS_SUBTRIBUTARIA, 0)", "coalesce(FMV.VAL_COFINS_SUBTRIBUTARIA, 0)"}},
    {"VAL_ICMS_COMO_DESCONTO",
     {"coalesce(FMI.VAL_ICMS_COMO_DESCONTO, 0)", "coalesce(FMDL.VAL_ICMS_COMO_DESCONTO, 0)", "0",
      "coalesce(FMV.ICMS_DESONERADO, 0)"}},
    {"VAL_FCP_ST",
     {"coalesce(FMI.VAL_FCP_ST, 0)", "coalesce(FMDL.VAL_FCP_ST, 0)", "0",
      "coalesce(FMV.VAL_FCP_ST, 0)"}},
    {"VAL_IPI",
     {"coalesce(FMI.VAL_IPI, 0)", "coalesce(FMDL.VAL_IPI, 0)", "0", "coalesce(FMV.VAL_IPI, 0)"}},
    {"TIPO", {"FTT.TIPO", "FTT.TIPO", "FTT.TIPO", "FTT.TIPO"}},
    {"SUBTIPO_TRANSACAO",
     {"FTT.SUBTIPO_TRANSACAO", "FTT.SUBTIPO_TRANSACAO", "FTT.SUBTIPO_TRANSACAO",
      "FTT.SUBTIPO_TRANSACAO"}},
    {"NF_AJUSTE_ESTORNO",
     {"COALESCE(FMC.NF_AJUSTE_ESTORNO,'N')", "COALESCE(FMC.NF_AJUSTE_ESTORNO,'N')",
      "COALESCE(FMC.NF_AJUSTE_ESTORNO,'N')", "COALESCE(FMC.NF_AJUSTE_ESTORNO,'N')"}},
    {"TIPO_TRANSACAO",
     {"FMC.TIPO_TRANSACAO", "FMC.TIPO_TRANSACAO", "FMC.TIPO_TRANSACAO", "FMC.TIPO_TRANSACAO"}},
    {"CALCULAICMS_NAOGRAVA_NANF",
     {"FCO.CALCULAICMS_NAOGRAVA_NANF", "FCO.CALCULAICMS_NAOGRAVA_NANF", "'N'",
      "FCO.CALCULAICMS_NAOGRAVA_NANF"}},
    {"VALOR_ICMS_AUX_OUTROS",
     {"FMI.VALOR_ICMS_AUX_OUTROS", "FMDL.VALOR_ICMS_AUX_OUTROS", "0", "FMV.VALOR_ICMS_AUX_OUTROS"}},
    {"VAL_ITEM_IMPORTADOS",
     {"coalesce(FMI.IMPOSTO_IMPORTACAO,0) + coalesce(FMI.VAL_TXSISCOMEX,0) + "
      "coalesce(FMI.VAL_AFRMM,0) + coalesce(FMI.VAL_DESP_ADUANEIRA,0)",
      "0", "0",
      "coalesce(FMV.IMPOSTO_IMPORTACAO,0) + coalesce(FMV.VAL_DESP_ADUANEIRA,0) + "
      "coalesce(FMV.VAL_AFRMM,0)"}},
    {"VAL_IMPOSTOS_IMPORTADOS",
     {"coalesce(FMI.VAL_IPI,0)", "coalesce(FMDL.VAL_ISSQN,0) + coalesce(FMDL.VAL_IPI,0)",
      "coalesce(FMS.VAL_ISSQN,0)", "coalesce(FMV.VAL_IPI,0)"}},
    {"CODIGO_LIVROFISCAL",
     {"FCO.CODIGO_LIVROFISCAL", "FCO.CODIGO_LIVROFISCAL", "FCO.CODIGO_LIVROFISCAL",
      "FCO.CODIGO_LIVROFISCAL"}},
    {"INDTOT", {"FMI.INDTOT", "FMDL.INDTOT", "FMS.INDTOT", "FMV.INDTOT"}},
};

// The transaction type's and the customer's columns every kind ends with.
const char *const kColunasFinais = "FTT.UTILIZA_VEICULOS, FTT.UTILIZA_VEICULOS_USADOS, FC.FISJUR, "
                                   "FC.INDICADOR_IE, FC.PRODUTOR_RURAL, "
                                   "FC.PRODUTOR_RURAL_OPT_FOLHAPAG, "
                                   "FC.PRODUTOR_RURAL_SEM_CONTRA_NOTA, FC.EH_MEI";

// tipo must be 0 to 3, since it indexes the std::array without a bounds check; the one caller only
// passes those values. For example, "FMI.EMPRESA" goes bare, "FMI.ITEM_ESTOQUE" becomes
// "FMI.ITEM_ESTOQUE CODIGO_ITEM", and "coalesce(FMC.TOT_SERVICOS, 0)" gets its alias because
// "TOT_SERVICOS, 0)" follows the dot.
QString ListaColunas(int tipo)
{
    QString lista;
    for (const TColunaItem &c : kColunas) {
        const QString fonte = QLatin1String(c.fonte[size_t(tipo)]);
        const QString nome = QLatin1String(c.nome);
        const qsizetype ponto = fonte.indexOf(u'.');
        // ponto > 0 requires a dot after the first character, so a source without a dot, such as
        // the literal "0", always gets the name as alias, as in "0 ITEM_ESTOQUE".
        const bool colunaPropria = ponto > 0 && fonte.mid(ponto + 1) == nome;
        lista +=
            QStringLiteral("       %1%2,\n").arg(fonte, colunaPropria ? QString() : u' ' + nome);
    }
    // Every kColunas line ends in a comma because kColunasFinais closes the list, so the last line
    // before FROM has none.
    return lista + QStringLiteral("       ") + QLatin1String(kColunasFinais) + u'\n';
}

// The header joined to the item table `a` on the invoice's six key columns.
QString JuncaoCapa(const QString &a)
{
    // All three joins are inner: an item without its header, the header's customer or its
    // transaction type drops out of the result. One arg fills every %1, so all six key columns
    // compare against the same item alias.
    return QStringLiteral("inner join FAT_MOVIMENTO_CAPA FMC on FMC.EMPRESA = %1.EMPRESA "
                          "and FMC.REVENDA = %1.REVENDA "
                          "and FMC.NUMERO_NOTA_FISCAL = %1.NUMERO_NOTA_FISCAL "
                          "and FMC.SERIE_NOTA_FISCAL = %1.SERIE_NOTA_FISCAL "
                          "and FMC.TIPO_TRANSACAO = %1.TIPO_TRANSACAO "
                          "and FMC.CONTADOR = %1.CONTADOR\n"
                          "inner join FAT_CLIENTE FC on FC.CLIENTE = FMC.CLIENTE\n"
                          "inner join FAT_TIPO_TRANSACAO FTT on FTT.TIPO_TRANSACAO = "
                          "FMC.TIPO_TRANSACAO\n")
        .arg(a);
}

// tipoJuncao picks the join kind: "inner" drops items with no matching fiscal-operation row, while
// "left" keeps them with null FCO columns.
QString JuncaoCFO(const QString &tipoJuncao, const QString &a)
{
    return QStringLiteral("%1 join FAT_CODFISCAL_OPERACAO FCO on FCO.EMPRESA = %2.EMPRESA "
                          "and FCO.REVENDA = %2.REVENDA "
                          "and FCO.CODFISCAL_OPERACAO = %2.CODFISCAL_OPERACAO\n")
        .arg(tipoJuncao, a);
}

} // namespace

// Returns an empty string for any kind other than P, L, S or V, so a caller must check it before
// running. Each branch's FROM defines every alias that kind's sources use, e.g. PIE for parts'
// POSICAO_FISCAL, CAT for services' NBS_SERVICO and VEI for vehicles' POSICAO_FISCAL.
QString TdmFuncoesGerais::RetornaSQLItensDaNF(int PNumeroNota, const QString &PSerieNota,
                                              const QString &PTipoTransacao,
                                              const QString &PTipoItem, int PContadorNota,
                                              int iPfEmpresa, int iPfRevenda)
{
    int tipo = -1;
    QString alias, origem;
    // Kind letters are compared exactly, so a lower-case "p" falls through to the empty result.
    if (PTipoItem == u"P") {
        tipo = 0;
        alias = QStringLiteral("FMI");
        // The stock item is a left join, so a part with no stock row stays, with a null
        // POSICAO_FISCAL.
        origem = QStringLiteral("FAT_MOVIMENTO_ITEM FMI\n"
                                "left join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = FMI.EMPRESA "
                                "and PIE.ITEM_ESTOQUE = FMI.ITEM_ESTOQUE\n") +
                 JuncaoCapa(alias) + JuncaoCFO(QStringLiteral("inner"), alias);
    } else if (PTipoItem == u"L") {
        tipo = 1;
        alias = QStringLiteral("FMDL");
        // Free-description items match the stock item through ITEM_ESTOQUE_PUB = CODIGO_ITEM
        // rather than through ITEM_ESTOQUE.
        origem = QStringLiteral("FAT_MOVIMENTO_DESC_LIVRE FMDL\n"
                                "left join PEC_ITEM_ESTOQUE PIE on PIE.EMPRESA = FMDL.EMPRESA "
                                "and PIE.ITEM_ESTOQUE_PUB = FMDL.CODIGO_ITEM\n") +
                 JuncaoCapa(alias) + JuncaoCFO(QStringLiteral("inner"), alias);
    } else if (PTipoItem == u"S") {
        tipo = 2;
        alias = QStringLiteral("FMS");
        // OFI_SERVICO, OFI_MAODEOBRA and OFI_CATEGORIA_SERVICO are left joins, so a service
        // missing any of them stays. Services are the only kind that takes the fiscal operation as
        // a left join too.
        origem = QStringLiteral("FAT_MOVIMENTO_SERVICO FMS\n") + JuncaoCapa(alias) +
                 QStringLiteral("left join OFI_SERVICO SERV on SERV.EMPRESA = FMS.EMPRESA "
                                "and SERV.SERVICO = FMS.SERVICO\n"
                                "left join OFI_MAODEOBRA MO on MO.EMPRESA = SERV.EMPRESA "
                                "and MO.MAODEOBRA = SERV.MAODEOBRA\n"
                                "left join OFI_CATEGORIA_SERVICO CAT on CAT.EMPRESA = SERV.EMPRESA "
                                "and CAT.CATEGORIA_SERVICO = SERV.CATEGORIA_SERVICO\n") +
                 JuncaoCFO(QStringLiteral("left"), alias);
    } else if (PTipoItem == u"V") {
        tipo = 3;
        alias = QStringLiteral("FMV");
        // VEI_VEICULO is an inner join, so a vehicle item with no vehicle row is left out.
        origem = QStringLiteral("FAT_MOVIMENTO_VEICULO FMV\n"
                                "inner join VEI_VEICULO VEI on VEI.EMPRESA = FMV.EMPRESA "
                                "and VEI.VEICULO = FMV.VEICULO\n") +
                 JuncaoCapa(alias) + JuncaoCFO(QStringLiteral("inner"), alias);
    } else {
        return QString();
    }
    // The filter uses the item table's six keys, the same ones the header join matches. The
    // multi-argument arg fills %1 to %7 in one pass, so a '%' inside a quoted series is not
    // substituted again. Series and transaction type go through QuotedStr; the rest are numbers.
    return QStringLiteral("select\n") + ListaColunas(tipo) + QStringLiteral("from ") + origem +
           QStringLiteral("where %1.EMPRESA = %2\n"
                          "  and %1.REVENDA = %3\n"
                          "  and %1.NUMERO_NOTA_FISCAL = %4\n"
                          "  and %1.SERIE_NOTA_FISCAL = %5\n"
                          "  and %1.TIPO_TRANSACAO = %6\n"
                          "  and %1.CONTADOR = %7")
               .arg(alias, QString::number(iPfEmpresa), QString::number(iPfRevenda),
                    QString::number(PNumeroNota), QuotedStr(PSerieNota), QuotedStr(PTipoTransacao),
                    QString::number(PContadorNota));
}
