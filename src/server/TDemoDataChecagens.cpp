/*
 * Writes the demo rows for the sales, workshop, purchasing and fiscal checks as one fixed table of
 * SQL statements with bound values, run in array order. A single schema check at the top decides
 * whether any of it runs. Rows that others refer to come first: conditions 1 and 40 are inserted
 * before the workshop and proposal payments that name them, and the FOR_PARAMETRO row is created
 * if missing before it is updated. The updates of GER_REVENDA and condition 30 change nothing when
 * their row is absent.
 */
#include "TDemoDataChecagens.h"

#include "TServerCatalog.h"
#include "TSqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

void PreencheDemoChecagens(TSqliteDatabase &db)
{
    // As the rest of the demo: only on a schema that has these tables and
    // columns (the time zone and the fiscal-device table come last).
    const auto revenda = TServerCatalog::FindTable(db, QStringLiteral("GER_REVENDA"));
    // A missing GER_REVENDA, a missing FUSO_HORARIO column or a missing GER_DADOS_PAF_ECF ends the
    // fill before any write; the statements below do not check their own tables.
    if (!revenda || !revenda->Find(QStringLiteral("FUSO_HORARIO")) ||
        !TServerCatalog::FindTable(db, QStringLiteral("GER_DADOS_PAF_ECF")))
        return;
    // Delivery date for VEI_AGENDA_ENTREGA: fifteen days after the current date, at midnight, so
    // it always lies ahead of whenever the demo is filled.
    const QDateTime entrega(QDate::currentDate().addDays(15), QTime(0, 0));
    // Each '?' in Sql takes the next entry of Valores, so the counts must agree: the GER_CST row
    // has two marks and two strings, and rows without marks have an empty list. The amounts add up
    // as the inline notes say: 200 + 300 = 500 on the workshop service, 20000 + 60000 = 80000 on
    // the proposal.
    const struct {
        const char *Sql;
        QVariantList Valores;
    } linhas[] = {
        {"UPDATE GER_REVENDA SET FUSO_HORARIO = 180 WHERE EMPRESA = 1 AND REVENDA = 1", {}},
        {"UPDATE FAT_CONDICAO_PAGAMENTO SET TIPO_PAGTO = 'C', BLOQUEIA_CREDITO = 'S' "
         "WHERE EMPRESA = 1 AND CONDICAO = 30",
         {}},
        {"INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO, TIPO_PAGTO, "
         "BLOQUEIA_CREDITO) VALUES (1, 1, ?, 'D', 'N')",
         {QStringLiteral("À vista")}},
        {"INSERT INTO FAT_CONDICAO_PAGAMENTO (EMPRESA, CONDICAO, DES_CONDICAO, TIPO_PAGTO, "
         "BLOQUEIA_CREDITO) VALUES (1, 40, ?, 'A', 'N')",
         {QStringLiteral("Adiantamento do cliente")}},
        // Workshop service of contact 1: cash and the advance; proposal 1:
        // cash and 30/60/90.
        {"INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONDICAO, VALOR) "
         "VALUES (1, 1, 1, 1, 1, 200)",
         {}},
        {"INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONDICAO, VALOR) "
         "VALUES (1, 1, 1, 2, 40, 300)",
         {}},
        {"INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 1, 1, 1, 20000)", {}},
        {"INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 1, 2, 30, 60000)", {}},
        {"INSERT INTO VEI_AGENDA_ENTREGA VALUES (1, 1, 1, ?)", {entrega}},
        {"INSERT OR IGNORE INTO FOR_PARAMETRO (EMPRESA, REVENDA) VALUES (1, 1)", {}},
        {"UPDATE FOR_PARAMETRO SET NUMERO_DN = '12345', UTILIZA_SALES_FORCE = 'S' "
         "WHERE EMPRESA = 1 AND REVENDA = 1",
         {}},
        {"INSERT INTO FOR_SALES_PEDIDO VALUES ('12345', 1, 'Open', NULL, NULL)", {}},
        // Purchasing budget 1 of origin 1, department 1: 10000.00, 500.00
        // taken by an entry, 4 x 250.00 requested and approved.
        {"INSERT INTO GMA_ORIGEM VALUES (1, 1, ?, 'S')", {QStringLiteral("Compras")}},
        {"INSERT INTO GMA_ORCAMENTO VALUES (1, 1, 1, ?, 'P')", {QStringLiteral("Manutenção")}},
        {"INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 1, 1, 1, 0, 10000)", {}},
        {"INSERT INTO GMA_ORCAMENTO_LCTOS VALUES (1, 1, 1, 1, 1, 1, '-', 500)", {}},
        {"INSERT INTO GMA_SOLICITACAO VALUES (1, 1, 1, 1, 1, NULL, 1)", {}},
        {"INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 1, 1, 4, 250, 2, NULL)", {}},
        {"INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 1, 1, 1, 3, NULL)", {}},
        {"INSERT INTO GER_PARAM_CORINGA VALUES ('ENVIA_CBSIBSIS_SIMPLES_NACIONA', 'R', 1, 1, 'N')",
         {}},
        {"INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB, "
         "DESCRICAO_CLASSIF_TRIB) VALUES (1, 'CBS', '000', ?, 1, ?)",
         {QStringLiteral("Tributação integral"), QStringLiteral("Tributação integral")}},
        {"INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, DES_CODFISCAL, "
         "INDTOT) VALUES (1, 1, 5102, ?, 1)",
         {QStringLiteral("Venda de mercadoria")}},
        {"INSERT INTO GER_DADOS_PAF_ECF VALUES ('SP', 'd41d8cd98f00b204e9800998ecf8427e')", {}},
    };
    // Statements run strictly in array order; moving a row ahead of the rows it names would break
    // those links.
    for (const auto &l : linhas)
        db.ExecuteNative(QString::fromUtf8(l.Sql), l.Valores);
}
