/*
 * Checks TDBEdit, a line edit bound to one dataset field through a TDataSource. It shows the
 * field's display text while unfocused and its edit text while focused, starts editing on a change
 * and writes the field when it loses focus. It filters input by field type and size, restores the
 * field on Escape and holds read-only state however that state is set. Tabela builds a one-row
 * dataset with no pending change. Tela places the edit beside a second control, so a test moves
 * focus between the two. MenuDeContexto, Solta and MudaTexto change the text by real Qt events,
 * the way a user would.
 */
#include "TDBEdit.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace
{

// One row: VALOR 1234.5 (display format "#,##0.00"), NOME "ANA".
std::unique_ptr<TDataSet> Tabela()
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
    // NOME holds at most 5 characters; textFieldLimitsTheLength relies on this size.
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftString, 5);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(1234.5);
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("ANA"));
    ds->Post();
    // Merging after the post leaves the row with no pending change, so a later ChangeCount of 1
    // counts only the test's own edit.
    ds->MergeChangeLog();
    // The tests expect "1.234,50" from this format while the edit is unfocused and "1234,5" while
    // it is being edited.
    ds->FieldByName(QStringLiteral("VALOR"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    return ds;
}

// A window with the edit under test and a second control to move to.
struct Tela {
    QWidget window;
    // edit and outro are children of window, which deletes them; the raw pointers only reach them.
    TDBEdit *edit;
    QLineEdit *outro;
    TDataSource source;

    Tela(TDataSet *ds, const QString &field)
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new TDBEdit(&window);
        outro = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(outro);
        source.SetDataSet(ds);
        edit->SetDataSource(&source);
        edit->SetDataField(field);
        // Focus starts on outro, so the tests' later setFocus on the edit is a real focus change,
        // and moving back to outro is a real exit.
        outro->setFocus();
        window.show();
        // Focus changes need an active window; most tests also wait for it with
        // qWaitForWindowActive before moving focus.
        QApplication::setActiveWindow(&window);
    }
};

// Opens the edit's context menu, as a right click does, and clicks the
// item whose caption begins with `item` (Qt's own, as the menu shows it);
// false, the menu closed again, when it has no such item enabled.
bool MenuDeContexto(QLineEdit *edit, const QString &item)
{
    const QPoint ponto = edit->rect().center();
    QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, edit->mapToGlobal(ponto));
    QApplication::sendEvent(edit, &clique);
    // The menu appears as the active popup; without one there is nothing to click.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction *alvo = nullptr;
    // When several actions start with item, the last one in the menu is clicked.
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->text().startsWith(item))
            alvo = a;
    // The menu is closed so no open popup carries into the next step of the test.
    if (!alvo || !alvo->isEnabled()) {
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(alvo).center());
    return true;
}

// Drops a text dragged from another program at the end of the edit.
void Solta(QLineEdit *edit, const QString &texto)
{
    QMimeData dados;
    dados.setText(texto);
    // A point near the right edge, so the dropped text lands at the end.
    const QPoint ponto(edit->width() - 4, edit->height() / 2);
    QDragEnterEvent entra(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &entra);
    // Each stage stops when the edit refuses it, so a refusing edit never gets the drop itself.
    if (!entra.isAccepted())
        return;
    QDragMoveEvent move(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    if (!move.isAccepted())
        return;
    QDropEvent solta(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &solta);
}

// The ways a user changes an edit's text besides typing: "paste", "cut"
// and "delete" from its context menu, a drop, Shift+Insert.
void MudaTexto(QLineEdit *edit, const QString &caminho)
{
    // Paste and Shift+Insert insert this known text; cut and delete act on the selection instead.
    QApplication::clipboard()->setText(QStringLiteral("BIA"));
    // Captions are looked up through QLineEdit::tr so they match Qt's own menu text. A missing or
    // disabled item leaves the text as it was, and the caller checks the text afterwards.
    if (caminho == u"paste")
        MenuDeContexto(edit, QLineEdit::tr("&Paste"));
    else if (caminho == u"cut")
        MenuDeContexto(edit, QLineEdit::tr("Cu&t"));
    else if (caminho == u"delete")
        MenuDeContexto(edit, QLineEdit::tr("Delete"));
    else if (caminho == u"drop")
        Solta(edit, QStringLiteral("X"));
    else if (caminho == u"Shift+Insert")
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    else if (caminho == u"typing")
        QTest::keyClicks(edit, QStringLiteral("BIA"));
}

// The six paths each data-driven test runs; a name not in this list changes nothing in MudaTexto.
const QStringList kCaminhos{QStringLiteral("paste"),        QStringLiteral("cut"),
                            QStringLiteral("delete"),       QStringLiteral("drop"),
                            QStringLiteral("Shift+Insert"), QStringLiteral("typing")};

// How the edit is made read-only, and undone again.
enum TSomenteLeitura {
    slControle,    // SetReadOnly
    slLinhaEdicao, // the line edit's own setReadOnly, as a container's switch calls it
    slDataSet,     // the dataset is read-only
    slCampo        // the field is read-only
};

// valor true sets read-only and false undoes it. slCampo acts on NOME only, so the tests that use
// this helper bind the edit to NOME.
void SomenteLeitura(TSomenteLeitura como, TDBEdit *edit, TDataSet *ds, bool valor)
{
    switch (como) {
    case slControle:
        edit->SetReadOnly(valor);
        break;
    case slLinhaEdicao:
        edit->setReadOnly(valor);
        break;
    case slDataSet:
        ds->SetReadOnly(valor);
        break;
    case slCampo:
        ds->FieldByName(QStringLiteral("NOME"))->SetReadOnly(valor);
        break;
    }
}

} // namespace

class TestDBEdit : public QObject
{
    Q_OBJECT
private slots:
    void showsDisplayTextUnfocusedAndEditTextFocused()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("VALOR"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        // Unfocused, the edit shows the formatted display text.
        QCOMPARE(t.edit->Text(), QStringLiteral("1.234,50"));
        t.edit->setFocus();
        // Focused, it shows the edit text with all of it selected. Leaving turns it back, and
        // focusing alone does not move the dataset out of dsBrowse.
        QCOMPARE(t.edit->Text(), QStringLiteral("1234,5"));
        QCOMPARE(t.edit->selectedText(), QStringLiteral("1234,5"));
        t.outro->setFocus();
        QCOMPARE(t.edit->Text(), QStringLiteral("1.234,50"));
        QCOMPARE(ds->State(), dsBrowse);
    }

    void typingEditsAndLeavingWritesTheField()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("VALOR"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.edit->setFocus();
        // The text was fully selected on focus, so typing replaces "1234,5" with "7,25".
        QTest::keyClicks(t.edit, QStringLiteral("7,25"));
        QCOMPARE(ds->State(), dsEdit);
        // The dataset is in edit state, but the field keeps 1234.5 until focus leaves.
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 1234.5);
        t.outro->setFocus();
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 7.25);
        QCOMPARE(t.edit->Text(), QStringLiteral("7,25"));
    }

    void lettersNeverReachANumericField()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("VALOR"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.edit->setFocus();
        // The letter is dropped and the digits are kept, giving "91".
        QTest::keyClicks(t.edit, QStringLiteral("9a1"));
        QCOMPARE(t.edit->Text(), QStringLiteral("91"));
    }

    void escapeShowsTheFieldAgain()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.edit->setFocus();
        QTest::keyClicks(t.edit, QStringLiteral("BIA"));
        QCOMPARE(t.edit->Text(), QStringLiteral("BIA"));
        // Escape puts the field's text back and selects it. Leaving afterwards still finds the
        // field at ANA.
        QTest::keyClick(t.edit, Qt::Key_Escape);
        QCOMPARE(t.edit->Text(), QStringLiteral("ANA"));
        QCOMPARE(t.edit->selectedText(), QStringLiteral("ANA"));
        t.outro->setFocus();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("ANA"));
    }

    void postWritesWhatIsStillInTheControl()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.edit->setFocus();
        QTest::keyClicks(t.edit, QStringLiteral("BIA"));
        QCOMPARE(t.edit->Text(), QStringLiteral("BIA"));
        // The data link reports the unwritten text as modified.
        QVERIFY(t.edit->DataLink().IsModified());
        QCOMPARE(ds->State(), dsEdit);
        // Posting the dataset writes the text still in the control, without leaving the edit
        // first. ChangeCount is then 1 because Tabela merged its own change.
        ds->Post();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("BIA"));
        QCOMPARE(ds->ChangeCount(), 1);
    }

    void textFieldLimitsTheLength()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.edit->setFocus();
        // Seven characters typed into a five-character field: only the first five stay.
        QTest::keyClicks(t.edit, QStringLiteral("ABCDEFG"));
        QCOMPARE(t.edit->Text(), QStringLiteral("ABCDE"));
    }

    void readOnlyLinkSwallowsTyping()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        // Read-only set on the control itself: neither a new letter nor Backspace changes the
        // text, and the dataset stays in browse state.
        t.edit->SetReadOnly(true);
        t.edit->setFocus();
        QTest::keyClicks(t.edit, QStringLiteral("X"));
        QTest::keyClick(t.edit, Qt::Key_Backspace);
        QCOMPARE(t.edit->Text(), QStringLiteral("ANA"));
        QCOMPARE(ds->State(), dsBrowse);
    }

    // Whatever makes the edit read-only, no way of changing its text
    // reaches the field, leaving it shows no error, and undoing it lets the
    // user type again.
    void readOnlyHoldsOnEveryPath_data()
    {
        QTest::addColumn<int>("como");
        QTest::addColumn<QString>("caminho");
        // Indexed by the enum value, so the order of these names must follow TSomenteLeitura.
        const char *const nomes[] = {"SetReadOnly", "line edit's flag", "read-only dataset",
                                     "read-only field"};
        // Four routes times six paths give 24 rows. como travels as an int and is cast back in the
        // test.
        for (int como = slControle; como <= slCampo; ++como)
            for (const QString &caminho : kCaminhos)
                QTest::addRow("%s, %s", nomes[como], qPrintable(caminho)) << como << caminho;
    }
    void readOnlyHoldsOnEveryPath()
    {
        QFETCH(int, como);
        QFETCH(QString, caminho);
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QStringList mensagens;
        // Every message dialog's text is collected and answered with mrOk for the life of
        // responder, so an error shows up in mensagens instead of waiting for a user.
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &d) {
            mensagens << d.Text;
            return mrOk;
        });
        SomenteLeitura(TSomenteLeitura(como), t.edit, ds.get(), true);
        t.edit->setFocus();
        MudaTexto(t.edit, caminho);
        // No path may change the text or start editing.
        QCOMPARE(t.edit->Text(), QStringLiteral("ANA"));
        QCOMPARE(ds->State(), dsBrowse);
        t.outro->setFocus();
        QCOMPARE(mensagens, QStringList());
        QVERIFY(t.outro->hasFocus());
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("ANA"));
        // One state: the control answers it, and entered, its line edit
        // takes no input (a dataset or field says nothing when its flag
        // changes: the edit looks again).
        QVERIFY(!t.edit->CanModify());
        // Only the two routes on the control are reported by ReadOnly(); the dataset and field
        // routes show only through CanModify and isReadOnly.
        if (como == slControle || como == slLinhaEdicao)
            QVERIFY(t.edit->ReadOnly());
        t.edit->setFocus();
        QVERIFY(t.edit->isReadOnly());
        t.outro->setFocus();

        // After undoing the route, typing must reach the field again, so read-only state does not
        // stick.
        SomenteLeitura(TSomenteLeitura(como), t.edit, ds.get(), false);
        t.edit->setFocus();
        QTest::keyClicks(t.edit, QStringLiteral("BIA"));
        t.outro->setFocus();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("BIA"));
    }

    // A change made another way than typing puts the dataset into edit
    // state as typing does; leaving writes it.
    void otherChangesStartEditing_data()
    {
        QTest::addColumn<QString>("caminho");
        for (const QString &caminho : kCaminhos)
            QTest::newRow(qPrintable(caminho)) << caminho;
    }
    void otherChangesStartEditing()
    {
        QFETCH(QString, caminho);
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QStringList mensagens;
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &d) {
            mensagens << d.Text;
            return mrOk;
        });
        t.edit->setFocus();
        // Focus selects all of "ANA", so cut and delete remove it and paste replaces it.
        QCOMPARE(t.edit->selectedText(), QStringLiteral("ANA"));
        MudaTexto(t.edit, caminho);
        // The shown text is read back rather than fixed in advance, since each path leaves
        // different text.
        const QString mostrado = t.edit->Text();
        QVERIFY(mostrado != QStringLiteral("ANA"));
        QCOMPARE(ds->State(), dsEdit);
        t.outro->setFocus();
        // Leaving writes the text with no error shown and lets focus go to outro.
        QCOMPARE(mensagens, QStringList());
        QVERIFY(t.outro->hasFocus());
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), mostrado);
    }

    void recordMoveShowsTheNewRow()
    {
        auto ds = Tabela();
        ds->Append();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("RUI"));
        ds->Post();
        ds->First();
        Tela t(ds.get(), QStringLiteral("NOME"));
        // No window wait is needed here, since no focus change is involved: the text follows
        // record moves by itself.
        QCOMPARE(t.edit->Text(), QStringLiteral("ANA"));
        ds->Next();
        QCOMPARE(t.edit->Text(), QStringLiteral("RUI"));
        ds->Close();
        // Closing the dataset empties the edit.
        QCOMPARE(t.edit->Text(), QString());
    }

    // A write that fails on leaving is shown as an error message by the
    // application; the control keeps the focus with its text selected.
    void failedWriteIsShownAndKeepsTheFocus()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("VALOR"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QStringList shown;
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &d) {
            shown << d.Text;
            return mrOk;
        });
        t.edit->setFocus();
        // A lone "-" gets through the numeric key filter but is no number, so the write fails on
        // leaving.
        QTest::keyClicks(t.edit, QStringLiteral("-"));
        t.outro->setFocus();
        QCOMPARE(shown, QStringList{QStringLiteral("'-' não é um valor numérico válido.")});
        QVERIFY(t.edit->hasFocus());
        QCOMPARE(t.edit->selectedText(), QStringLiteral("-"));
        // After the failed write the field keeps its old value.
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 1234.5);
    }
};

OMBRIL_TEST(TestDBEdit)
#include "tst_DBEdit.moc"
