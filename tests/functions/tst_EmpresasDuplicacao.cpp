/*
 * Checks TdmFuncoesGerais::EmpresasDuplicacao against a seeded company register, one row per case.
 * It returns the numbers in a master company's EMPRESAS_DESTINO list and an empty list otherwise.
 * The server is seeded once for the whole class, since the test only reads it.
 */
#include "FuncoesTeste.h"

#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

// The companies that duplicate a master company, as the general-function
// module answers them from the company register on a real server.

namespace
{

// Company 1's list holds a piece that is not a number and company 4's has blanks. Company 2 has a
// list but is not a master, and company 3 is a master with no list.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, EMPRESA_MASTER, EMPRESAS_DESTINO) VALUES (1, 'S', '2,x,5');
INSERT INTO GER_EMPRESA (EMPRESA, EMPRESA_MASTER, EMPRESAS_DESTINO) VALUES (2, 'N', '3');
INSERT INTO GER_EMPRESA (EMPRESA, EMPRESA_MASTER) VALUES (3, 'S');
INSERT INTO GER_EMPRESA (EMPRESA, EMPRESA_MASTER, EMPRESAS_DESTINO) VALUES (4, 'S', ' 7 ,8');
)";

} // namespace

class TestEmpresasDuplicacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    void empresasDuplicacao_data()
    {
        QTest::addColumn<int>("origem");
        QTest::addColumn<QList<int>>("empresas");
        // '2,x,5' splits into three pieces; the x reads as 0, which gives {2, 0, 5}.
        QTest::newRow("a piece that is no number counts as 0") << 1 << QList<int>{2, 0, 5};
        QTest::newRow("not a master") << 2 << QList<int>{};
        QTest::newRow("a master without a list") << 3 << QList<int>{};
        QTest::newRow("blanks around the numbers") << 4 << QList<int>{7, 8};
        // Company 9 is not seeded, so there is no register row to read.
        QTest::newRow("no such company") << 9 << QList<int>{};
    }
    void empresasDuplicacao()
    {
        QFETCH(int, origem);
        QFETCH(QList<int>, empresas);
        QCOMPARE(TdmFuncoesGerais::EmpresasDuplicacao(origem), empresas);
    }
};

OMBRIL_TEST(TestEmpresasDuplicacao)
#include "tst_EmpresasDuplicacao.moc"
