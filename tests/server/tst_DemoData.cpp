/*
 * Checks that TDemoData::Fill fills a fixture database with demo invoices and the rows that refer
 * to them. It also checks that Fill copes with company, dealership and user tables whose form the
 * test replaces, and that a failed fill leaves nothing behind. Each slot builds its own
 * TServerFixture and may seed extra SQL before opening the database. It then calls Fill with an
 * error string and checks the result through DbValue queries of counts and values. The invoice
 * test calls Fill twice, so it also covers a second run on rows that already exist.
 */
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "ZDUtils01.h"

#include <QTest>

// The demo rows: invoices the key change can work on, and companies,
// dealerships and users in whatever form the schema has their tables.
class TestDemoData : public QObject
{
    Q_OBJECT

private slots:
    void invoicesWithTheirRows()
    {
        // A fresh fixture per slot; the exact counts below assume the database holds only what
        // this slot's Fill wrote.
        TServerFixture fixture;
        auto db = fixture.OpenDatabase();
        QString error;
        // Fill reports failure through its return value and the error string, and qPrintable puts
        // that message into the test's failure report.
        QVERIFY2(TDemoData::Fill(*db, &error), qPrintable(error));
        // Six issued invoices to renumber, the web store's sale with its
        // fulfilment invoice and the tax-reform parts invoice with its
        // return at the second company.
        QCOMPARE(DbValue(*db, QStringLiteral(
                                  "select count(*) from FAT_MOVIMENTO_CAPA where STATUS = 'F'")),
                 QVariant(qint64(10)));
        // Every invoice has items; vehicles and services where sold.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from FAT_MOVIMENTO_CAPA C where not "
                                             "exists (select 1 from FAT_MOVIMENTO_ITEM I where "
                                             "I.EMPRESA = C.EMPRESA and I.REVENDA = C.REVENDA and "
                                             "I.NUMERO_NOTA_FISCAL = C.NUMERO_NOTA_FISCAL and "
                                             "I.SERIE_NOTA_FISCAL = C.SERIE_NOTA_FISCAL and "
                                             "I.TIPO_TRANSACAO = C.TIPO_TRANSACAO and I.CONTADOR = "
                                             "C.CONTADOR)")),
                 QVariant(qint64(0)));
        // Exactly two vehicle rows and two service rows exist, so only the invoices that sold
        // vehicles or services carry them, not every invoice.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from FAT_MOVIMENTO_VEICULO")),
                 QVariant(qint64(2)));
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from FAT_MOVIMENTO_SERVICO")),
                 QVariant(qint64(2)));
        // The return refers to the parts invoice by its own series, comma
        // included.
        QCOMPARE(DbValue(*db, QStringLiteral("select NF_REFERENCIAL_SERIE || '/' || "
                                             "NF_REFERENCIAL_NOTA from FAT_MOVIMENTO_CAPA where "
                                             "TIPO_TRANSACAO = 'E11'")),
                 QVariant(QStringLiteral("U,1/1003")));
        // The comma must survive as stored: exactly one invoice header has series 'U,1', the parts
        // invoice that the E11 return points to.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from FAT_MOVIMENTO_CAPA where "
                                             "SERIE_NOTA_FISCAL = 'U,1'")),
                 QVariant(qint64(1)));
        // Every table that refers to an invoice refers to the sale 1001/1/V21
        // counter 1; its counter 2 and a cancelled invoice stand beside it.
        for (const char *tabela : {"VWB_PEDIDO_RECEBIDO",
                                   "VEI_RETORNO",
                                   "OFI_FICHA_LOCACAO",
                                   "LOC_CONTRATO_MOVIMENTO",
                                   "CMC_MOVIMENTO_REQUISICAO",
                                   "VWB_PEDIDO_TERCEIRO",
                                   "VWB_PEDIDO_PENDENTE",
                                   "FAT_MOVIMENTO_NFE",
                                   "FAT_MOVIMENTO_NFE_HISTORICO",
                                   "FAT_NFE_EVENTO",
                                   "FAT_MOVIMENTO_IMPOSTOS",
                                   "VEI_PEDIDO",
                                   "GMA_RELACAO_PEDIDO_NOTA",
                                   "GMA_RELACAO_SOLICITACAO_NOTA",
                                   "FAT_NOTAS_VENDEDOR",
                                   "OFI_FICHA_MOVIMENTO",
                                   "VWB_PEDIDO",
                                   "VEI_FICHA_INDIVIDUAL_VEICULO",
                                   "VWB_VENDA_NORMAL_NF",
                                   "VEI_NOTA_FRETE",
                                   "FCA_NFSE",
                                   "FAT_PARAMETROS_IMPORTACAO_XML",
                                   "TOY_RECEBIMENTO_NFE",
                                   "JUN_MOVIMENTO_ESTOQUE",
                                   "SIS_LOG_DETALHADO",
                                   "PEC_MOV_GEST_DESCARTE"})
            QVERIFY2(DbValue(*db, QStringLiteral("select count(*) from %1 where NUMERO_NOTA_FISCAL "
                                                 "= 1001 and SERIE_NOTA_FISCAL = '1' and "
                                                 "TIPO_TRANSACAO = 'V21' and CONTADOR = 1")
                                      .arg(QLatin1String(tabela))) == QVariant(qint64(1)),
                     tabela);
        // The vehicle sold on invoice 1001 records that sale's number and counter 1 in its
        // exit-invoice columns, not counter 2.
        QCOMPARE(
            DbValue(*db, QStringLiteral("select count(*) from VEI_VEICULO where "
                                        "NUMERO_NOTA_NFSAIDA = 1001 and CONTADOR_NFSAIDA = 1")),
            QVariant(qint64(1)));
        // The subquery orders rows by invoice number and then counter, and each row becomes
        // counter followed by status. Invoice 1001 gives 1F and 2F and cancelled invoice 1005
        // gives 1C, joined as "1F 2F 1C".
        QCOMPARE(DbValue(*db, QStringLiteral("select group_concat(CONTADOR || STATUS, ' ') from "
                                             "(select CONTADOR, STATUS from FAT_MOVIMENTO_CAPA "
                                             "where NUMERO_NOTA_FISCAL in (1001, 1005) order by "
                                             "NUMERO_NOTA_FISCAL, CONTADOR)")),
                 QVariant(QStringLiteral("1F 2F 1C")));
        // A second fill finds invoices and writes nothing.
        QVERIFY(TDemoData::Fill(*db, &error));
        // The item count stays at 14 after the second Fill; had that call inserted the invoices
        // again, this count would be larger.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from FAT_MOVIMENTO_ITEM")),
                 QVariant(qint64(14)));
    }

    // Replaces the schema's company, dealership and user tables with narrower ones that have
    // required columns of their own, and checks that Fill fits its rows to them.
    void usersAndCompaniesInTheTablesTheSchemaHas()
    {
        // Seed runs before OpenDatabase, so the tables Fill sees are the ones created here.
        TServerFixture fixture;
        // Tables of the test's own make in place of the schema's.
        QVERIFY(fixture.Seed(QStringLiteral(R"(
            DROP TABLE GER_USUARIO;
            DROP TABLE GER_REVENDA;
            DROP TABLE GER_EMPRESA;
            CREATE TABLE GER_EMPRESA (EMPRESA NUMBER(5) NOT NULL PRIMARY KEY, NOME VARCHAR2(60));
            CREATE TABLE GER_REVENDA (EMPRESA NUMBER(5) NOT NULL, REVENDA NUMBER(5) NOT NULL,
                NOME_FANTASIA VARCHAR2(60), UF CHAR(2), TROCA_SENHA_PERIODICA CHAR(1) NOT NULL,
                PRIMARY KEY (EMPRESA, REVENDA));
            CREATE TABLE GER_USUARIO (USUARIO NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(60),
                SENHA VARCHAR2(200), ATIVO CHAR(1), BLOQUEADO CHAR(1),
                UTILIZAR_SESSAO_UNICA CHAR(1) NOT NULL, DTA_CADASTRO DATE NOT NULL);
        )")));
        auto db = fixture.OpenDatabase();
        QString error;
        // The replaced tables declare TROCA_SENHA_PERIODICA, UTILIZAR_SESSAO_UNICA and
        // DTA_CADASTRO as NOT NULL, so this insert fails unless Fill supplies values for them.
        QVERIFY2(TDemoData::Fill(*db, &error), qPrintable(error));
        // Two companies and three dealerships; the single UF value checked next belongs to company
        // 2's dealership.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_EMPRESA")),
                 QVariant(qint64(2)));
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_REVENDA")),
                 QVariant(qint64(3)));
        QCOMPARE(DbValue(*db, QStringLiteral("select UF from GER_REVENDA where EMPRESA = 2")),
                 QVariant(QStringLiteral("PR")));
        // A required column the demo does not know gets a plain value (the
        // head office's password policy is the demo's own).
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_REVENDA where "
                                             "TROCA_SENHA_PERIODICA = 'N'")),
                 QVariant(qint64(2)));
        // Of the three dealerships, two get the plain 'N', while the head office, company 1 and
        // dealership 1, keeps the demo's own 'S'.
        QCOMPARE(DbValue(*db, QStringLiteral("select TROCA_SENHA_PERIODICA from GER_REVENDA "
                                             "where EMPRESA = 1 and REVENDA = 1")),
                 QVariant(QStringLiteral("S")));
        // The three everyday users, beside those of the sign-in's states.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_USUARIO where ATIVO = 'S' "
                                             "and BLOQUEADO = 'N' and DTA_CADASTRO is not null "
                                             "and USUARIO < 10")),
                 QVariant(qint64(3)));
        // Ten users carry a registration date, and three of those numbered below 10 are also
        // active and unblocked. The rest cover the sign-in states.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_USUARIO where "
                                             "DTA_CADASTRO is not null")),
                 QVariant(qint64(10)));
        // Passwords are stored in the client's cipher form.
        QCOMPARE(DLL_DeCript(DbValue(*db, QStringLiteral("select SENHA from GER_USUARIO where "
                                                         "USUARIO = 1"))
                                 .toString()),
                 QLatin1String(TDemoData::SenhaDemo));
    }

    // Checks that a failure partway through Fill undoes the whole fill and returns the database's
    // message.
    void aFailedFillWritesNothing()
    {
        // The trigger is created before the database is opened, so it is in place when Fill
        // inserts invoice 1003.
        TServerFixture fixture;
        // The trigger refuses the third invoice.
        QVERIFY(fixture.Seed(QStringLiteral(R"(
            CREATE TRIGGER RECUSA_DEMO BEFORE INSERT ON FAT_MOVIMENTO_CAPA
                WHEN NEW.NUMERO_NOTA_FISCAL = 1003
            BEGIN SELECT RAISE(ABORT, 'nota recusada'); END;
        )")));
        auto db = fixture.OpenDatabase();
        QString error;
        // Fill must return false instead of stopping the test, and the error must carry the
        // trigger's RAISE text.
        QVERIFY(!TDemoData::Fill(*db, &error));
        QVERIFY2(error.contains(QStringLiteral("nota recusada")), qPrintable(error));
        // No invoice headers remain, not even those inserted before 1003 was refused, so the fill
        // is undone as a whole.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from FAT_MOVIMENTO_CAPA")),
                 QVariant(qint64(0)));
        // Contacts are empty too, so no rows are left behind in tables other than the invoices.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from CAC_CONTATO")),
                 QVariant(qint64(0)));
    }
};

OMBRIL_TEST(TestDemoData)
#include "tst_DemoData.moc"
