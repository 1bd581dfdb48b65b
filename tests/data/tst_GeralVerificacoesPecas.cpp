/*
 * Tests TdmGeral's parts and workshop rules against a seeded database: stored goods still
 * available, reconditioned-part days, the warranty completion minimum and the stock classification
 * block on parts reports. Each test builds a fresh TVerificacoesTeste from kSeed. VerificaArmazem
 * returns SQL that the tests run through cdsAux, while the other methods return a number or a
 * message. Message boxes are captured through TDialogResponder and RespondeCom, which answer OK
 * and keep each box's text and icon, so tests can check both the returned text and what the user
 * would have seen.
 */
#include "VerificacoesTeste.h"

#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// Parts and workshop checks of the general data module against a real
// server, with the message boxes the user would see.

namespace
{

// By the expected rows, sale 1003 (transaction V01, whose ARMAZENAGEM is 'N') and sale 1006 with
// 0.005 stored do not appear.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz'), (5, 'Quinta');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1), (1, 2), (5, 1), (5, 2), (5, 3), (5, 4);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, DIASFAT_RECON) VALUES (100, 'Guarda', 0),
    (101, 'Prazo próprio', 45), (102, 'Sem prazo', NULL);
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO, ARMAZENAGEM) VALUES
    ('A01', 'Venda armazenada', 'S', 'S'), ('V01', 'Venda', 'S', 'N');

-- Stored-goods sales of item 55 (and 56) in company 1.
INSERT INTO PEC_ARMAZENAGEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, ITEM_ESTOQUE, DTA_VENDA, QTDE_VENDIDA, CLIENTE) VALUES
    (1, 1, 1001, '1', 'A01', 1, 55, julianday('2024-03-04'), 10, 100),
    (1, 1, 1002, '1', 'A01', 1, 55, julianday('2024-03-05'), 4, 100),
    (1, 1, 1003, '1', 'V01', 1, 55, julianday('2024-03-06'), 5, 100),
    (1, 2, 1004, '1', 'A01', 1, 55, julianday('2024-03-07'), 3, 100),
    (1, 1, 1005, '1', 'A01', 1, 56, julianday('2024-03-08'), 6, 100),
    (1, 1, 1006, '1', 'A01', 1, 55, julianday('2024-03-09'), 0.005, 100);
-- What left the store: sale 1001 gives 2 at the counter, 1.5 on an issued
-- invoice and 1.5 to a workshop order, so 5 of its 10 remain; sale 1002 was
-- delivered whole at the counter.
INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, QUANTIDADE,
    ITEM_RECON, EMPRESA_REFERENCIAL_ARMAZ, REVENDA_REFERENCIAL_ARMAZ,
    NOTA_FISCAL_REFERENCIAL_ARMAZ, SERIE_REFERENCIAL_ARMAZ, TRANSACAO_REFERENCIAL_ARMAZ,
    CONTADOR_REFERENCIAL_ARMAZ) VALUES
    (1, 1, 900, 55, 2, 'S', 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 901, 56, 3, 'N', 1, 1, 1001, '1', 'A01', 1),
    (1, 2, 902, 55, 1, 'N', 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 903, 55, 4, 'N', 1, 1, 1002, '1', 'A01', 1);
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, STATUS) VALUES
    (1, 1, 2001, '1', 'V01', 1, 'F'), (1, 1, 2002, '1', 'V01', 1, 'C');
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, EMPRESA_REFERENCIAL_ARMAZ,
    REVENDA_REFERENCIAL_ARMAZ, NOTA_FISCAL_REFERENCIAL_ARMAZ, SERIE_REFERENCIAL_ARMAZ,
    TRANSACAO_REFERENCIAL_ARMAZ, CONTADOR_REFERENCIAL_ARMAZ) VALUES
    (1, 1, 2001, '1', 'V01', 1, 1, 55, 1.5, 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 2002, '1', 'V01', 1, 1, 55, 3, 1, 1, 1001, '1', 'A01', 1);
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
    QUANTIDADE, TIPO_LANCAMENTO, SITUACAO, ITEM_RECON, EMPRESA_REFERENCIAL_ARMAZ,
    REVENDA_REFERENCIAL_ARMAZ, NOTA_FISCAL_REFERENCIAL_ARMAZ, SERIE_REFERENCIAL_ARMAZ,
    TRANSACAO_REFERENCIAL_ARMAZ, CONTADOR_REFERENCIAL_ARMAZ) VALUES
    (1, 1, 3001, 3001, 1, 55, 1, 1, 'R', 'S', 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 3001, 3001, 2, 55, 0.5, 1, 'T', 'N', 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 3001, 3001, 3, 55, 2, 1, 'A', 'N', 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 3001, 3001, 4, 55, 2, 2, 'R', 'N', 1, 1, 1001, '1', 'A01', 1),
    (1, 1, 3002, 3002, 1, 55, 1, 1, 'R', 'N', NULL, NULL, NULL, NULL, NULL, NULL);

-- Reconditioned parts on orders of both ordering channels.
INSERT INTO CUM_PARTNET (EMPRESA, REVENDA, PEDIDO, ITEM_ESTOQUE_CUMMINS, ITEM_RECON) VALUES
    (1, 1, 10, 'X1', 'S'), (1, 1, 11, 'X2', 'N');
INSERT INTO CUM_CUMPAS_PEDIDO_ITENS (EMPRESA, REVENDA, PEDIDO, ITEM_ESTOQUE_CUMMINS, ITEM_RECON)
    VALUES (1, 1, 20, 'Y1', 'S'), (1, 1, 21, 'Y2', 'N');

-- Workshop: warranty service types, the minimum and the time worked on
-- service 1 of order 500 (3.5 hours).
INSERT INTO OFI_TIPO_SERVICO (EMPRESA, REVENDA, TIPO_SERVICO, TIPO_SERVICO_OS) VALUES
    (1, 1, 'GAR', 'G'), (1, 1, 'CLI', 'C'), (1, 1, 'INT', 'I'), (1, 2, 'GAR', 'G');
INSERT INTO OFI_PARAMETRO_CDT (EMPRESA, REVENDA, PERC_MIN_TRAB_OS_GAR) VALUES
    (1, 1, 80), (1, 2, 0);
INSERT INTO OFI_CDT (EMPRESA, REVENDA, APONTAMENTO, NRO_OS, SERVICO, HORA_REAL) VALUES
    (1, 1, 1, 500, 1, 2), (1, 1, 2, 500, 1, 1.5), (1, 1, 3, 500, 2, 9), (1, 1, 4, 501, 1, 9);

-- Parts parameters: reconditioned days and the last stock classification.
INSERT INTO PEC_PARAMETRO (EMPRESA, REVENDA, DATA_ENCERRAMENTO, DIASFAT_RECON, DIASAVISO_RECON)
    VALUES (1, 1, julianday('2024-01-15'), 30, 7), (1, 2, julianday('2023-11-30'), NULL, NULL),
    (5, 1, julianday('2023-12-31'), NULL, NULL), (5, 2, julianday('2024-01-31'), NULL, NULL),
    (5, 3, NULL, NULL, NULL);
)";

// %1 takes the comma-separated company.dealership pairs that lack a classification.
const QString kSemClassificacao =
    QStringLiteral("A classificação de itens referente ao período informado não foi realizada "
                   "na(s) revenda(s) [%1]. Esse processo deve ser realizado em Peças > "
                   "Gerenciamento do Estoque > Planejamento > Classificação por Freqüencia e "
                   "Valor.");

// %1 is the configured minimum and %2 the completed percentage, both written with a decimal comma
// and two places, as in "80,00".
const QString kGarantia =
    QStringLiteral("Percentual mínimo de conclusão do serviço em garantia não foi atingido.\r\n"
                   "Parametrizado [%1] - Concluído [%2].\r\n"
                   "Apontamento não pode ser encerrado.");

} // namespace

class TestGeralVerificacoesPecas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TVerificacoesTeste> t;

    TdmGeral &g() { return *t->geral; }

private slots:
    void init()
    {
        t = std::make_unique<TVerificacoesTeste>();
        QVERIFY(t->IniciaVerificacoes(QString::fromUtf8(kSeed)));
    }
    void cleanup() { t.reset(); }

    void verificaArmazem_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("item");
        // Invoice number: quantity sold / quantity still stored.
        QTest::addColumn<QStringList>("vendas");
        QTest::newRow("counter, issued invoice and workshop deliveries")
            << 1 << 55 << QStringList{QStringLiteral("1001: 10 / 5")};
        QTest::newRow("another item") << 1 << 56 << QStringList{QStringLiteral("1005: 6 / 6")};
        QTest::newRow("another dealership")
            << 2 << 55 << QStringList{QStringLiteral("1004: 3 / 3")};
        // Item 57 was never stored, so the query returns no rows.
        QTest::newRow("nothing stored") << 1 << 57 << QStringList{};
    }
    void verificaArmazem()
    {
        QFETCH(int, revenda);
        QFETCH(int, item);
        QFETCH(QStringList, vendas);
        // The SQL is filtered by the application's current dealership, so the rows switch with
        // SetRevenda.
        t->aplicacao->SetRevenda(revenda);
        // The first and last arguments take no part.
        const QString sql = g().VerificaArmazem(1, item, QStringLiteral("B"));
        // Different first and last arguments produce the same SQL text.
        QCOMPARE(g().VerificaArmazem(77, item, QStringLiteral("O")), sql);
        g().cdsAux->Close();
        // Appended to the returned SQL to sort by its third column, giving a fixed order for the
        // comparison.
        g().cdsAux->SetCommandText(sql + QStringLiteral(" order by 3"));
        g().cdsAux->Open();
        QStringList lidas;
        for (g().cdsAux->First(); !g().cdsAux->Eof(); g().cdsAux->Next()) {
            const auto campo = [&](const char *nome) {
                return g().cdsAux->FieldByName(QString::fromLatin1(nome));
            };
            // QString::arg(double) uses the shortest form, so 10.0 prints as "10" and 5.0 as "5",
            // matching the expected strings.
            lidas << QStringLiteral("%1: %2 / %3")
                         .arg(campo("NUMERO_NOTA_FISCAL")->AsInteger())
                         .arg(campo("QUANTIDADE")->AsFloat())
                         .arg(campo("QUANTIDADE_DISP")->AsFloat());
            // Every row returned must be from company 1, the chosen dealership and transaction
            // A01.
            QCOMPARE(campo("EMPRESA")->AsInteger(), 1);
            QCOMPARE(campo("REVENDA")->AsInteger(), revenda);
            QCOMPARE(campo("TIPO_TRANSACAO")->AsString(), QStringLiteral("A01"));
            QVERIFY(campo("DTA_ENTRADA_SAIDA")->AsDateTime().isValid());
        }
        QCOMPARE(lidas, vendas);
    }

    void saleDateIsTheEntryDate()
    {
        g().cdsAux->Close();
        // With first argument 0 and an empty last one, only one stored sale of item 55 is
        // returned, and its entry date is the sale date of invoice 1001.
        g().cdsAux->SetCommandText(g().VerificaArmazem(0, 55, QString()));
        g().cdsAux->Open();
        QCOMPARE(g().cdsAux->RecordCount(), 1);
        QCOMPARE(g().cdsAux->FieldByName(QStringLiteral("DTA_ENTRADA_SAIDA"))->AsDateTime().date(),
                 QDate(2024, 3, 4));
    }

    void verificaRecon_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("contato");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("dias");
        // 7 is the dealership's warning days when the order holds a reconditioned part, and 999
        // when it does not. The contact is an order number for P and C, a counter service for B
        // and a work order for O.
        QTest::newRow("P with reconditioned") << "P" << 1 << 10 << 100 << 7;
        QTest::newRow("P without") << "P" << 1 << 11 << 100 << 999;
        QTest::newRow("C with reconditioned") << "C" << 1 << 20 << 100 << 7;
        QTest::newRow("C without") << "C" << 1 << 21 << 100 << 999;
        QTest::newRow("B with reconditioned") << "B" << 1 << 900 << 100 << 7;
        QTest::newRow("B without") << "B" << 1 << 901 << 100 << 999;
        QTest::newRow("O with reconditioned") << "O" << 1 << 3001 << 100 << 7;
        QTest::newRow("O without") << "O" << 1 << 3002 << 100 << 999;
        // Dealership 2 has no ordering-channel rows for order 10, so it is treated as having no
        // reconditioned part.
        QTest::newRow("P in another dealership") << "P" << 2 << 10 << 100 << 999;
        // Type A returns the dealership's 30 billing days without checking for reconditioned
        // parts.
        QTest::newRow("A without reconditioned still gives days") << "A" << 1 << 11 << 100 << 30;
        QTest::newRow("F gives the warning days") << "F" << 1 << 11 << 100 << 7;
        QTest::newRow("another type counts as present") << "X" << 1 << 11 << 100 << 7;
        // Customer 101's own 45 days replace even the warning days. Customer 100 has 0 and
        // customer 102 NULL, so both fall back to the dealership's value.
        QTest::newRow("the customer's days win") << "P" << 1 << 10 << 101 << 45;
        QTest::newRow("the customer's days win for A") << "A" << 1 << 0 << 101 << 45;
        QTest::newRow("customer days null") << "A" << 1 << 0 << 102 << 30;
        QTest::newRow("unknown customer") << "A" << 1 << 0 << 999 << 30;
        // Dealership 2's parameters are NULL, which gives 0.
        QTest::newRow("parameters null") << "A" << 2 << 0 << 100 << 0;
    }
    void verificaRecon()
    {
        QFETCH(QString, tipo);
        QFETCH(int, revenda);
        QFETCH(int, contato);
        QFETCH(int, cliente);
        QFETCH(int, dias);
        // The argument order is company, dealership, customer, contact, type, which differs from
        // the column order above.
        QCOMPARE(g().VerificaRecon(1, revenda, cliente, contato, tipo), dias);
    }

    void otherTypesAreNotQueried()
    {
        QCOMPARE(g().VerificaRecon(1, 1, 100, 10, QStringLiteral("A")), 30);
        // Consultas counts the queries that mention the given text, so 0 shows type A never looked
        // for reconditioned parts.
        QCOMPARE(t->Consultas(QStringLiteral("ITEM_RECON")), 0);
    }

    void tempoServicoGarantia_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("tipoServ");
        QTest::addColumn<double>("tpr");
        QTest::addColumn<double>("atual");
        QTest::addColumn<QString>("resultado");
        // (0.5 + 3.5) * 100 / 5 = 80
        QTest::newRow("reached") << "RENA" << 1 << "GAR" << 5.0 << 0.5 << QString();
        // (4.49995 + 3.5) * 100 / 10 = 79.9995, within the tolerance
        QTest::newRow("79.9995 against 80 may close")
            << "RENA" << 1 << "GAR" << 10.0 << 4.49995 << QString();
        // (0.5 + 3.5) * 100 / 10 = 40
        QTest::newRow("below the minimum")
            << "RENA" << 1 << "GAR" << 10.0 << 0.5 << kGarantia.arg("80,00", "40,00");
        // Only warranty service types are checked; INT is internal, so no message comes back.
        QTest::newRow("not a warranty service") << "RENA" << 1 << "INT" << 10.0 << 0.5 << QString();
        QTest::newRow("C is no warranty for other brands")
            << "RENA" << 1 << "CLI" << 10.0 << 0.5 << QString();
        // With brand SCA, type C also counts as warranty, so the same shortfall is reported.
        QTest::newRow("brand SCA with C")
            << "SCA" << 1 << "CLI" << 10.0 << 0.5 << kGarantia.arg("80,00", "40,00");
        // Dealership 2's minimum is 0, so nothing can fall short.
        QTest::newRow("no minimum") << "RENA" << 2 << "GAR" << 10.0 << 0.5 << QString();
        // A standard time of zero or below gives 0 completed instead of dividing by it.
        QTest::newRow("standard time 0")
            << "RENA" << 1 << "GAR" << 0.0 << 5.0 << kGarantia.arg("80,00", "0,00");
        QTest::newRow("negative standard time")
            << "RENA" << 1 << "GAR" << -2.0 << 5.0 << kGarantia.arg("80,00", "0,00");
        // The quoted text is sent as a value and matches no service type, so no message comes
        // back.
        QTest::newRow("a quote in the service type is a value")
            << "RENA" << 1 << "G' or '1'='1" << 10.0 << 0.5 << QString();
    }
    void tempoServicoGarantia()
    {
        QFETCH(QString, marca);
        QFETCH(int, revenda);
        QFETCH(QString, tipoServ);
        QFETCH(double, tpr);
        QFETCH(double, atual);
        QFETCH(QString, resultado);
        t->aplicacao->SetMarca(marca);
        TDialogResponder usuario;
        QList<TCaixaVista> vistas;
        RespondeCom(usuario, vistas, QStringLiteral("OK"));
        // The result has its first line break blanked.
        QString esperado = resultado;
        // With no line break, indexOf gives -1, so the empty case is cleared afterwards rather
        // than left to this replace.
        esperado.replace(esperado.indexOf(QStringLiteral("\r\n")), 2, QStringLiteral(" "));
        if (resultado.isEmpty())
            esperado.clear();
        // When not shown, the method only returns the text, and no box appears.
        QCOMPARE(g().VerificaTempoServicoGarantia(1, revenda, 500, 1, tpr, atual, tipoServ, false,
                                                  QString(), QString()),
                 esperado);
        QCOMPARE(usuario.Seen(), 0);
        // Shown, it is the whole message.
        QCOMPARE(g().VerificaTempoServicoGarantia(1, revenda, 500, 1, tpr, atual, tipoServ, true,
                                                  QString(), QString()),
                 esperado);
        // When shown, exactly one warning box appears for a failure, holding the message with its
        // line breaks intact.
        QCOMPARE(vistas.size(), resultado.isEmpty() ? 0 : 1);
        if (!resultado.isEmpty()) {
            QCOMPARE(vistas[0].texto, resultado);
            QCOMPARE(vistas[0].icone, QMessageBox::Warning);
        }
    }

    void theModelPrefixIsInTheDialogOnly()
    {
        TDialogResponder usuario;
        QList<TCaixaVista> vistas;
        RespondeCom(usuario, vistas, QStringLiteral("OK"));
        const QString mensagem = kGarantia.arg("80,00", "40,00");
        const QString resultado = g().VerificaTempoServicoGarantia(
            1, 1, 500, 1, 10.0, 0.5, QStringLiteral("GAR"), true, QStringLiteral("Modelo X1"),
            QStringLiteral("Troca de óleo"));
        // The returned text has only its first line break turned into a space, and the model and
        // labour prefix is absent.
        QCOMPARE(resultado, QStringLiteral("Percentual mínimo de conclusão do serviço em garantia "
                                           "não foi atingido. Parametrizado [80,00] - Concluído "
                                           "[40,00].\r\nApontamento não pode ser encerrado."));
        QCOMPARE(vistas.size(), 1);
        // The dialog starts with the model and labour and a blank line, then the full message.
        QCOMPARE(vistas[0].texto,
                 QStringLiteral("Modelo [Modelo X1] Mão-de-obra [Troca de óleo]\r\n\r\n") +
                     mensagem);
    }

    void bloqueiaRelPecas_data()
    {
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("resultado");
        const QDate jan2024(2024, 1, 31);
        // With company 5, plain numbers in the list become company.dealership pairs. A report
        // ending in a month needs the dealership's last classification to close in that month or
        // later.
        QTest::newRow("dealerships 1 and 2 are 5.1 and 5.2") << jan2024 << "1, 2"
                                                             << "" << kSemClassificacao.arg("5.1");
        // Dealership 5.1 last closed the month before, so it is reported.
        QTest::newRow("December 2023 blocks January 2024") << jan2024 << "1"
                                                           << "" << kSemClassificacao.arg("5.1");
        QTest::newRow("January 2024 does not") << jan2024 << "2"
                                               << "" << QString();
        // When the closing falls in the report's own month, nothing is reported.
        QTest::newRow("a closing in the same month does not") << QDate(2023, 12, 1) << "1"
                                                              << "" << QString();
        // An item that already has a dot is used as a pair. 1.1 closed within the month and 1.2
        // earlier, so only 1.2 is reported.
        QTest::newRow("pairs are used unchanged") << jan2024 << "1.1, 1.2"
                                                  << "" << kSemClassificacao.arg("1.2");
        // 5.3 has a parameter row with no closing date, which counts as never classified.
        QTest::newRow("never classified") << jan2024 << "3"
                                          << "" << kSemClassificacao.arg("5.3");
        QTest::newRow("every one listed") << jan2024 << "1,2,3"
                                          << "" << kSemClassificacao.arg("5.1,5.3");
        // 5.4 has no parameter row at all and is not reported.
        QTest::newRow("a dealership without parameters") << jan2024 << "4"
                                                         << "" << QString();
        // Type B moves the required month one forward, so 5.2, closed in the report's month, now
        // falls short. The message then names the needed period as month/year.
        QTest::newRow("type B moves the month and says which")
            << jan2024 << "2"
            << "B"
            << kSemClassificacao.arg("5.2") +
                   QStringLiteral(" É necessário a classificação do período 2/2024.");
        // One month past December gives month 1 of the next year.
        QTest::newRow("type B at the turn of the year")
            << QDate(2023, 12, 31) << "1"
            << "B"
            << kSemClassificacao.arg("5.1") +
                   QStringLiteral(" É necessário a classificação do período 1/2024.");
        // Type A ignores the list and checks every dealership of the company, reporting 5.1 and
        // 5.3.
        QTest::newRow("type A takes the whole company") << jan2024 << "2"
                                                        << "A" << kSemClassificacao.arg("5.1,5.3");
        // A list of blanks returns nothing, even for type A.
        QTest::newRow("an empty list") << jan2024 << "  "
                                       << "A" << QString();
    }
    void bloqueiaRelPecas()
    {
        QFETCH(QDate, fim);
        QFETCH(QString, lista);
        QFETCH(QString, tipo);
        QFETCH(QString, resultado);
        // The pairs and the type A check are taken from the application's current company.
        t->aplicacao->SetEmpresa(5);
        QCOMPARE(g().BloqueiaRelPecas(fim, lista, tipo), resultado);
    }

    void itemsThatAreNoNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("lista");
        // Each list holds an item that is not a number or a number pair.
        QTest::newRow("a statement after a dealership") << "1;delete from PEC_PARAMETRO";
        QTest::newRow("a condition in a pair") << "5.1 or 1=1";
        QTest::newRow("a word among dealerships") << "1,x";
    }
    void itemsThatAreNoNumbersAreRefused()
    {
        QFETCH(QString, lista);
        t->aplicacao->SetEmpresa(5);
        const QString erro =
            ErroDe([&] { g().BloqueiaRelPecas(QDate(2024, 1, 31), lista, QString()); });
        // The refusal comes as an error whose text names the non-numeric value.
        QVERIFY2(erro.contains(QStringLiteral("Valor não numérico em filtro SQL")),
                 qPrintable(erro));
        // The table still holds its 5 rows, and no query on DATA_ENCERRAMENTO ran, so the list is
        // refused before any query is sent.
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from PEC_PARAMETRO")).toInt(), 5);
        QCOMPARE(t->Consultas(QStringLiteral("DATA_ENCERRAMENTO")), 0);
    }
};

OMBRIL_TEST(TestGeralVerificacoesPecas)
#include "tst_GeralVerificacoesPecas.moc"
