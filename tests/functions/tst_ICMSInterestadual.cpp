#include "TICMSInterestadual.h"
#include "TestRegistry.h"

#include <QTest>

// The figures of the interstate ICMS once rates and method are known, by
// hand-worked cases: each output is read as the decimal it stands for (15
// significant digits) and compared with the worked figure.

namespace
{

QString Decimal(double x)
{
    return QString::number(x == 0 ? 0.0 : x, 'g', 15);
}

} // namespace

class TestICMSInterestadual : public QObject
{
    Q_OBJECT

private slots:
    void figuresByMethod_data()
    {
        QTest::addColumn<QString>("metodo");
        // Inputs: D, I and C in percent, destination share, base percentage,
        // the caller's FCP base, FCP deferral.
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("partilha");
        QTest::addColumn<double>("pctBase");
        QTest::addColumn<double>("bcfcp");
        QTest::addColumn<double>("diferido");
        // B, destination ICMS, origin ICMS, difference, destination part,
        // origin part, FCP, deferred FCP, effective FCP, FCP base after,
        // destination share after.
        QTest::addColumn<QList<double>>("esperado");

        // V 1000, IPI 0, D 18, I 12, C 2, another state (FCP base 0).
        QTest::newRow("F") << u"F"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1000, 180, 120, 60, 60, 0, 20, 0, 0, 1000, 100};
        QTest::newRow("F partilha 80")
            << u"F"_qs << 18.0 << 12.0 << 2.0 << 80.0 << 0.0 << 0.0 << 0.0
            << QList<double>{1000, 180, 120, 60, 48, 12, 20, 0, 0, 1000, 80};
        // 1000 / 0.82 = 1219.5121...; 24.39 x 50 % = 12.195 -> 12.20 (bias).
        QTest::newRow("U diferido 50")
            << u"U"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 50.0
            << QList<double>{1219.51, 219.51, 146.34, 73.17,   73.17, 0,
                             24.39,   12.20,  12.19,  1219.51, 100};
        // B2 = 1000 / 0.88 = 1136.36; 12 % of it 136.3632.
        QTest::newRow("D") << u"D"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1219.51, 219.51, 136.36, 83.15,   83.15, 0,
                                            24.39,   0,      0,      1219.51, 100};
        // 1000 / 0.80 = 1250; difference 100 less the FCP 25.
        QTest::newRow("M") << u"M"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1250, 250, 150, 75, 75, 0, 25, 0, 0, 1250, 100};
        // 6 % of 1219.51 = 73.1706.
        QTest::newRow("B") << u"B"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1219.51, 73.17, 0, 73.17,   73.17, 0,
                                            24.39,   0,     0, 1219.51, 100};
        // V' = 880; 880 / 0.82 = 1073.1707; 2 % of it 21.4634.
        QTest::newRow("N") << u"N"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1073.17, 193.17, 120, 73.17,   73.17, 0,
                                            21.46,   0,      0,   1073.17, 100};
        QTest::newRow("S") << u"S"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1000, 60, 120, 60, 60, 0, 20, 0, 0, 1000, 100};
        // Normal ICMS 146.34; destination |219.51 - 146.34|, no difference
        // and no share computed.
        QTest::newRow("P") << u"P"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                           << QList<double>{1219.51, 73.17, 146.34, 0,       73.17, 0,
                                            24.39,   0,     0,      1219.51, 100};
        // V = 50 % of 1000.
        QTest::newRow("F base 50 %")
            << u"F"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 50.0 << 0.0 << 0.0
            << QList<double>{500, 90, 60, 30, 30, 0, 10, 0, 0, 500, 100};
        // The caller's base goes when there is no FCP rate.
        QTest::newRow("U sem FCP")
            << u"U"_qs << 18.0 << 12.0 << 0.0 << 100.0 << 0.0 << 500.0 << 0.0
            << QList<double>{1219.51, 219.51, 146.34, 73.17, 73.17, 0, 0, 0, 0, 0, 100};
        // The caller's base stays (same state) and gives the FCP.
        QTest::newRow("F base FCP do chamador")
            << u"F"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 400.0 << 0.0
            << QList<double>{1000, 180, 120, 60, 60, 0, 8, 0, 0, 400, 100};
        // D of 100 %: no base, so nothing else.
        QTest::newRow("U D 100 %") << u"U"_qs << 100.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                                   << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("M D+C 100 %") << u"M"_qs << 98.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                                     << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // I of 100 % in "D": no origin base, so no difference and no share;
        // the FCP is still worked on the destination base.
        QTest::newRow("D I 100 %") << u"D"_qs << 18.0 << 100.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
                                   << QList<double>{0, 219.51, 0, 0, 0, 0, 24.39, 0, 0, 1219.51, 0};
        QTest::newRow("P sem alíquota interestadual")
            << u"P"_qs << 18.0 << 0.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
            << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
        QTest::newRow("letra desconhecida")
            << u"X"_qs << 18.0 << 12.0 << 2.0 << 100.0 << 0.0 << 0.0 << 0.0
            << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void figuresByMethod()
    {
        QFETCH(QString, metodo);
        QFETCH(double, d);
        QFETCH(double, i);
        QFETCH(double, c);
        QFETCH(double, partilha);
        QFETCH(double, pctBase);
        QFETCH(double, bcfcp);
        QFETCH(double, diferido);
        QFETCH(QList<double>, esperado);
        TICMSInterestadual x;
        x.Metodo = metodo;
        x.ValorLiq = 1000;
        x.AliqUFDest = d;
        x.AliqUFEnvol = i;
        x.AliqCombPobre = c;
        x.PctPartilha = partilha;
        x.PctBase = pctBase;
        x.BCFCP = bcfcp;
        x.PctFCPDiferido = diferido;
        x.Calcula();
        const QList<double> obtido{x.VBCUFDest,           x.ICMSDestino,
                                   x.ICMSOrigem,          x.Diferenca,
                                   x.ValICMSPartilUFDest, x.ValICMSPartilUFRem,
                                   x.ValICMSCombPobreza,  x.ValFCPDiferido,
                                   x.ValFCPEfetivo,       x.BCFCP,
                                   x.PctPartilha};
        QStringList a, e;
        for (double v : obtido)
            a << Decimal(v);
        for (double v : esperado)
            e << Decimal(v);
        QCOMPARE(a, e);
    }

    void methodPKeepsItsOwnFigures()
    {
        TICMSInterestadual x;
        x.Metodo = u"P"_qs;
        x.ValorLiq = 1000;
        x.AliqUFDest = 18;
        x.AliqUFEnvol = 12;
        x.PctPartilha = 100;
        x.Calcula();
        QCOMPARE(Decimal(x.ValICMSNormal), u"146.34"_qs);
        // Either rate missing zeroes both.
        TICMSInterestadual y = TICMSInterestadual{};
        y.Metodo = u"P"_qs;
        y.ValorLiq = 1000;
        y.AliqUFDest = 0;
        y.AliqUFEnvol = 12;
        y.Calcula();
        QCOMPARE(y.AliqUFEnvol, 0.0);
        QCOMPARE(y.ValICMSNormal, 0.0);
    }

    void theOriginBaseOfMethodD()
    {
        TICMSInterestadual x;
        x.Metodo = u"D"_qs;
        x.ValorLiq = 1000;
        x.AliqUFDest = 18;
        x.AliqUFEnvol = 12;
        x.Calcula();
        QCOMPARE(Decimal(x.BaseOrigem), u"1136.36"_qs);
    }

    void ipiJoinsTheGrossValue()
    {
        TICMSInterestadual x;
        x.Metodo = u"F"_qs;
        x.ValorLiq = 900;
        x.ValIPI = 100;
        x.AliqUFDest = 18;
        x.AliqUFEnvol = 12;
        x.PctPartilha = 100;
        x.Calcula();
        QCOMPARE(Decimal(x.VBCUFDest), u"1000"_qs);
        QCOMPARE(Decimal(x.ICMSDestino), u"180"_qs);
    }
};

OMBRIL_TEST(TestICMSInterestadual)
#include "tst_ICMSInterestadual.moc"
