/*
 * Table-driven check of ValorTextoExportacao: each row pairs an input with the text expected in an
 * export field. The rows cover semicolons being dropped, each kind of line break becoming a blank,
 * and characters that must pass through unchanged.
 */
#include "TestRegistry.h"
#include "TextoExportacao.h"

#include <QTest>

class TestTextoExportacao : public QObject
{
    Q_OBJECT
private slots:
    void valor_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vazio") << ""
                               << "";
        QTest::newRow("simples") << QStringLiteral("São Paulo") << QStringLiteral("São Paulo");
        QTest::newRow("ponto e virgula") << "a;b;;c;"
                                         << "abc";
        QTest::newRow("crlf um branco") << "a\r\nb"
                                        << "a b";
        QTest::newRow("lf") << "a\nb"
                            << "a b";
        QTest::newRow("cr") << "a\rb"
                            << "a b";
        // LF followed by CR is not a CRLF pair, so each break becomes its own blank and the result
        // has two. A CRLF pair, as in the next row, gives only one blank.
        QTest::newRow("lf cr dois brancos") << "a\n\rb"
                                            << "a  b";
        QTest::newRow("duas quebras") << "a\r\n\r\nb"
                                      << "a  b";
        QTest::newRow("quebra no fim") << "fim;\r\n"
                                       << "fim ";
        // Tabs and both kinds of quote are left alone; only semicolons and line breaks are
        // altered.
        QTest::newRow("tab e aspas ficam") << "a\t\"b'"
                                           << "a\t\"b'";
    }
    void valor()
    {
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        QCOMPARE(ValorTextoExportacao(valor), esperado);
    }
};

OMBRIL_TEST(TestTextoExportacao)
#include "tst_TextoExportacao.moc"
