#include "TestRegistry.h"
#include "UFuncoesData.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class TestPintaCelulaZebrada : public QObject
{
    Q_OBJECT
private slots:
    // The suite's $FFEFDF is blue-green-red: a pale blue.
    void colourIsThePaleBlue()
    {
        QCOMPARE(qRed(kCorLinhaZebrada), 0xDF);
        QCOMPARE(qGreen(kCorLinhaZebrada), 0xEF);
        QCOMPARE(qBlue(kCorLinhaZebrada), 0xFF);
        QCOMPARE(qAlpha(kCorLinhaZebrada), 0xFF);
    }

    void onlyUnselectedEvenRows_data()
    {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<bool>("selecionada");
        QTest::addColumn<bool>("pinta");
        QTest::newRow("row 2") << 2 << false << true;
        QTest::newRow("row 10") << 10 << false << true;
        QTest::newRow("row 1") << 1 << false << false;
        QTest::newRow("row 7") << 7 << false << false;
        QTest::newRow("row 2 selected") << 2 << true << false;
        QTest::newRow("row 3 selected") << 3 << true << false;
    }
    void onlyUnselectedEvenRows()
    {
        QFETCH(int, recNo);
        QFETCH(bool, selecionada);
        QFETCH(bool, pinta);

        // A 100 x 60 white canvas; the cell is the band x 10..59, y 20..39.
        QImage imagem(100, 60, QImage::Format_ARGB32);
        imagem.fill(Qt::white);
        const QRect celula(10, 20, 50, 20);
        int chamadas = 0;
        QRect recebida;
        QRgb pincel = 0;
        {
            QPainter p(&imagem);
            PintaCelulaZebrada(p, celula, recNo, selecionada,
                               [&](QPainter &canvas, const QRect &rect) {
                                   ++chamadas;
                                   recebida = rect;
                                   pincel = canvas.brush().color().rgb();
                                   // The grid's text: a black mark at the
                                   // cell's left edge.
                                   canvas.fillRect(QRect(rect.left(), rect.top(), 2, 2), Qt::black);
                               });
        }

        const QRgb branco = qRgb(255, 255, 255);
        // Outside the cell nothing changes, whatever the row.
        QCOMPARE(imagem.pixel(9, 30), branco);
        QCOMPARE(imagem.pixel(60, 30), branco);
        QCOMPARE(imagem.pixel(30, 19), branco);
        QCOMPARE(imagem.pixel(30, 40), branco);
        if (pinta) {
            QCOMPARE(chamadas, 1);
            QCOMPARE(recebida, celula);
            QCOMPARE(pincel, kCorLinhaZebrada);
            // Every corner of the cell is filled; the default drawing comes
            // on top of the fill.
            QCOMPARE(imagem.pixel(12, 20), kCorLinhaZebrada);
            QCOMPARE(imagem.pixel(59, 20), kCorLinhaZebrada);
            QCOMPARE(imagem.pixel(10, 39), kCorLinhaZebrada);
            QCOMPARE(imagem.pixel(59, 39), kCorLinhaZebrada);
            QCOMPARE(imagem.pixel(10, 20), qRgb(0, 0, 0));
        } else {
            QCOMPARE(chamadas, 0);
            for (const QPoint &ponto : {QPoint(10, 20), QPoint(59, 39), QPoint(30, 30)})
                QCOMPARE(imagem.pixel(ponto), branco);
        }
    }
};

OMBRIL_TEST(TestPintaCelulaZebrada)
#include "tst_PintaCelulaZebrada.moc"
