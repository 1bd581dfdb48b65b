#include "FuncoesTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "TestRegistry.h"

#include <QTest>

#include <optional>

// Income tax and PCC withheld on the service items of an invoice, item by
// item with the caller's running totals; the income-tax rate comes from the
// recording stand-in of the server. Each figure is read as the decimal it
// stands for (15 significant digits) and compared with the hand-worked one.

namespace
{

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

class TestRetencoesServico : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    static void Casos()
    {
        QTest::addColumn<double>("aliquota");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("arredonda");
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<QList<double>>("itens");
        // The running base and the uncorrected sum of the items after the
        // last item.
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("soma");
        // The last item's correction (PCC tells it).
        QTest::addColumn<double>("diferenca");

        // 0.0155 -> 0.02 each; the total 4.65 x 1 % = 0.0465 -> 0.05, so the
        // last item gives back a cent.
        QTest::newRow("1,55 a 1 % arredondado")
            << 1.0 << u"T"_qs << u"A"_qs << QList<double>{1.55, 1.55, 1.55}
            << QList<double>{0.02, 0.02, 0.01} << 4.65 << 0.06 << -0.01;
        // 4.65465 -> 4.65 each; 300.30 x 4.65 % = 13.96395 -> 13.96, a cent
        // more than 13.95.
        QTest::newRow("100,10 a 4,65 % truncado")
            << 4.65 << u"T"_qs << u"T"_qs << QList<double>{100.10, 100.10, 100.10}
            << QList<double>{4.65, 4.65, 4.66} << 300.30 << 13.95 << 0.01;
        QTest::newRow("alíquota 0") << 0.0 << u"T"_qs << u"A"_qs << QList<double>{100, 50}
                                    << QList<double>{0, 0} << 0.0 << 0.0 << 0.0;
        // Item by item only: no base, no correction.
        QTest::newRow("por item") << 1.0 << u"I"_qs << u"A"_qs << QList<double>{1.55, 1.55, 1.55}
                                  << QList<double>{0.02, 0.02, 0.02} << 0.0 << 0.06 << 0.0;
    }

private slots:
    void init()
    {
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString(), gravador->Registro()));
        t->CriaModulos();
        gravador->Limpa();
    }
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    void incomeTaxPerServiceItem_data() { Casos(); }
    void incomeTaxPerServiceItem()
    {
        QFETCH(double, aliquota);
        QFETCH(QString, tipo);
        QFETCH(QString, arredonda);
        QFETCH(QList<double>, valores);
        QFETCH(QList<double>, itens);
        QFETCH(double, base);
        QFETCH(double, soma);
        gravador->Responde(u"TdmFuncoesGeraisServer.BuscaAliquotaIR"_qs,
                           TServidorGravador::TRoteiro().Devolve(TWireValue::FromDouble(aliquota)));
        double baseTotal = 0, item = 0, totalItem = 0, somatorio = 0, aliquotaLida = -1;
        QList<double> obtidos;
        for (int i = 0; i < valores.size(); ++i) {
            f().CalculaIrServico(77, i + 1, int(valores.size()), tipo, valores[i], baseTotal, item,
                                 totalItem, somatorio, aliquotaLida, arredonda);
            obtidos << item;
        }
        QCOMPARE(Decimais(obtidos), Decimais(itens));
        QCOMPARE(Decimal(baseTotal), Decimal(base));
        QCOMPARE(Decimal(somatorio), Decimal(soma));
        QCOMPARE(aliquotaLida, aliquota);
        // One rate look-up per item, for the customer and the services type.
        const auto chamadas = gravador->Chamadas(u"TdmFuncoesGeraisServer.BuscaAliquotaIR"_qs);
        QCOMPARE(chamadas.size(), valores.size());
        QCOMPARE(chamadas.last().Slots,
                 QList<TWireValue>({TWireValue::FromInt32(77), TWireValue::FromText(u"S"_qs)}));
    }

    void pccPerServiceItem_data() { Casos(); }
    void pccPerServiceItem()
    {
        QFETCH(double, aliquota);
        QFETCH(QString, tipo);
        QFETCH(QString, arredonda);
        QFETCH(QList<double>, valores);
        QFETCH(QList<double>, itens);
        QFETCH(double, base);
        QFETCH(double, soma);
        QFETCH(double, diferenca);
        const double esperada = diferenca;
        double baseAcumulada = 0, acumulado = 0, item = 0, dif = 99;
        QList<double> obtidos, diferencas;
        for (int i = 0; i < valores.size(); ++i) {
            f().CalculaPCCServico(i + 1, int(valores.size()), tipo, arredonda, valores[i], aliquota,
                                  baseAcumulada, acumulado, item, dif);
            obtidos << item;
            diferencas << dif;
        }
        QCOMPARE(Decimais(obtidos), Decimais(itens));
        QCOMPARE(Decimal(baseAcumulada), Decimal(base));
        QCOMPARE(Decimal(acumulado), Decimal(soma));
        // The difference is told on the last item only; the server is not
        // asked for a PCC rate.
        for (int i = 0; i + 1 < diferencas.size(); ++i)
            QCOMPARE(diferencas[i], 0.0);
        // The correction is a difference of two sums near 14, which holds 15
        // significant digits of them, not of itself: read to 1e-12.
        QVERIFY2(qAbs(diferencas.last() - esperada) < 1e-12,
                 qPrintable(Decimal(diferencas.last())));
        QVERIFY(gravador->Chamadas().isEmpty());
    }
};

OMBRIL_TEST(TestRetencoesServico)
#include "tst_RetencoesServico.moc"
