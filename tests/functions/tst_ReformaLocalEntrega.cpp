/*
 * Checks which state, municipality code and category RetornaUfMunicipioCategoriaCliente reports
 * for a customer, and which customer it names as the delivery one. The cases cover dealership 48,
 * where the invoice address may change, and 49, where it may not, with contacts that have an
 * additional-data row, a cashier record or neither. initTestCase loads kSemente before the modules
 * are built. Each data row of localDeEntrega then makes one call and compares all four outputs.
 */
#include "FuncoesTeste.h"

#include "TestRegistry.h"

#include <QTest>

// Where an invoice's goods are delivered (state, municipality code and
// customer category) and which customer the tax service is asked with, on
// the real server.

namespace
{

// Dealership 48 lets the invoice address be changed, 49 does not. Customer
// 501 is mailed at its delivery address, 502 at its billing one; 503's
// delivery postcode is unknown. Address 2 of 501 and of 502 differ, so the
// customer whose numbered address is read shows.
const char *const kSemente = R"(
INSERT OR IGNORE INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Empresa');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, PERMITE_ALTERAR_ENDERECO_NF) VALUES
  (1, 48, 'S'), (1, 49, 'N');
INSERT INTO FAT_CEP (CEP, UF, COD_MUNICIPIO) VALUES
  ('90000-000', 'RS', '4314902'), ('01000-000', 'SP', '3550308'),
  ('88000-000', 'SC', '4205407'), ('20000-000', 'RJ', '3304557');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, CATEGORIA, ENDERECO_MALA, UF_ENTREGA, CEP_ENTREGA,
                         UF_COBRANCA, CEP_COBRANCA) VALUES
  (501, 'Entrega', 1, 1, 'RS', '90000-000', 'SP', '01000-000'),
  (502, 'Cobranca', 2, 2, 'RS', '90000-000', 'SP', '01000-000'),
  (503, 'Sem CEP', 3, 1, 'MG', '39999-999', NULL, NULL);
INSERT INTO FAT_CLIENTE_ENDERECO (CLIENTE, NRO_ENDERECO, CEP) VALUES
  (501, 2, '20000-000'), (502, 2, '88000-000'), (503, 1, '20000-000'), (503, 2, '88000-000');
INSERT INTO FAT_DADO_ADICIONAL (EMPRESA, REVENDA, CONTATO, ORIGEM, COD_LOCAL_ENTREGA,
                                NRO_ENDERECO_CLI_ENTREGA) VALUES
  (1, 48, 701, 'P', 502, 2), (1, 48, 702, 'P', 502, NULL), (1, 48, 706, 'P', NULL, 2);
INSERT INTO FAT_FRENTE_CAIXA (EMPRESA, REVENDA, CAIXA, CONTATO, CLIENTE_EMISSAO_NF,
                              END_CLIENTE_EMISSAO_NF_PEC, END_CLIENTE_EMISSAO_NF_SER) VALUES
  (1, 48, 1, 703, 503, NULL, 1), (1, 49, 1, 703, 503, NULL, 1), (1, 48, 2, 705, 503, 2, 1);
)";

} // namespace

class TestReformaLocalEntrega : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // If the seed fails to load, QVERIFY ends initTestCase, and Qt then runs none of the test
        // functions instead of letting each row fail on missing data.
        QVERIFY(t->Inicia(QString::fromUtf8(kSemente)));
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    void localDeEntrega_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("contato");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<int>("clienteEntrega");
        // Contact 701 has an additional-data row naming customer 502 and address 2. That address
        // has postcode 88000-000, which gives SC and 4205407. The category, 2, comes from 502, and
        // 502 is also the reported delivery customer.
        QTest::newRow("delivery customer with address number: its numbered address")
            << 501 << 48 << 701 << "SC"
            << "4205407" << 2 << 502;
        // Contact 702 names customer 502 with no address number. 502 is mailed at its billing
        // address, postcode 01000-000, so the result is SP and 3550308.
        QTest::newRow("delivery customer without number: its own billing address")
            << 501 << 48 << 702 << "SP"
            << "3550308" << 2 << 502;
        // Contact 706 has address number 2 but no customer. 501's own address 2 (RJ) is not used,
        // so the number counts for nothing without a customer.
        QTest::newRow("row without delivery customer counts as none") << 501 << 48 << 706 << "RS"
                                                                      << "4314902" << 1 << 501;
        // Contact 703 has cashier 1 with customer 503, no parts address and service address 1.
        // That address has postcode 20000-000, which gives RJ. The category 3 comes from 503, but
        // the delivery customer stays 501.
        QTest::newRow("address may change: the cashier's service address")
            << 501 << 48 << 703 << "RJ"
            << "3304557" << 3 << 501;
        // Cashier 2 for contact 705 has parts address 2 and service address 1. The parts address
        // is used, postcode 88000-000, which gives SC.
        QTest::newRow("the cashier's parts address comes first") << 501 << 48 << 705 << "SC"
                                                                 << "4205407" << 3 << 501;
        // Contact 704 has no row in either table, so customer 501's own delivery address applies:
        // postcode 90000-000, RS.
        QTest::newRow("address may change, no cashier's record: own address")
            << 501 << 48 << 704 << "RS"
            << "4314902" << 1 << 501;
        // Dealership 49 also has a cashier row for contact 703, but PERMITE_ALTERAR_ENDERECO_NF =
        // 'N' makes the call ignore it.
        QTest::newRow("address may not change: own address, cashier ignored")
            << 501 << 49 << 703 << "RS"
            << "4314902" << 1 << 501;
        QTest::newRow("mailed at the billing address") << 502 << 49 << 704 << "SP"
                                                       << "3550308" << 2 << 502;
        // Postcode 39999-999 is missing from FAT_CEP, so the municipality comes back empty while
        // UF_ENTREGA still supplies MG.
        QTest::newRow("postcode not known: no municipality") << 503 << 49 << 704 << "MG"
                                                             << "" << 3 << 503;
    }
    void localDeEntrega()
    {
        QFETCH(int, cliente);
        QFETCH(int, revenda);
        QFETCH(int, contato);
        // The outputs start as "xx" and -1, so a row passes only if the call writes every one of
        // them. An expected empty municipality therefore proves the call cleared it.
        QString uf = QStringLiteral("xx"), municipio = QStringLiteral("xx");
        int categoria = -1, entrega = -1;
        t->funcoes->RetornaUfMunicipioCategoriaCliente(cliente, 1, revenda, contato, uf, municipio,
                                                       categoria, entrega);
        QTEST(uf, "uf");
        QTEST(municipio, "municipio");
        QTEST(categoria, "categoria");
        QTEST(entrega, "clienteEntrega");
    }
};

OMBRIL_TEST(TestReformaLocalEntrega)
#include "tst_ReformaLocalEntrega.moc"
