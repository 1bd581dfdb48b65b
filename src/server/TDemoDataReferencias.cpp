#include "TDemoDataReferencias.h"

#include "EServerError.h"
#include "TSqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace
{

void Executa(TSqliteDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    // A refusal raises ESqliteError, an EServerError the fill reports.
    db.ExecuteNative(sql, valores);
}

// A row of `tabela` with its own key columns and values, pointing at the
// invoice given by number, series, transaction type and counter of
// company 1, dealership 1.
void Referencia(TSqliteDatabase &db, const QString &tabela, const QStringList &proprias,
                const QVariantList &valores, int numero, const QString &serie,
                const QString &transacao, int contador)
{
    QStringList colunas{QStringLiteral("EMPRESA"), QStringLiteral("REVENDA")};
    colunas << proprias
            << QStringList{QStringLiteral("NUMERO_NOTA_FISCAL"),
                           QStringLiteral("SERIE_NOTA_FISCAL"), QStringLiteral("TIPO_TRANSACAO"),
                           QStringLiteral("CONTADOR")};
    QVariantList todos{1, 1};
    todos << valores << QVariantList{numero, serie, transacao, contador};
    Executa(db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, colunas.join(QStringLiteral(", ")),
                     QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            todos);
}

} // namespace

void PreencheReferenciasDemo(TSqliteDatabase &db)
{
    // The sale invoice 1001, series "1", type V21, counter 1: every table
    // that can refer to an invoice refers to it once.
    const int n = 1001;
    const QString s = QStringLiteral("1");
    const QString t = QStringLiteral("V21");
    const int c = 1;
    const auto um = [&](const char *tabela, QStringList proprias, QVariantList valores) {
        Referencia(db, QLatin1String(tabela), proprias, valores, n, s, t, c);
    };
    um("VWB_PEDIDO_RECEBIDO", {"PEDIDO"}, {501});
    um("VEI_RETORNO", {"RETORNO"}, {11});
    um("OFI_FICHA_LOCACAO", {"FICHA_LOCACAO"}, {21});
    um("LOC_CONTRATO_MOVIMENTO", {"CONTRATO", "SEQUENCIA"}, {31, 1});
    um("CMC_MOVIMENTO_REQUISICAO", {"REQUISICAO"}, {41});
    um("VWB_PEDIDO_TERCEIRO", {"PEDIDO"}, {502});
    um("VWB_PEDIDO_PENDENTE", {"PEDIDO"}, {503});
    um("FAT_MOVIMENTO_NFE", {"CHAVE_ACESSO"},
       {QStringLiteral("43261211222333000181550010000010011000010010")});
    um("FAT_MOVIMENTO_NFE_HISTORICO", {"SEQUENCIA", "MENSAGEM"},
       {1, QStringLiteral("Autorizado o uso da NF-e")});
    um("FAT_NFE_EVENTO", {"SEQUENCIA_EVENTO", "TIPO_EVENTO"}, {1, QStringLiteral("110110")});
    um("FAT_MOVIMENTO_IMPOSTOS", {"IMPOSTO", "BASE_CALCULO", "VAL_IMPOSTO"},
       {QStringLiteral("ICMS"), 95500.0, 11460.0});
    um("GMA_RELACAO_PEDIDO_NOTA", {"PEDIDO"}, {601});
    um("GMA_RELACAO_SOLICITACAO_NOTA", {"SOLICITACAO"}, {701});
    um("FAT_NOTAS_VENDEDOR", {"VENDEDOR", "PERC_COMISSAO"}, {12, 1.5});
    um("OFI_FICHA_MOVIMENTO", {"FICHA", "SEQUENCIA"}, {81, 1});
    um("VWB_PEDIDO", {"PEDIDO"}, {504});
    um("VEI_FICHA_INDIVIDUAL_VEICULO", {"FICHA", "VEICULO"}, {91, 7001});
    um("VWB_VENDA_NORMAL_NF", {"PEDIDO"}, {505});
    um("VEI_NOTA_FRETE", {"NOTA_FRETE"}, {101});
    um("FCA_NFSE", {"NUMERO_NFSE"}, {2026001});
    um("FAT_PARAMETROS_IMPORTACAO_XML", {"IMPORTACAO", "ARQUIVO"},
       {111, QStringLiteral("nfe-1001.xml")});
    um("TOY_RECEBIMENTO_NFE", {"RECEBIMENTO"}, {121});
    um("JUN_MOVIMENTO_ESTOQUE", {"MOVIMENTO"}, {131});
    um("SIS_LOG_DETALHADO", {"LOG_DETALHADO", "TEXTO"},
       {141, QStringLiteral("Nota emitida, com vírgula, 'aspas' e\nquebra de linha")});
    um("PEC_MOV_GEST_DESCARTE", {"MOVIMENTO"}, {151});
    // The vehicle order names the billing dealership in a column of its own.
    Executa(db,
            QStringLiteral("INSERT INTO VEI_PEDIDO (EMPRESA, REVENDA, PEDIDO, "
                           "REVENDA_NOTA_FISCAL, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, "
                           "TIPO_TRANSACAO, CONTADOR, VAL_PEDIDO) VALUES (1, 1, 161, 1, ?, ?, ?, "
                           "?, 95500)"),
            {n, s, t, c});
    // The sold vehicle: bought on the return invoice 1004, sold on 1001,
    // its freight on none.
    Executa(db,
            QStringLiteral("INSERT INTO VEI_VEICULO (VEICULO, CHASSI, EMPRESA_NFENTRADA, "
                           "REVENDA_NFENTRADA, NUMERO_NOTA_NFENTRADA, SERIE_NOTA_NFENTRADA, "
                           "TIPO_TRANSACAO_NFENTRADA, CONTADOR_NFENTRADA, EMPRESA_NFSAIDA, "
                           "REVENDA_NFSAIDA, NUMERO_NOTA_NFSAIDA, SERIE_NOTA_FISCAL_NFSAIDA, "
                           "TIPO_TRANSACAO_NFSAIDA, CONTADOR_NFSAIDA) VALUES (7001, "
                           "'9BWZZZ377VT004251', 1, 1, 1004, '1', 'E11', 1, 1, 1, ?, ?, ?, ?)"),
            {n, s, t, c});

    // A second counter of the same number, which a key change of counter 1
    // leaves alone, and a cancelled invoice, which the key change refuses.
    const QDateTime dia(QDate::currentDate().addDays(-2), QTime(0, 0));
    Executa(
        db,
        QStringLiteral("INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                       "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, CONTATO, "
                       "DTA_DOCUMENTO, TOT_SERVICOS) VALUES (1, 1, ?, ?, ?, ?, ?, 501, 2, ?, 0)"),
        {n, s, t, 2, QStringLiteral("F"), dia});
    Executa(db,
            QStringLiteral("INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                           "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, CONTATO, "
                           "DTA_DOCUMENTO, TOT_SERVICOS) VALUES (1, 1, 1005, '1', 'V21', 1, 'C', "
                           "502, 3, ?, 0)"),
            {dia});
    for (const QVariantList &nota : {QVariantList{n, s, t, 2}, QVariantList{1005, s, t, 1}})
        Executa(db,
                QStringLiteral("INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, "
                               "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                               "ORDEM, ITEM_ESTOQUE, QUANTIDADE, PRECO_UNITARIO) VALUES (1, 1, ?, "
                               "?, ?, ?, 1, 1001, 1.5, 33.3333)"),
                nota);

    // Invoices refer to one another by the referred invoice's own series,
    // commas included.
    Executa(db, QStringLiteral("UPDATE FAT_MOVIMENTO_CAPA SET NF_REFERENCIAL_SERIE = 'U,1' WHERE "
                               "EMPRESA = 1 AND REVENDA = 1 AND NUMERO_NOTA_FISCAL = 1004 AND "
                               "NF_REFERENCIAL_NOTA = 1003"));
}
