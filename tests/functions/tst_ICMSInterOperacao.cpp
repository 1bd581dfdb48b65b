#include "EConvertError.h"
#include "FuncoesTeste.h"
#include "SettingsGuard.h"

#include "TestRegistry.h"

#include <QTest>

#include <optional>

// Whether the interstate ICMS of an item applies, read through the real
// server from seeded rows: the destination state (delivery place, mailing
// address choice), the method, the customer's status and the rates of the
// fiscal operation for the destination. Every item is worth 1000 with no
// IPI and the caller passes an FCP base of 500. Figures are read as the
// decimals they stand for (15 significant digits).

namespace
{

// Dealership 1 is in SP (share 80 %, method "F"), dealership 2 in RJ
// (share 100 %, method "F"). States: BA uses "S", GO an unknown letter,
// the others the dealership's method. Operation 6108 at dealership 1 defers
// 50 % of the poverty fund.
const char *const kSeed = R"SQL(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Um');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, UF, PCT_PARTILHA_ICMS_INTER,
  FORMA_CALC_IMPOSTOS_NT2015_03) VALUES (1, 1, 'SP', 80, 'F');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, UF, PCT_PARTILHA_ICMS_INTER,
  FORMA_CALC_IMPOSTOS_NT2015_03) VALUES (1, 2, 'RJ', 100, 'F');
INSERT INTO GER_ESTADO (UF, FORMA_CALC_IMPOSTOS_NT2015_03) VALUES ('SP', NULL);
INSERT INTO GER_ESTADO (UF, FORMA_CALC_IMPOSTOS_NT2015_03) VALUES ('MG', NULL);
INSERT INTO GER_ESTADO (UF, FORMA_CALC_IMPOSTOS_NT2015_03) VALUES ('BA', 'S');
INSERT INTO GER_ESTADO (UF, FORMA_CALC_IMPOSTOS_NT2015_03) VALUES ('GO', 'X');
INSERT INTO FAT_CATEGORIA_CLIENTE (CATEGORIA, CONSUMIDOR_FINAL) VALUES (1, 'S');
INSERT INTO FAT_CATEGORIA_CLIENTE (CATEGORIA, CONSUMIDOR_FINAL) VALUES (2, 'N');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, ALIQ_DIFERIMENTO_ICMS)
  VALUES (1, 1, 6108, 50);
INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, ALIQ_ICMS_UF_DESTINO,
  ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) VALUES (1, 1, 6108, 'MG', 18, 12, 2, 0);
INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, ALIQ_ICMS_UF_DESTINO,
  ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) VALUES (1, 1, 6108, 'SP', 18, 12, 2, 0);
INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, ALIQ_ICMS_UF_DESTINO,
  ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) VALUES (1, 1, 6108, 'PR', 18, 12, 0, 0);
INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, ALIQ_ICMS_UF_DESTINO,
  ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) VALUES (1, 1, 6108, 'BA', 18, 12, 0, 0);
INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, ALIQ_ICMS_UF_DESTINO,
  ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) VALUES (1, 1, 6108, 'GO', 17, 7, 1, 0);
INSERT INTO FAT_CFOP_UF (EMPRESA, REVENDA, CODFISCAL_OPERACAO, UF, ALIQ_ICMS_UF_DESTINO,
  ALIQ_ICMS_UF_ENVOLVI, ALIQ_ICMS_COMB_POBRE, PCT_BASE) VALUES (1, 2, 6108, 'RJ', 20, 12, 2, 0);
-- 1: company with registration indicator 9, billing address in MG.
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, INDICADOR_IE, CATEGORIA, ENDERECO_MALA, UF_ENTREGA,
  UF_COBRANCA) VALUES (1, 'J', 9, 2, 2, 'BA', 'MG');
INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, INSCRICAO_ESTADUAL) VALUES (1, '123');
-- 2: registered company, not a final consumer, delivery address in SP.
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, INDICADOR_IE, CATEGORIA, ENDERECO_MALA, UF_ENTREGA,
  UF_COBRANCA) VALUES (2, 'J', 1, 2, 1, 'SP', 'MG');
INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, INSCRICAO_ESTADUAL) VALUES (2, '456');
-- 5: registered company, not a final consumer, mailing address choice 3.
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, INDICADOR_IE, CATEGORIA, ENDERECO_MALA)
  VALUES (5, 'J', 1, 2, 3);
INSERT INTO FAT_PESSOA_JURIDICA (CLIENTE, INSCRICAO_ESTADUAL) VALUES (5, '789');
-- 3: unregistered final consumer, delivery address in BA.
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA)
  VALUES (3, 'F', 1, 1, 'BA');
-- 4: unregistered, mailing address choice 3 (the dealership's state).
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA, UF_COBRANCA)
  VALUES (4, 'F', 2, 3, 'MG', 'MG');
-- 7: unregistered final consumer in MG; 8: a place of delivery in PR.
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA)
  VALUES (7, 'F', 1, 1, 'MG');
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA)
  VALUES (8, 'F', 1, 1, 'PR');
-- 9: unregistered final consumer in GO.
INSERT INTO FAT_CLIENTE (CLIENTE, FISJUR, CATEGORIA, ENDERECO_MALA, UF_ENTREGA)
  VALUES (9, 'F', 1, 1, 'GO');
INSERT INTO CAC_FORMA_CONTATO (EMPRESA, FORMA_CONTATO, INDICADOR_PRESENCA) VALUES (1, 1, '1');
INSERT INTO CAC_FORMA_CONTATO (EMPRESA, FORMA_CONTATO, INDICADOR_PRESENCA) VALUES (1, 2, '2');
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, FORMA_CONTATO) VALUES (1, 1, 10, 1, 2);
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, FORMA_CONTATO) VALUES (1, 1, 20, 3, 1);
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, FORMA_CONTATO) VALUES (1, 1, 21, 3, 1);
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, FORMA_CONTATO) VALUES (1, 1, 32, 8, 1);
-- Contact 21: the sale is not in person although the contact form is.
INSERT INTO FAT_DADO_ADICIONAL (EMPRESA, REVENDA, CONTATO, ORIGEM, INDICADOR_PRESENCA)
  VALUES (1, 1, 21, 'NF', '2');
-- Contact 30: delivered to customer 8 in PR, not in person.
INSERT INTO FAT_DADO_ADICIONAL (EMPRESA, REVENDA, CONTATO, ORIGEM, CONSUMIDOR_FINAL,
  INDICADOR_PRESENCA, COD_LOCAL_ENTREGA, UF_ENTREGA) VALUES (1, 1, 30, 'NF', 'S', '2', 8, 'PR');
-- Contact 31: delivered to customer 8, in person.
INSERT INTO FAT_DADO_ADICIONAL (EMPRESA, REVENDA, CONTATO, ORIGEM, CONSUMIDOR_FINAL,
  INDICADOR_PRESENCA, COD_LOCAL_ENTREGA, UF_ENTREGA) VALUES (1, 1, 31, 'NF', 'S', '1', 8, 'PR');
)SQL";

QString Decimal(double x)
{
    return QString::number(x == 0 ? 0.0 : x, 'g', 15);
}

QStringList Decimais(const QList<double> &v)
{
    QStringList r;
    for (double x : v)
        r << Decimal(x);
    return r;
}

} // namespace

class TestICMSInterOperacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    void Sessao(int revenda)
    {
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(revenda);
        t->aplicacao->SetUFRevenda(revenda == 1 ? u"SP"_qs : u"RJ"_qs);
    }

private slots:
    void init()
    {
        configuracoes.emplace();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        Sessao(1);
    }
    void cleanup()
    {
        t.reset();
        configuracoes.reset();
    }

    void decision_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("contato");
        QTest::addColumn<bool>("calcula");
        QTest::addColumn<QString>("uf");
        // Share %, D, I, C, B, destination part, origin part, FCP, FCP
        // base, deferred %, deferred value, effective FCP.
        QTest::addColumn<QList<double>>("valores");

        const QList<double> nada{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // "F": 180 - 120 = 60, 80 % of it 48 and 12; the caller's base is
        // dropped outside the state: FCP 2 % of 1000, half deferred.
        QTest::newRow("indicador 9, cobrança em MG")
            << 1 << 1 << 10 << true << u"MG"_qs
            << QList<double>{80, 18, 12, 2, 1000, 48, 12, 20, 1000, 50, 10, 10};
        QTest::newRow("contribuinte no estado")
            << 1 << 2 << 10 << false << u"SP"_qs
            << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 500, 0, 0, 0};
        // Inside RJ anyone is computed: 200 - 120 = 80, all to the
        // destination; the caller's FCP base is kept: 2 % of 500.
        QTest::newRow("RJ dentro de RJ")
            << 2 << 5 << 10 << true << u"RJ"_qs
            << QList<double>{100, 20, 12, 2, 1000, 80, 0, 10, 500, 0, 0, 0};
        QTest::newRow("S presencial") << 1 << 3 << 20 << false << u"BA"_qs << nada;
        // "S": the destination ICMS is 180 - 120 = 60; no FCP rate.
        QTest::newRow("S não presencial pelo dado adicional")
            << 1 << 3 << 21 << true << u"BA"_qs
            << QList<double>{80, 18, 12, 0, 1000, 48, 12, 0, 0, 0, 0, 0};
        // Mailing address 3: the dealership's state, the caller's base.
        QTest::newRow("endereço de mala 3")
            << 1 << 4 << 10 << true << u"SP"_qs
            << QList<double>{80, 18, 12, 2, 1000, 48, 12, 10, 500, 50, 5, 5};
        // The delivery place (final consumer, no registration, not in
        // person) moves the state to PR after the decision: PR's rates.
        QTest::newRow("local de entrega decide")
            << 1 << 7 << 30 << true << u"PR"_qs
            << QList<double>{80, 18, 12, 0, 1000, 48, 12, 0, 0, 0, 0, 0};
        // In person, the delivery customer's own state is the destination.
        QTest::newRow("entrega presencial em outro estado")
            << 1 << 7 << 31 << true << u"PR"_qs
            << QList<double>{80, 18, 12, 0, 1000, 48, 12, 0, 0, 0, 0, 0};
        QTest::newRow("sem dado adicional")
            << 1 << 7 << 99 << true << u"MG"_qs
            << QList<double>{80, 18, 12, 2, 1000, 48, 12, 20, 1000, 50, 10, 10};
        // A method letter outside the table: the rates as read, no amounts.
        QTest::newRow("método desconhecido") << 1 << 9 << 10 << true << u"GO"_qs
                                             << QList<double>{0, 17, 7, 1, 0, 0, 0, 0, 0, 50, 0, 0};
    }
    void decision()
    {
        QFETCH(int, revenda);
        QFETCH(int, cliente);
        QFETCH(int, contato);
        QFETCH(bool, calcula);
        QFETCH(QString, uf);
        QFETCH(QList<double>, valores);
        Sessao(revenda);
        QString ufCliente = u"??"_qs;
        bool calc = !calcula;
        double pct = -1, d = -1, i = -1, c = -1, rem = -1, dest = -1, fcp = -1, b = -1, bcfcp = 500,
               pctDif = -1, valDif = -1, efetivo = -1, normal = -1;
        f().VeSeCalcICMSOperInter(QString::number(cliente), u"6108"_qs, u"NF"_qs, contato, 1000, 0,
                                  ufCliente, calc, pct, d, i, c, rem, dest, fcp, b, bcfcp, pctDif,
                                  valDif, efetivo, normal);
        QCOMPARE(calc, calcula);
        QCOMPARE(ufCliente, uf);
        QCOMPARE(Decimais({pct, d, i, c, b, dest, rem, fcp, bcfcp, pctDif, valDif, efetivo}),
                 Decimais(valores));
        QCOMPARE(normal, 0.0);
    }

    // No customer row: nothing computed, no state, the caller's base as
    // passed.
    void unknownCustomerComputesNothing()
    {
        QString ufCliente = u"??"_qs;
        bool calc = true;
        double pct = -1, d = -1, i = -1, c = -1, rem = -1, dest = -1, fcp = -1, b = -1, bcfcp = 500,
               pctDif = -1, valDif = -1, efetivo = -1, normal = -1;
        f().VeSeCalcICMSOperInter(u"999"_qs, u"6108"_qs, u"NF"_qs, 10, 1000, 0, ufCliente, calc,
                                  pct, d, i, c, rem, dest, fcp, b, bcfcp, pctDif, valDif, efetivo,
                                  normal);
        QVERIFY(!calc);
        QCOMPARE(ufCliente, QString());
        QCOMPARE(Decimais({pct, d, i, c, b, dest, rem, fcp, pctDif, valDif, efetivo, normal}),
                 Decimais({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(bcfcp, 500.0);
    }

    // Customer and operation codes are numbers: any other text is refused
    // before anything is read or cleared.
    void codesThatAreNoIntegersAreRefused_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("cfop");
        QTest::newRow("cliente") << u"1 or 1=1"_qs << u"6108"_qs;
        QTest::newRow("operação") << u"1"_qs << u"6108)--"_qs;
    }
    void codesThatAreNoIntegersAreRefused()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, cfop);
        QString ufCliente = u"??"_qs;
        bool calc = true;
        double x[13] = {};
        QVERIFY_THROWS_EXCEPTION(EConvertError, f().VeSeCalcICMSOperInter(
                                                    cliente, cfop, u"NF"_qs, 10, 1000, 0, ufCliente,
                                                    calc, x[0], x[1], x[2], x[3], x[4], x[5], x[6],
                                                    x[7], x[8], x[9], x[10], x[11], x[12]));
        QCOMPARE(ufCliente, u"??"_qs);
    }

    void deliveryPlace_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("contato");
        QTest::addColumn<QStringList>("esperado"); // state, final consumer, registration, presence
        QTest::newRow("dado adicional")
            << u"8"_qs << 30 << QStringList{u"PR"_qs, u"S"_qs, {}, u"2"_qs};
        // No additional data: the category's flag and the contact form's
        // presence; no state.
        QTest::newRow("categoria e forma de contato")
            << u"2"_qs << 32 << QStringList{{}, u"N"_qs, u"456"_qs, u"1"_qs};
        QTest::newRow("sem cliente")
            << u"999"_qs << 30 << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    }
    void deliveryPlace()
    {
        QFETCH(QString, cliente);
        QFETCH(int, contato);
        QFETCH(QStringList, esperado);
        QString uf = u"a"_qs, consumidor = u"b"_qs, inscricao = u"c"_qs, presenca = u"d"_qs;
        f().ConfereEnderecoEntrega(cliente, u"NF"_qs, contato, uf, consumidor, inscricao, presenca);
        QCOMPARE((QStringList{uf, consumidor, inscricao, presenca}), esperado);
    }
};

OMBRIL_TEST(TestICMSInterOperacao)
#include "tst_ICMSInterOperacao.moc"
