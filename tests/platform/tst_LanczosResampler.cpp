#include "TLanczosResampler.h"
#include "TestRegistry.h"

#include <QImage>
#include <QTest>

#include <cmath>

// The Lanczos resampler: its kernel, and what it makes of pictures whose
// result can be worked out by hand.

namespace
{

QImage Uniforme(int w, int h, QRgb cor)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(cor);
    return img;
}

// A grey level in every colour channel, opaque.
QRgb Cinza(int v)
{
    return qRgb(v, v, v);
}

} // namespace

class TestLanczosResampler : public QObject
{
    Q_OBJECT

private slots:
    // L(x) = 3 sin(pi x) sin(pi x / 3) / (pi x)^2 inside |x| < 3.
    void kernel_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("esperado");
        const double pi2 = M_PI * M_PI;
        QTest::newRow("centre") << 0.0 << 1.0;
        // sin(pi/2) = 1, sin(pi/6) = 1/2: 3 * 1/2 / (pi^2 / 4).
        QTest::newRow("half a pixel") << 0.5 << 6.0 / pi2;
        QTest::newRow("symmetric") << -0.5 << 6.0 / pi2;
        QTest::newRow("first zero") << 1.0 << 0.0;
        // sin(3pi/2) = -1, sin(pi/2) = 1: -3 / (2.25 pi^2), the first
        // negative lobe.
        QTest::newRow("negative lobe") << 1.5 << -3.0 / (2.25 * pi2);
        // sin(5pi/2) = 1, sin(5pi/6) = 1/2: 1.5 / (6.25 pi^2).
        QTest::newRow("second positive lobe") << 2.5 << 1.5 / (6.25 * pi2);
        QTest::newRow("edge of the support") << 3.0 << 0.0;
        QTest::newRow("outside the support") << 3.5 << 0.0;
    }
    void kernel()
    {
        QFETCH(double, x);
        QFETCH(double, esperado);
        QVERIFY2(std::fabs(TLanczosResampler::Kernel(x) - esperado) < 1e-9,
                 qPrintable(QString::number(TLanczosResampler::Kernel(x), 'g', 12)));
    }

    // Normalised weights: every output pixel of a uniform image is that
    // colour exactly, borders included, alpha included.
    void uniformStaysUniform_data()
    {
        QTest::addColumn<QSize>("de");
        QTest::addColumn<QSize>("para");
        QTest::newRow("shrunk") << QSize(37, 23) << QSize(10, 7);
        QTest::newRow("enlarged") << QSize(5, 3) << QSize(17, 11);
        QTest::newRow("wider, shorter") << QSize(12, 40) << QSize(30, 9);
        QTest::newRow("to one pixel") << QSize(50, 50) << QSize(1, 1);
    }
    void uniformStaysUniform()
    {
        QFETCH(QSize, de);
        QFETCH(QSize, para);
        const QRgb cor = qRgba(200, 17, 90, 180);
        const QImage r =
            TLanczosResampler::Redimensiona(Uniforme(de.width(), de.height(), cor), para);
        QCOMPARE(r.size(), para);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                QCOMPARE(r.pixel(x, y), cor);
    }

    // Halving a one-pixel checkerboard: each output pixel's taps come in
    // pairs at equal distance from its centre, one black and one white, so
    // the result is mid-grey (127.5); at the borders, where the support is
    // cut and the weights renormalised, one unpaired outer tap (weight
    // about 0.03 of the sum) moves it a few levels at most.
    void checkerboardHalvedIsMidGrey()
    {
        QImage xadrez(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                xadrez.setPixel(x, y, (x + y) % 2 ? Cinza(255) : Cinza(0));
        const QImage r = TLanczosResampler::Redimensiona(xadrez, QSize(8, 8));
        QCOMPARE(r.size(), QSize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb p = r.pixel(x, y);
                QVERIFY2(std::abs(qRed(p) - 127.5) <= 8 && qRed(p) == qGreen(p) &&
                             qGreen(p) == qBlue(p),
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(qRed(p))));
                if (x >= 2 && x <= 5 && y >= 2 && y <= 5)
                    QVERIFY2(std::abs(qRed(p) - 127.5) <= 1, qPrintable(QString::number(qRed(p))));
            }
    }

    // A step from 64 (pixels 0 to 7) to 192 (8 to 15) doubled in width.
    // Output i is centred on source position (i + 0.5) / 2 and reads the six
    // pixels within 3 of it, at distances 0.25, 0.75, 1.25, 1.75, 2.25 and
    // 2.75 (on alternate sides), whose kernel weights are
    //   L(0.25) = 0.890067, L(0.75) = 0.270190, L(1.25) = -0.132871,
    //   L(1.75) = -0.067791, L(2.25) = 0.030021, L(2.75) = 0.007356,
    // summing to 0.996972.
    // Output 14 (centre 7.25, on pixel 7) takes 192 only at pixels 8 and 9,
    // at 1.25 and 2.25: 64 + 128 * (-0.132871 + 0.030021) / 0.996972 =
    // 50.79, below the low side. Output 17 (centre 8.75, on pixel 8) takes
    // 64 only at pixels 6 and 7, at 2.25 and 1.25, and mirrors it: 192 +
    // 13.21 = 205.21, above the high side. Far from the edge the level is
    // flat. The height does not change, so rows are copied.
    void stepEdgeOvershoots_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("nivel");
        QTest::newRow("low side, far") << 4 << 64;
        QTest::newRow("undershoot before the edge") << 14 << 51;
        QTest::newRow("overshoot after the edge") << 17 << 205;
        QTest::newRow("high side, far") << 27 << 192;
    }
    void stepEdgeOvershoots()
    {
        QFETCH(int, x);
        QFETCH(int, nivel);
        QImage degrau(16, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < 16; ++i)
                degrau.setPixel(i, y, Cinza(i < 8 ? 64 : 192));
        const QImage r = TLanczosResampler::Redimensiona(degrau, QSize(32, 3));
        QCOMPARE(r.size(), QSize(32, 3));
        for (int y = 0; y < 3; ++y) {
            const QRgb p = r.pixel(x, y);
            QVERIFY2(std::abs(qRed(p) - nivel) <= 1 && qGreen(p) == qRed(p) && qBlue(p) == qRed(p),
                     qPrintable(QString::number(qRed(p))));
        }
    }

    void emptyTargetOrSourceGivesNull()
    {
        QVERIFY(TLanczosResampler::Redimensiona(QImage(), QSize(4, 4)).isNull());
        QVERIFY(TLanczosResampler::Redimensiona(Uniforme(4, 4, Cinza(9)), QSize(0, 4)).isNull());
    }
};

OMBRIL_TEST(TestLanczosResampler)
#include "tst_LanczosResampler.moc"
