/*
 * Exercises the numeric edit in two forms: plain (TEditNumero) and data-aware (TDBEditNumero bound
 * to a one-row dataset from Tabela). The tests drive real keystrokes and focus changes through a
 * TelaTeste window. Most cases check three moments: the text while focused, the text after Sai
 * moves the focus away, and the resulting number, read from ValorFloat or from the VALOR field.
 * Message dialogs and the calculator are answered by scoped responders, so no modal window waits
 * for a user. Each test builds its own dataset and source, so no state carries from one test to
 * the next.
 */
#include "ComponentesTeste.h"
#include "DBEditNumero.h"
#include "DialogResponder.h"
#include "EditNumero.h"
#include "TCalculadora.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <memory>

namespace
{

// One row with a float VALOR, null unless a value is given.
std::unique_ptr<TDataSet> Tabela(const QVariant &valor = QVariant())
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
    ds->CreateDataSet();
    ds->Append();
    // A default QVariant is invalid, so Tabela() leaves VALOR null while Tabela(1.0) stores 1.0.
    if (valor.isValid())
        ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(valor.toDouble());
    // The row is posted before it is returned, so every test starts with the dataset in browse
    // state, which readOnlyKeepsTheValue and browseStateTypingReplacesTheValue rely on.
    ds->Post();
    ds->MergeChangeLog();
    return ds;
}

} // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data feeds its rows
// to the slot of the same name without that suffix.
class TestEditNumero : public QObject
{
    Q_OBJECT
private slots:
    // Typing into each edit and leaving it: the text while focused, the
    // text after leaving, and the number (ValorFloat of the plain edit, the
    // field's value of the data-aware one).
    void digitacao_data()
    {
        QTest::addColumn<bool>("dataAware");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("focado");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<double>("valor");

        // Under ##0.00 the integer part has three places, so of 1234 the fourth digit is refused:
        // 123 while focused, and 123,00 once leaving applies the two decimals.
        QTest::newRow("plain: 1234 under ##0.00") << false << "##0.00"
                                                  << "1234"
                                                  << "123"
                                                  << "123,00" << 123.0;
        // Two decimal places are allowed, so the 5 typed after 12,34 is refused.
        QTest::newRow("plain: 12,345") << false << "##0.00"
                                       << "12,345"
                                       << "12,34"
                                       << "12,34" << 12.34;
        // A minus typed after a digit is not kept, and the plain edit already shows the formatted
        // 5,00 while still focused.
        QTest::newRow("plain: 5 then -") << false << "##0.00"
                                         << "5-"
                                         << "5,00"
                                         << "5,00" << 5.0;
        // A minus typed as the first character is accepted and survives leaving.
        QTest::newRow("plain: - first stays") << false << "##0"
                                              << "-12"
                                              << "-12"
                                              << "-12" << -12.0;
        // The sign takes one of the three places of ##0, so -123 stops at -12.
        QTest::newRow("plain: -123 under three places") << false << "##0"
                                                        << "-123"
                                                        << "-12"
                                                        << "-12" << -12.0;
        QTest::newRow("plain: a letter disappears") << false << "##0.00"
                                                    << "1a2"
                                                    << "12"
                                                    << "12,00" << 12.0;
        // ##0 has no decimal part, so the comma is dropped and the digits on either side join into
        // 12.
        QTest::newRow("plain: comma refused without decimals") << false << "##0"
                                                               << "1,2"
                                                               << "12"
                                                               << "12" << 12.0;
        // Mask 0 allows thirteen characters, so of the fourteen digits typed the last one is
        // dropped.
        QTest::newRow("plain: mask 0 is thirteen places") << false << "0"
                                                          << "12345678901234"
                                                          << "1234567890123"
                                                          << "1234567890123" << 1234567890123.0;
        // A lone sign is kept while typing; the plain edit clears it on leaving and reports 0,
        // while the data-aware edit shows an error instead, as leavingWithOnlyASignShowsTheError
        // checks.
        QTest::newRow("plain: only a sign") << false << "##0.00"
                                            << "-"
                                            << "-"
                                            << "" << 0.0;

        QTest::newRow("field: 1234 under ##0.00") << true << "##0.00"
                                                  << "1234"
                                                  << "123"
                                                  << "123,00" << 123.0;
        QTest::newRow("field: 12,345") << true << "##0.00"
                                       << "12,345"
                                       << "12,34"
                                       << "12,34" << 12.34;
        // Unlike the plain edit, the data-aware edit shows 5 while focused, with the refused minus
        // removed, and only formats to 5,00 on leaving.
        QTest::newRow("field: 5 then - is taken back") << true << "##0.00"
                                                       << "5-"
                                                       << "5"
                                                       << "5,00" << 5.0;
        QTest::newRow("field: - first stays") << true << "##0"
                                              << "-12"
                                              << "-12"
                                              << "-12" << -12.0;
        QTest::newRow("field: -123 under three places") << true << "##0"
                                                        << "-123"
                                                        << "-12"
                                                        << "-12" << -12.0;
        QTest::newRow("field: a letter disappears") << true << "##0.00"
                                                    << "1a2"
                                                    << "12"
                                                    << "12,00" << 12.0;
        // Under mask 0 the data-aware edit allows a single character on its first entry, so 12
        // keeps only 1; later entries get thirteen, as laterEntriesTakeThirteenPlacesUnderMaskZero
        // shows.
        QTest::newRow("field: mask 0, first entry takes one character") << true << "0"
                                                                        << "12"
                                                                        << "1"
                                                                        << "1" << 1.0;
    }
    void digitacao()
    {
        QFETCH(bool, dataAware);
        QFETCH(QString, mascara);
        QFETCH(QString, teclas);
        QFETCH(QString, focado);
        QFETCH(QString, depois);
        QFETCH(double, valor);

        // The dataset and source are built for every row but are bound only to the data-aware
        // edit; the plain edit never reads them.
        auto ds = Tabela();
        TDataSource source;
        source.SetDataSet(ds.get());
        QLineEdit *edit = nullptr;
        TEditNumero *plain = nullptr;
        if (dataAware) {
            auto *e = new TDBEditNumero;
            e->SetMascaraEdicao(mascara);
            e->SetDataSource(&source);
            e->SetDataField(QStringLiteral("VALOR"));
            edit = e;
        } else {
            plain = new TEditNumero;
            plain->SetMascaraEdicao(mascara);
            edit = plain;
        }
        // Keystrokes and focus changes need the test window to be active, so the test stops here
        // if it never becomes so.
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        Digita(edit, teclas);
        QCOMPARE(edit->text(), focado);
        // Leaving is what applies the mask's formatting and writes the value, so the after-text
        // and the number are read only after Sai.
        tela.Sai();
        QCOMPARE(edit->text(), depois);
        // For the data-aware edit the number comes from the field, which shows the typed value
        // reached the dataset when the edit was left.
        if (dataAware)
            QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), valor);
        else
            QCOMPARE(plain->ValorFloat(), valor);
    }

    // Under #,##0.00 the grouped form 1.234,56 appears only out of focus. Entering shows 1234,56
    // with all of it selected, so the next key replaces the value. Leaving restores the grouping
    // without changing the number that Value and ValorFloat both return.
    void enteringShowsTheNumberWithoutGroupingSelected()
    {
        auto *edit = new TEditNumero;
        edit->SetMascaraEdicao(QStringLiteral("#,##0.00"));
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->SetValue(1234.56);
        QCOMPARE(edit->text(), QStringLiteral("1.234,56"));
        edit->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("1234,56"));
        QCOMPARE(edit->selectedText(), QStringLiteral("1234,56"));
        tela.Sai();
        QCOMPARE(edit->text(), QStringLiteral("1.234,56"));
        QCOMPARE(edit->Value(), 1234.56);
        QCOMPARE(edit->ValorFloat(), 1234.56);
    }

    // SetText parses its text as a number: a grouped 1.234,5 gives 1234.5, shown as 1.234,50,
    // while text with letters or only blanks clears the edit and gives 0.
    void textSetterKeepsNumbersOnly_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<double>("valor");
        QTest::newRow("grouped number") << "1.234,5"
                                        << "1.234,50" << 1234.5;
        QTest::newRow("negative") << "-7"
                                  << "-7,00" << -7.0;
        QTest::newRow("letters") << "12a"
                                 << "" << 0.0;
        QTest::newRow("blank") << "  "
                               << "" << 0.0;
    }
    void textSetterKeepsNumbersOnly()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QFETCH(double, valor);
        // No window is needed here, because SetText formats the text itself, without focus or
        // keystrokes.
        TEditNumero edit;
        edit.SetMascaraEdicao(QStringLiteral("#,##0.00"));
        // Starting from 99 shows that a refused text clears the old value rather than leaving it
        // in place.
        edit.SetValue(99);
        edit.SetText(texto);
        QCOMPARE(edit.text(), mostrado);
        QCOMPARE(edit.Value(), valor);
    }

    // Ctrl twice opens the calculator; its result must fit the mask, by
    // magnitude.
    void calculadora_data()
    {
        // Under ##0.00 a result may have at most three integer digits whatever its sign: 1000 and
        // -5000 are refused, and -5 is shown as -5,00. The data-aware edit shows 2,5 without the
        // plain edit's padding. A refused result leaves the text empty and raises exactly one
        // message.
        QTest::addColumn<bool>("dataAware");
        QTest::addColumn<QString>("contas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("invalido");
        QTest::newRow("plain: fits") << false << "10/4"
                                     << "2,50" << false;
        QTest::newRow("plain: 1000 is too large") << false << "1000"
                                                  << "" << true;
        // The calculator receives 0-5000, a subtraction whose result is -5000.
        QTest::newRow("plain: -5000 is too large as well") << false << "0-5000"
                                                           << "" << true;
        QTest::newRow("plain: -5 fits") << false << "0-5"
                                        << "-5,00" << false;
        QTest::newRow("field: fits") << true << "10/4"
                                     << "2,5" << false;
        QTest::newRow("field: 1000 is too large") << true << "1000"
                                                  << "" << true;
    }
    void calculadora()
    {
        QFETCH(bool, dataAware);
        QFETCH(QString, contas);
        QFETCH(QString, texto);
        QFETCH(bool, invalido);

        // The field starts at 1.0, so every case begins with a real value in the edit.
        auto ds = Tabela(1.0);
        TDataSource source;
        source.SetDataSet(ds.get());
        QLineEdit *edit = nullptr;
        if (dataAware) {
            auto *e = new TDBEditNumero;
            e->SetMascaraEdicao(QStringLiteral("##0.00"));
            e->SetDataSource(&source);
            e->SetDataField(QStringLiteral("VALOR"));
            edit = e;
        } else {
            auto *e = new TEditNumero;
            e->SetMascaraEdicao(QStringLiteral("##0.00"));
            edit = e;
        }
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        QStringList mensagens;
        // Every message dialog shown while this responder lives is recorded and answered OK, so an
        // invalid result appears as text in mensagens instead of a window waiting for a click.
        TMessageDialogService::ScopedResponder mensagem([&](const TMessageDialog &d) {
            mensagens << d.Text;
            return mrOk;
        });
        TDialogResponder usuario;
        // When the calculator opens, the responder types the expression and Return to confirm it;
        // Done() afterwards shows that the calculator did appear.
        usuario.Then<TCalculadora>([&](TCalculadora *c) {
            QTest::keyClicks(c, contas);
            QTest::keyClick(c, Qt::Key_Return);
        });
        // Only two Ctrl clicks in a row open the calculator, so the A in between makes the next
        // Ctrl count as a first one again.
        QTest::keyClick(edit, Qt::Key_Control);
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_Control);
        QCOMPARE(usuario.Seen(), 0); // the A between them started the count again
        // This Ctrl directly follows the previous one, so the calculator opens here and the
        // responder runs.
        QTest::keyClick(edit, Qt::Key_Control);
        QVERIFY(usuario.Done());
        QCOMPARE(edit->text(), texto);
        QCOMPARE(mensagens.size(), invalido ? 1 : 0);
        if (invalido)
            QCOMPARE(mensagens[0], QStringLiteral("Número inválido!"));
        // Taking a calculator result into the data-aware edit leaves its dataset in edit state.
        if (dataAware)
            QCOMPARE(ds->State(), dsEdit);
    }

    // A read-only edit opens no calculator when Ctrl is pressed twice, and
    // typing over its value changes nothing, however it was made read-only.
    void readOnlyKeepsTheValue_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("plain edit, read-only") << 0;
        QTest::newRow("field: SetReadOnly") << 1;
        QTest::newRow("field: the line edit's flag") << 2;
        QTest::newRow("field: read-only dataset") << 3;
    }
    void readOnlyKeepsTheValue()
    {
        QFETCH(int, como);
        // Case 0 is the plain edit; cases 1 to 3 make the data-aware edit read-only through its
        // own SetReadOnly, through QLineEdit::setReadOnly, or through the dataset. Each case
        // starts from 1.0 so the value can be checked unchanged at the end.
        auto ds = Tabela(1.0);
        TDataSource source;
        source.SetDataSet(ds.get());
        QLineEdit *edit = nullptr;
        if (como == 0) {
            auto *e = new TEditNumero;
            e->SetMascaraEdicao(QStringLiteral("##0.00"));
            // The value is given while the plain edit can still be written, and only then is it
            // made read-only.
            e->SetText(QStringLiteral("1"));
            e->setReadOnly(true);
            edit = e;
        } else {
            auto *e = new TDBEditNumero;
            e->SetMascaraEdicao(QStringLiteral("##0.00"));
            e->SetDataSource(&source);
            e->SetDataField(QStringLiteral("VALOR"));
            if (como == 1)
                e->SetReadOnly(true);
            else if (como == 2)
                e->setReadOnly(true);
            else
                ds->SetReadOnly(true);
            edit = e;
        }
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        edit->setFocus();
        const QString antes = edit->text();
        QStringList mensagens;
        TMessageDialogService::ScopedResponder mensagem([&](const TMessageDialog &d) {
            mensagens << d.Text;
            return mrOk;
        });
        TDialogResponder usuario;
        // Always would answer any number of calculators, so Seen() staying at 0 shows that none
        // opened.
        usuario.Always<TCalculadora>([](TCalculadora *c) {
            QTest::keyClicks(c, QStringLiteral("7"));
            QTest::keyClick(c, Qt::Key_Return);
        });
        QTest::keyClick(edit, Qt::Key_Control);
        QTest::keyClick(edit, Qt::Key_Control);
        QCOMPARE(usuario.Seen(), 0);
        QCOMPARE(edit->text(), antes);
        // The typed 9 must neither change the text nor start editing the dataset.
        Digita(edit, QStringLiteral("9"));
        QCOMPARE(edit->text(), antes);
        QCOMPARE(ds->State(), dsBrowse);
        tela.Sai();
        // Leaving a read-only edit raises no message and writes nothing to the field.
        QCOMPARE(mensagens, QStringList());
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 1.0);
    }

    void browseStateTypingReplacesTheValue()
    {
        auto ds = Tabela(12.5);
        TDataSource source;
        source.SetDataSet(ds.get());
        auto *edit = new TDBEditNumero;
        edit->SetMascaraEdicao(QStringLiteral("##0.00"));
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("VALOR"));
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        // Focusing the bound edit selects its whole value, shown as 12,5 without the mask's
        // padding. The first key typed replaces it and moves the dataset into edit state, and
        // leaving writes 7.
        edit->setFocus();
        QCOMPARE(edit->selectedText(), QStringLiteral("12,5"));
        QCOMPARE(ds->State(), dsBrowse);
        Digita(edit, QStringLiteral("7"));
        QCOMPARE(ds->State(), dsEdit);
        QCOMPARE(edit->text(), QStringLiteral("7"));
        tela.Sai();
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 7.0);
    }

    void maskBecomesTheFieldsDisplayFormat()
    {
        // Two rows hold 1234.56 and 98765.4, with the cursor put back on the first.
        auto ds = Tabela(1234.56);
        ds->Append();
        ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(98765.4);
        ds->Post();
        ds->First();
        TDataSource source;
        source.SetDataSet(ds.get());
        // No window is needed: binding the edit copies its mask into the field's DisplayFormat,
        // and moving to the second row refreshes the text with that format, giving 98.765,40.
        TDBEditNumero edit;
        edit.SetMascaraEdicao(QStringLiteral("#,##0.00"));
        edit.SetDataSource(&source);
        edit.SetDataField(QStringLiteral("VALOR"));
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->DisplayFormat(),
                 QStringLiteral("#,##0.00"));
        ds->Next();
        QCOMPARE(edit.text(), QStringLiteral("98.765,40"));
    }

    void laterEntriesTakeThirteenPlacesUnderMaskZero()
    {
        auto ds = Tabela();
        TDataSource source;
        source.SetDataSet(ds.get());
        auto *edit = new TDBEditNumero;
        edit->SetMascaraEdicao(QStringLiteral("0"));
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("VALOR"));
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        // Under mask 0 the first focus limits the edit to one character; after leaving, the next
        // focus raises the limit to thirteen, so all five typed digits stay.
        edit->setFocus();
        QCOMPARE(edit->maxLength(), 1);
        tela.Sai();
        edit->setFocus();
        QCOMPARE(edit->maxLength(), 13);
        Digita(edit, QStringLiteral("12345"));
        QCOMPARE(edit->text(), QStringLiteral("12345"));
    }

    // Leaving with only a sign: the error is shown as a message and the
    // control keeps the focus; nothing escapes to the event loop.
    void leavingWithOnlyASignShowsTheError()
    {
        // The field starts at 3.0, so the test can see it untouched after the refused exit.
        auto ds = Tabela(3.0);
        TDataSource source;
        source.SetDataSet(ds.get());
        auto *edit = new TDBEditNumero;
        edit->SetMascaraEdicao(QStringLiteral("##0.00"));
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("VALOR"));
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        QStringList mensagens;
        TMessageDialogService::ScopedResponder mensagem([&](const TMessageDialog &d) {
            mensagens << d.Text;
            return mrOk;
        });
        edit->setFocus();
        Digita(edit, QStringLiteral("-"));
        QCOMPARE(edit->text(), QStringLiteral("-"));
        // Leaving with only a minus cannot give a number: the message quotes the text, the focus
        // stays on the edit, and the field keeps 3.
        tela.Sai();
        QCOMPARE(mensagens, QStringList{QStringLiteral("'-' não é um valor numérico válido.")});
        QVERIFY(edit->hasFocus());
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 3.0);
        // Escape puts back the field's value, shown as 3 while the edit is focused.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("3"));
    }

    // The Backspace that takes a character back goes to the edit that asked
    // for it, even when the focus has moved on before it arrives.
    void backspaceGoesToTheEditItself()
    {
        auto *edit = new TEditNumero;
        edit->SetMascaraEdicao(QStringLiteral("##0"));
        TelaTeste tela(edit);
        QVERIFY(tela.Ativa());
        tela.outro->setText(QStringLiteral("abc"));
        edit->setFocus();
        // Under ##0 the x in 12x is refused, which queues a Backspace; Sai then moves the focus to
        // the window's other line edit before that Backspace arrives.
        QTest::keyClicks(edit, QStringLiteral("12x"));
        tela.Sai();
        // Delivering the queued events now runs the Backspace, and outro's unchanged abc shows it
        // reached the numeric edit and not the widget holding the focus.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tela.outro->text(), QStringLiteral("abc"));
    }
};

// The Q_OBJECT class is declared in this source file, so its moc output is included after the test
// is registered.
OMBRIL_TEST(TestEditNumero)
#include "tst_EditNumero.moc"
