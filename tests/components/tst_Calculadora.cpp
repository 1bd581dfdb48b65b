/*
 * Drives a TCalculadora widget with simulated key presses and checks what it shows, the value it
 * holds and whether it reports an error. contas runs a table of key sequences through a fresh
 * calculator per row. backspace checks that one deletion drops the last digit typed. modal calls
 * Execute while a TDialogResponder types into the shown calculator and ends with Enter or Esc.
 */
#include "ComponentesTeste.h"
#include "DialogResponder.h"
#include "TCalculadora.h"
#include "TestRegistry.h"

class TestCalculadora : public QObject
{
    Q_OBJECT
private slots:
    void contas_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("visor");
        QTest::addColumn<double>("valor");
        QTest::newRow("sum") << "12+30="
                             << "42" << 42.0;
        // "2+3*4=" gives 20, not 14: each operation runs as the next operator is typed, so this is
        // (2+3)*4 with no precedence.
        QTest::newRow("runs left to right") << "2+3*4="
                                            << "20" << 20.0;
        // The comma is both typed and shown as the decimal separator: 1,5 times 3 reads back as
        // 4,5.
        QTest::newRow("decimals") << "1,5*3="
                                  << "4,5" << 4.5;
        QTest::newRow("negative result") << "5-8="
                                         << "-3" << -3.0;
        QTest::newRow("division") << "10/4="
                                  << "2,5" << 2.5;
        // A division by zero shows ErrorText and Value reads 0; this is the only row whose display
        // is the error text, so it is the only one expecting HasError.
        QTest::newRow("division by zero") << "7/0="
                                          << "Erro" << 0.0;
        QTest::newRow("a digit after an error starts again") << "7/0=3"
                                                             << "3" << 3.0;
        QTest::newRow("clear") << "12+3C"
                               << "0" << 0.0;
        QTest::newRow("clear then sum") << "9C1+1="
                                        << "2" << 2.0;
        // A second comma in the same number is ignored, so "1,,5" still reads 1,5.
        QTest::newRow("one separator only") << "1,,5"
                                            << "1,5" << 1.5;
    }
    void contas()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, visor);
        QFETCH(double, valor);
        // Called before each row builds its calculator, so every row starts from the same format
        // settings whatever an earlier test left.
        ResetFormatSettings();
        TCalculadora c;
        QTest::keyClicks(&c, teclas);
        QCOMPARE(c.DisplayText(), visor);
        QCOMPARE(c.Value(), valor);
        // The error flag is expected exactly when the display shows ErrorText, so a row needs no
        // separate column for it.
        QCOMPARE(c.HasError(), visor == TCalculadora::ErrorText());
    }

    void backspace()
    {
        TCalculadora c;
        QTest::keyClicks(&c, QStringLiteral("123"));
        QTest::keyClick(&c, Qt::Key_Backspace);
        QCOMPARE(c.DisplayText(), QStringLiteral("12"));
    }

    void modal_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("confirmado");
        QTest::newRow("Enter confirms with the pending operation run")
            << int(Qt::Key_Return) << true;
        QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << false;
    }
    void modal()
    {
        QFETCH(int, tecla);
        QFETCH(bool, confirmado);
        TCalculadora c;
        TDialogResponder usuario;
        // The step runs on the calculator once Execute shows it: it types 6*7 and then the key for
        // this row.
        usuario.Then<TCalculadora>([&](TCalculadora *w) {
            QTest::keyClicks(w, QStringLiteral("6*7"));
            QTest::keyClick(w, Qt::Key(tecla));
        });
        // Execute returns true for Enter and false for Esc; Done confirms the responder's step
        // actually ran.
        QCOMPARE(c.Execute(), confirmado);
        QVERIFY(usuario.Done());
        // Only a confirmed run is checked for the result: Enter runs the pending multiplication,
        // 6*7 = 42.
        if (confirmado)
            QCOMPARE(c.Value(), 42.0);
    }
};

OMBRIL_TEST(TestCalculadora)
#include "tst_Calculadora.moc"
