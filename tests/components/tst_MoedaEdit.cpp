/*
 * Drives the currency edit through typed keys, its calculator popup, two ways of making it
 * read-only and a paste from the context menu, and checks the properties object's display
 * formatting and validation without a widget. Typed keys fill the value from the right, two
 * decimals at a time, and the rows of teclas_data set out that rule key by key. Each widget test
 * checks the shown text together with Value, EditValue and whether the text is red, so all of them
 * must stay in step. ColaDoMenu sends a real context menu event, so a paste arrives through the
 * menu and not through the edit's key handling.
 */
#include "ComponentesTeste.h"
#include "TCalculadora.h"
#include "TestRegistry.h"
#include "cxCurrencyCalcEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPalette>

namespace
{

// Opens the edit's context menu, as a right click does, and clicks its
// paste item (Qt's own caption); false, the menu closed again, when the
// menu offers no paste.
bool ColaDoMenu(QLineEdit *edit)
{
    // The centre of the edit, used both as the local point of the event and, once mapped, as its
    // global point.
    const QPoint ponto = edit->rect().center();
    // A Mouse-reason context menu event with both points set, as a right click sends, makes the
    // line edit build and show its standard menu.
    QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, edit->mapToGlobal(ponto));
    QApplication::sendEvent(edit, &clique);
    // The menu opens as the application's active popup; if none is open there is nothing to click.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction *a : menu->actions())
        if (a->isEnabled() && a->text().startsWith(QLineEdit::tr("&Paste"))) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return true;
        }
    // Closing the menu keeps the popup from catching the events that follow in the test.
    menu->close();
    return false;
}

} // namespace

class TestMoedaEdit : public QObject
{
    Q_OBJECT
private slots:
    // Keys typed into a fresh edit; "§" selects all the text.
    void teclas_data()
    {
        // simbolo turns on the "R$ " prefix and negativo sets AceitaNegativo; the keys go through
        // Digita, and vermelho says whether the text must be red.
        QTest::addColumn<bool>("simbolo");
        QTest::addColumn<bool>("negativo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("vermelho");

        // Fifteen nines make "9.999.999.999.999,99": 13 integer digits and 2 decimals. With "R$ "
        // this text is 23 characters long.
        const QString quinzeNoves(15, u'9');
        QTest::newRow("fresh") << false << false << ""
                               << "0,00" << 0.0 << false;
        // Each digit moves the earlier ones one place left: "1234" gives 12,34.
        QTest::newRow("1 2 3 4") << false << false << "1234"
                                 << "12,34" << 12.34 << false;
        QTest::newRow("1 2 3 4 with the symbol") << true << false << "1234"
                                                 << "R$ 12,34" << 12.34 << false;
        QTest::newRow("a single 5") << false << false << "5"
                                    << "0,05" << 0.05 << false;
        // Backspace drops the last digit and moves the rest right: 12,34 becomes 1,23.
        QTest::newRow("Backspace") << false << false << "1234\b"
                                   << "1,23" << 1.23 << false;
        QTest::newRow("Backspace with the symbol") << true << false << "1234\b"
                                                   << "R$ 1,23" << 1.23 << false;
        // With negatives allowed "." flips the sign and the text turns red; a second "." flips it
        // back to black.
        QTest::newRow(". negates") << false << true << "1234."
                                   << "-12,34" << -12.34 << true;
        QTest::newRow(". twice") << false << true << "1234.."
                                 << "12,34" << 12.34 << false;
        QTest::newRow(". negates with the symbol") << true << true << "1234."
                                                   << "R$ -12,34" << -12.34 << true;
        // The sign stays while digits are added: "12" then "." gives -0,12, and "3" then gives
        // -1,23.
        QTest::newRow("digits after negating") << false << true << "12.3"
                                               << "-1,23" << -1.23 << true;
        // Without AceitaNegativo the "." is ignored.
        QTest::newRow(". without negatives") << false << false << "1234."
                                             << "12,34" << 12.34 << false;
        QTest::newRow("letters never appear") << false << false << "1a2b"
                                              << "0,12" << 0.12 << false;
        // The "§" splits this into "1234" and "7"; selecting all before the 7 replaces the value,
        // giving 0,07.
        QTest::newRow("select all then 7") << false << false << "1234§7"
                                           << "0,07" << 0.07 << false;
        QTest::newRow("Esc") << false << false << "1234\x1b"
                             << "0,00" << 0.0 << false;
        QTest::newRow("Delete") << false << false << "1234\x7f"
                                << "0,00" << 0.0 << false;
        // Esc clears the sign too, so the text is black again at 0,00.
        QTest::newRow("Esc on a negative") << false << true << "12.\x1b"
                                           << "0,00" << 0.0 << false;
        QTest::newRow("fifteen digits with the symbol")
            << true << false << quinzeNoves << "R$ 9.999.999.999.999,99" << 9999999999999.99
            << false;
        // With the full 23-character text shown, a sixteenth digit is refused but Backspace still
        // works.
        QTest::newRow("23 characters take no digit")
            << true << false << quinzeNoves + "9"
            << "R$ 9.999.999.999.999,99" << 9999999999999.99 << false;
        QTest::newRow("23 characters still take Backspace")
            << true << false << quinzeNoves + "9\b"
            << "R$ 999.999.999.999,99" << 999999999999.99 << false;
        // Without the symbol the text is 20 characters long, and the sixteenth nine is refused all
        // the same.
        QTest::newRow("fifteen digits without the symbol")
            << false << false << quinzeNoves + "9"
            << "9.999.999.999.999,99" << 9999999999999.99 << false;
    }
    void teclas()
    {
        QFETCH(bool, simbolo);
        QFETCH(bool, negativo);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, vermelho);

        auto *edit = new TcxMoedaEdit;
        edit->SetSimboloMoeda(simbolo);
        edit->AceitaNegativo = negativo;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        // Puts the caret at the end of the text, where these keys are meant to act.
        edit->SetCaretToEnd();
        // Splits on "§", e.g. "1234§7" becomes {"1234", "7"}, and selects all before each later
        // part.
        const QStringList partes = teclas.split(u'§');
        for (int i = 0; i < partes.size(); ++i) {
            if (i > 0)
                edit->selectAll();
            Digita(edit, partes[i]);
        }
        QCOMPARE(edit->text(), texto);
        QCOMPARE(edit->Value(), valor);
        // EditValue must hold the same number as Value.
        QCOMPARE(edit->EditValue().toDouble(), valor);
        QCOMPARE(edit->palette().color(QPalette::Text),
                 vermelho ? QColor(Qt::red) : QColor(Qt::black));
    }

    void minusOpensTheCalculator_data()
    {
        QTest::addColumn<bool>("negativo");
        QTest::addColumn<QString>("contas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("vermelho");
        // "-" on 0,00 starts "0 -", so 5 and Return give -5. Without negatives the edit shows 5,00
        // in black; with them it shows -5,00 in red.
        QTest::newRow("-5 turns positive") << false << "5"
                                           << "5,00" << false;
        QTest::newRow("-5 kept with negatives") << true << "5"
                                                << "-5,00" << true;
        // "5/0" makes the sum an error, and the edit takes 0,00.
        QTest::newRow("an error gives zero") << false << "5/0"
                                             << "0,00" << false;
    }
    void minusOpensTheCalculator()
    {
        QFETCH(bool, negativo);
        QFETCH(QString, contas);
        QFETCH(QString, texto);
        QFETCH(bool, vermelho);
        auto *edit = new TcxMoedaEdit;
        edit->AceitaNegativo = negativo;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        // "-" on 0,00 starts "0 -" on the calculator.
        QTest::keyClick(edit, '-');
        // "-" leaves the text alone and only drops the calculator down.
        QVERIFY(edit->DroppedDown());
        QCOMPARE(edit->text(), QStringLiteral("0,00"));
        QTest::keyClicks(edit->Calculadora(), contas);
        QTest::keyClick(edit->Calculadora(), Qt::Key_Return);
        // Return closes the calculator and writes its result to the edit.
        QVERIFY(!edit->DroppedDown());
        QCOMPARE(edit->text(), texto);
        // The result is left fully selected.
        QCOMPARE(edit->selectedText(), texto);
        QCOMPARE(edit->palette().color(QPalette::Text),
                 vermelho ? QColor(Qt::red) : QColor(Qt::black));
    }

    void calculatorCancelledKeepsTheValue()
    {
        auto *edit = new TcxMoedaEdit;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        edit->SetCaretToEnd();
        Digita(edit, QStringLiteral("250"));
        // "+" also opens the calculator, starting from the 2,50 already typed.
        QTest::keyClick(edit, '+');
        QTest::keyClicks(edit->Calculadora(), QStringLiteral("9"));
        QTest::keyClick(edit->Calculadora(), Qt::Key_Escape);
        // Escape closes the calculator without writing, so the 9 typed there is lost.
        QCOMPARE(edit->text(), QStringLiteral("2,50"));
        QCOMPARE(edit->Value(), 2.5);
    }

    // A read-only edit keeps its value whatever the user does: digits,
    // Backspace, ".", Esc, Delete, the calculator from a key or from its
    // button, a paste; set through its properties or through the line
    // edit's flag (as a container's read-only switch does).
    void readOnlyKeepsTheValue_data()
    {
        // propriedades picks the way read-only is set: Properties().ReadOnly with Redisplay, or
        // setReadOnly on the line edit. The nine actions on each way give 18 rows.
        QTest::addColumn<bool>("propriedades");
        QTest::addColumn<QString>("acao");
        for (const bool propriedades : {true, false})
            for (const char *acao :
                 {"digits", "Backspace", ".", "Esc", "Delete", "-", "+", "button", "paste"})
                QTest::addRow("%s, %s", propriedades ? "properties" : "line edit's flag", acao)
                    << propriedades << QString::fromLatin1(acao);
    }
    void readOnlyKeepsTheValue()
    {
        QFETCH(bool, propriedades);
        QFETCH(QString, acao);
        auto *edit = new TcxMoedaEdit;
        edit->AceitaNegativo = true;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        edit->SetCaretToEnd();
        Digita(edit, QStringLiteral("1234"));
        QCOMPARE(edit->text(), QStringLiteral("12,34"));
        if (propriedades) {
            // The properties way sets the flag and then calls Redisplay; the isReadOnly check
            // below shows the line edit then reports read-only.
            edit->Properties().ReadOnly = true;
            edit->Redisplay();
        } else {
            edit->setReadOnly(true);
            // Setting the line edit's flag must show up in Properties as well.
            QVERIFY(edit->Properties().ReadOnly);
        }
        QVERIFY(edit->isReadOnly());
        // The clipboard holds a valid number, so a paste that got through would change the value.
        QApplication::clipboard()->setText(QStringLiteral("99"));
        if (acao == u"digits")
            Digita(edit, QStringLiteral("56"));
        else if (acao == u"Backspace")
            Digita(edit, QStringLiteral("\b"));
        else if (acao == u"Esc")
            Digita(edit, QStringLiteral("\x1b"));
        else if (acao == u"Delete")
            Digita(edit, QStringLiteral("\x7f"));
        else if (acao == u"button")
            edit->findChild<QAction *>(QStringLiteral("BotaoCalculadora"))->trigger();
        else if (acao == u"paste")
            QVERIFY(!ColaDoMenu(edit));
        else
            QTest::keyClick(edit, acao.at(0).toLatin1());
        // If some action opened the calculator anyway, a 9 and Return try to write a new value.
        // The checks below then require it closed and the value unchanged.
        if (edit->Calculadora() && edit->DroppedDown()) {
            QTest::keyClicks(edit->Calculadora(), QStringLiteral("9"));
            QTest::keyClick(edit->Calculadora(), Qt::Key_Return);
        }
        QVERIFY(!edit->DroppedDown());
        QCOMPARE(edit->text(), QStringLiteral("12,34"));
        QCOMPARE(edit->Value(), 12.34);
        QCOMPARE(edit->EditValue().toDouble(), 12.34);
    }

    // Text that reaches a writable edit another way than its keys (here a
    // paste from its context menu) is taken back: the edit shows its value.
    void pasteShowsTheValueAgain()
    {
        auto *edit = new TcxMoedaEdit;
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        edit->SetCaretToEnd();
        Digita(edit, QStringLiteral("250"));
        // "abc" is no number, and it is pasted over the whole selected text.
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        edit->selectAll();
        QVERIFY(ColaDoMenu(edit));
        // After the paste the edit shows its value again, so the typed 2,50 stays.
        QCOMPARE(edit->text(), QStringLiteral("2,50"));
        QCOMPARE(edit->Value(), 2.5);
    }

    void displayValue_data()
    {
        // formato is the display format. With an empty format, precision, scientific form and
        // thousands separators decide the text.
        QTest::addColumn<QString>("formato");
        QTest::addColumn<int>("precisao");
        QTest::addColumn<bool>("cientifico");
        QTest::addColumn<bool>("milhar");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        // A null value gives empty text.
        QTest::newRow("null") << ",0.00;-,0.00" << 0 << false << false << QVariant() << "";
        // The format has a positive and a negative section; -1234.5 gives "-1.234,50", with dot
        // thousands and a comma decimal.
        QTest::newRow("format") << ",0.00;-,0.00" << 0 << false << false << QVariant(-1234.5)
                                << "-1.234,50";
        // With no format, a plain general form with a comma decimal is used.
        QTest::newRow("general form") << "" << 0 << false << false << QVariant(1234.5) << "1234,5";
        QTest::newRow("thousands")
            << "" << 0 << false << true << QVariant(1234567.5) << "1.234.567,5";
        QTest::newRow("negative thousands")
            << "" << 0 << false << true << QVariant(-123456.0) << "-123.456";
        // Precision 3 keeps three significant digits: 1234.5 gives "1,23E3".
        QTest::newRow("three digits") << "" << 3 << false << false << QVariant(1234.5) << "1,23E3";
        // The scientific form has a signed three-digit exponent and cuts trailing zeros; for 1000
        // the decimal separator goes too, giving "1E+003".
        QTest::newRow("scientific, zeros cut")
            << "" << 0 << true << false << QVariant(1234.5) << "1,2345E+003";
        QTest::newRow("scientific, separator cut")
            << "" << 0 << true << false << QVariant(1000.0) << "1E+003";
    }
    void displayValue()
    {
        QFETCH(QString, formato);
        QFETCH(int, precisao);
        QFETCH(bool, cientifico);
        QFETCH(bool, milhar);
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        // Resets the format settings so the separators are the ones the expected texts use.
        ResetFormatSettings();
        TcxCurrencyCalcProperties p;
        // The default format writes the literal "R$ " in both the positive and negative sections.
        QCOMPARE(p.DisplayFormat, QStringLiteral("\"R$ \",0.00;-\"R$ \",0.00"));
        p.DisplayFormat = formato;
        p.Precision = precisao;
        p.ScientificFormat = cientifico;
        p.UseThousandSeparator = milhar;
        QCOMPARE(p.PrepareDisplayValue(valor), texto);
    }

    void validation()
    {
        TcxCurrencyCalcProperties p;
        // The display text, with symbol and thousands separators, is parsed and v is replaced with
        // the number.
        QVariant v = QStringLiteral("R$ 1.234,50");
        QString erro;
        // falhou starts true, so the first check shows the call clears it on success.
        bool falhou = true;
        p.ValidateDisplayValue(v, erro, falhou);
        QVERIFY(!falhou);
        QCOMPARE(v.toDouble(), 1234.5);
        v = QStringLiteral("doze");
        p.ValidateDisplayValue(v, erro, falhou);
        // Text that is no number sets falhou; v is not checked after a failure.
        QVERIFY(falhou);
    }
};

OMBRIL_TEST(TestMoedaEdit)
#include "tst_MoedaEdit.moc"
