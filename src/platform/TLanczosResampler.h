#pragma once

#include <QImage>
#include <QSize>

// Resamples a 32-bit image with the Lanczos kernel (three lobes), one
// direction at a time. Pictures reduced to a frame keep their detail
// without the blur of a two-tap filter; the price is six taps (more when
// shrinking) per output pixel in each direction.
//
// Pixels are taken as four independent 8-bit channels (alpha included, not
// premultiplied), so drawing the result is opaque: it replaces what lies
// beneath. The weights of every output pixel are normalised to sum to one,
// so a uniform image stays exactly uniform; the kernel's negative lobes
// overshoot next to sharp edges, clamped to the channel's range.
class TLanczosResampler
{
public:
    // The kernel's lobes on each side of its centre (its support is
    // -Lobulos..Lobulos source pixels, widened by the reduction when
    // shrinking so that detail finer than the target's pixels is averaged
    // out instead of aliased).
    static constexpr int Lobulos = 3;

    // sinc(x) * sinc(x / Lobulos) inside the support, 0 outside.
    static double Kernel(double x);

    // The whole of `origem` resampled to `tamanho`, in Format_ARGB32
    // (Format_RGB32 when the source is). A null image when `origem` is null
    // or `tamanho` is empty, or when memory for the result is lacking. A
    // direction whose size does not change is copied, not filtered.
    static QImage Redimensiona(const QImage &origem, const QSize &tamanho);
};
