// Picture reduction speed: a 4000 x 3000 JPEG fitted into an 800 x 600
// frame (decode, resample, encode at quality 80) with the Lanczos
// resampler, against the same pipeline with QImage's smooth scaling in its
// place. Prints the best of several runs of each, the resampling steps
// alone, and the ratio of the whole pipelines. Run a Release build.

#include "QxResizeImage.h"
#include "TLanczosResampler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace
{

constexpr int kRuns = 7;

// Something like a photograph: smooth gradients, hard edges and fine
// texture, so that the codec has real work to do.
QByteArray Fotografia()
{
    QImage img(4000, 3000, QImage::Format_RGB32);
    quint32 ruido = 12345;
    for (int y = 0; y < img.height(); ++y) {
        QRgb *linha = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            ruido = ruido * 1103515245u + 12345u;
            const int n = int((ruido >> 16) & 15);
            const bool faixa = ((x / 200) + (y / 150)) % 2;
            linha[x] =
                qRgb((x * 255 / 4000 + n) & 255, (y * 255 / 3000 + n) & 255, faixa ? 200 : 40 + n);
        }
    }
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setQuality(90);
    w.write(img);
    return jpeg;
}

double Melhor(const std::function<void()> &f)
{
    double melhor = std::numeric_limits<double>::max();
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        melhor = std::min(melhor, t.nsecsElapsed() / 1e6);
    }
    return melhor;
}

QImage Decodifica(QByteArray &jpeg)
{
    QBuffer b(&jpeg);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b, "jpeg");
    return r.read();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QByteArray fonte = Fotografia();
    std::printf("source: 4000 x 3000 JPEG, %lld bytes; frame 800 x 600\n",
                static_cast<long long>(fonte.size()));

    qint64 tamanhoLanczos = 0, tamanhoSuave = 0;
    const double lanczos = Melhor([&] {
        QBuffer in(&fonte);
        in.open(QIODevice::ReadOnly);
        QByteArray saida;
        QBuffer out(&saida);
        out.open(QIODevice::WriteOnly);
        RedimensionaImagemJPEG(in, out, 800, 600, Qt::black, tiJPEG);
        tamanhoLanczos = saida.size();
    });
    const double suave = Melhor([&] {
        const QImage img = Decodifica(fonte);
        const QImage menor = img.scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray saida;
        QBuffer out(&saida);
        out.open(QIODevice::WriteOnly);
        QImageWriter w(&out, "jpeg");
        w.setQuality(80);
        w.write(menor);
        tamanhoSuave = saida.size();
    });

    // Each result's width is kept, so that no step can be left out.
    int largura = 0;
    const QImage decodificada = Decodifica(fonte);
    const double decodifica = Melhor([&] { largura += Decodifica(fonte).width(); });
    const double soLanczos = Melhor(
        [&] { largura += TLanczosResampler::Redimensiona(decodificada, QSize(800, 600)).width(); });
    const double soSuave = Melhor([&] {
        largura +=
            decodificada.scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width();
    });

    std::printf("decode alone:                     %8.1f ms\n", decodifica);
    std::printf("resample alone, Lanczos:          %8.1f ms\n", soLanczos);
    std::printf("resample alone, smooth scaling:   %8.1f ms\n", soSuave);
    std::printf("pipeline, Lanczos:                %8.1f ms (%lld bytes)\n", lanczos,
                static_cast<long long>(tamanhoLanczos));
    std::printf("pipeline, smooth scaling:         %8.1f ms (%lld bytes)\n", suave,
                static_cast<long long>(tamanhoSuave));
    std::printf("ratio, Lanczos / smooth (aim <= 3): %.2f\n", lanczos / suave);
    return largura > 0 ? 0 : 1;
}
