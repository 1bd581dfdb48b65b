/*
 * Checks the conversion of colour values to and from text and to QColor. Named colours, system
 * colours and plain RGB values must round-trip through ColorToString and StringToColor;
 * StringToColor also reads other spellings, and rejects bad text with EConvertError. pintura
 * checks the channel order ColorToQColor uses and that clDefault has no QColor.
 */
#include "EConvertError.h"
#include "TColor.h"
#include "TestRegistry.h"

#include <QTest>

class TestColor : public QObject
{
    Q_OBJECT
private slots:
    void texto_data()
    {
        QTest::addColumn<int>("cor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("padrao") << int(clDefault) << QStringLiteral("clDefault");
        QTest::newRow("branco") << int(clWhite) << QStringLiteral("clWhite");
        QTest::newRow("preto") << int(clBlack) << QStringLiteral("clBlack");
        QTest::newRow("nenhuma") << int(clNone) << QStringLiteral("clNone");
        QTest::newRow("sistema") << int(clBtnFace) << QStringLiteral("clBtnFace");
        // Blue in the high byte: $00F2E4D7 is red D7, green E4, blue F2.
        QTest::newRow("zebra") << 0x00F2E4D7 << QStringLiteral("$00F2E4D7");
        // A small value is still written with all eight hex digits after "$".
        QTest::newRow("pequena") << 0x0000000A << QStringLiteral("$0000000A");
        // clSilver has two names; the first is written.
        QTest::newRow("prata") << 0xC0C0C0 << QStringLiteral("clSilver");
    }
    void texto()
    {
        QFETCH(int, cor);
        QFETCH(QString, texto);
        QCOMPARE(ColorToString(cor), texto);
        // Every row must survive the trip both ways.
        QCOMPARE(StringToColor(texto), cor);
    }

    void leitura_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cor");
        // Names are matched without regard to case.
        QTest::newRow("caixa") << QStringLiteral("CLWHITE") << int(clWhite);
        QTest::newRow("sinonimo") << QStringLiteral("clLtGray") << int(clSilver);
        // 15918295 in decimal is 0x00F2E4D7, the same colour as the zebra row.
        QTest::newRow("decimal") << QStringLiteral("15918295") << 0x00F2E4D7;
        QTest::newRow("hex minusculo") << QStringLiteral("$00f2e4d7") << 0x00F2E4D7;
        // -16777201 is 0xFF00000F read as a signed 32-bit value (4278190095 - 4294967296), the
        // same system colour as the next row.
        QTest::newRow("negativo") << QStringLiteral("-16777201") << int(clBtnFace);
        QTest::newRow("hex sistema") << QStringLiteral("$FF00000F") << int(clBtnFace);
    }
    void leitura()
    {
        QFETCH(QString, texto);
        QFETCH(int, cor);
        QCOMPARE(StringToColor(texto), cor);
    }

    void invalida_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("nome") << QStringLiteral("clRosa");
        QTest::newRow("vazio") << QString();
        // Nine hex digits do not fit in 32 bits.
        QTest::newRow("hex longo") << QStringLiteral("$1FFFFFFFF");
        // Letters after digits without "$" are neither decimal nor hex.
        QTest::newRow("lixo") << QStringLiteral("12ab");
    }
    void invalida()
    {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(EConvertError, StringToColor(texto));
    }

    void pintura()
    {
        // The low byte is red, so 0x00F2E4D7 becomes red D7, green E4, blue F2.
        QCOMPARE(ColorToQColor(0x00F2E4D7), QColor(0xD7, 0xE4, 0xF2));
        QCOMPARE(ColorToQColor(clRed), QColor(Qt::red));
        // clDefault maps to an invalid QColor rather than to any real colour.
        QVERIFY(!ColorToQColor(clDefault).isValid());
    }
};

OMBRIL_TEST(TestColor)
#include "tst_Color.moc"
