#include "TLanczosResampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// Weights are fixed point with this many fraction bits: 8-bit samples times
// weights summed over a row of taps stay far inside 32 bits, and the
// kernel's largest weight (1.0, an unscaled copy) still fits in 16 bits.
constexpr int kBits = 14;
constexpr int kUm = 1 << kBits;
constexpr int kMeio = 1 << (kBits - 1);

// The taps of every output position along one direction. Output i reads
// source positions Inicio[i] .. Inicio[i] + Quantos[i] - 1, all inside the
// source, with the weights Pesos[i * Passo ...], whose sum is exactly kUm.
struct TTabelaPesos {
    std::vector<int> Inicio;
    std::vector<int> Quantos;
    std::vector<int16_t> Pesos;
    int Passo = 0;
};

TTabelaPesos MontaPesos(int origem, int destino)
{
    TTabelaPesos t;
    const double escala = double(origem) / double(destino);
    // Shrinking widens the kernel by the reduction, so that it still spans
    // Lobulos target pixels on each side.
    const double largura = std::max(1.0, escala);
    const double alcance = TLanczosResampler::Lobulos * largura;
    t.Passo = int(std::ceil(alcance)) * 2 + 1;
    t.Inicio.resize(destino);
    t.Quantos.resize(destino);
    t.Pesos.assign(size_t(destino) * size_t(t.Passo), 0);

    std::vector<double> w(t.Passo);
    for (int i = 0; i < destino; ++i) {
        // Pixel centres lie at half-integers, so the two images' edges meet.
        const double centro = (i + 0.5) * escala;
        int inicio = std::max(0, int(std::floor(centro - alcance)));
        int fim = std::min(origem, int(std::ceil(centro + alcance)));
        double soma = 0;
        int n = 0;
        for (int j = inicio; j < fim && n < t.Passo; ++j, ++n) {
            w[n] = TLanczosResampler::Kernel((j + 0.5 - centro) / largura);
            soma += w[n];
        }
        // Drop zero weights at both ends (the support's rim).
        int a = 0;
        while (a < n - 1 && w[a] == 0)
            ++a;
        while (n - 1 > a && w[n - 1] == 0)
            --n;
        inicio += a;
        n -= a;
        // Near the borders part of the support falls outside the source;
        // normalising over the taps that remain keeps a uniform edge uniform.
        // The sum is never 0: the tap nearest the centre lies within half a
        // pixel of it, where the kernel is above 0.6, and the lobes beside it
        // alternate in sign with falling size.
        int16_t *p = &t.Pesos[size_t(i) * t.Passo];
        int total = 0, maior = 0;
        for (int k = 0; k < n; ++k) {
            p[k] = int16_t(std::lround(w[a + k] / soma * kUm));
            total += p[k];
            if (p[k] > p[maior])
                maior = k;
        }
        // Rounding leaves the sum a few units off; the largest weight takes
        // the difference so that the sum is exact.
        p[maior] = int16_t(p[maior] + (kUm - total));
        t.Inicio[i] = inicio;
        t.Quantos[i] = n;
    }
    return t;
}

inline uint8_t Satura(int32_t acumulado)
{
    const int32_t v = acumulado >> kBits;
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Resamples every row of `origem` along x into `destino` (same height).
void PassoHorizontal(const QImage &origem, QImage &destino, const TTabelaPesos &t)
{
    const int larguraDestino = destino.width();
    for (int y = 0; y < origem.height(); ++y) {
        const uint8_t *linha = origem.constScanLine(y);
        uint8_t *saida = destino.scanLine(y);
        for (int x = 0; x < larguraDestino; ++x) {
            const uint8_t *s = linha + size_t(t.Inicio[x]) * 4;
            const int16_t *w = &t.Pesos[size_t(x) * t.Passo];
            int32_t c0 = kMeio, c1 = kMeio, c2 = kMeio, c3 = kMeio;
            for (int k = 0; k < t.Quantos[x]; ++k, s += 4) {
                c0 += int32_t(s[0]) * w[k];
                c1 += int32_t(s[1]) * w[k];
                c2 += int32_t(s[2]) * w[k];
                c3 += int32_t(s[3]) * w[k];
            }
            saida[0] = Satura(c0);
            saida[1] = Satura(c1);
            saida[2] = Satura(c2);
            saida[3] = Satura(c3);
            saida += 4;
        }
    }
}

// Resamples every column of `origem` along y into `destino` (same width).
// Whole rows are weighted and summed, which keeps the inner loop on
// contiguous memory.
void PassoVertical(const QImage &origem, QImage &destino, const TTabelaPesos &t)
{
    const size_t amostras = size_t(origem.width()) * 4;
    std::vector<int32_t> soma(amostras);
    for (int y = 0; y < destino.height(); ++y) {
        std::fill(soma.begin(), soma.end(), kMeio);
        const int16_t *w = &t.Pesos[size_t(y) * t.Passo];
        for (int k = 0; k < t.Quantos[y]; ++k) {
            const uint8_t *s = origem.constScanLine(t.Inicio[y] + k);
            const int32_t peso = w[k];
            int32_t *c = soma.data();
            for (size_t i = 0; i < amostras; ++i)
                c[i] += int32_t(s[i]) * peso;
        }
        uint8_t *saida = destino.scanLine(y);
        for (size_t i = 0; i < amostras; ++i)
            saida[i] = Satura(soma[i]);
    }
}

} // namespace

double TLanczosResampler::Kernel(double x)
{
    x = std::fabs(x);
    if (x >= Lobulos)
        return 0;
    if (x < 1e-12)
        return 1;
    const double px = M_PI * x;
    return Lobulos * std::sin(px) * std::sin(px / Lobulos) / (px * px);
}

QImage TLanczosResampler::Redimensiona(const QImage &origem, const QSize &tamanho)
{
    if (origem.isNull() || tamanho.isEmpty())
        return QImage();
    // Both 32-bit formats share one memory layout (alpha in the top byte,
    // 0xFF throughout an RGB32 image), so either is read as it stands.
    const QImage fonte =
        (origem.format() == QImage::Format_ARGB32 || origem.format() == QImage::Format_RGB32)
            ? origem
            : origem.convertToFormat(QImage::Format_ARGB32);
    if (fonte.isNull())
        return QImage();
    const QImage::Format formato = fonte.format();
    const int sw = fonte.width(), sh = fonte.height();
    const int tw = tamanho.width(), th = tamanho.height();

    auto vertical = [&](const QImage &de, int altura) {
        if (de.height() == altura)
            return de;
        QImage para(de.width(), altura, formato);
        if (!para.isNull())
            PassoVertical(de, para, MontaPesos(de.height(), altura));
        return para;
    };
    auto horizontal = [&](const QImage &de, int largura) {
        if (de.width() == largura)
            return de;
        QImage para(largura, de.height(), formato);
        if (!para.isNull())
            PassoHorizontal(de, para, MontaPesos(de.width(), largura));
        return para;
    };

    // The pass that leaves the smaller intermediate image goes first: that
    // image then never exceeds the larger of source and target (the
    // smaller of sw*th and tw*sh is at most the geometric mean of sw*sh and
    // tw*th).
    QImage meio;
    if (qint64(sw) * th <= qint64(tw) * sh) {
        meio = vertical(fonte, th);
        if (meio.isNull())
            return QImage();
        return horizontal(meio, tw);
    }
    meio = horizontal(fonte, tw);
    if (meio.isNull())
        return QImage();
    return vertical(meio, th);
}
