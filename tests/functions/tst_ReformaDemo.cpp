#include "FuncoesTeste.h"

#include "SettingsGuard.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QTest>

#include <optional>

// The tax-reform movement's demo rows as a user of the demo meets them:
// the second company's dealership is past its start date, and its
// customers' goods go to Curitiba or abroad.
class TestReformaDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void initTestCase()
    {
        configuracoes.emplace();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString()));
        QString erro;
        QVERIFY2(TDemoData::Fill(*t->Banco(), &erro), qPrintable(erro));
        t->CriaModulos();
        t->aplicacao->SetEmpresa(2);
        t->aplicacao->SetRevenda(1);
    }
    void cleanupTestCase()
    {
        t.reset();
        configuracoes.reset();
    }

    void theDealershipIsPastItsStartDate_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("aplica");
        QTest::newRow("on the start date") << QDate(2026, 1, 1) << true;
        QTest::newRow("the day before") << QDate(2025, 12, 31) << false;
    }
    void theDealershipIsPastItsStartDate()
    {
        QFETCH(QDate, data);
        t->aplicacao->SetDataProcessamento(QDateTime(data, QTime(0, 0)));
        QTEST(t->funcoes->ConsiderarReformaTributaria2025(), "aplica");
    }

    void placesOfDelivery_data()
    {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<int>("categoria");
        QTest::newRow("customer in Curitiba") << 703 << "PR"
                                              << "4106902" << 1;
        QTest::newRow("customer abroad") << 705 << "EX"
                                         << "" << 2;
    }
    void placesOfDelivery()
    {
        QFETCH(int, cliente);
        QString uf, municipio;
        int categoria = -1, entrega = -1;
        t->funcoes->RetornaUfMunicipioCategoriaCliente(cliente, 2, 1, 0, uf, municipio, categoria,
                                                       entrega);
        QTEST(uf, "uf");
        QTEST(municipio, "municipio");
        QTEST(categoria, "categoria");
        QCOMPARE(entrega, cliente);
    }
};

OMBRIL_TEST(TestReformaDemo)
#include "tst_ReformaDemo.moc"
