#include "TDBEdit.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QApplication>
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
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftString, 5);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(1234.5);
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("ANA"));
    ds->Post();
    ds->MergeChangeLog();
    ds->FieldByName(QStringLiteral("VALOR"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    return ds;
}

// A window with the edit under test and a second control to move to.
struct Tela {
    QWidget window;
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
        outro->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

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
        QCOMPARE(t.edit->Text(), QStringLiteral("1.234,50"));
        t.edit->setFocus();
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
        QTest::keyClicks(t.edit, QStringLiteral("7,25"));
        QCOMPARE(ds->State(), dsEdit);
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
        QVERIFY(t.edit->DataLink().IsModified());
        QCOMPARE(ds->State(), dsEdit);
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
        QTest::keyClicks(t.edit, QStringLiteral("ABCDEFG"));
        QCOMPARE(t.edit->Text(), QStringLiteral("ABCDE"));
    }

    void readOnlyLinkSwallowsTyping()
    {
        auto ds = Tabela();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        t.edit->SetReadOnly(true);
        t.edit->setFocus();
        QTest::keyClicks(t.edit, QStringLiteral("X"));
        QTest::keyClick(t.edit, Qt::Key_Backspace);
        QCOMPARE(t.edit->Text(), QStringLiteral("ANA"));
        QCOMPARE(ds->State(), dsBrowse);
    }

    void recordMoveShowsTheNewRow()
    {
        auto ds = Tabela();
        ds->Append();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("RUI"));
        ds->Post();
        ds->First();
        Tela t(ds.get(), QStringLiteral("NOME"));
        QCOMPARE(t.edit->Text(), QStringLiteral("ANA"));
        ds->Next();
        QCOMPARE(t.edit->Text(), QStringLiteral("RUI"));
        ds->Close();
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
        QTest::keyClicks(t.edit, QStringLiteral("-"));
        t.outro->setFocus();
        QCOMPARE(shown, QStringList{QStringLiteral("'-' não é um valor numérico válido.")});
        QVERIFY(t.edit->hasFocus());
        QCOMPARE(t.edit->selectedText(), QStringLiteral("-"));
        QCOMPARE(ds->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 1234.5);
    }
};

OMBRIL_TEST(TestDBEdit)
#include "tst_DBEdit.moc"
