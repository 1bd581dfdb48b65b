#include "TDemoDataVerificacoes.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

void PreencheDemoVerificacoes(TSqliteDatabase &db)
{
    // As the rest of the demo: only on a schema that has these tables.
    const auto usuario = TServerCatalog::FindTable(db, QStringLiteral("GER_USUARIO"));
    if (!usuario || !usuario->Find(QStringLiteral("TIPO_TELA_SOLICITACAO")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("PEC_ARMAZENAGEM")))
        return;
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    const struct {
        const char *Sql;
        QVariantList Valores;
    } linhas[] = {
        // The demo invoices' customers, with the usual flags.
        {"INSERT OR IGNORE INTO FAT_CLIENTE (CLIENTE, NOME, BLOQUEADO_PARA_DESCONTO) "
         "VALUES (?, ?, 'N')",
         {501, QStringLiteral("Cliente Pessoa Física")}},
        {"INSERT OR IGNORE INTO FAT_CLIENTE (CLIENTE, NOME, BLOQUEADO_PARA_DESCONTO) "
         "VALUES (?, ?, 'N')",
         {502, QStringLiteral("Cliente Pessoa Jurídica")}},
        {"INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO) VALUES (?, ?, ?)",
         {1, 30, QStringLiteral("30/60/90 dias")}},
        // The manager approved 1500.00 on condition 30 for the billing clerk.
        {"INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_SOLIC, USUARIO_APROV, "
         "DTA_SOLICITACAO, DESCRICAO, APROVADO, CONTATO, FUNCAO, CONDICAO, VAL_APROVADO, "
         "VAL_SOLICITADO) VALUES (1, 1, 1, 2, 3, ?, ?, 'S', 1, 10, 30, 1500, 1500)",
         {hoje, QStringLiteral("Condição de pagamento em 3 vezes")}},
        // A discount request still waiting for him.
        {"INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_SOLIC, USUARIO_APROV, "
         "DTA_SOLICITACAO, DESCRICAO, CONTATO, FUNCAO, PER_SOLICITADO) "
         "VALUES (1, 1, 2, 2, 3, ?, ?, 2, 20, 8)",
         {hoje, QStringLiteral("Desconto de 8% em peças")}},
        {"UPDATE GER_USUARIO SET TIPO_TELA_SOLICITACAO = 'L' WHERE USUARIO = 2", {}},
        // Ten filters sold and kept in store; four already left at the
        // counter, six remain.
        {"INSERT OR IGNORE INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO, "
         "ARMAZENAGEM) VALUES ('A21', ?, 'S', 'S')",
         {QStringLiteral("Venda de peças armazenadas")}},
        {"INSERT INTO PEC_ARMAZENAGEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, "
         "TIPO_TRANSACAO, CONTADOR, ITEM_ESTOQUE, DTA_VENDA, QTDE_VENDIDA, CLIENTE) "
         "VALUES (1, 1, 1201, '1', 'A21', 1, 1001, ?, 10, 501)",
         {hoje}},
        {"INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, QUANTIDADE, "
         "EMPRESA_REFERENCIAL_ARMAZ, REVENDA_REFERENCIAL_ARMAZ, NOTA_FISCAL_REFERENCIAL_ARMAZ, "
         "SERIE_REFERENCIAL_ARMAZ, TRANSACAO_REFERENCIAL_ARMAZ, CONTADOR_REFERENCIAL_ARMAZ) "
         "VALUES (1, 1, 1, 1001, 4, 1, 1, 1201, '1', 'A21', 1)",
         {}},
    };
    for (const auto &l : linhas)
        db.ExecuteNative(QString::fromUtf8(l.Sql), l.Valores);
}
