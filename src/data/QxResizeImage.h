#pragma once

#include <QColor>
#include <QtGlobal>

class QIODevice;
class QImage;

// Pictures stored in blob fields are reduced to a fixed frame and kept as
// JPEG. These free routines recognise an image's kind and size from its
// first bytes, and fit an image into a frame on a fill colour.
//
// Streams are random-access devices (a buffer, a file) opened for reading,
// or for writing for the target; each routine reads from the stream's
// current position, where the image begins. The bytes are outside input:
// no reader goes past the end of the stream, and a damaged header leaves
// the size 0 rather than a guess.

// The kinds IdentificaImagem tells apart.
enum : quint8 {
    tiDesconhecido = 0,
    tiBMP = 1,
    tiGIF = 2,
    tiJPEG = 3,
    tiPNG = 4,
};

// What the first bytes of a stream say of its image; a size that could not
// be read is 0.
struct TInfoImagem {
    quint8 Tipo = tiDesconhecido;
    qint32 Largura = 0;
    qint32 Altura = 0;
};

// Byte order swaps.
quint32 InverteBytes32(quint32 Valor);
quint16 InverteBytes16(quint16 Valor);

// The size readers, each given a stream at the start of an image of its
// kind; they fill Largura and Altura and leave the stream anywhere.
//   BMP: 32-bit little-endian at offsets 4 and 8 of the information header
//        that follows the 14-byte file header.
//   GIF: the logical screen, 16-bit little-endian at offsets 6 and 8.
//   JPEG: the first SOF0 segment (FF C0), found by walking the segments
//        after the start-of-image code; the walk stops, size 0, at a
//        segment length below 2 (it counts itself) or at the stream's end.
//   PNG: the IHDR chunk right after the signature (its length 13, its type
//        read in upper case), 32-bit big-endian.
void LeDimensoesBMP(QIODevice &Stream, TInfoImagem &Info);
void LeDimensoesGIF(QIODevice &Stream, TInfoImagem &Info);
void LeDimensoesJPEG(QIODevice &Stream, TInfoImagem &Info);
void LeDimensoesPNG(QIODevice &Stream, TInfoImagem &Info);

// Recognises the image at the stream's position by its signature, in the
// order GIF ("GIF"), JPEG (FF D8 FF), PNG (the whole eight-byte signature),
// BMP ("BM"), and reads its size. Fewer than six bytes, or no signature,
// give kind 0. The stream's position is the same afterwards as before.
void IdentificaImagem(QIODevice &Stream, TInfoImagem &Info);

// Decode the image at the stream's position with the JPEG or PNG decoder
// (never another, whatever the bytes are). EInvalidGraphic with the
// decoder's text when they cannot be decoded, including an image whose
// size exceeds the program's image memory limit.
void CarregaJPEG(QIODevice &Stream, QImage &Imagem);
void CarregaPNG(QIODevice &Stream, QImage &Imagem);

// Fits the image of `Origem` into a frame of Largura by Altura pixels,
// cleared with `Cor`, and writes it as a JPEG of quality 80 to `Destino`
// at its position. Tipo is the image's kind, or 0 to recognise it first.
//
// A source that fits the frame is drawn unscaled, its top-left corner at
// floor((frame - size) / 2) in each direction; a source wider or taller
// than the frame is stretched over the whole frame, its aspect ratio not
// kept. Resampling is Lanczos; drawing is opaque. A GIF gives its first
// frame.
//
// False, and nothing written, for an unknown kind or a frame without
// pixels; EInvalidGraphic, and nothing written, when the source cannot be
// decoded or the frame or picture is too large for memory.
bool RedimensionaImagemJPEG(QIODevice &Origem, QIODevice &Destino, int Largura, int Altura,
                            const QColor &Cor, quint8 Tipo);
