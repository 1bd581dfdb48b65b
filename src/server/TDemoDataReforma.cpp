#include "TDemoDataReforma.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QString>
#include <QVariantList>

void PreencheDemoReforma(TSqliteDatabase &db)
{
    if (!TServerCatalog::FindTable(db, QStringLiteral("FAT_CEP")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("GER_PARAM_CORINGA")) ||
        !TServerCatalog::HasColumn(db, QStringLiteral("FAT_CLIENTE"),
                                   QStringLiteral("ENQUADRADO_NO_SIMPLES")) ||
        !TServerCatalog::HasColumn(db, QStringLiteral("FAT_MOVIMENTO_IMPOSTOS"),
                                   QStringLiteral("ID_MOV_IMP")))
        return;
    // The part, its fiscal operation and customer 703 come with the fiscal
    // demo rows.
    TSqlResult r;
    db.ExecuteNative(QStringLiteral("SELECT count(*) FROM PEC_ITEM_ESTOQUE WHERE EMPRESA = 2 AND "
                                    "ITEM_ESTOQUE = 9001"),
                     {}, &r);
    if (r.Rows.value(0).value(0).toLongLong() == 0)
        return;
    const QString chave = QStringLiteral("41261244555666000199550010000030101000030107");
    const struct {
        const char *Sql;
        QVariantList Valores;
    } linhas[] = {
        // The dealership's own record, outside Simples Nacional, taxed
        // under the normal regime, homologation environment.
        {"INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, ENQUADRADO_NO_SIMPLES) "
         "VALUES (704, ?, 'J', 'N')",
         {QStringLiteral("Auto Sul Veículos S.A.")}},
        {"UPDATE GER_REVENDA SET CLIENTE = 704, NFE_AMBIENTE = 2, LUCRO_PRESUMIDO = 'N', "
         "COD_REGIME_TRIBUTARIO = 3, PERMITE_ALTERAR_ENDERECO_NF = 'N' "
         "WHERE EMPRESA = 2 AND REVENDA = 1",
         {}},
        {"INSERT INTO GER_PARAM_CORINGA (PARAMETRO, NIVEL, EMPRESA, REVENDA, VALOR) "
         "VALUES ('REFORMA_HOM_FACULTATIVO', 'R', 2, 1, '01/01/2026')",
         {}},
        // Customer 703 receives in Curitiba; 705 is abroad.
        {"INSERT INTO FAT_CEP (CEP, UF, COD_MUNICIPIO, MUNICIPIO) "
         "VALUES ('80010-000', 'PR', '4106902', 'Curitiba')",
         {}},
        {"UPDATE FAT_CLIENTE SET CATEGORIA = 1, ENDERECO_MALA = 1, CEP_ENTREGA = '80010-000', "
         "MUNICIPIO_ENTREGA = 'Curitiba' WHERE CLIENTE = 703",
         {}},
        {"INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA) "
         "VALUES (705, ?, 'J', 2, 1, 'EX')",
         {QStringLiteral("Importadora del Plata")}},
        // A parts invoice of four filters and the return of two of them.
        {"INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO, "
         "SUBTIPO_TRANSACAO) VALUES ('D22', ?, 'E', 'D')",
         {QStringLiteral("Devolução de venda de peças")}},
        {"INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, OPERACAO, "
         "NFE_CHAVE_ACESSO) VALUES (2, 1, 3010, '1', 'F21', 1, 'F', 703, 5102, ?)",
         {chave}},
        {"INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, "
         "PRECO_UNITARIO, VAL_TOTAL_NOTA_ITEM, CODFISCAL_OPERACAO) "
         "VALUES (2, 1, 3010, '1', 'F21', 1, 1, 9001, 4, 45.5, 182, 5102)",
         {}},
        {"INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, OPERACAO, "
         "NFE_REFERENCIAL_CHAVE_ACESSO) VALUES (2, 1, 3011, '1', 'D22', 1, 'F', 703, 5102, ?)",
         {chave}},
        {"INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
         "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, "
         "PRECO_UNITARIO, VAL_TOTAL_NOTA_ITEM, CODFISCAL_OPERACAO) "
         "VALUES (2, 1, 3011, '1', 'D22', 1, 1, 9001, 2, 45.5, 91, 5102)",
         {}},
    };
    for (const auto &l : linhas)
        db.ExecuteNative(QString::fromUtf8(l.Sql), l.Valores);
}
