/*
 * Checks on the real server how RetornaIdTabelaGerCst picks the GER_CST identifiers of the IS,
 * CBS/IBS and regular groups, and the CST reference, for a supplier and a transaction type.
 * initTestCase seeds suppliers, references and CST rows once. Every case starts from the integers
 * 7, 8 and 9 and the reference "antiga", so a value left unchanged shows the call skipped it. Each
 * data row breaks one condition of the reference (transaction type, category or delivery state) or
 * of the regular lookup (its flag), and a last test hands quoted text in as values.
 */
#include "FuncoesTeste.h"

#include "TestRegistry.h"

#include <QTest>

// The CST identifiers of a supplier's configuration, on the real server.

namespace
{

// References 1 and 4 match supplier 500 with transaction E10 (the higher
// wins); 2 differs in the state, 3 in the transaction type. Supplier 501
// differs in the category, 502 in the delivery state.
const char *const kSemente = R"(
INSERT INTO GER_CST (ID_CST, IMPOSTO, COD_CST, COD_CLASSIF_TRIB, IND_G_TRIB_REGULAR) VALUES
  (11, 'CI', '000', 100001, 1),
  (12, 'CI', '200', 200001, 0),
  (13, 'SI', '000', 100001, NULL),
  (14, 'SI', '010', 200001, NULL);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, CATEGORIA, UF_ENTREGA) VALUES
  (500, 'Fornecedor', 3, 'SP'),
  (501, 'Outra categoria', 4, 'SP'),
  (502, 'Outro estado', 3, 'MG');
INSERT INTO FAT_REF_CST (ID_REFERENCIA_CST, DESCRICAO) VALUES
  (1, 'Compra SP'), (2, 'Compra RJ'), (3, 'Devolução SP'), (4, 'Compra SP nova');
INSERT INTO FAT_REF_CST_TIPO_TRANSACAO (ID_REFERENCIA_CST, TIPO_TRANSACAO) VALUES
  (1, 'E10'), (2, 'E10'), (3, 'E20'), (4, 'E10');
INSERT INTO FAT_REF_CST_CATEGORIA (ID_REFERENCIA_CST, CATEGORIA) VALUES
  (1, 3), (2, 3), (3, 3), (4, 3);
INSERT INTO FAT_REF_CST_UF (ID_REFERENCIA_CST, UF) VALUES
  (1, 'SP'), (2, 'RJ'), (3, 'SP'), (4, 'SP');
)";

} // namespace

// The fixture is made once and shared, so every row and test sees the same seeded suppliers,
// references and CST rows.
class TestIdCstFornecedor : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // The seed is read as UTF-8 because its descriptions hold accented text; if the seed
        // fails, Qt skips every test in the class.
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSemente)));
    }
    void cleanupTestCase() { t.reset(); }

    void identificadores_data()
    {
        QTest::addColumn<QString>("fornecedor");
        QTest::addColumn<QString>("transacao");
        QTest::addColumn<QString>("classIs");
        QTest::addColumn<QString>("classCbsIbs");
        QTest::addColumn<QString>("classReg");
        QTest::addColumn<QString>("referencia");
        // Expected ids are ID_CST values from the seed, 0 where the lookup found nothing, or the
        // starting 7, 8 and 9 where the call left them alone.
        QTest::addColumn<int>("idIs");
        QTest::addColumn<int>("idCbsIbs");
        QTest::addColumn<int>("idRegular");
        // The caller's integers going in are 7, 8 and 9 and its reference
        // "antiga".
        QTest::newRow("all three conditions match") << "500"
                                                    << "E10"
                                                    << "100001"
                                                    << "100001"
                                                    << "100001"
                                                    << "4" << 13 << 11 << 11;
        // E20 matches only reference 3. The empty IS and regular classifications give 0 rather
        // than the caller's 7 and 9, because another classification was given, and CI with class
        // 200001 is row 12.
        QTest::newRow("another transaction type's reference") << "500"
                                                              << "E20"
                                                              << ""
                                                              << "200001"
                                                              << ""
                                                              << "3" << 0 << 12 << 0;
        // No reference lists E99, so the reference is cleared, yet SI with 200001 still gives row
        // 14: the ids are found whether or not a reference matches.
        QTest::newRow("transaction type fails") << "500"
                                                << "E99"
                                                << "200001"
                                                << ""
                                                << ""
                                                << "" << 14 << 0 << 0;
        // Supplier 501 is in category 4, which no reference lists.
        QTest::newRow("category fails") << "501"
                                        << "E10"
                                        << ""
                                        << "100001"
                                        << ""
                                        << "" << 0 << 11 << 0;
        // Supplier 502 delivers to MG, which matches no reference's state, yet the regular id
        // still resolves to row 11.
        QTest::newRow("delivery state fails") << "502"
                                              << "E10"
                                              << ""
                                              << ""
                                              << "100001"
                                              << "" << 0 << 0 << 11;
        // Row 12 has class 200001 but an IND_G_TRIB_REGULAR of 0, so the regular id is 0, while
        // reference 4 is still found.
        QTest::newRow("regular needs its flag") << "500"
                                                << "E10"
                                                << ""
                                                << ""
                                                << "200001"
                                                << "4" << 0 << 0 << 0;
        // A supplier absent from FAT_CLIENTE loses only the reference.
        QTest::newRow("unknown supplier") << "999"
                                          << "E10"
                                          << ""
                                          << "100001"
                                          << ""
                                          << "" << 0 << 11 << 0;
        // An empty supplier leaves all three integers untouched, even when every classification is
        // given.
        QTest::newRow("no supplier: only the reference is cleared") << ""
                                                                    << "E10"
                                                                    << "100001"
                                                                    << "100001"
                                                                    << "100001"
                                                                    << "" << 7 << 8 << 9;
        QTest::newRow("no classification: only the reference is cleared") << "500"
                                                                          << "E10"
                                                                          << ""
                                                                          << ""
                                                                          << ""
                                                                          << "" << 7 << 8 << 9;
    }
    void identificadores()
    {
        QFETCH(QString, fornecedor);
        QFETCH(QString, transacao);
        QFETCH(QString, classIs);
        QFETCH(QString, classCbsIbs);
        QFETCH(QString, classReg);
        QFETCH(QString, referencia);
        QFETCH(int, idIs);
        QFETCH(int, idCbsIbs);
        QFETCH(int, idRegular);
        // These starting values differ from every seeded ID_CST and from 0, so a result shows
        // whether each id was overwritten, cleared or kept.
        int is = 7, cbsIbs = 8, regular = 9;
        QString ref = QStringLiteral("antiga");
        // The four outputs come first and are written in place; the transaction, the supplier and
        // the three classifications follow as inputs.
        t->funcoes->RetornaIdTabelaGerCst(is, cbsIbs, regular, ref, transacao, fornecedor, classIs,
                                          classCbsIbs, classReg);
        QCOMPARE(ref, referencia);
        QCOMPARE(is, idIs);
        QCOMPARE(cbsIbs, idCbsIbs);
        QCOMPARE(regular, idRegular);
    }

    // A quote in a value stays inside its literal.
    void valoresCitados()
    {
        int is = 7, cbsIbs = 8, regular = 9;
        QString ref;
        // Each text closes its quote and appends a condition that is always true. Getting 0 and an
        // empty reference shows both were compared as whole strings, which no seeded supplier or
        // classification equals.
        t->funcoes->RetornaIdTabelaGerCst(is, cbsIbs, regular, ref, QStringLiteral("E10"),
                                          QStringLiteral("500' or '1'='1"),
                                          QStringLiteral("1' or '1'='1"), QString(), QString());
        QCOMPARE(ref, QString());
        QCOMPARE(is, 0);
        QCOMPARE(cbsIbs, 0);
        QCOMPARE(regular, 0);
    }
};

OMBRIL_TEST(TestIdCstFornecedor)
#include "tst_IdCstFornecedor.moc"
