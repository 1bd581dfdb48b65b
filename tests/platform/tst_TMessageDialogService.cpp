#include "DialogResponder.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace
{

QStringList names(const TMessageDialog &d)
{
    QStringList out;
    for (const auto &b : d.Buttons)
        out << b.Name;
    return out;
}

} // namespace

class TestTMessageDialogService : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Título do programa"));
    }

    void createButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QString>("expectedDefault");
        QTest::addColumn<QString>("expectedCancel");
        QTest::newRow("ok") << int(mbOK) << QStringList{"OK"} << "OK"
                            << "OK";
        QTest::newRow("yes no") << int(mbYes | mbNo) << QStringList{"Yes", "No"} << "Yes"
                                << "No";
        QTest::newRow("ok cancel, given in other order")
            << int(mbCancel | mbOK) << QStringList{"OK", "Cancel"} << "OK"
            << "Cancel";
        QTest::newRow("yes no cancel")
            << int(mbYes | mbNo | mbCancel) << QStringList{"Yes", "No", "Cancel"} << "Yes"
            << "Cancel";
        QTest::newRow("abort retry ignore") << int(mbAbort | mbRetry | mbIgnore)
                                            << QStringList{"Abort", "Retry", "Ignore"} << "Abort"
                                            << "";
        QTest::newRow("all twelve")
            << int(mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll |
                   mbNoToAll | mbYesToAll | mbHelp | mbClose)
            << QStringList{"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                           "Ignore", "All", "NoToAll", "YesToAll", "Help",  "Close"}
            << "OK"
            << "Cancel";
        QTest::newRow("none") << 0 << QStringList{} << ""
                              << "";
    }
    void createButtons()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, expectedNames);
        QFETCH(QString, expectedDefault);
        QFETCH(QString, expectedCancel);
        const TMessageDialog d =
            CreateMessageDialog("m", mtInformation, TMsgDlgButtons::fromInt(buttons));
        QCOMPARE(names(d), expectedNames);
        QString def, cancel;
        int defaults = 0, cancels = 0;
        for (const auto &b : d.Buttons) {
            if (b.Default) {
                def = b.Name;
                ++defaults;
            }
            if (b.Cancel) {
                cancel = b.Name;
                ++cancels;
            }
        }
        QCOMPARE(def, expectedDefault);
        QCOMPARE(cancel, expectedCancel);
        QVERIFY(defaults <= 1 && cancels <= 1);
    }

    void createLabelsAndResults()
    {
        const TMessageDialog d =
            CreateMessageDialog("m", mtWarning,
                                mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore |
                                    mbAll | mbNoToAll | mbYesToAll | mbHelp | mbClose);
        const QList<QPair<QString, TModalResult>> expected = {{"&Yes", mrYes},
                                                              {"&No", mrNo},
                                                              {"OK", mrOk},
                                                              {"Cancel", mrCancel},
                                                              {"&Abort", mrAbort},
                                                              {"&Retry", mrRetry},
                                                              {"&Ignore", mrIgnore},
                                                              {"&All", mrAll},
                                                              {"N&o to All", mrNoToAll},
                                                              {"Yes to &All", mrYesToAll},
                                                              {"&Help", mrHelp},
                                                              {"&Close", mrClose}};
        QCOMPARE(d.Buttons.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(d.Buttons[i].Caption, expected[i].first);
            QCOMPARE(d.Buttons[i].ModalResult, expected[i].second);
        }
        QCOMPARE(d.Text, QStringLiteral("m"));
        QCOMPARE(d.Kind, mtWarning);
    }

    void defaultCaptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("warning") << int(mtWarning) << "Warning";
        QTest::newRow("error") << int(mtError) << "Error";
        QTest::newRow("information") << int(mtInformation) << "Information";
        QTest::newRow("confirmation") << int(mtConfirmation) << "Confirm";
        QTest::newRow("custom: application title") << int(mtCustom) << "Título do programa";
    }
    void defaultCaptions()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(CreateMessageDialog("m", TMsgDlgType(kind), mbOK).Caption, expected);
    }

    void findButtonIgnoresCase()
    {
        TMessageDialog d = CreateMessageDialog("m", mtConfirmation, mbYes | mbYesToAll);
        QVERIFY(d.FindButton("YES"));
        QCOMPARE(d.FindButton("yes")->Name, QStringLiteral("Yes"));
        QCOMPARE(d.FindButton("YESTOALL")->Name, QStringLiteral("YesToAll"));
        QVERIFY(!d.FindButton("No"));
        QVERIFY(!d.FindButton("Ye"));
    }

    void responderAnswersAndIsRestored()
    {
        QStringList seen;
        {
            TMessageDialogService::ScopedResponder outer([&](const TMessageDialog &d) {
                seen << "outer:" + d.Text;
                return mrNo;
            });
            {
                TMessageDialogService::ScopedResponder inner([&](const TMessageDialog &d) {
                    seen << "inner:" + d.Text + ":" + d.Caption;
                    return mrRetry;
                });
                QCOMPARE(CreateMessageDialog("a", mtError, mbRetry).ShowModal(), mrRetry);
            }
            QCOMPARE(CreateMessageDialog("b", mtError, mbNo).ShowModal(), mrNo);
        }
        QCOMPARE(seen, (QStringList{"inner:a:Error", "outer:b"}));
        // The real dialog is back: prove it by answering it.
        TDialogResponder w;
        w.Then<QMessageBox>([](QMessageBox *box) { box->findChild<QPushButton *>("OK")->click(); });
        QCOMPARE(CreateMessageDialog("c", mtInformation, mbOK).ShowModal(), mrOk);
        QVERIFY(w.Done());
    }

    void realBoxShowsDialog()
    {
        TMessageDialog d = CreateMessageDialog("<b>texto</b>", mtConfirmation, mbYes | mbNo);
        d.Caption = QStringLiteral("Confirmação");
        d.FindButton("Yes")->Caption = QStringLiteral("&Sim");
        d.FindButton("No")->Caption = QStringLiteral("&Não");
        QString title, text, yes, no;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        TDialogResponder w;
        w.Then<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            icon = box->icon();
            buttonCount = int(box->buttons().size());
            yes = box->findChild<QPushButton *>("Yes")->text();
            auto *noButton = box->findChild<QPushButton *>("No");
            no = noButton->text();
            noButton->click();
        });
        QCOMPARE(TMessageDialogService::ExecuteMessageBox(d), mrNo);
        QVERIFY(w.Done());
        QCOMPARE(title, QStringLiteral("Confirmação"));
        QCOMPARE(text, QStringLiteral("<b>texto</b>"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttonCount, 2);
        QCOMPARE(yes, QStringLiteral("&Sim"));
        QCOMPARE(no, QStringLiteral("&Não"));
    }

    void realBoxKeys_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("enter presses yes") << int(mbYes | mbNo) << int(Qt::Key_Return) << mrYes;
        QTest::newRow("escape presses no") << int(mbYes | mbNo) << int(Qt::Key_Escape) << mrNo;
        QTest::newRow("escape presses cancel")
            << int(mbOK | mbCancel) << int(Qt::Key_Escape) << mrCancel;
        QTest::newRow("escape on ok alone") << int(mbOK) << int(Qt::Key_Escape) << mrOk;
    }
    void realBoxKeys()
    {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(int, expected);
        TDialogResponder w;
        w.Then<QMessageBox>([key](QMessageBox *box) { QTest::keyClick(box, Qt::Key(key)); });
        const TMessageDialog d =
            CreateMessageDialog("m", mtWarning, TMsgDlgButtons::fromInt(buttons));
        QCOMPARE(TMessageDialogService::ExecuteMessageBox(d), expected);
        QVERIFY(w.Done());
    }
};

OMBRIL_TEST(TestTMessageDialogService)
#include "tst_TMessageDialogService.moc"
