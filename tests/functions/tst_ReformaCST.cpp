/*
 * Tests two tax-reform helpers against data seeded once through IniciaNaMatriz.
 * ConsisteBaseECodCSTReforma gets a CBS/IBS base, an IS base, the regular CBS, municipal and state
 * values and three CST codes, and each case expects either an empty string or one message naming
 * the CST. BuscaClienteTomador maps a contact number to its customer, with 0 when none is found.
 * Both tests only read the seeded rows, so their cases don't depend on order.
 */
#include "FuncoesTeste.h"

#include "TestRegistry.h"

#include <QTest>

// The tax-reform checks of bases and values per CST, and the customer of a
// sales contact, on the real server.

namespace
{

// Two CI codes with opposite IND_GIBSCBS and IND_G_TRIB_REGULAR flags, and two IS codes whose
// VBC_IS differs in value and letter case; contact 502 belongs to dealership 2.
const char *const kSemente = R"(
INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, DESCRICAO_CST, COD_CLASSIF_TRIB,
    DESCRICAO_CLASSIF_TRIB, IND_GIBSCBS, IND_G_TRIB_REGULAR, VBC_IS) VALUES
  (1, 'CI', '000', 'Tributada', 1, 'Integral', '1', 1, NULL),
  (2, 'CI', '410', 'Imune', 410001, 'Imunidade', '0', 0, NULL),
  (3, 'IS', '000', 'Seletivo', 1, 'Seletivo', NULL, NULL, 'sim'),
  (4, 'IS', '010', 'Seletivo isento', 2, 'Isento', NULL, NULL, 'NAO');
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, NOME) VALUES
  (1, 1, 500, 77, 'Tomador'),
  (1, 2, 502, 88, 'Outra revenda');
)";

} // namespace

class TestReformaCST : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Shorthand for the fixture's functions module.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSemente)));
    }
    void cleanupTestCase() { t.reset(); }

    void consiste_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("baseIs");
        QTest::addColumn<double>("cbsReg");
        QTest::addColumn<double>("ibsMunReg");
        QTest::addColumn<double>("ibsUfReg");
        QTest::addColumn<QString>("cstCbsIbs");
        QTest::addColumn<QString>("cstIs");
        QTest::addColumn<QString>("cstReg");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("CBS/IBS demands its base")
            << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "000"
            << ""
            << "" << QStringLiteral("O CST [000] exige o valor da base de CBSIBS");
        // With all three CSTs set and nothing filled, only the CBS/IBS message comes back, not the
        // IS or regular one.
        QTest::newRow("first one wins")
            << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "000"
            << "010"
            << "000" << QStringLiteral("O CST [000] exige o valor da base de CBSIBS");
        QTest::newRow("CBS/IBS allows no base")
            << 100.0 << 0.0 << 0.0 << 0.0 << 0.0 << "410"
            << ""
            << "" << QStringLiteral("O CST [410] não permite informar valor da base de CBSIBS");
        // A base of −5 raises nothing where 0 does, so the demand is expected to fire on zero, not
        // on any base below one.
        QTest::newRow("negative base passes the demand")
            << -5.0 << 0.0 << 0.0 << 0.0 << 0.0 << "000"
            << ""
            << "" << QString();
        // No seeded row has code 999, and an unknown code is expected to pass every check.
        QTest::newRow("unknown CST passes") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "999"
                                            << "999"
                                            << "999" << QString();
        // The regular checks read the same base argument: 0 here brings the regular base message
        // although both values are set.
        QTest::newRow("regular demands the base")
            << 0.0 << 0.0 << 10.0 << 0.0 << 5.0 << ""
            << ""
            << "000" << QStringLiteral("O CST [000] exige o valor da base de CBSIBS regular");
        QTest::newRow("regular demands its value")
            << 100.0 << 0.0 << 0.0 << 0.0 << 5.0 << ""
            << ""
            << "000" << QStringLiteral("O CST [000] exige o valor de tributação regular");
        // The municipal 3 does not stand in for the missing state value.
        QTest::newRow("regular demands the state value")
            << 100.0 << 0.0 << 10.0 << 3.0 << 0.0 << ""
            << ""
            << "000" << QStringLiteral("O CST [000] exige o valor de tributação estadual regular");
        QTest::newRow("regular with everything") << 100.0 << 0.0 << 10.0 << 0.0 << 5.0 << ""
                                                 << ""
                                                 << "000" << QString();
        // For 410, base, regular value and state value each raise their own refusal, tried with
        // only that one filled in turn.
        QTest::newRow("regular allows no base")
            << 100.0 << 0.0 << 10.0 << 0.0 << 5.0 << ""
            << ""
            << "410"
            << QStringLiteral("O CST [410] não permite informar valor da base de CBSIBS regular");
        QTest::newRow("regular allows no value")
            << 0.0 << 0.0 << 10.0 << 0.0 << 5.0 << ""
            << ""
            << "410"
            << QStringLiteral("O CST [410] não permite informar valor de tributação regular");
        QTest::newRow("regular allows no state value")
            << 0.0 << 0.0 << 0.0 << 0.0 << 5.0 << ""
            << ""
            << "410"
            << QStringLiteral(
                   "O CST [410] não permite informar valor de tributação estadual regular");
        // A municipal value alone under 410 passes, so ibsMunReg is not expected to be checked.
        QTest::newRow("municipal value takes no part") << 0.0 << 0.0 << 0.0 << 7.0 << 0.0 << ""
                                                       << ""
                                                       << "410" << QString();
        // The seed stores lower-case 'sim', and it is still expected to demand the IS base.
        QTest::newRow("IS 'sim' reads as SIM")
            << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << ""
            << "000"
            << "" << QStringLiteral("O CST [000] exige o valor da base de IS");
        QTest::newRow("IS given a base") << 0.0 << 12.0 << 0.0 << 0.0 << 0.0 << ""
                                         << "000"
                                         << "" << QString();
        QTest::newRow("IS allows no base")
            << 0.0 << 12.0 << 0.0 << 0.0 << 0.0 << ""
            << "010"
            << "" << QStringLiteral("O CST [010] não permite informar valor da base de IS");
    }
    void consiste()
    {
        QFETCH(double, base);
        QFETCH(double, baseIs);
        QFETCH(double, cbsReg);
        QFETCH(double, ibsMunReg);
        QFETCH(double, ibsUfReg);
        QFETCH(QString, cstCbsIbs);
        QFETCH(QString, cstIs);
        QFETCH(QString, cstReg);
        QFETCH(QString, esperado);
        QCOMPARE(f().ConsisteBaseECodCSTReforma(base, baseIs, cbsReg, ibsMunReg, ibsUfReg,
                                                cstCbsIbs, cstIs, cstReg),
                 esperado);
    }

    void clienteTomador_data()
    {
        QTest::addColumn<int>("contato");
        QTest::addColumn<int>("esperado");
        QTest::newRow("found") << 500 << 77;
        QTest::newRow("no such contact") << 501 << 0;
        // Contact 502 exists but under dealership 2, and is expected to give 0 like a missing
        // contact.
        QTest::newRow("another dealership's") << 502 << 0;
    }
    void clienteTomador()
    {
        QFETCH(int, contato);
        QFETCH(int, esperado);
        QCOMPARE(f().BuscaClienteTomador(contato), esperado);
    }
};

OMBRIL_TEST(TestReformaCST)
#include "tst_ReformaCST.moc"
