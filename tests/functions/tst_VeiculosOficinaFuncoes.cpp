/*
 * Runs TdmFuncoesGerais queries against a database seeded once from `kSeed` by
 * `TFuncoesTeste::IniciaNaMatriz` in `initTestCase`. Every slot shares that fixture and its module
 * object, so rows depend on the seed staying as written. Any flag a slot changes must be set back.
 * Error dialogs are captured in `t->dialogos` instead of being shown.
 * `proximoLancamentoConsultaFalha` drops a table and must stay the last slot, since Qt Test runs
 * slots in declaration order.
 */
#include "FuncoesTeste.h"

#include "EConvertError.h"
#include "FusoDoTeste.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

#include <stdexcept>

// The vehicle and workshop checks on the real server: linked transaction
// types, older identical vehicles in stock, the gatehouse release, the
// workshop services taken from a vehicle's cost, the period between two
// dates, the inspection check-list of an order and the next number of
// requested parts.

namespace
{

// Dates are stored as `julianday` numbers. Transaction S01 is linked to E01 and D01. Invoices
// 31–34 reach proposals 91 and 92 through contacts 910 and 920. Their FATOPERACAO values 5001–5004
// match GER_PORTARIA rows, and only 5004 is 'N'. Requested parts give contact 600 the numbers 1
// and 4 in dealer 1 and 9 in dealer 2.
const char *const kSeed = R"(
INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('CITR', 'Marca C');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, MARCA) VALUES (1, 1, 'CITR'), (1, 2, 'CITR');

INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO, TIPO) VALUES
  ('E01', 'Compra', 'E'), ('S01', 'Venda', 'S'), ('D01', 'Devolucao', 'E'),
  ('V21', 'Venda direta', 'S');
INSERT INTO FAT_TIPO_TRANSACAO_VINCULADA VALUES ('S01', 'E01'), ('S01', 'D01');

-- Vehicle 1 bought, vehicle 2 bought then sold directly (processed later,
-- although dated earlier), vehicle 3 never invoiced.
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, STATUS, OPERACAO, CONTATO, FATOPERACAO, DTA_ENTRADA_SAIDA,
    DTA_PROCESSAMENTO) VALUES
  (1, 1, 11, '1', 'E01', 1, 'F', 1, NULL, NULL, julianday('2026-01-10'), julianday('2026-01-10')),
  (1, 1, 12, '1', 'E01', 1, 'F', 2, NULL, NULL, julianday('2026-01-12'), julianday('2026-01-12')),
  (1, 1, 13, '2', 'V21', 1, 'F', 3, NULL, NULL, julianday('2026-01-11'), julianday('2026-03-05 10:00')),
  (1, 1, 14, '1', 'S01', 1, 'C', 4, NULL, NULL, julianday('2026-04-01'), julianday('2026-04-01')),
  (1, 1, 31, '1', 'S01', 1, 'F', 31, 910, 5001, NULL, NULL),
  (1, 1, 32, '1', 'S01', 1, 'F', 32, 910, 5002, NULL, NULL),
  (1, 1, 33, '1', 'S01', 1, 'F', 33, 920, 5003, NULL, NULL),
  (1, 1, 34, '1', 'S01', 1, 'F', 34, 920, 5004, NULL, NULL);

INSERT INTO VEI_SITUACAO VALUES (1, 1, 'Estoque', 'E'), (1, 2, 'Vendido', 'V');
INSERT INTO OFI_FICHA_SEGUIMENTO (CHASSI, ANO_FABRICACAO, ANO_MODELO, PACOTE) VALUES
  ('CH20', 2025, 2026, NULL), ('CH21', 2025, 2026, 'X'), ('CH22', 2025, 2026, NULL),
  ('CH23', 2025, 2026, NULL), ('CH24', 2025, 2026, NULL), ('CH25', 2025, 2026, NULL),
  ('CH26', 2025, 2026, NULL), ('CH27', 2025, 2026, 'TETO');
INSERT INTO VEI_VEICULO (VEICULO, CHASSI, EMPRESA, MODELO, COR, OPCIONAIS, SITUACAO,
    DTA_COMPRA_FABRICA) VALUES
  (1, NULL, 1, 'C3', 'AZ', NULL, 1, NULL),
  (2, NULL, 1, 'C3', 'AZ', NULL, 2, NULL),
  (3, NULL, 1, 'C3', 'AZ', NULL, 1, NULL),
  (20, 'CH20', 1, 'C3', 'AZ', NULL, 1, julianday('2026-03-01')),
  (21, 'CH21', 1, 'C3', 'AZ', 'X', 1, julianday('2026-01-01')),
  (22, 'CH22', 1, 'C3', 'AZ', NULL, 1, julianday('2026-02-01')),
  (23, 'CH23', 1, 'C3', 'VM', NULL, 1, julianday('2026-01-15')),
  (24, 'CH24', 1, 'C3', 'AZ', NULL, 2, julianday('2026-02-10')),
  (25, 'CH25', 1, 'C3', 'AZ', NULL, 1, julianday('2026-01-20')),
  (26, 'CH26', 1, 'C3', 'AZ', NULL, 1, julianday('2026-04-01')),
  (27, 'CH27', 1, 'C3', 'AZ', NULL, 1, julianday('2026-02-20'));
INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
    TIPO_TRANSACAO, CONTADOR, VEICULO) VALUES
  (1, 1, 11, '1', 'E01', 1, 1), (1, 1, 12, '1', 'E01', 1, 2), (1, 1, 13, '2', 'V21', 1, 2),
  (1, 1, 14, '1', 'S01', 1, 1);

-- Vehicle 22 is held by proposal 80; proposal 81 (situation 8) holds 25
-- no more. Proposal 91's invoices are both released, proposal 92 has one
-- still held at the gate.
INSERT INTO VEI_PROPOSTA (EMPRESA, REVENDA, PROPOSTA, EMPRESA_VEICULO, VEICULO, CONTATO,
    SITUACAO) VALUES
  (1, 1, 80, 1, 22, NULL, '1'), (1, 1, 81, 1, 25, NULL, '8'),
  (1, 1, 91, NULL, NULL, 910, '1'), (1, 1, 92, NULL, NULL, 920, '1'),
  (1, 1, 93, NULL, NULL, 930, '1');
INSERT INTO GER_PORTARIA VALUES (1, 1, 5001, 'S'), (1, 1, 5002, 'S'), (1, 1, 5003, 'S'),
  (1, 1, 5004, 'N');
INSERT INTO VEI_AGENDA_ENTREGA VALUES (1, 1, 91, julianday('2026-05-10 14:00')),
  (1, 1, 92, julianday('2026-05-11'));

-- Order 300's kits: 10 by a type 'X' part, 11 by an external part, 12 by
-- a 'C' service and 13 by a warranty service; kit 14 is of order 301.
INSERT INTO OFI_TIPO_SERVICO VALUES (1, 1, 'EXT', 'Externo', 'E'), (1, 1, 'INT', 'Interno', 'I'),
  (1, 1, 'GAR', 'Garantia', 'G'), (1, 1, 'CON', 'Concessao', 'C'),
  (1, 1, 'REV', 'Revisao', 'R'), (1, 1, 'XXX', 'Sempre', 'X');
INSERT INTO PEC_KIT (EMPRESA, KIT, DES_KIT, VERSAO_CHECKLIST) VALUES
  (1, 10, 'Kit X', 'v1'), (1, 11, 'Kit E', 'v2'), (1, 12, 'Kit C', 'v1'), (1, 13, 'Kit G', NULL),
  (1, 14, 'Kit outro', 'v1');
INSERT INTO PEC_CHECKLIST VALUES (1, 100, 'Pneus', '0'), (1, 101, 'Freios', '1'),
  (1, 102, 'Suspensao', '2'), (1, 103, 'Ruidos', '4');
INSERT INTO PEC_KIT_CHECKLIST VALUES (1, 10, 101, 1), (1, 10, 100, 2), (1, 11, 102, 1),
  (1, 12, 100, 1), (1, 13, 103, 1), (1, 14, 100, 1);
INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, ITEM_ESTOQUE,
    TIPO_SERVICO, KIT) VALUES
  (1, 1, 300, 1, 1, 1, 'XXX', 10), (1, 1, 300, 1, 2, 1, 'EXT', 11), (1, 1, 300, 1, 3, 1, 'INT', NULL),
  (1, 1, 301, 1, 1, 1, 'XXX', 14);
INSERT INTO OFI_SERVICO_OS (EMPRESA, REVENDA, NRO_OS, LANCAMENTO, TIPO_SERVICO, KIT) VALUES
  (1, 1, 300, 1, 'CON', 12), (1, 1, 300, 2, 'GAR', 13);

INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO) VALUES
  (1, 1, 600, 1), (1, 1, 600, 4), (1, 2, 600, 9), (1, 1, 601, 7);
)";

} // namespace

class TestVeiculosOficinaFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Valid only between `initTestCase` and `cleanupTestCase`.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // A failed QVERIFY here makes Qt Test skip every other slot of the class.
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSeed)));
    }
    void cleanupTestCase() { t.reset(); }

    void transacoesVinculadas_data()
    {
        QTest::addColumn<QString>("veiculo");
        QTest::addColumn<QString>("transacao");
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<QString>("mensagem");
        // Vehicle 3 has no invoices and E01 links to no type, so both pass with an empty message.
        QTest::newRow("never invoiced") << "3"
                                        << "S01" << true << "";
        QTest::newRow("type without links") << "2"
                                            << "E01" << true << "";
        // Vehicle 1's cancelled sale does not count: its last is a purchase.
        QTest::newRow("last is linked") << "1"
                                        << "S01" << true << "";
        // The expected result treats the whole text as one transaction code with no links.
        QTest::newRow("quote in the type") << "2"
                                           << "S01' or '1'='1" << true << "";
        // Vehicle 2's last invoice is 13 (V21), chosen over 12 (E01). It was processed on 5 March
        // although dated 11 January. V21 is not among S01's links, so the call fails. The message
        // lists the links by code, then that invoice's number, series, type and its entry date,
        // not its processing date.
        QTest::newRow("last is not linked")
            << "2"
            << "S01" << false
            << QStringLiteral("Nota do tipo [S01] está vinculada as seguintes transações:\n"
                              "\n"
                              "[D01] Devolucao\n"
                              "[E01] Compra\n"
                              "\n"
                              "Última nota emitida para o veículo [2]:\n"
                              "-Nota: 13\n"
                              "-Série: 2\n"
                              "-Transação: V21\n"
                              "-Data: 11/01/2026\n"
                              "\n"
                              "*VERIFIQUE O CADASTRO DE TIPOS DE TRANSAÇÃO*");
    }
    void transacoesVinculadas()
    {
        QFETCH(QString, veiculo);
        QFETCH(QString, transacao);
        QFETCH(bool, esperado);
        QFETCH(QString, mensagem);
        // Pre-filled so the comparison proves the method overwrites it, leaving it empty on
        // success.
        QString erro = QStringLiteral("anterior");
        QCOMPARE(f().VerificaTransacoesVinculadas(1, veiculo, transacao, erro), esperado);
        QCOMPARE(erro, mensagem);
    }

    void veiculosMaisAntigos_data()
    {
        QTest::addColumn<QString>("veiculo");
        QTest::addColumn<int>("proposta");
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<QString>("maisAntigo");
        // Older than 20 with the same model, colour, years, options and
        // package (null as 'X'): 21 (1 Jan, options 'X'), 22 (1 Feb, held
        // by proposal 80), 25 (20 Jan, its proposal is in situation 8).
        // 23 has another colour, 24 is sold, 26 is newer, 27 has a package.
        QTest::newRow("other proposal") << "20" << 70 << true << "25";
        // The expected values pick the latest-bought free candidate. Proposal 80 holds 22 itself,
        // so 22 (1 February) is returned. For proposal 70, 22 is held by another proposal and 25
        // (20 January) follows. Vehicle 21, bought first, has no older match, hence false and an
        // empty output.
        QTest::newRow("the proposal holding 22") << "20" << 80 << true << "22";
        QTest::newRow("none older") << "21" << 70 << false << "";
        // The vehicle text is taken as a whole value that matches no vehicle, so the result is
        // false with nothing found.
        QTest::newRow("quote in the vehicle") << "20' or '1'='1" << 70 << false << "";
    }
    void veiculosMaisAntigos()
    {
        QFETCH(QString, veiculo);
        QFETCH(int, proposta);
        QFETCH(bool, esperado);
        QFETCH(QString, maisAntigo);
        QString saida = QStringLiteral("anterior");
        QCOMPARE(f().ExisteVeiculosMaisAntigos(1, 1, proposta, veiculo, saida), esperado);
        QCOMPARE(saida, maisAntigo);
    }

    void portaria_data()
    {
        QTest::addColumn<int>("proposta");
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<QDateTime>("data");
        // Proposal 90 has no rows, giving false and a null date. Proposal 92 still returns its
        // delivery date although invoice 5004 holds it at the gate.
        QTest::newRow("no row") << 90 << false << QDateTime();
        QTest::newRow("all released") << 91 << true << QDateTime(QDate(2026, 5, 10), QTime(14, 0));
        QTest::newRow("one held") << 92 << false << QDateTime(QDate(2026, 5, 11), QTime(0, 0));
        // No invoice yet: nothing holds it at the gate, no delivery date.
        QTest::newRow("not invoiced") << 93 << true << QDateTime();
    }
    void portaria()
    {
        QFETCH(int, proposta);
        QFETCH(bool, esperado);
        QFETCH(QDateTime, data);
        QDateTime saida;
        QCOMPARE(f().PortariaLiberada(proposta, 1, 1, saida), esperado);
        QCOMPARE(saida, data);
        // The overload without an output parameter must agree with the one that fills the date.
        QCOMPARE(f().PortariaLiberada(proposta, 1, 1), esperado);
    }

    void desconsideraServicos()
    {
        // With the flag off, the method returns the literal "0" whatever it is given.
        f().bPvDesconsideraServicos = false;
        QCOMPARE(
            f().DesconsideraServicos(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")),
            QStringLiteral("0"));
        f().bPvDesconsideraServicos = true;
        const QString expr = f().DesconsideraServicos(
            QStringLiteral("VV.EMPRESA"), QStringLiteral("1"), QStringLiteral("'CH''1'"));
        // A chassis given as one quoted literal with a doubled quote is kept verbatim in the
        // expression.
        QVERIFY(expr.contains(QStringLiteral("OFI.CHASSI = 'CH''1'")));
        QVERIFY(expr.contains(QStringLiteral("OFI.EMPRESA = VV.EMPRESA")));
        // An operator, a concatenation, an unterminated quote, a three-part name and an empty text
        // are each refused with `std::invalid_argument`.
        for (const char *ruim : {"VV.CHASSI) or (1=1", "'CH1' || 'x'", "'CH1", "a.b.c", ""})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     f().DesconsideraServicos(QStringLiteral("1"),
                                                              QStringLiteral("1"),
                                                              QString::fromUtf8(ruim)));
        // The module object is shared by later slots, so the flag is returned to off.
        f().bPvDesconsideraServicos = false;
    }

    void kmMedia()
    {
        // 90 days before the processing date: three months.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        // CalculaKmMedia uses the application's processing date as its end point. Here 9000 km
        // over three months gives 3000.
        QCOMPARE(TdmFuncoesGerais::CalculaKmMedia(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 9000),
                 3000);
    }

    void calculaTempo_data()
    {
        QTest::addColumn<QDateTime>("inclusao");
        QTest::addColumn<QDateTime>("exclusao");
        QTest::addColumn<bool>("altera");
        QTest::addColumn<QString>("periodicidade");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("periodicidadeEsperada");
        QTest::addColumn<QString>("quantidadeEsperada");
        QTest::addColumn<QDateTime>("alterada");
        const QDateTime base(QDate(2026, 3, 1), QTime(8, 0));
        // `fixa` stands as the end date when `altera` is false, where the end date must not decide
        // the result.
        const QDateTime fixa(QDate(2000, 1, 1), QTime(0, 0));
        QTest::newRow("half a day") << base << base.addSecs(12 * 3600) << true << ""
                                    << ""
                                    << "H"
                                    << "12" << base.addSecs(12 * 3600);
        QTest::newRow("a day") << base << base.addDays(1) << true << ""
                               << ""
                               << "D"
                               << "1" << base.addDays(1);
        // With `altera` true the period is derived from the gap. Under a day it is whole hours,
        // truncated. The output is rebuilt from the start, so 7 h 12 min gives "7" and ends at
        // 15:00.
        QTest::newRow("7.2 hours") << base << base.addSecs(7 * 3600 + 12 * 60) << true << ""
                                   << ""
                                   << "H"
                                   << "7" << base.addSecs(7 * 3600);
        QTest::newRow("10 days") << base << base.addDays(10) << true << ""
                                 << ""
                                 << "D"
                                 << "10" << base.addDays(10);
        // Days are truncated as well: 60 hours gives "2" and ends two days after the start.
        QTest::newRow("2.5 days") << base << base.addSecs(60 * 3600) << true << ""
                                  << ""
                                  << "D"
                                  << "2" << base.addDays(2);
        // 45 days becomes one month, and the output is the start plus one calendar month, 1 April
        // 08:00.
        QTest::newRow("45 days") << base << base.addDays(45) << true << ""
                                 << ""
                                 << "M"
                                 << "1" << QDateTime(QDate(2026, 4, 1), QTime(8, 0));
        // With `altera` false the given unit and amount are kept and added to the start. 30
        // November plus 3 months lands on 28 February 2027, since that month has no 30th.
        QTest::newRow("months across a year end")
            << QDateTime(QDate(2026, 11, 30), QTime(10, 0)) << fixa << false << "M"
            << "3"
            << "M"
            << "3" << QDateTime(QDate(2027, 2, 28), QTime(10, 0));
        QTest::newRow("hours as given") << base << fixa << false << "H"
                                        << "30"
                                        << "H"
                                        << "30" << base.addSecs(30 * 3600);
        // An unknown unit leaves both strings and the output untouched. That is why the output is
        // pre-set to the end date.
        QTest::newRow("other periodicity") << base << fixa << false << "A"
                                           << "2"
                                           << "A"
                                           << "2" << fixa;
    }
    void calculaTempo()
    {
        QFETCH(QDateTime, inclusao);
        QFETCH(QDateTime, exclusao);
        QFETCH(bool, altera);
        QFETCH(QString, periodicidade);
        QFETCH(QString, quantidade);
        QFETCH(QString, periodicidadeEsperada);
        QFETCH(QString, quantidadeEsperada);
        QFETCH(QDateTime, alterada);
        QDateTime saida = exclusao;
        TdmFuncoesGerais::CalculaTempo(inclusao, exclusao, altera, periodicidade, quantidade,
                                       saida);
        QCOMPARE(periodicidade, periodicidadeEsperada);
        QCOMPARE(quantidade, quantidadeEsperada);
        QCOMPARE(saida, alterada);
    }

    // In a zone with summer time the period and the hours or days added
    // count on the clock: a day on which the clocks move is still one day,
    // and the date-times keep their time of day.
    void calculaTempoComHorarioDeVerao_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QString>("inclusao");
        QTest::addColumn<QString>("exclusao");
        QTest::addColumn<bool>("altera");
        QTest::addColumn<QString>("periodicidade");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("periodicidadeEsperada");
        QTest::addColumn<QString>("quantidadeEsperada");
        QTest::addColumn<QString>("alterada");
        // Clocks went forward at 02:00 of 31 March 2024 and back at 03:00
        // of 27 October 2024 in Berlin; back at midnight of 17 February
        // 2019 in São Paulo.
        QTest::newRow("10 days over the spring change")
            << QByteArray("Europe/Berlin") << "2024-03-25 08:00"
            << "2024-04-04 08:00" << true << ""
            << ""
            << "D"
            << "10"
            << "2024-04-04 08:00";
        QTest::newRow("a day over the spring change")
            << QByteArray("Europe/Berlin") << "2024-03-30 12:00"
            << "2024-03-31 12:00" << true << ""
            << ""
            << "D"
            << "1"
            << "2024-03-31 12:00";
        // Clocks go back at 03:00, so 00:00 to 06:00 spans seven real hours. Counted on the clock
        // it is the expected "6".
        QTest::newRow("hours over the autumn change")
            << QByteArray("Europe/Berlin") << "2024-10-27 00:00"
            << "2024-10-27 06:00" << true << ""
            << ""
            << "H"
            << "6"
            << "2024-10-27 06:00";
        QTest::newRow("a day given, over the end of summer time")
            << QByteArray("America/Sao_Paulo") << "2019-02-16 12:00"
            << "2000-01-01 00:00" << false << "D"
            << "1"
            << "D"
            << "1"
            << "2019-02-17 12:00";
        // Clocks skip 02:00–03:00. Adding 12 clock hours to 22:00 gives 10:00, where elapsed time
        // would give 11:00.
        QTest::newRow("hours given, over the start of summer time")
            << QByteArray("Europe/Berlin") << "2024-03-30 22:00"
            << "2000-01-01 00:00" << false << "H"
            << "12"
            << "H"
            << "12"
            << "2024-03-31 10:00";
    }
    void calculaTempoComHorarioDeVerao()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QString, inclusao);
        QFETCH(QString, exclusao);
        QFETCH(bool, altera);
        QFETCH(QString, periodicidade);
        QFETCH(QString, quantidade);
        QFETCH(QString, periodicidadeEsperada);
        QFETCH(QString, quantidadeEsperada);
        QFETCH(QString, alterada);
        // Created before the strings are parsed, and held until the slot ends.
        const TFusoDoTeste fuso(zona);
        const QString formato = QStringLiteral("yyyy-MM-dd HH:mm");
        // Without a time spec `fromString` yields local time. The QVERIFY catches a malformed row
        // before CalculaTempo runs.
        const QDateTime de = QDateTime::fromString(inclusao, formato);
        const QDateTime ate = QDateTime::fromString(exclusao, formato);
        QVERIFY(de.isValid() && ate.isValid());
        QDateTime saida = ate;
        TdmFuncoesGerais::CalculaTempo(de, ate, altera, periodicidade, quantidade, saida);
        QCOMPARE(periodicidade, periodicidadeEsperada);
        QCOMPARE(quantidade, quantidadeEsperada);
        // Compared as text so the wall-clock time is checked, not the instant.
        QCOMPARE(saida.toString(formato), alterada);
        // The result must stay in local time and not be converted to UTC or an offset.
        QCOMPARE(saida.timeSpec(), Qt::LocalTime);
    }

    void calculaTempoQuantidadeInvalida()
    {
        QString p = QStringLiteral("D");
        // "1,5" is not an integer, so conversion throws even with `altera` false and a known unit.
        QString q = QStringLiteral("1,5");
        QDateTime saida;
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 TdmFuncoesGerais::CalculaTempo(QDateTime::currentDateTime(),
                                                                QDateTime(), false, p, q, saida));
    }

    void checkList_data()
    {
        QTest::addColumn<QString>("impressao");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QStringList>("esperado");
        // "kit type order checklist description version type-text order-no".
        const QString x1 = QStringLiteral("10 0 2 100 Pneus v1 INSPEÇÃO INTERNA 300");
        const QString x2 = QStringLiteral("10 1 1 101 Freios v1 INSPEÇÃO EXTERNA 300");
        const QString e = QStringLiteral("11 2 1 102 Suspensao v2 VEÍCULO ELEVADO 300");
        const QString c = QStringLiteral("12 0 1 100 Pneus v1 INSPEÇÃO INTERNA 300");
        const QString g = QStringLiteral("13 4 1 103 Ruidos  VIAGEM DE TESTE 300");
        // The four flag characters are split into four arguments. Kit 10's lines (via the 'X' part
        // type) appear whatever the flags. The first flag adds kit 11's external line. Kit 14
        // belongs to order 301 and the 'I' part has no kit, so neither ever appears.
        QTest::newRow("nothing printed") << "NNNN"
                                         << "CITR" << QStringList{x1, x2};
        QTest::newRow("all printed") << "SSSS"
                                     << "CITR" << QStringList{x1, x2, e, c, g};
        // Under brand SCA kit 12's line, reached through the 'C' service, is left out even when
        // all flags are set.
        QTest::newRow("brand SCA") << "SSSS"
                                   << "SCA" << QStringList{x1, x2, e, g};
        QTest::newRow("external only") << "SNNN"
                                       << "CITR" << QStringList{x1, x2, e};
    }
    void checkList()
    {
        QFETCH(QString, impressao);
        QFETCH(QString, marca);
        QFETCH(QStringList, esperado);
        t->aplicacao->SetMarca(marca);
        // `mid(i, 1)` turns each character of the row's string into one argument.
        const bool r = f().GravaCheckListInspecao(300, impressao.mid(0, 1), impressao.mid(1, 1),
                                                  impressao.mid(2, 1), impressao.mid(3, 1));
        QCOMPARE(r, true);
        TClientDataSet *cds = f().cdsRelCheckListInspecao;
        QStringList linhas;
        for (cds->First(); !cds->Eof(); cds->Next()) {
            QStringList c;
            for (const char *n : {"KIT", "TIPO", "ORDEM", "CHECKLIST", "DES_CHECKLIST",
                                  "VERSAO_CHECKLIST", "DES_TIPO", "NRO_OS"})
                c << cds->FieldByName(QLatin1String(n))->AsString();
            linhas << c.join(u' ');
        }
        QCOMPARE(linhas, esperado);
        // Every seeded kit description starts with "Kit", so this only checks the dataset carries
        // the DES_KIT column.
        QCOMPARE(cds->FieldByName(QStringLiteral("DES_KIT"))->AsString().left(3),
                 QStringLiteral("Kit"));
    }

    void checkListVazio()
    {
        // Order 999 has no parts or services. The dataset must come back empty, not keep the rows
        // of the earlier `checkList` rows.
        QCOMPARE(f().GravaCheckListInspecao(999, QStringLiteral("S"), QStringLiteral("S"),
                                            QStringLiteral("S"), QStringLiteral("S")),
                 false);
        QVERIFY(f().cdsRelCheckListInspecao->IsEmpty());
    }

    void proximoLancamento_data()
    {
        QTest::addColumn<int>("contato");
        QTest::addColumn<int>("esperado");
        // Contact 600's highest number in dealer 1 is 4, so 5 is next. Dealer 2's 9 and contact
        // 601's 7 are not counted. A contact without rows starts at 1.
        QTest::newRow("with rows") << 600 << 5;
        QTest::newRow("no rows") << 602 << 1;
    }
    void proximoLancamento()
    {
        QFETCH(int, contato);
        QFETCH(int, esperado);
        // Cleared so only dialogs raised by this call are checked. A normal lookup must raise
        // none.
        t->dialogos.clear();
        QCOMPARE(f().BuscaProximoNroLancamento(contato), esperado);
        QVERIFY(t->dialogos.isEmpty());
    }

    // Last: it drops the table.
    void proximoLancamentoConsultaFalha()
    {
        auto db = t->Banco();
        // The table is not recreated, which is why this slot runs last.
        db->Execute(QStringLiteral("DROP TABLE OFI_PECA_SOLICITADA"), {}, nullptr);
        t->dialogos.clear();
        // A failing query still yields 1 and shows exactly one error dialog, whose text names the
        // missing table.
        QCOMPARE(f().BuscaProximoNroLancamento(600), 1);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtError);
        QVERIFY2(t->dialogos.first().Text.contains(QStringLiteral("OFI_PECA_SOLICITADA")),
                 qPrintable(t->dialogos.first().Text));
    }
};

OMBRIL_TEST(TestVeiculosOficinaFuncoes)
#include "tst_VeiculosOficinaFuncoes.moc"
