/*
 * Runs checks on payment conditions, referenced advances, SEFAZ invoice status, the sales-force
 * order update and the purchase budget against one seeded database. initTestCase builds a
 * TFuncoesTeste and loads kSeed through IniciaNaMatriz once for the whole class, so every slot
 * reads the same rows, and f() reaches the functions object that fixture holds. Each data-driven
 * slot pairs a _data table with a body that fetches the columns and compares the result of one
 * call. atualizaPedidoSalesFord writes to the shared data; it is the last slot declared, QTest
 * runs slots in declaration order, and no earlier slot reads the rows it changes.
 */
#include "FuncoesTeste.h"

#include "TestRegistry.h"

#include <QTest>

#include <stdexcept>

// The sales, workshop and budget checks on the real server: payment
// conditions, referenced advances, SEFAZ validation of an operation's
// invoices, the sales-force order status and the purchase budget still
// available.

namespace
{

// SQL run once for the whole class. Company 2 repeats company 1's keys (dealership 1, order 555,
// operations 500 and 504, debit-note kind '06') so the checks show that the other company's rows
// are left out. Contacts are read from OFI_FORMA_PAGAMENTO and proposals from VEI_PAGAMENTO, so
// 1234 stands for different payment rows as a contact and as a proposal.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (2, 1);

INSERT INTO FAT_CONDICAO_PAGAMENTO VALUES (1, 1, 'A vista', 'D', 'N');
INSERT INTO FAT_CONDICAO_PAGAMENTO VALUES (1, 2, 'Crediario', 'C', 'S');
INSERT INTO FAT_CONDICAO_PAGAMENTO VALUES (1, 3, 'Adiantamento', 'A', 'N');
INSERT INTO FAT_CONDICAO_PAGAMENTO VALUES (1, 4, 'Haver', 'H', 'S');
INSERT INTO FAT_CONDICAO_PAGAMENTO VALUES (1, 5, 'Cartao', 'C', 'N');
INSERT INTO FAT_CONDICAO_PAGAMENTO VALUES (1, 6, 'Sem tipo', NULL, 'N');
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONDICAO, VALOR) VALUES (1, 1, 12, 1, 1, 10);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONDICAO, VALOR) VALUES (1, 1, 12, 2, 2, 10);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONDICAO, VALOR) VALUES (1, 1, 12, 3, 3, 10);
INSERT INTO OFI_FORMA_PAGAMENTO (EMPRESA, REVENDA, CONTATO, SEQUENCIA, CONDICAO, VALOR) VALUES (1, 1, 1234, 1, 4, 10);
INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 34, 1, 2, 10);
INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 34, 2, 5, 10);
INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 1234, 1, 1, 10);
INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 1234, 2, 3, 10);
INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 1234, 3, 4, 10);
INSERT INTO VEI_PAGAMENTO VALUES (1, 1, 1234, 4, 6, 10);

INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, STATUS, OPERACAO, MODALIDADE, NFE_CHAVE_ACESSO, NFE_SITUACAO,
    TIPO_NF, TIPO_NF_CREDDEB) VALUES
  (1, 1, 1, '1', 'V21', 1, 'F', 500, 'E', 'CHAVE-ND', 'A', 'E', '06'),
  (1, 1, 2, '1', 'V21', 1, 'F', 500, 'E', 'CHAVE-NC', 'A', 'E', '01'),
  (2, 1, 3, '1', 'V21', 1, 'F', 500, 'E', 'CHAVE-ND2', 'A', 'E', '06'),
  (1, 1, 4, '1', 'V21', 1, 'F', 500, 'N', NULL, 'N', 'S', NULL),
  (1, 1, 5, '1', 'V21', 1, 'F', 501, 'N', NULL, 'A', 'E', NULL),
  (1, 1, 6, '1', 'V21', 1, 'F', 501, 'N', NULL, 'N', 'E', NULL),
  (1, 1, 7, '1', 'V21', 1, 'F', 502, 'N', NULL, 'A', 'E', NULL),
  (1, 1, 8, '1', 'V21', 1, 'C', 502, 'N', NULL, 'N', 'E', NULL),
  (1, 1, 9, '1', 'V21', 1, 'F', 503, 'N', NULL, NULL, 'E', NULL),
  (2, 1, 10, '1', 'V21', 1, 'F', 504, 'N', NULL, 'N', 'E', NULL);

INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, NUMERO_DN, UTILIZA_SALES_FORCE) VALUES (1, 1, 'DN1', 'S');
INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, NUMERO_DN, UTILIZA_SALES_FORCE) VALUES (2, 1, 'DN2', 'S');
INSERT INTO FOR_SALES_PEDIDO VALUES ('DN1', 555, 'Open', NULL, NULL);
INSERT INTO FOR_SALES_PEDIDO VALUES ('DN2', 555, 'Open', NULL, NULL);
INSERT INTO VEI_AGENDA_ENTREGA VALUES (1, 1, 555, julianday('2026-03-10'));
INSERT INTO VEI_AGENDA_ENTREGA VALUES (2, 1, 555, julianday('2026-04-20'));

INSERT INTO GMA_ORIGEM VALUES (1, 10, 'Compras', 'S');
INSERT INTO GMA_ORIGEM VALUES (1, 20, 'Manual', 'N');
INSERT INTO GMA_ORCAMENTO VALUES (1, 1, 100, 'Geral', 'P');
INSERT INTO GMA_ORCAMENTO VALUES (1, 1, 200, 'Reserva', 'P');
INSERT INTO GMA_ORCAMENTO VALUES (1, 1, 300, 'Encerrado', 'F');
INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 100, 10, 5, 0, 1000);
INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 200, 10, 5, 0, 500);
INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 300, 10, 5, 0, 9000);
INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 100, 20, 5, 0, 300);
INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 100, 10, 6, 77, 400);
INSERT INTO GMA_ORCAMENTO_VALORES VALUES (1, 1, 100, 10, 6, 88, 900);
INSERT INTO GMA_ORCAMENTO_LCTOS VALUES (1, 1, 100, 1, 10, 5, '-', 100);
INSERT INTO GMA_ORCAMENTO_LCTOS VALUES (1, 1, 100, 2, 10, 5, '+', 50);
INSERT INTO GMA_ORCAMENTO_LCTOS VALUES (1, 1, 100, 3, 10, 7, '-', 30);
INSERT INTO GMA_ORCAMENTO_LCTOS VALUES (1, 1, 100, 4, 10, 6, '+', 20);
-- Department 5, origin 10: one request on the request's budget, one on the
-- material's; materials outside the listed situations or without approval
-- hold nothing.
INSERT INTO GMA_SOLICITACAO VALUES (1, 1, 1, 10, 5, 77, 100);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 1, 1, 2, 25, 2, NULL);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 1, 2, 1, 100, 3, NULL);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 1, 3, 1, 40, 5, NULL);
INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 1, 1, 1, 7, NULL);
INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 1, 2, 1, 7, NULL);
INSERT INTO GMA_SOLICITACAO VALUES (1, 1, 2, 10, 5, 88, NULL);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 2, 1, 1, 60, 12, 100);
INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 2, 1, 1, 7, NULL);
-- Origin 20 keeps no automatic balance.
INSERT INTO GMA_SOLICITACAO VALUES (1, 1, 5, 20, 5, 77, 100);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 5, 1, 1, 100, 2, NULL);
INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 5, 1, 1, 7, NULL);
-- Department 6: per supplier.
INSERT INTO GMA_SOLICITACAO VALUES (1, 1, 3, 10, 6, 77, 100);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 3, 1, 1, 30, 6, NULL);
INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 3, 1, 1, 7, NULL);
INSERT INTO GMA_SOLICITACAO VALUES (1, 1, 4, 10, 6, 88, 100);
INSERT INTO GMA_SOLICITACAO_MATERIAL VALUES (1, 1, 4, 1, 1, 70, 7, NULL);
INSERT INTO GMA_SOLICITACAO_APROVACAO VALUES (1, 1, 4, 1, 1, 7, NULL);
)";

} // namespace

// Holds the seeded fixture in t from initTestCase to cleanupTestCase; every slot shares it rather
// than building its own.
class TestChecagensFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Dereferences the fixture, so it is only usable while t is set, between initTestCase and
    // cleanupTestCase.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // A failed seed aborts the whole class here, since no slot can run meaningfully without
        // these rows.
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSeed)));
    }
    // Releases the fixture once after the last slot; f() must not be called after this point.
    void cleanupTestCase() { t.reset(); }

    // The counts follow from the seed. D counts rows whose condition kind is set and is not D:
    // contact 12 keeps C and A, giving 2; proposal 34 keeps both C rows, giving 2; proposal 1234
    // keeps A and H, giving 2. B counts conditions with 'S' in the last column. A counts kinds A
    // and H. X counts every row.
    void verificaCondPagto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("contato");
        QTest::addColumn<QString>("proposta");
        QTest::addColumn<int>("esperado");
        // Contact 12: cash, credit blocking, advance.
        QTest::newRow("D, contact") << "D"
                                    << "12"
                                    << "" << 2;
        // Only condition 2 of contact 12 has 'S' in the last column, so B gives 1.
        QTest::newRow("B, contact") << "B"
                                    << "12"
                                    << "" << 1;
        QTest::newRow("A, contact") << "A"
                                    << "12"
                                    << "" << 1;
        // X counts conditions 1, 2 and 3 of contact 12, so 3.
        QTest::newRow("X, contact") << "X"
                                    << "12"
                                    << "" << 3;
        // Proposal 34: credit blocking, card.
        QTest::newRow("D, proposal") << "D"
                                     << ""
                                     << "34" << 2;
        QTest::newRow("B, proposal") << "B"
                                     << ""
                                     << "34" << 1;
        // Proposal 34 has only kind C conditions, so A gives 0.
        QTest::newRow("A, proposal") << "A"
                                     << ""
                                     << "34" << 0;
        QTest::newRow("X, proposal") << "X"
                                     << ""
                                     << "34" << 2;
        // Both given: the proposal alone, never proposal 1234.
        QTest::newRow("A, both") << "A"
                                 << "12"
                                 << "34" << 0;
        // The result is proposal 34's two rows; contact 12's three rows are not added.
        QTest::newRow("X, both") << "X"
                                 << "12"
                                 << "34" << 2;
        // Proposal 1234: cash, advance, credit, no kind (not counted by D).
        QTest::newRow("D, proposal 1234") << "D"
                                          << ""
                                          << "1234" << 2;
        // Proposal 1234 has condition 3 (kind A) and condition 4 (kind H), so A counts both.
        QTest::newRow("A, proposal 1234") << "A"
                                          << ""
                                          << "1234" << 2;
        // X counts all four rows of proposal 1234, including condition 6 whose kind is NULL.
        QTest::newRow("X, proposal 1234") << "X"
                                          << ""
                                          << "1234" << 4;
        // With neither identifier given, the result is 0 rather than an exception.
        QTest::newRow("neither") << "X"
                                 << ""
                                 << "" << 0;
        // Contact 99 is a well-formed number with no payment rows, so it gives 0 and does not
        // throw.
        QTest::newRow("unknown contact") << "X"
                                         << "99"
                                         << "" << 0;
    }
    void verificaCondPagto()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, contato);
        QFETCH(QString, proposta);
        QFETCH(int, esperado);
        QCOMPARE(f().VerificaCondPagto(tipo, contato, proposta), esperado);
    }

    // Each row carries a contact or proposal that is not a plain non-negative integer: a quote, a
    // word, an added condition or a minus sign.
    void verificaCondPagtoRefusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QString>("contato");
        QTest::addColumn<QString>("proposta");
        QTest::newRow("quote in the contact") << "12' or '1'='1"
                                              << "";
        QTest::newRow("word as proposal") << ""
                                          << "CONTATO";
        QTest::newRow("condition as contact") << "12 or 1=1"
                                              << "";
        // The contact 12 is well formed here, so the negative proposal alone must trigger the
        // exception.
        QTest::newRow("negative proposal") << "12"
                                           << "-1";
    }
    void verificaCondPagtoRefusesWhatIsNoNumber()
    {
        QFETCH(QString, contato);
        QFETCH(QString, proposta);
        // The kind is fixed at X because only the two identifiers are under test; the macro fails
        // the row if the call returns normally or throws another type.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f().VerificaCondPagto("X", contato, proposta));
    }

    // Only callers that have an advance condition need a valid key. Contact 12 has condition 3 of
    // kind A, so its key must name a company 1 invoice with TIPO_NF_CREDDEB '06', which is
    // CHAVE-ND. CHAVE-NC has '01', and CHAVE-ND2 has '06' but belongs to company 2.
    void adiantamentoReferenciadoOK_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("contato");
        QTest::addColumn<QString>("proposta");
        QTest::addColumn<bool>("esperado");
        // Proposal 34 has no advance, so even a credit-note key is accepted.
        QTest::newRow("no advance, key not read") << "CHAVE-NC"
                                                  << ""
                                                  << "34" << true;
        // Contact 99 has no payment rows at all, so an empty key still passes.
        QTest::newRow("no advance, empty key") << ""
                                               << "99"
                                               << "" << true;
        QTest::newRow("advance, debit note for it") << "CHAVE-ND"
                                                    << "12"
                                                    << "" << true;
        QTest::newRow("advance, other note") << "CHAVE-NC"
                                             << "12"
                                             << "" << false;
        QTest::newRow("advance, debit note of another company") << "CHAVE-ND2"
                                                                << "12"
                                                                << "" << false;
        // Once an advance exists, an empty key is refused.
        QTest::newRow("advance, empty key") << ""
                                            << "12"
                                            << "" << false;
        // The key with a quote appended matches no invoice, so it does not pass as CHAVE-ND.
        QTest::newRow("advance, key with a quote") << "CHAVE-ND' or '1'='1"
                                                   << "12"
                                                   << "" << false;
    }
    void adiantamentoReferenciadoOK()
    {
        QFETCH(QString, chave);
        QFETCH(QString, contato);
        QFETCH(QString, proposta);
        QFETCH(bool, esperado);
        QCOMPARE(f().AdiantamentoReferenciadoOK(chave, contato, proposta), esperado);
    }

    // For company 1 and dealership 1: operation 500 has notes 1 and 2 with NFE_SITUACAO 'A', and
    // note 4 with 'N' but TIPO_NF 'S', which is not checked. Operation 501 has note 6 with 'N'. In
    // operation 502 the 'N' note 8 has STATUS 'C' and is skipped. In operation 503 note 9 has a
    // null situation, which fails like 'N'.
    void notasOrigemValidadasSefaz_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("all authorised, an exit not") << 1 << 500 << true;
        QTest::newRow("one not authorised") << 1 << 501 << false;
        QTest::newRow("the unauthorised one cancelled") << 1 << 502 << true;
        QTest::newRow("one never sent") << 1 << 503 << false;
        // Company 1 has no invoice on operation 504, and an empty set passes.
        QTest::newRow("no invoice") << 1 << 504 << true;
        // Company 2's note 10 on operation 504 is 'N', so the same operation number fails for that
        // company.
        QTest::newRow("another company's operation") << 2 << 504 << false;
    }
    void notasOrigemValidadasSefaz()
    {
        QFETCH(int, empresa);
        QFETCH(int, operacao);
        QFETCH(bool, esperado);
        // The dealership is fixed at 1 because every seeded invoice uses it.
        QCOMPARE(f().NotasOrigemValidadasSefaz(empresa, 1, operacao), esperado);
    }

    // orcamentoAntes is the in/out budget argument: 0 lets the function pick a budget, and any
    // other number confines it to that one. The request must stay strictly below the balance:
    // 839.99 is granted on budget 100 but 840.0 is not. The full balance is returned, not what
    // remains after the request.
    void verificarValorDisponivelEmpenho_data()
    {
        QTest::addColumn<int>("origem");
        QTest::addColumn<int>("departamento");
        QTest::addColumn<int>("fornecedor");
        QTest::addColumn<double>("solicitado");
        QTest::addColumn<int>("orcamentoAntes");
        QTest::addColumn<double>("disponivel");
        QTest::addColumn<int>("orcamentoDepois");
        // Budget 100, department 5: 1000 - 100 + 50 - (2 x 25 + 60) = 840;
        // budget 200: 500; budget 300 is closed.
        QTest::newRow("general, first budget") << 10 << 5 << 55 << 600.0 << 0 << 840.0 << 100;
        // Department 5's value rows carry 0 as supplier, yet supplier 55 still receives their 840.
        QTest::newRow("general, below the first") << 10 << 5 << 55 << 839.99 << 0 << 840.0 << 100;
        // 840 equals budget 100's balance and exceeds budget 200's 500, and budget 300 is closed,
        // so 0.0 and budget 0 come back.
        QTest::newRow("general, equal to the first") << 10 << 5 << 55 << 840.0 << 0 << 0.0 << 0;
        // Passing 200 skips budget 100 and returns budget 200's own 500.
        QTest::newRow("general, second budget only")
            << 10 << 5 << 55 << 400.0 << 200 << 500.0 << 200;
        // A fixed budget that is too small returns 0.0 but keeps 200 in the budget argument.
        QTest::newRow("general, second budget short")
            << 10 << 5 << 55 << 700.0 << 200 << 0.0 << 200;
        // Budget 300 holds 9000 in GMA_ORCAMENTO_VALORES, but its situation is 'F', so even 1.0
        // gets nothing.
        QTest::newRow("general, closed budget") << 10 << 5 << 55 << 1.0 << 300 << 0.0 << 300;
        // Origin 20 keeps no automatic balance: its request holds nothing.
        QTest::newRow("origin without automatic balance")
            << 20 << 5 << 55 << 0.0 << 0 << 300.0 << 100;
        // Department 6 per supplier: 400 + 20 - 30 and 900 + 20 - 70.
        QTest::newRow("supplier 77") << 10 << 6 << 77 << 100.0 << 0 << 390.0 << 100;
        // The '+' 20 entry for department 6 has no supplier column, so both suppliers gain it; the
        // department 7 '-' 30 entry reaches neither.
        QTest::newRow("supplier 88") << 10 << 6 << 88 << 100.0 << 0 << 850.0 << 100;
        // 390 equals supplier 77's balance, and the strict rule drops both outputs to 0.
        QTest::newRow("supplier 77, equal") << 10 << 6 << 77 << 390.0 << 0 << 0.0 << 0;
        // Department 9 has no value rows, so nothing is found and the budget argument is reset to
        // 0.
        QTest::newRow("nothing in the department") << 10 << 9 << 55 << 0.0 << 0 << 0.0 << 0;
    }
    void verificarValorDisponivelEmpenho()
    {
        QFETCH(int, origem);
        QFETCH(int, departamento);
        QFETCH(int, fornecedor);
        QFETCH(double, solicitado);
        QFETCH(int, orcamentoAntes);
        QFETCH(double, disponivel);
        QFETCH(int, orcamentoDepois);
        // A local copy is passed because the function writes the chosen budget back through this
        // reference; the second comparison checks it.
        int orcamento = orcamentoAntes;
        QCOMPARE(f().VerificarValorDisponivelEmpenho(origem, departamento, fornecedor, 1, 1,
                                                     solicitado, orcamento),
                 disponivel);
        QCOMPARE(orcamento, orcamentoDepois);
    }

    // The order is matched through FOR_PARAMETRO's NUMERO_DN for the company and dealership, so
    // order 555 is DN1's for company 1 and DN2's for company 2. Nothing is restored afterwards.
    void atualizaPedidoSalesFord()
    {
        // Given 'Entrega', the order ends with STATUS 'Billed', STATUS_ENVIO 'A' and DATA_ENTREGA
        // from company 1's VEI_AGENDA_ENTREGA row.
        f().AtualizaPedidoSalesFord(1, 1, 555, QStringLiteral("Entrega"));
        // date() turns the stored julian day back into text so the whole row compares as one
        // string.
        QCOMPARE(t->Valor("select STATUS || '/' || STATUS_ENVIO || '/' || date(DATA_ENTREGA) "
                          "from FOR_SALES_PEDIDO where NUMERO_DN = 'DN1'")
                     .toString(),
                 QStringLiteral("Billed/A/2026-03-10"));
        // The other company's order of the same number is untouched.
        QCOMPARE(t->Valor("select count(*) from FOR_SALES_PEDIDO where NUMERO_DN = 'DN2' "
                          "and STATUS = 'Open' and STATUS_ENVIO is null and DATA_ENTREGA is null")
                     .toInt(),
                 1);
        // A status with a quote is written as it is, with its own date.
        f().AtualizaPedidoSalesFord(2, 1, 555, QStringLiteral("Cliente d'Ávila"));
        // DN2 takes company 2's agenda date, and the quoted status is stored unchanged.
        QCOMPARE(t->Valor("select STATUS || '/' || STATUS_ENVIO || '/' || date(DATA_ENTREGA) "
                          "from FOR_SALES_PEDIDO where NUMERO_DN = 'DN2'")
                     .toString(),
                 QStringLiteral("Cliente d'Ávila/A/2026-04-20"));
        // The second call leaves DN1's earlier status in place.
        QCOMPARE(t->Valor("select STATUS from FOR_SALES_PEDIDO where NUMERO_DN = 'DN1'").toString(),
                 QStringLiteral("Billed"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp.
OMBRIL_TEST(TestChecagensFuncoes)
#include "tst_ChecagensFuncoes.moc"
