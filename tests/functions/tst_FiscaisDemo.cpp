#include "ConsultaTeste.h"
#include "FuncoesTeste.h"
#include "SettingsGuard.h"

#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <optional>

// The fiscal lookups over the demo database, as a user of the demo sees
// them: the interstate sale to the final consumer in SC, the CST reference
// of the SP distributor and the web store's fulfilment movements.
class TestFiscaisDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    void Sessao(int empresa, int revenda, const QString &uf)
    {
        t->aplicacao->SetEmpresa(empresa);
        t->aplicacao->SetRevenda(revenda);
        t->aplicacao->SetUFRevenda(uf);
    }

private slots:
    void initTestCase()
    {
        configuracoes.emplace();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString()));
        QString erro;
        auto db = t->Banco();
        QVERIFY2(TDemoData::Fill(*db, &erro), qPrintable(erro));
        t->CriaModulos();
    }
    void cleanupTestCase()
    {
        t.reset();
        configuracoes.reset();
    }

    // 1000.00 from RS to a final consumer in SC under method "F": the
    // destination's 17 % against the interstate 12 % leaves 50.00, all of
    // it to SC at a share of 100 %; SC has no poverty fund.
    void interstateSaleToTheFinalConsumer()
    {
        Sessao(1, 1, u"RS"_qs);
        QString uf;
        bool calcula = false;
        double pct = -1, d = -1, i = -1, c = -1, rem = -1, dest = -1, fcp = -1, b = -1, bcfcp = 500,
               pctDif = -1, valDif = -1, efetivo = -1, normal = -1;
        f().VeSeCalcICMSOperInter(u"701"_qs, u"6108"_qs, u"NF"_qs, 0, 1000, 0, uf, calcula, pct, d,
                                  i, c, rem, dest, fcp, b, bcfcp, pctDif, valDif, efetivo, normal);
        QVERIFY(calcula);
        QCOMPARE(uf, u"SC"_qs);
        const QList<double> obtido{pct, d, i, c, b, dest, rem, fcp, bcfcp, pctDif, valDif, efetivo};
        const QList<double> esperado{100, 17, 12, 0, 1000, 50, 0, 0, 0, 0, 0, 0};
        QCOMPARE(obtido, esperado);
    }

    // Parts bought from the SP distributor under E21 take reference 1 and
    // the full-taxation CSTs of both groups.
    void supplierReference()
    {
        Sessao(1, 1, u"RS"_qs);
        int is = 7, cbsIbs = 8, regular = 9;
        QString referencia;
        f().RetornaIdTabelaGerCst(is, cbsIbs, regular, referencia, u"E21"_qs, u"702"_qs,
                                  u"100001"_qs, u"100001"_qs, u"100001"_qs);
        QCOMPARE(referencia, u"1"_qs);
        QCOMPARE(is, 22);
        QCOMPARE(cbsIbs, 21);
        QCOMPARE(regular, 21);
    }

    // The web store's sale (subtype F) and its fulfilment invoice both move
    // the two filters.
    void fulfilmentMovements()
    {
        Sessao(2, 1, u"PR"_qs);
        const QDate hoje = QDate::currentDate();
        const QString sql =
            f().MontaSQLQtdFulfillment(2, u"1"_qs, 0, QString(), QString(), u"F"_qs, QString(),
                                       QString(), QString(), hoje.year(), hoje.month(), 0, 0);
        auto linhas = LinhasConsulta(
            f().cdsAux, sql, {"TIP", "NUMERO_NOTA_FISCAL", "ITEM_ESTOQUE", "QUANTIDADE", "PEDIDO"});
        std::sort(linhas.begin(), linhas.end(), [](const QStringList &a, const QStringList &b) {
            return a.join(u'|') < b.join(u'|');
        });
        const QList<QStringList> esperado{{"S", "3002", "9001", "2", "null"},
                                          {"X", "3001", "9001", "2", "88001"}};
        QCOMPARE(linhas, esperado);
    }
};

OMBRIL_TEST(TestFiscaisDemo)
#include "tst_FiscaisDemo.moc"
