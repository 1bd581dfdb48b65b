#include "TDemoDataSelecaoPecas.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

void PreencheDemoSelecaoPecas(TSqliteDatabase &db)
{
    const auto operacao = TServerCatalog::FindTable(db, QStringLiteral("FAT_CODFISCAL_OPERACAO"));
    const auto cliente = TServerCatalog::FindTable(db, QStringLiteral("FAT_CLIENTE"));
    if (!operacao || !operacao->Find(QStringLiteral("IDENT_DESTINO")) || !cliente ||
        !cliente->Find(QStringLiteral("UF_COBRANCA")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("PEC_PROMOCAO_ITEM")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("PEC_KIT_ITEM")))
        return;
    const QDate hoje = QDate::currentDate();
    const QDateTime inicio(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0));
    const QDateTime fim(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), QTime(0, 0));
    const struct {
        const char *Sql;
        QVariantList Valores;
    } linhas[] = {
        {"INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE, "
         "UNIDADE_MEDIDA, PRECO_PUBLICO_ATUAL, CODIGO_TRIBUTACAO_S, ORIGEM_PECA) "
         "VALUES (1, 9001, 'FO-100', ?, 'PC', 48.90, 1, 0)",
         {QStringLiteral("Filtro de óleo")}},
        {"INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE, "
         "UNIDADE_MEDIDA, PRECO_PUBLICO_ATUAL, CODIGO_TRIBUTACAO_S, ORIGEM_PECA) "
         "VALUES (1, 9002, 'FO-100A', ?, 'PC', 39.50, 1, 2)",
         {QStringLiteral("Filtro de óleo (alternativo)")}},
        {"INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE, "
         "UNIDADE_MEDIDA, PRECO_PUBLICO_ATUAL, CODIGO_TRIBUTACAO_S, ORIGEM_PECA) "
         "VALUES (1, 9003, 'PF-220', ?, 'JG', 320.00, 1, 0)",
         {QStringLiteral("Pastilha de freio dianteira")}},
        {"INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE, "
         "UNIDADE_MEDIDA, PRECO_PUBLICO_ATUAL, CODIGO_TRIBUTACAO_S, ORIGEM_PECA) "
         "VALUES (1, 9004, 'OL-5W30', ?, 'LT', 42.00, 1, 0)",
         {QStringLiteral("Óleo do motor 5W30")}},
        {"INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, QTD_ESTOQUE) "
         "VALUES (1, 1, 9001, 12)",
         {}},
        {"INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, QTD_ESTOQUE) "
         "VALUES (1, 2, 9001, 3)",
         {}},
        {"INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, QTD_ESTOQUE) "
         "VALUES (1, 1, 9002, 20)",
         {}},
        {"INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, QTD_ESTOQUE) "
         "VALUES (1, 1, 9003, 4)",
         {}},
        {"INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, QTD_ESTOQUE) "
         "VALUES (1, 1, 9004, 60)",
         {}},
        {"INSERT INTO PEC_ITEM_ALTERNATIVO (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_REFERENCIADO) "
         "VALUES (1, 9001, 9002)",
         {}},
        {"INSERT INTO PEC_KIT (EMPRESA, KIT, DES_KIT, KIT_ATIVO) VALUES (1, 900, ?, 'S')",
         {QStringLiteral("Revisão 10.000 km")}},
        {"INSERT INTO PEC_KIT_ITEM (EMPRESA, KIT, ITEM_ESTOQUE, QUANTIDADE) VALUES (1, 900, 9001, "
         "1)",
         {}},
        {"INSERT INTO PEC_KIT_ITEM (EMPRESA, KIT, ITEM_ESTOQUE, QUANTIDADE) VALUES (1, 900, 9004, "
         "4)",
         {}},
        // Valid for the parts counter (2) and the workshop (3).
        {"INSERT INTO PEC_PROMOCAO (EMPRESA, REVENDA, PROMOCAO, DES_PROMOCAO, DTA_INICIO, DTA_FIM, "
         "DEPARTAMENTOS_VALIDADE) VALUES (1, 1, 1, ?, ?, ?, ?)",
         {QStringLiteral("Semana do óleo"), inicio, fim, QStringLiteral("'2', '3'")}},
        {"INSERT INTO PEC_PROMOCAO_ITEM (EMPRESA, REVENDA, PROMOCAO, ITEM_ESTOQUE, PRECO_PROMOCAO) "
         "VALUES (1, 1, 1, 9004, 36.90)",
         {}},
        {"UPDATE FAT_CODFISCAL_OPERACAO SET IDENT_DESTINO = '1' "
         "WHERE EMPRESA = 1 AND REVENDA = 1 AND CODFISCAL_OPERACAO = 5102",
         {}},
        {"INSERT OR IGNORE INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, "
         "DES_CODFISCAL, IDENT_DESTINO) VALUES (1, 1, 6102, ?, '2')",
         {QStringLiteral("Venda de mercadoria para outro estado")}},
        {"INSERT OR IGNORE INTO FAT_CLIENTE (CLIENTE, NOME, UF_COBRANCA, UF_ENTREGA) "
         "VALUES (900, ?, 'SC', 'SC')",
         {QStringLiteral("Oficina Litoral Ltda.")}},
    };
    for (const auto &l : linhas)
        db.ExecuteNative(QString::fromUtf8(l.Sql), l.Valores);
}
