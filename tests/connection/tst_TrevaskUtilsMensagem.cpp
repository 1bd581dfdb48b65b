#include "DialogResponder.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"
#include "TrevaskUtils.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>

class TestMensagemDlg : public QObject
{
    Q_OBJECT

    // What the scripted user saw.
    std::optional<TMessageDialog> shown;

    TMessageDialogService::ScopedResponder answer(TModalResult result)
    {
        return TMessageDialogService::ScopedResponder([this, result](const TMessageDialog &d) {
            shown = d;
            return result;
        });
    }

private slots:
    void init()
    {
        shown.reset();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Título do programa"));
    }

    void captionByKind_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("confirmation") << int(mtConfirmation) << QStringLiteral("Confirmação");
        QTest::newRow("warning") << int(mtWarning) << QStringLiteral("Aviso");
        QTest::newRow("error") << int(mtError) << QStringLiteral("Erro");
        QTest::newRow("information") << int(mtInformation) << QStringLiteral("Informação");
        QTest::newRow("custom keeps the application title")
            << int(mtCustom) << QStringLiteral("Título do programa");
    }
    void captionByKind()
    {
        QFETCH(int, tipo);
        QFETCH(QString, expected);
        auto r = answer(mrOk);
        MensagemDlg("texto", TMsgDlgType(tipo), mbOK, 0);
        QVERIFY(shown);
        QCOMPARE(shown->Caption, expected);
        QCOMPARE(shown->Text, QStringLiteral("texto"));
        QCOMPARE(shown->Kind, TMsgDlgType(tipo));
    }

    void buttonLabels()
    {
        auto r = answer(mrOk);
        MensagemDlg("m", mtWarning,
                    mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll |
                        mbNoToAll | mbYesToAll | mbHelp | mbClose,
                    0);
        QVERIFY(shown);
        const QStringList expected = {"&Sim",       "&Não",        "OK",       "&Cancelar",
                                      "&Abortar",   "&Repetir",    "&Ignorar", "&Todos",
                                      "N&o to All", "Yes to &All", "A&juda",   "&Close"};
        QStringList labels;
        for (const auto &b : shown->Buttons)
            labels << b.Caption;
        QCOMPARE(labels, expected);
    }

    void onlyTheGivenButtons()
    {
        auto r = answer(mrNo);
        MensagemDlg("m", mtConfirmation, mbYes | mbNo, 0);
        QVERIFY(shown);
        QCOMPARE(shown->Buttons.size(), 2);
        QCOMPARE(shown->Buttons[0].Caption, QStringLiteral("&Sim"));
        QCOMPARE(shown->Buttons[1].Caption, QStringLiteral("&Não"));
    }

    void returnsTheModalResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << mrYes;
        QTest::newRow("no") << mrNo;
        QTest::newRow("cancel") << mrCancel;
        QTest::newRow("all") << mrAll;
    }
    void returnsTheModalResult()
    {
        QFETCH(int, result);
        auto r = answer(result);
        QCOMPARE(MensagemDlg("m", mtConfirmation, mbYes | mbNo | mbCancel | mbAll, 7), result);
    }

    // The version-mismatch message: error kind, OK alone, on the real box.
    void realBoxErrorWithOk()
    {
        QString title;
        QStringList labels;
        TDialogResponder usuario;
        usuario.Then<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            for (QAbstractButton *b : box->buttons())
                labels << b->text();
            box->findChild<QPushButton *>("OK")->click();
        });
        const int result = MensagemDlg(
            "Versão da DLL ZDGeral01.dll 1.0 incompatível com banco versão 2.0", mtError, mbOK, 0);
        QVERIFY(usuario.Done());
        QCOMPARE(result, mrOk);
        QCOMPARE(title, QStringLiteral("Erro"));
        QCOMPARE(labels, QStringList{"OK"});
    }

    void realBoxConfirmation()
    {
        QString title;
        QStringList labels;
        TDialogResponder usuario;
        usuario.Then<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            labels << box->findChild<QPushButton *>("Yes")->text()
                   << box->findChild<QPushButton *>("No")->text();
            box->findChild<QPushButton *>("No")->click();
        });
        const int result = MensagemDlg("Confirma?", mtConfirmation, mbYes | mbNo, 0);
        QVERIFY(usuario.Done());
        QCOMPARE(result, mrNo);
        QCOMPARE(title, QStringLiteral("Confirmação"));
        QCOMPARE(labels, (QStringList{"&Sim", "&Não"}));
    }
};

OMBRIL_TEST(TestMensagemDlg)
#include "tst_TrevaskUtilsMensagem.moc"
