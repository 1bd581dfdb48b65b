/*
 * Writes the fiscal demo rows as one fixed table of parameterised SQL statements run in array
 * order, after a schema check that must pass in full. The rows fall into three groups: the
 * interstate sale to customer 701 under operation 6108 with per-state rates, the tax-reform CST
 * rows and reference 1 that ties transaction E21, category 2 and state SP to supplier 702's
 * purchases, and company 2's sale F21 with its fulfilment invoice N21 for customer 703. Rows are
 * ordered so that each key is inserted before the rows that name it.
 */
#include "TDemoDataFiscais.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

void PreencheDemoFiscais(TSqliteDatabase &db)
{
    // Three tables and two columns are checked, the columns being the ones the updates below
    // write; if any is missing the function returns before the first write, so a schema gets all
    // of these rows or none. The other tables named below are not checked here.
    if (!TServerCatalog::FindTable(db, QStringLiteral("FAT_CFOP_UF")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("FAT_REF_CST_UF")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("PEC_CATEGORIA")) ||
        !TServerCatalog::HasColumn(db, QStringLiteral("PEC_PARAMETRO"),
                                   QStringLiteral("TIPO_TRANSACAO_NFFULFILL")) ||
        !TServerCatalog::HasColumn(db, QStringLiteral("GER_REVENDA"),
                                   QStringLiteral("PCT_PARTILHA_ICMS_INTER")))
        return;
    // The F21 sale is dated two days back and the N21 fulfilment invoice one day back, both at
    // midnight, so the invoice always follows the sale it delivers; each date fills the
    // entry/exit, document and processing columns of its own invoice.
    const QDateTime anteontem(QDate::currentDate().addDays(-2), QTime(0, 0));
    const QDateTime ontem(QDate::currentDate().addDays(-1), QTime(0, 0));
    // Bound values follow the '?' marks in order. For SC the destination rate 17 minus the
    // interstate 12 leaves 5 points, and SP's row adds 2 in ALIQ_ICMS_COMB_POBRE. Both invoice
    // items hold 2 × 45.5 = 91, so the fulfilment invoice repeats the sale line for line; only the
    // sale item carries order 88001 and only the sale has INTEGRACAO_LIVRO_FISCAL 'S'. CPF and
    // CNPJ are bound as 64-bit integers because 11- and 14-digit numbers exceed the 32-bit range.
    const struct {
        const char *Sql;
        QVariantList Valores;
    } linhas[] = {
        // Interstate sale from the head office in RS: the whole difference
        // goes to the destination state, computed on a single base.
        {"UPDATE GER_REVENDA SET PCT_PARTILHA_ICMS_INTER = 100, "
         "FORMA_CALC_IMPOSTOS_NT2015_03 = 'F' WHERE EMPRESA = 1 AND REVENDA = 1",
         {}},
        {"INSERT INTO FAT_CATEGORIA_CLIENTE (CATEGORIA, DES_CATEGORIA, CONSUMIDOR_FINAL) "
         "VALUES (1, ?, 'S')",
         {QStringLiteral("Consumidor final")}},
        {"INSERT INTO FAT_CATEGORIA_CLIENTE (CATEGORIA, DES_CATEGORIA, CONSUMIDOR_FINAL) "
         "VALUES (2, ?, 'N')",
         {QStringLiteral("Revendedor")}},
        {"INSERT INTO CAC_FORMA_CONTATO (EMPRESA, FORMA_CONTATO, DES_FORMA_CONTATO, "
         "INDICADOR_PRESENCA) VALUES (1, 1, ?, '1')",
         {QStringLiteral("Presencial")}},
        {"INSERT INTO CAC_FORMA_CONTATO (EMPRESA, FORMA_CONTATO, DES_FORMA_CONTATO, "
         "INDICADOR_PRESENCA) VALUES (1, 2, ?, '2')",
         {QStringLiteral("Internet")}},
        {"UPDATE CAC_CONTATO SET FORMA_CONTATO = 1 WHERE EMPRESA = 1 AND REVENDA = 1", {}},
        // Customer 701 buys online and lives in Santa Catarina.
        {"INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA, "
         "UF_COBRANCA) VALUES (701, ?, 'F', 1, 1, 'SC', 'SC')",
         {QStringLiteral("Consumidor de Santa Catarina")}},
        {"INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF) VALUES (701, ?)", {Q_INT64_C(52998224725)}},
        {"INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, "
         "DES_CODFISCAL, ALIQ_DIFERIMENTO_ICMS) VALUES (1, 1, 6108, ?, 0)",
         {QStringLiteral("Venda a não contribuinte de outro estado")}},
        {"INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, "
         "ALIQ_ICMS_UF_DESTINO, ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) "
         "VALUES (1, 1, 6108, 'SC', 17, 12, 0, 0)",
         {}},
        {"INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, "
         "ALIQ_ICMS_UF_DESTINO, ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) "
         "VALUES (1, 1, 6108, 'SP', 18, 12, 2, 0)",
         {}},

        // Tax-reform CST: full taxation for CBS/IBS (also the regular
        // group) and for IS, and the reference of parts bought from a
        // distributor in SP.
        {"INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB, "
         "DESCRICAO_CLASSIF_TRIB, IND_G_TRIB_REGULAR) VALUES (21, 'CI', '000', ?, 100001, ?, 1)",
         {QStringLiteral("Tributação integral"), QStringLiteral("Tributação integral")}},
        {"INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB, "
         "DESCRICAO_CLASSIF_TRIB) VALUES (22, 'SI', '000', ?, 100001, ?)",
         {QStringLiteral("Tributação integral"), QStringLiteral("Tributação integral")}},
        {"INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO) "
         "VALUES ('E21', ?, 'E')",
         {QStringLiteral("Compra de peças")}},
        {"INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA, "
         "UF_COBRANCA) VALUES (702, ?, 'J', 2, 1, 'SP', 'SP')",
         {QStringLiteral("Distribuidora de Peças Paulista")}},
        {"INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, CGC, INSCRICAO_ESTADUAL) VALUES (702, ?, ?)",
         {Q_INT64_C(22333444000181), QStringLiteral("110042490114")}},
        {"INSERT INTO FAT_REF_CST (ID_REFERENCIA_CST, DESCRICAO) VALUES (1, ?)",
         {QStringLiteral("Compra de peças de distribuidor paulista")}},
        {"INSERT INTO FAT_REF_CST_TIPO_TRANSACAO (ID_REFERENCIA_CST, TIPO_TRANSACAO) "
         "VALUES (1, 'E21')",
         {}},
        {"INSERT INTO FAT_REF_CST_CATEGORIA (ID_REFERENCIA_CST, CATEGORIA) VALUES (1, 2)", {}},
        {"INSERT INTO FAT_REF_CST_UF (ID_REFERENCIA_CST, UF) VALUES (1, 'SP')", {}},

        // The second company's web store: a part sold as fulfilment
        // (subtype F) and the fulfilment invoice (the dealership's
        // transaction type for it) that delivered it.
        {"INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO, "
         "SUBTIPO_TRANSACAO) VALUES ('F21', ?, 'S', 'F')",
         {QStringLiteral("Venda pela loja virtual")}},
        {"INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO, "
         "SUBTIPO_TRANSACAO) VALUES ('N21', ?, 'S', 'N')",
         {QStringLiteral("Nota de fulfillment")}},
        {"UPDATE PEC_PARAMETRO SET TIPO_TRANSACAO_NFFULFILL = 'N21' "
         "WHERE EMPRESA = 2 AND REVENDA = 1",
         {}},
        {"INSERT INTO PEC_CATEGORIA (EMPRESA, CATEGORIA, DES_CATEGORIA, IDENTIFICACAO) "
         "VALUES (2, 'FIL', ?, 'P')",
         {QStringLiteral("Filtros")}},
        {"INSERT INTO PEC_GRUPO (MARCA, GRUPO, DES_GRUPO) VALUES ('DEM', 1, ?)",
         {QStringLiteral("Filtros")}},
        {"INSERT INTO GER_CODIGO_TRIBUTACAO (EMPRESA, CODIGO_TRIBUTACAO, TIPO_CODIGO, ORIGEM, "
         "CODIGO_CST, OPERACAO_FISCAL) VALUES (2, 1, 'S', 0, '000', '5102')",
         {}},
        {"INSERT INTO PEC_CLASS_FISCAL (CLASSIFICACAO, COD_SEGMENTO_NCM, CEST) "
         "VALUES ('84212300', 1, '0101500')",
         {}},
        {"INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, "
         "DES_ITEM_ESTOQUE, MARCA, GRUPO, CATEGORIA, UNIDADE_MEDIDA, CODIGO_TRIBUTACAO_S, "
         "POSICAO_FISCAL, COD_SEGMENTO_NCM, CEST) "
         "VALUES (2, 9001, 'FLT-9001', ?, 'DEM', 1, 'FIL', 'PC', 1, '84212300', 1, '0101500')",
         {QStringLiteral("Filtro de óleo")}},
        {"INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (2, 1, 9001)", {}},
        {"INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, "
         "DES_CODFISCAL) VALUES (2, 1, 5102, ?)",
         {QStringLiteral("Venda de mercadoria")}},
        {"INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, UF_ENTREGA) VALUES (703, ?, 'F', 'PR')",
         {QStringLiteral("Cliente da loja virtual")}},
        {"INSERT INTO FAT_PESSOA_FISICA (CLIENTE, CPF) VALUES (703, ?)", {Q_INT64_C(11144477735)}},
        {"INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, INTEGRACAO_LIVRO_FISCAL, "
         "CLIENTE, OPERACAO, DTA_ENTRADA_SAIDA, DTA_DOCUMENTO, DTA_PROCESSAMENTO) "
         "VALUES (2, 1, 3001, '1', 'F21', 1, 'F', 'S', 703, 5102, ?, ?, ?)",
         {anteontem, anteontem, anteontem}},
        {"INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, "
         "PRECO_UNITARIO, VAL_TOTAL_NOTA_ITEM, CODFISCAL_OPERACAO, PEDIDO) "
         "VALUES (2, 1, 3001, '1', 'F21', 1, 1, 9001, 2, 45.5, 91, 5102, 88001)",
         {}},
        {"INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, INTEGRACAO_LIVRO_FISCAL, "
         "CLIENTE, OPERACAO, DTA_ENTRADA_SAIDA, DTA_DOCUMENTO, DTA_PROCESSAMENTO) "
         "VALUES (2, 1, 3002, '1', 'N21', 1, 'F', 'N', 703, 5102, ?, ?, ?)",
         {ontem, ontem, ontem}},
        {"INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, "
         "PRECO_UNITARIO, VAL_TOTAL_NOTA_ITEM, CODFISCAL_OPERACAO) "
         "VALUES (2, 1, 3002, '1', 'N21', 1, 1, 9001, 2, 45.5, 91, 5102)",
         {}},
    };
    // Order ties the rows together: category 2 precedes customer 702 and the CST reference, E21
    // precedes its link, N21 is inserted before PEC_PARAMETRO points at it, and the category,
    // group, tax code and NCM class precede item 9001, which precedes both invoices. The three
    // updates change nothing unless their GER_REVENDA, CAC_CONTATO and PEC_PARAMETRO rows already
    // exist.
    for (const auto &l : linhas)
        db.ExecuteNative(QString::fromUtf8(l.Sql), l.Valores);
}
