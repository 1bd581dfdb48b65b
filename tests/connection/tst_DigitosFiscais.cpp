#include "EConvertError.h"
#include "TestRegistry.h"
#include "TrevaskUtilsGerais.h"

#include <QTest>

namespace
{

// The inputs of the retained-ICMS calculation, with neutral defaults so that
// each case names only what it sets.
struct EntradaICMS {
    QString para = QStringLiteral("V");
    double quantidade = 1;
    double valorIPI = 0;
    double margem = 0;
    double baseICMSRetido = 0;
    double valorTotalItem = 0;
    double aliquotaICMS = 0;
    double aliqICMSRetido = 0;
    double icmsInterestadual = 0;
    QString ufRevenda = QStringLiteral("SP");
    QString suframa;
    double valTotItemICMSNormal = 0;
    double pctCargaTribMedia = 0;
    bool utilizaSuframaNordeste = false;
    QString somaIPIICMSCalcST = QStringLiteral("N");
    double pctBaseICMSRetido = 0;
    QString ufCliente;
    double pctFECP = 0;
    double aliqFCPST = 0;
    bool fcpCompoeDifal = false;
    double icmsComoDesconto = 0;
};

struct SaidaICMS {
    double baseF = 0;
    double retido = 0;
    double operacaoPropria = 0;
    double fcp = 0;
};

// PValFCP starts at a marker: the calculation writes it only where it
// computes the fund share.
constexpr double kFcpIntocado = -1;

SaidaICMS calcula(const EntradaICMS &e)
{
    SaidaICMS s{123, 456, 789, kFcpIntocado};
    CalculaICMSRetido(e.para, e.quantidade, e.valorIPI, e.margem, e.baseICMSRetido,
                      e.valorTotalItem, e.aliquotaICMS, e.aliqICMSRetido, e.icmsInterestadual,
                      s.baseF, s.retido, s.operacaoPropria, s.fcp, e.ufRevenda, e.suframa,
                      e.valTotItemICMSNormal, e.pctCargaTribMedia, e.utilizaSuframaNordeste,
                      e.somaIPIICMSCalcST, e.pctBaseICMSRetido, e.ufCliente, e.pctFECP, e.aliqFCPST,
                      e.fcpCompoeDifal, QStringLiteral("N"), false, e.icmsComoDesconto, 0,
                      QStringLiteral("N"));
    return s;
}

} // namespace

Q_DECLARE_METATYPE(EntradaICMS)

class TestDigitosVerificadores : public QObject
{
    Q_OBJECT
private slots:
    void validaCNPJ_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("esperado");
        // 112223330001: weighted sum 102, 102 mod 11 = 3, digit 8; with the 8
        // the sum is 120, mod 11 = 10, digit 1.
        QTest::newRow("valid") << "11222333000181" << true;
        QTest::newRow("wrong second digit") << "11222333000182" << false;
        QTest::newRow("wrong first digit") << "11222333000171" << false;
        // 044707810001: sum 162, mod 11 = 8, digit 3; then sum 200, mod 11 = 2, digit 9.
        QTest::newRow("with its leading zero") << "04470781000139" << true;
        QTest::newRow("without its leading zero") << "4470781000139" << true;
        // 000000000001: sum 2, digit 9; then 9x2 + 1x3 = 21, mod 11 = 10, digit 1.
        QTest::newRow("mostly zeros, written short") << "191" << true;
        // 000000000040: sum 12, remainder 1 gives digit 0; then 16, digit 6.
        QTest::newRow("remainder 1 gives 0") << "00000000004006" << true;
        QTest::newRow("15 digits") << "011222333000181" << false;
        QTest::newRow("punctuation") << "11.222.333/0001-81" << false;
    }
    void validaCNPJ()
    {
        QFETCH(QString, cnpj);
        QFETCH(bool, esperado);
        QCOMPARE(ValidaCNPJ(cnpj), esperado);
    }

    void digitoModulo11_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("pesoMaximo");
        QTest::addColumn<bool>("retornaResto");
        QTest::addColumn<QString>("esperado");
        // 3x2 + 3x3 + 5x4 + 1x5 + 6x6 + 2x7 = 90, 90 mod 11 = 2.
        QTest::newRow("eleven minus remainder") << "261533" << 9 << false << "9";
        QTest::newRow("remainder itself") << "261533" << 9 << true << "2";
        // Weights from the right 2,3,4,5,6,7,8,9,2,3,4,5 give 272, mod 11 = 8.
        QTest::newRow("weights restart after 9") << "123456789012" << 9 << false << "3";
        QTest::newRow("weights restart after 9, remainder") << "123456789012" << 9 << true << "8";
        // Weights 2,3,4,2,3,4,2 over seven ones: 20, mod 11 = 9.
        QTest::newRow("weights restart after 4") << "1111111" << 4 << false << "2";
        // 4x2 + 1x3 = 11: remainder 0.
        QTest::newRow("remainder 0") << "14" << 9 << false << "0";
        QTest::newRow("remainder 0, flag set") << "14" << 9 << true << "0";
        // 6x2 = 12: remainder 1.
        QTest::newRow("remainder 1") << "6" << 9 << false << "0";
        QTest::newRow("remainder 1, flag set") << "6" << 9 << true << "0";
    }
    void digitoModulo11()
    {
        QFETCH(QString, digitos);
        QFETCH(int, pesoMaximo);
        QFETCH(bool, retornaResto);
        QFETCH(QString, esperado);
        QCOMPARE(DigitoModulo11(digitos, pesoMaximo, retornaResto), esperado);
    }

    void digitoModulo11RefusesNonDigits()
    {
        QVERIFY_THROWS_EXCEPTION(EConvertError, DigitoModulo11(QStringLiteral("12a4"), 9, false));
    }
};

class TestCalculosFiscais : public QObject
{
    Q_OBJECT
private slots:
    void mediaKmMes_data()
    {
        QTest::addColumn<int>("km");
        QTest::addColumn<QDateTime>("venda");
        QTest::addColumn<QDateTime>("referencia");
        QTest::addColumn<int>("esperado");
        const auto dia = [](int a, int m, int d, int h = 0) {
            return QDateTime(QDate(a, m, d), QTime(h, 0));
        };
        QTest::newRow("sold 10 days ago: one month")
            << 12000 << dia(2024, 3, 1) << dia(2024, 3, 11) << 12000;
        QTest::newRow("no sale date") << 12000 << QDateTime() << dia(2024, 3, 11) << 12000;
        QTest::newRow("sale at day zero is no sale date")
            << 12000 << dia(1899, 12, 30) << dia(2024, 3, 11) << 12000;
        QTest::newRow("no mileage") << 0 << dia(2023, 1, 1) << dia(2024, 1, 1) << 0;
        QTest::newRow("negative mileage") << -50 << dia(2023, 1, 1) << dia(2024, 1, 1) << 0;
        // 365 days = 12.1667 months; 12000 / 12.1667 = 986.3.
        QTest::newRow("a year") << 12000 << dia(2024, 1, 1) << dia(2024, 12, 31) << 986;
        // 60 days = 2 months.
        QTest::newRow("half goes to even, down")
            << 4001 << dia(2024, 1, 1) << dia(2024, 3, 1) << 2000;
        QTest::newRow("half goes to even, up")
            << 4003 << dia(2024, 1, 1) << dia(2024, 3, 1) << 2002;
        // 59 days and 23 hours count as 59 days: 12000 x 30 / 59 = 6101.7.
        QTest::newRow("a part day is not counted")
            << 12000 << dia(2024, 1, 1, 12) << dia(2024, 3, 1, 11) << 6102;
        QTest::newRow("sale after the reference")
            << 12000 << dia(2024, 3, 1) << dia(2024, 1, 1) << 6000;
    }
    void mediaKmMes()
    {
        QFETCH(int, km);
        QFETCH(QDateTime, venda);
        QFETCH(QDateTime, referencia);
        QFETCH(int, esperado);
        QCOMPARE(MediaKmMes(km, venda, referencia), esperado);
    }

    void calculaICMSRetido_data()
    {
        QTest::addColumn<EntradaICMS>("e");
        QTest::addColumn<double>("baseF");
        QTest::addColumn<double>("retido");
        QTest::addColumn<double>("operacaoPropria");
        QTest::addColumn<double>("fcp");

        EntradaICMS media;
        media.pctCargaTribMedia = 10;
        media.valorTotalItem = 1000;
        media.valorIPI = 50;
        media.valTotItemICMSNormal = 1000;
        media.aliquotaICMS = 12;
        media.icmsInterestadual = 12;
        // OP 1000 x 12% = 120; retained 1050 x 10% = 105; base (120 + 105) / 12 x 100.
        QTest::newRow("average load") << media << 1875.0 << 105.0 << 120.0 << kFcpIntocado;

        EntradaICMS mediaComOutras = media;
        mediaComOutras.aliqICMSRetido = 18;
        mediaComOutras.margem = 40;
        mediaComOutras.pctFECP = 2;
        mediaComOutras.ufRevenda = QStringLiteral("PR");
        mediaComOutras.suframa = QStringLiteral("123");
        QTest::newRow("average load ignores every other rate")
            << mediaComOutras << 1875.0 << 105.0 << 120.0 << kFcpIntocado;

        EntradaICMS mediaDesconto = media;
        mediaDesconto.icmsComoDesconto = 100;
        // (100 + 105) / 12 x 100 = 1708.333...
        QTest::newRow("average load, ICMS as discount")
            << mediaDesconto << 1708.33 << 105.0 << 100.0 << kFcpIntocado;

        EntradaICMS mediaSemInterestadual = media;
        mediaSemInterestadual.icmsInterestadual = 0;
        QTest::newRow("average load without interstate rate: no base")
            << mediaSemInterestadual << 0.0 << 105.0 << 120.0 << kFcpIntocado;

        EntradaICMS pr;
        pr.aliqICMSRetido = 18;
        pr.aliquotaICMS = 12;
        pr.valorTotalItem = 1000;
        pr.valorIPI = 100;
        pr.margem = 30;
        pr.ufRevenda = QStringLiteral("PR");
        pr.suframa = QStringLiteral("123");
        // OP 12% of (1000 + 100) = 132; item 1000 - 132 = 868; base 100 + 868 = 968,
        // plus 30% (290.40) = 1258.40; retained 18% of it (226.512 -> 226.51) - 132.
        QTest::newRow("PR with Suframa") << pr << 1258.4 << 94.51 << 132.0 << kFcpIntocado;

        EntradaICMS prParteIPI = pr;
        prParteIPI.pctBaseICMSRetido = 50;
        // IPI share 50; base 50 + 868 = 918, plus 275.40 = 1193.40; 214.812 -> 214.81 - 132.
        QTest::newRow("PR with Suframa, half the IPI in the base")
            << prParteIPI << 1193.4 << 82.81 << 132.0 << kFcpIntocado;

        EntradaICMS nordeste = pr;
        nordeste.ufRevenda = QStringLiteral("SP");
        nordeste.utilizaSuframaNordeste = true;
        // Base 1100 x 1.3 = 1430, minus OP 132 = 1298; 18% = 233.64, minus 132.
        QTest::newRow("Northeast Suframa outside PR")
            << nordeste << 1298.0 << 101.64 << 132.0 << kFcpIntocado;

        EntradaICMS nordesteEspecial = nordeste;
        nordesteEspecial.icmsComoDesconto = 50;
        // OP 50; item 950; base 100 + 950 = 1050, plus 315 = 1365; 18% = 245.70, minus 50.
        QTest::newRow("Northeast Suframa special form")
            << nordesteEspecial << 1365.0 << 195.7 << 50.0 << kFcpIntocado;

        EntradaICMS margem = pr;
        margem.suframa.clear();
        // Base (100 + 1000) x 1.3 = 1430; own 12% of 1000 = 120; 18% of 1430 = 257.40.
        QTest::newRow("margin") << margem << 1430.0 << 137.4 << 0.0 << kFcpIntocado;

        EntradaICMS margemSomaIPI = margem;
        margemSomaIPI.somaIPIICMSCalcST = QStringLiteral("S");
        // Own 12% of (1000 + 100) = 132.
        QTest::newRow("margin, IPI in the own ICMS")
            << margemSomaIPI << 1430.0 << 125.4 << 0.0 << kFcpIntocado;

        EntradaICMS margemFCP = margem;
        margemFCP.pctFECP = 2;
        // Fund 2% of 1430 = 28.60, taken from 137.40.
        QTest::newRow("margin with poverty fund") << margemFCP << 1430.0 << 108.8 << 0.0 << 28.6;

        EntradaICMS baseDada;
        baseDada.para = QStringLiteral("B");
        baseDada.aliqICMSRetido = 18;
        baseDada.baseICMSRetido = 150.5;
        baseDada.quantidade = 4;
        // Base 150.50 x 4 = 602; 18% = 108.36.
        QTest::newRow("given base, rate form")
            << baseDada << 602.0 << 108.36 << 0.0 << kFcpIntocado;

        EntradaICMS baseDadaP = baseDada;
        baseDadaP.para = QStringLiteral("P");
        baseDadaP.aliqICMSRetido = 0;
        baseDadaP.aliquotaICMS = 18;
        baseDadaP.icmsInterestadual = 12;
        baseDadaP.valTotItemICMSNormal = 500;
        // 18% of 602 = 108.36, minus 12% of 500 = 60.
        QTest::newRow("given base, interstate difference")
            << baseDadaP << 602.0 << 48.36 << 0.0 << kFcpIntocado;

        EntradaICMS baseDadaOutra = baseDada;
        baseDadaOutra.para = QStringLiteral("X");
        QTest::newRow("given base, no retained value")
            << baseDadaOutra << 602.0 << 0.0 << 0.0 << kFcpIntocado;

        EntradaICMS difal;
        difal.ufCliente = QStringLiteral("SP");
        difal.valorTotalItem = 1000;
        difal.aliquotaICMS = 12;
        difal.aliqICMSRetido = 18;
        // OP 120; (1000 - 120) / 0.82 = 1073.1707 -> 1073.17; 18% = 193.1706 -> 193.17, minus 120.
        QTest::newRow("gross-up") << difal << 1073.17 << 73.17 << 120.0 << kFcpIntocado;

        EntradaICMS difalMargemMinima = difal;
        difalMargemMinima.margem = 0.0005;
        QTest::newRow("a margin within 0.001 counts as none")
            << difalMargemMinima << 1073.17 << 73.17 << 120.0 << kFcpIntocado;

        EntradaICMS difalFCP = difal;
        difalFCP.aliqFCPST = 2;
        difalFCP.fcpCompoeDifal = true;
        // 880 / 0.80 = 1100; 18% = 198, minus 120.
        QTest::newRow("gross-up with the fund in the rate")
            << difalFCP << 1100.0 << 78.0 << 120.0 << kFcpIntocado;

        EntradaICMS difalFCPFora = difalFCP;
        difalFCPFora.fcpCompoeDifal = false;
        QTest::newRow("gross-up, fund outside the rate")
            << difalFCPFora << 1073.17 << 73.17 << 120.0 << kFcpIntocado;

        EntradaICMS difalCem = difalFCP;
        difalCem.aliqICMSRetido = 98;
        QTest::newRow("gross-up at a total rate of 100%: no base")
            << difalCem << 0.0 << 0.0 << 120.0 << kFcpIntocado;
    }
    void calculaICMSRetido()
    {
        QFETCH(EntradaICMS, e);
        QFETCH(double, baseF);
        QFETCH(double, retido);
        QFETCH(double, operacaoPropria);
        QFETCH(double, fcp);
        const SaidaICMS s = calcula(e);
        QCOMPARE(s.baseF, baseF);
        QCOMPARE(s.retido, retido);
        QCOMPARE(s.operacaoPropria, operacaoPropria);
        QCOMPARE(s.fcp, fcp);
    }

    void calculaICMSRetidoSimples_data()
    {
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("baseOperacaoPropria");
        QTest::addColumn<double>("valorTotalItem");
        QTest::addColumn<double>("margem");
        QTest::addColumn<double>("aliquota");
        QTest::addColumn<double>("baseF");
        QTest::addColumn<double>("retido");
        QTest::addColumn<double>("operacaoPropria");
        // OP 18% of 200 = 36; base 1.4 x 100 x 2 = 280; 18% of 280 (50.40) - 36.
        QTest::newRow("margin") << 2.0 << 100.0 << 200.0 << 40.0 << 18.0 << 280.0 << 14.4 << 36.0;
        // 50% of 2.01 is 1.005, held as 1.00499999999999989...: the half cent goes up.
        QTest::newRow("half cent goes up")
            << 1.0 << 2.01 << 2.01 << 0.0 << 50.0 << 2.01 << 0.0 << 1.01;
    }
    void calculaICMSRetidoSimples()
    {
        QFETCH(double, quantidade);
        QFETCH(double, baseOperacaoPropria);
        QFETCH(double, valorTotalItem);
        QFETCH(double, margem);
        QFETCH(double, aliquota);
        QFETCH(double, baseF);
        QFETCH(double, retido);
        QFETCH(double, operacaoPropria);
        double b = -1, r = -1, op = -1;
        CalculaICMSRetidoSimples(quantidade, baseOperacaoPropria, valorTotalItem, margem, aliquota,
                                 b, r, op);
        QCOMPARE(b, baseF);
        QCOMPARE(r, retido);
        QCOMPARE(op, operacaoPropria);
    }
};

OMBRIL_TEST(TestDigitosVerificadores)
OMBRIL_TEST(TestCalculosFiscais)
#include "tst_DigitosFiscais.moc"
