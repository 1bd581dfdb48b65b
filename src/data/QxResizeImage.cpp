#include "QxResizeImage.h"

#include "EInvalidGraphic.h"
#include "TLanczosResampler.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>

namespace
{

// Reads exactly n bytes; false, with the stream anywhere, when fewer are
// left.
bool Le(QIODevice &s, void *destino, qint64 n)
{
    return s.read(static_cast<char *>(destino), n) == n;
}

// Moves n bytes forward; false when that would pass the end. A random-
// access device is never asked to seek beyond its size.
bool Salta(QIODevice &s, qint64 n)
{
    if (n < 0)
        return false;
    if (s.isSequential())
        return s.skip(n) == n;
    if (n > s.size() - s.pos())
        return false;
    return s.seek(s.pos() + n);
}

// Multi-byte values read as they lie in the stream; the swaps turn a
// big-endian field into the host's order.
quint16 Le16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 Le32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

const uchar kAssinaturaPNG[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Decodes with the named decoder only: the kind was settled by the caller,
// and bytes of another kind are an error, not a reason to try the others.
void Carrega(QIODevice &Stream, QImage &Imagem, const char *formato)
{
    QImageReader leitor(&Stream, formato);
    leitor.setAutoDetectImageFormat(false);
    leitor.setDecideFormatFromContent(false);
    // The first frame of an animation; what QImageReader::read gives.
    QImage lida;
    if (!leitor.read(&lida))
        throw EInvalidGraphic(leitor.errorString());
    Imagem = std::move(lida);
}

// The frame's pixels are held once at 32 bits in the target image and once
// more as the resampled picture; both are held to the same limit as a
// decoded image.
bool CabeNaMemoria(int largura, int altura)
{
    const int limiteMB = QImageReader::allocationLimit();
    if (limiteMB <= 0)
        return true;
    return qint64(largura) * altura * 4 <= qint64(limiteMB) * 1024 * 1024;
}

} // namespace

quint32 InverteBytes32(quint32 Valor)
{
    return ((Valor & 0x000000FFu) << 24) | ((Valor & 0x0000FF00u) << 8) |
           ((Valor & 0x00FF0000u) >> 8) | ((Valor & 0xFF000000u) >> 24);
}

quint16 InverteBytes16(quint16 Valor)
{
    return quint16((Valor << 8) | (Valor >> 8));
}

void LeDimensoesBMP(QIODevice &Stream, TInfoImagem &Info)
{
    // The information header's own size, then width and height.
    uchar b[12];
    if (!Salta(Stream, 14) || !Le(Stream, b, sizeof b))
        return;
    Info.Largura = qint32(Le32(b + 4));
    Info.Altura = qint32(Le32(b + 8));
}

void LeDimensoesGIF(QIODevice &Stream, TInfoImagem &Info)
{
    uchar b[4];
    if (!Salta(Stream, 6) || !Le(Stream, b, sizeof b))
        return;
    Info.Largura = Le16(b);
    Info.Altura = Le16(b + 2);
}

void LeDimensoesJPEG(QIODevice &Stream, TInfoImagem &Info)
{
    if (!Salta(Stream, 2))
        return;
    for (;;) {
        uchar segmento[4];
        if (!Le(Stream, segmento, sizeof segmento))
            return;
        const quint16 codigo = InverteBytes16(Le16(segmento));
        const quint16 tamanho = InverteBytes16(Le16(segmento + 2));
        if (codigo == 0xFFC0) {
            // Precision, then height and width.
            uchar sof[5];
            if (!Le(Stream, sof, sizeof sof))
                return;
            Info.Altura = InverteBytes16(Le16(sof + 1));
            Info.Largura = InverteBytes16(Le16(sof + 3));
            return;
        }
        // The length counts its own two bytes: below 2 the walk would step
        // back onto bytes it has read, and go round for ever.
        if (tamanho < 2 || !Salta(Stream, tamanho - 2))
            return;
    }
}

void LeDimensoesPNG(QIODevice &Stream, TInfoImagem &Info)
{
    // Length and type of the first chunk, then width and height.
    uchar b[16];
    if (!Salta(Stream, sizeof kAssinaturaPNG) || !Le(Stream, b, sizeof b))
        return;
    if (InverteBytes32(Le32(b)) != 13)
        return;
    if (QByteArray(reinterpret_cast<const char *>(b + 4), 4).toUpper() != "IHDR")
        return;
    Info.Largura = qint32(InverteBytes32(Le32(b + 8)));
    Info.Altura = qint32(InverteBytes32(Le32(b + 12)));
}

void IdentificaImagem(QIODevice &Stream, TInfoImagem &Info)
{
    Info = TInfoImagem();
    const qint64 posicao = Stream.pos();
    // Six bytes decide every kind but PNG, whose whole signature is eight.
    uchar b[8] = {};
    const qint64 lidos = Stream.read(reinterpret_cast<char *>(b), sizeof b);
    Stream.seek(posicao);
    if (lidos < 6)
        return;
    if (std::memcmp(b, "GIF", 3) == 0)
        Info.Tipo = tiGIF;
    else if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        Info.Tipo = tiJPEG;
    else if (lidos == 8 && std::memcmp(b, kAssinaturaPNG, 8) == 0)
        Info.Tipo = tiPNG;
    else if (b[0] == 'B' && b[1] == 'M')
        Info.Tipo = tiBMP;
    else
        return;

    switch (Info.Tipo) {
    case tiGIF:
        LeDimensoesGIF(Stream, Info);
        break;
    case tiJPEG:
        LeDimensoesJPEG(Stream, Info);
        break;
    case tiPNG:
        LeDimensoesPNG(Stream, Info);
        break;
    case tiBMP:
        LeDimensoesBMP(Stream, Info);
        break;
    }
    Stream.seek(posicao);
}

void CarregaJPEG(QIODevice &Stream, QImage &Imagem)
{
    Carrega(Stream, Imagem, "jpeg");
}

void CarregaPNG(QIODevice &Stream, QImage &Imagem)
{
    Carrega(Stream, Imagem, "png");
}

bool RedimensionaImagemJPEG(QIODevice &Origem, QIODevice &Destino, int Largura, int Altura,
                            const QColor &Cor, quint8 Tipo)
{
    if (Tipo == tiDesconhecido) {
        TInfoImagem info;
        IdentificaImagem(Origem, info);
        Tipo = info.Tipo;
    }
    if (Tipo < tiBMP || Tipo > tiPNG || Largura <= 0 || Altura <= 0)
        return false;
    if (!CabeNaMemoria(Largura, Altura))
        throw EInvalidGraphic(
            QStringLiteral("Quadro de %1 x %2 pixels grande demais para a memória.")
                .arg(Largura)
                .arg(Altura));

    QImage bitmap;
    switch (Tipo) {
    case tiBMP:
        Carrega(Origem, bitmap, "bmp");
        break;
    case tiGIF:
        Carrega(Origem, bitmap, "gif");
        break;
    case tiJPEG:
        CarregaJPEG(Origem, bitmap);
        break;
    case tiPNG:
        CarregaPNG(Origem, bitmap);
        break;
    }

    QImage quadro(Largura, Altura, QImage::Format_ARGB32);
    if (quadro.isNull())
        throw EInvalidGraphic(QStringLiteral("Sem memória para um quadro de %1 x %2 pixels.")
                                  .arg(Largura)
                                  .arg(Altura));
    quadro.fill(Cor.rgba());

    // A source larger in either direction fills the whole frame; a smaller
    // one keeps its own size and is centred, rounding down.
    QSize desenho = bitmap.size();
    if (desenho.width() > Largura || desenho.height() > Altura)
        desenho = QSize(Largura, Altura);
    const int esquerda = (Largura - desenho.width()) / 2;
    const int topo = (Altura - desenho.height()) / 2;

    const QImage reamostrada = TLanczosResampler::Redimensiona(bitmap, desenho);
    if (reamostrada.isNull())
        throw EInvalidGraphic(QStringLiteral("Sem memória para redimensionar a imagem."));
    // Opaque: the picture's pixels replace the frame's, alpha and all.
    const size_t bytesLinha = size_t(desenho.width()) * 4;
    for (int y = 0; y < desenho.height(); ++y)
        std::memcpy(quadro.scanLine(topo + y) + size_t(esquerda) * 4, reamostrada.constScanLine(y),
                    bytesLinha);

    // JPEG has no alpha: the frame is written as the colours it holds.
    quadro.reinterpretAsFormat(QImage::Format_RGB32);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter escritor(&buffer, "jpeg");
        escritor.setQuality(80);
        if (!escritor.write(quadro))
            throw EInvalidGraphic(escritor.errorString());
    }
    // Encoded whole before the target sees a byte, so that a failure leaves
    // it as it was.
    return Destino.write(jpeg) == jpeg.size();
}
