#include "EInvalidGraphic.h"
#include "QxResizeImage.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QTest>

#include <zlib.h>

// Recognising a picture by its first bytes, and fitting it into a frame as
// a JPEG.

namespace
{

QByteArray Bytes(std::initializer_list<int> b)
{
    QByteArray r;
    for (int v : b)
        r.append(char(v));
    return r;
}

QByteArray Le16(int v)
{
    return Bytes({v & 0xFF, (v >> 8) & 0xFF});
}
QByteArray Le32(int v)
{
    return Bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF});
}
QByteArray Be16(int v)
{
    return Bytes({(v >> 8) & 0xFF, v & 0xFF});
}
QByteArray Be32(int v)
{
    return Bytes({(v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
}

const QByteArray kAssinaturaPNG = Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});

// A picture encoded by Qt in the given format.
QByteArray Codifica(const QImage &img, const char *formato)
{
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return dados;
}

// A GIF with a four-colour global table whose one image covers the logical
// screen (telaW by telaH, or the image's size). The pixel codes are
// written one by one at 3 bits, a clear code before every pair, so the
// decoder's table never grows past 8 entries and the code width never
// changes.
QByteArray Gif(int w, int h, const QList<QRgb> &paleta, const QList<int> &indices, int telaW = -1,
               int telaH = -1)
{
    QByteArray g("GIF89a");
    g += Le16(telaW < 0 ? w : telaW) + Le16(telaH < 0 ? h : telaH);
    g += Bytes({0x91, 0, 0}); // global table of 4 colours, 2 bits per colour
    for (int i = 0; i < 4; ++i)
        g += Bytes({qRed(paleta.value(i)), qGreen(paleta.value(i)), qBlue(paleta.value(i))});
    g += Bytes({0x2C}) + Le16(0) + Le16(0) + Le16(w) + Le16(h) + Bytes({0});
    g += Bytes({2}); // minimum code size: clear 4, end 5
    QList<int> codigos;
    for (int i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codigos << 4;
        codigos << indices[i];
    }
    codigos << 5;
    QByteArray dados;
    quint32 acumulado = 0;
    int bits = 0;
    for (int c : codigos) {
        acumulado |= quint32(c) << bits;
        bits += 3;
        while (bits >= 8) {
            dados.append(char(acumulado & 0xFF));
            acumulado >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        dados.append(char(acumulado & 0xFF));
    for (int i = 0; i < dados.size(); i += 255) {
        const QByteArray bloco = dados.mid(i, 255);
        g += Bytes({int(bloco.size())}) + bloco;
    }
    g += Bytes({0, 0x3B});
    return g;
}

// A real PNG whose header claims another size (the header's checksum made
// anew, so the decoder reads it as valid).
QByteArray PngAfirmando(int w, int h)
{
    QByteArray png = Codifica(QImage(4, 4, QImage::Format_RGB32), "png");
    png.replace(16, 8, Be32(w) + Be32(h));
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17); // type and data
    png.replace(29, 4, Be32(int(crc)));
    return png;
}

// A real JPEG whose SOF0 segment claims another size.
QByteArray JpegAfirmando(int w, int h)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QByteArray jpg = Codifica(img, "jpeg");
    const int sof = jpg.indexOf(Bytes({0xFF, 0xC0}));
    jpg.replace(sof + 5, 4, Be16(h) + Be16(w));
    return jpg;
}

bool Perto(QRgb a, QRgb b, int tolerancia)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerancia &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerancia &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerancia;
}

QString Cor(QRgb c)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Runs the resize from `fonte` into a buffer that already holds three
// bytes (the JPEG must follow them); gives the JPEG's bytes, or empty when
// the call answered false (and wrote nothing).
QByteArray Redimensiona(const QByteArray &fonte, int w, int h, const QColor &fundo, quint8 tipo)
{
    QByteArray origem = fonte;
    QBuffer in(&origem);
    in.open(QIODevice::ReadOnly);
    QByteArray saida("xyz");
    QBuffer out(&saida);
    out.open(QIODevice::ReadWrite);
    out.seek(3);
    const bool ok = RedimensionaImagemJPEG(in, out, w, h, fundo, tipo);
    if (!saida.startsWith("xyz"))
        return QByteArray("prefix overwritten");
    if (!ok)
        return saida.size() == 3 ? QByteArray() : QByteArray("written on false");
    return saida.mid(3);
}

// JPEG at quality 80 over flat areas.
constexpr int kTolerancia = 16;

} // namespace

class TestQxResizeImage : public QObject
{
    Q_OBJECT

private slots:
    void byteSwaps()
    {
        QCOMPARE(InverteBytes16(0x1234), quint16(0x3412));
        QCOMPARE(InverteBytes16(0x00FF), quint16(0xFF00));
        QCOMPARE(InverteBytes32(0x12345678u), 0x78563412u);
        QCOMPARE(InverteBytes32(0xFF000001u), 0x010000FFu);
    }

    // Every stream is preceded by three bytes of something else and read
    // from position 3, where the image begins.
    void identificaImagem_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");

        QTest::newRow("GIF: logical screen at bytes 6 to 9")
            << QByteArray("GIF89a") + Le16(320) + Le16(240) + Bytes({0x91, 0, 0}) << 2 << 320
            << 240;
        QTest::newRow("GIF87a") << QByteArray("GIF87a") + Le16(1) + Le16(65535) << 2 << 1 << 65535;

        const QByteArray app0 = Bytes({0xFF, 0xE0}) + Be16(16) + QByteArray("JFIF\0", 5) +
                                Bytes({1, 1, 0, 0, 1, 0, 1, 0, 0});
        const QByteArray app1 = Bytes({0xFF, 0xE1}) + Be16(8) + QByteArray("Exif\0\0", 6);
        const QByteArray sof0 = Bytes({0xFF, 0xC0}) + Be16(17) + Bytes({8}) + Be16(480) +
                                Be16(640) + Bytes({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
        const QByteArray soi = Bytes({0xFF, 0xD8});
        QTest::newRow("JPEG: APP0 and APP1 before SOF0")
            << soi + app0 + app1 + sof0 << 3 << 640 << 480;
        QTest::newRow("JPEG: a quantisation table before SOF0")
            << soi + app0 + Bytes({0xFF, 0xDB}) + Be16(67) + QByteArray(65, '\1') + sof0 << 3 << 640
            << 480;
        QTest::newRow("JPEG: zero-length segment stops the walk")
            << soi + Bytes({0xFF, 0xE0, 0, 0}) + sof0 << 3 << 0 << 0;
        QTest::newRow("JPEG: segment length 1 stops the walk")
            << soi + Bytes({0xFF, 0xE0, 0, 1}) + sof0 << 3 << 0 << 0;
        QTest::newRow("JPEG: truncated inside a segment") << soi + app0.left(10) << 3 << 0 << 0;
        QTest::newRow("JPEG: truncated inside SOF0") << soi + app0 + sof0.left(7) << 3 << 0 << 0;
        QTest::newRow("JPEG: no SOF0 before the end") << soi + app0 + app1 << 3 << 0 << 0;

        const QByteArray ihdr = Be32(13) + QByteArray("IHDR") + Be32(1280) + Be32(720) +
                                Bytes({8, 2, 0, 0, 0}) + Be32(0);
        QTest::newRow("PNG") << kAssinaturaPNG + ihdr << 4 << 1280 << 720;
        QTest::newRow("PNG: chunk type read in upper case")
            << kAssinaturaPNG + Be32(13) + QByteArray("iHdR") + Be32(3) + Be32(2) << 4 << 3 << 2;
        QTest::newRow("PNG: first chunk of another length")
            << kAssinaturaPNG + Be32(14) + QByteArray("IHDR") + Be32(3) + Be32(2) << 4 << 0 << 0;
        QTest::newRow("PNG: first chunk of another type")
            << kAssinaturaPNG + Be32(13) + QByteArray("IDAT") + Be32(3) + Be32(2) << 4 << 0 << 0;
        QTest::newRow("PNG: truncated in the header")
            << kAssinaturaPNG + ihdr.left(10) << 4 << 0 << 0;
        QTest::newRow("the first three PNG bytes only")
            << kAssinaturaPNG.left(3) + QByteArray("abcdefghijklmnopqrstu") << 0 << 0 << 0;
        QTest::newRow("six PNG bytes, then the stream ends")
            << kAssinaturaPNG.left(6) << 0 << 0 << 0;

        const QByteArray cabecalhoBMP =
            QByteArray("BM") + Le32(14 + 40 + 4) + Le32(0) + Le32(14 + 40);
        const QByteArray infoBMP = Le32(40) + Le32(100) + Le32(50) + Le16(1) + Le16(24) +
                                   QByteArray(24, '\0') + QByteArray(4, '\0');
        QTest::newRow("BMP") << cabecalhoBMP + infoBMP << 1 << 100 << 50;
        QTest::newRow("BMP: stored top-down")
            << cabecalhoBMP + Le32(40) + Le32(7) + Le32(-9) << 1 << 7 << -9;
        QTest::newRow("BMP: truncated in the information header")
            << cabecalhoBMP + Le32(40) << 1 << 0 << 0;

        QTest::newRow("fewer than six bytes") << QByteArray("GIF89") << 0 << 0 << 0;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("no signature") << QByteArray("plain text, not a picture") << 0 << 0 << 0;
    }
    void identificaImagem()
    {
        QFETCH(QByteArray, dados);
        QFETCH(int, tipo);
        QFETCH(int, largura);
        QFETCH(int, altura);
        QByteArray stream = QByteArray("???") + dados;
        QBuffer b(&stream);
        QVERIFY(b.open(QIODevice::ReadOnly));
        QVERIFY(b.seek(3));
        TInfoImagem info;
        info.Tipo = 9;
        info.Largura = info.Altura = 77;
        IdentificaImagem(b, info);
        QCOMPARE(int(info.Tipo), tipo);
        QCOMPARE(info.Largura, largura);
        QCOMPARE(info.Altura, altura);
        QCOMPARE(b.pos(), qint64(3));
    }

    // A source that fits is drawn unscaled at floor((frame - size) / 2);
    // one larger in either direction is stretched over the whole frame.
    // The source is uniform light grey on a dark blue fill: every pixel of
    // the output is light exactly inside the drawn rectangle (the edge found
    // to the pixel by brightness, which JPEG keeps at full resolution), and
    // away from the edge each colour is within the JPEG's tolerance.
    void placement_data()
    {
        QTest::addColumn<QSize>("fonte");
        QTest::addColumn<QByteArray>("formato");
        QTest::addColumn<QSize>("quadro");
        QTest::addColumn<QRect>("desenho");
        QTest::newRow("100x50 into 200x200: drawn at 50,75")
            << QSize(100, 50) << QByteArray("png") << QSize(200, 200) << QRect(50, 75, 100, 50);
        QTest::newRow("400x300 into 200x200: stretched")
            << QSize(400, 300) << QByteArray("jpeg") << QSize(200, 200) << QRect(0, 0, 200, 200);
        QTest::newRow("300x100 into 200x200: stretched")
            << QSize(300, 100) << QByteArray("bmp") << QSize(200, 200) << QRect(0, 0, 200, 200);
        QTest::newRow("100x100 into 201x200: drawn at 50,50")
            << QSize(100, 100) << QByteArray("png") << QSize(201, 200) << QRect(50, 50, 100, 100);
        QTest::newRow("same size as the frame")
            << QSize(64, 48) << QByteArray("png") << QSize(64, 48) << QRect(0, 0, 64, 48);
    }
    void placement()
    {
        QFETCH(QSize, fonte);
        QFETCH(QByteArray, formato);
        QFETCH(QSize, quadro);
        QFETCH(QRect, desenho);
        const QRgb claro = qRgb(230, 230, 230);
        const QRgb fundo = qRgb(0, 0, 160);
        QImage img(fonte, QImage::Format_RGB32);
        img.fill(claro);

        const QByteArray jpeg = Redimensiona(Codifica(img, formato), quadro.width(),
                                             quadro.height(), QColor(fundo), tiDesconhecido);
        QVERIFY(jpeg.startsWith(Bytes({0xFF, 0xD8, 0xFF})));
        QImage r;
        QVERIFY(r.loadFromData(jpeg, "jpeg"));
        QCOMPARE(r.size(), quadro);
        // Colour is subsampled over 16 by 16 pixel blocks, so it is checked a
        // block away from the edge.
        const QRect dentro = desenho.adjusted(16, 16, -16, -16);
        const QRect fora = desenho.adjusted(-16, -16, 16, 16);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const QRgb p = r.pixel(x, y);
                bool certo = (qGray(p) > 128) == desenho.contains(x, y);
                if (dentro.contains(x, y))
                    certo = certo && Perto(p, claro, kTolerancia);
                else if (!fora.contains(x, y))
                    certo = certo && Perto(p, fundo, kTolerancia);
                if (!certo)
                    QFAIL(qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(Cor(p))));
            }
    }

    // Each half of a GIF keeps its own colour from the GIF's table, drawn
    // unscaled at 16,16 in a black 64 by 64 frame.
    void gifIsDrawnWithItsOwnColours()
    {
        const QRgb vermelho = qRgb(220, 20, 20), azul = qRgb(20, 40, 220);
        QList<int> indices;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                indices << (x < 16 ? 1 : 2);
        const QByteArray gif =
            Gif(32, 32, {qRgb(0, 0, 0), vermelho, azul, qRgb(0, 255, 0)}, indices);

        const QByteArray jpeg = Redimensiona(gif, 64, 64, QColor(Qt::black), tiDesconhecido);
        QImage r;
        QVERIFY(r.loadFromData(jpeg, "jpeg"));
        QCOMPARE(r.size(), QSize(64, 64));
        const struct {
            int x, y;
            QRgb cor;
        } pontos[] = {
            {20, 20, vermelho},    {27, 43, vermelho},      {36, 20, azul},         {43, 43, azul},
            {4, 4, qRgb(0, 0, 0)}, {59, 59, qRgb(0, 0, 0)}, {32, 4, qRgb(0, 0, 0)},
        };
        for (const auto &p : pontos)
            QVERIFY2(Perto(r.pixel(p.x, p.y), p.cor, kTolerancia),
                     qPrintable(
                         QStringLiteral("%1,%2 %3").arg(p.x).arg(p.y).arg(Cor(r.pixel(p.x, p.y)))));
    }

    // The kind given by the caller is the decoder used: a PNG handed over
    // as a JPEG is an error, not a PNG.
    void givenKindIsTheDecoder()
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QByteArray png = Codifica(img, "png");
        QVERIFY(!Redimensiona(png, 8, 8, QColor(Qt::black), tiPNG).isEmpty());
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, Redimensiona(png, 8, 8, Qt::black, tiJPEG));
    }

    void unknownKindOrEmptyFrameWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        QTest::newRow("unknown kind") << QByteArray("not a picture at all") << 10 << 10;
        QTest::newRow("fewer than six bytes") << QByteArray("GIF") << 10 << 10;
        QTest::newRow("no width") << Codifica(img, "png") << 0 << 10;
        QTest::newRow("negative height") << Codifica(img, "png") << 10 << -1;
    }
    void unknownKindOrEmptyFrameWritesNothing()
    {
        QFETCH(QByteArray, dados);
        QFETCH(int, largura);
        QFETCH(int, altura);
        // Redimensiona gives empty only for false with nothing written.
        QCOMPARE(Redimensiona(dados, largura, altura, QColor(Qt::black), tiDesconhecido),
                 QByteArray());
    }

    // A source that cannot be decoded, or whose header claims a size beyond
    // the image memory limit (10000 x 10000 at 32 bits is 400 MB, above
    // Qt's default limit), raises; so does a frame beyond that limit. The
    // target stays as it was.
    void undecodableRaisesAndWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");
        QTest::newRow("broken JPEG")
            << Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 1, 2, 3, 4}) << 20 << 20;
        QTest::newRow("broken PNG") << kAssinaturaPNG + QByteArray(40, 'x') << 20 << 20;
        QTest::newRow("JPEG claiming 10000x10000") << JpegAfirmando(10000, 10000) << 20 << 20;
        QTest::newRow("PNG claiming 10000x10000") << PngAfirmando(10000, 10000) << 20 << 20;
        QTest::newRow("GIF claiming 10000x10000")
            << Gif(10000, 10000, {0, 0, 0, 0}, {0, 0}, 10000, 10000) << 20 << 20;
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        QTest::newRow("frame of 10000x10000") << Codifica(img, "png") << 10000 << 10000;
    }
    void undecodableRaisesAndWritesNothing()
    {
        QFETCH(QByteArray, dados);
        QFETCH(int, largura);
        QFETCH(int, altura);
        QByteArray origem = dados;
        QBuffer in(&origem);
        in.open(QIODevice::ReadOnly);
        QByteArray saida;
        QBuffer out(&saida);
        out.open(QIODevice::WriteOnly);
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic,
                                 RedimensionaImagemJPEG(in, out, largura, altura, Qt::black, 0));
        QCOMPARE(saida.size(), 0);
    }
};

OMBRIL_TEST(TestQxResizeImage)
#include "tst_QxResizeImage.moc"
