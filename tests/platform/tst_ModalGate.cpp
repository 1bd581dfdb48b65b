#include "Exception.h"
#include "TApplication.h"
#include "TFileDialogService.h"
#include "TInputBoxService.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TModalGate.h"
#include "TestRegistry.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

// The gate every modal window passes. Closed, no window is shown and none
// waits: each is handed to the output with its caption and text, and
// answered as its cancel button would (else its default one). Open again,
// the windows are a person's.
class TestModalGate : public QObject
{
    Q_OBJECT

    QList<TModalGate::TJanela> vistas;
    int respostasDePessoa = 0;

    TModalGate::Output Registra()
    {
        return [this](const TModalGate::TJanela &j) { vistas << j; };
    }

private slots:
    void init()
    {
        vistas.clear();
        respostasDePessoa = 0;
    }

    void aMessageIsAnsweredAsItsCancelButtonWould_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("botoes");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("informativa");
        QTest::newRow("yes no: no")
            << int(mtConfirmation) << int(mbYes | mbNo) << int(mrNo) << false;
        QTest::newRow("ok cancel: cancel")
            << int(mtWarning) << int(mbOK | mbCancel) << int(mrCancel) << false;
        QTest::newRow("error, ok") << int(mtError) << int(mbOK) << int(mrOk) << false;
        // No cancel button: the default one.
        QTest::newRow("abort retry ignore: abort")
            << int(mtError) << int(mbAbort | mbRetry | mbIgnore) << int(mrAbort) << false;
        QTest::newRow("information, ok") << int(mtInformation) << int(mbOK) << int(mrOk) << true;
        QTest::newRow("information with a choice")
            << int(mtInformation) << int(mbYes | mbNo) << int(mrNo) << false;
        QTest::newRow("plain message, ok") << int(mtCustom) << int(mbOK) << int(mrOk) << false;
    }
    void aMessageIsAnsweredAsItsCancelButtonWould()
    {
        QFETCH(int, tipo);
        QFETCH(int, botoes);
        QFETCH(int, resposta);
        QFETCH(bool, informativa);
        // A responder stands for the person: the gate comes first.
        TMessageDialogService::ScopedResponder pessoa([this](const TMessageDialog &) {
            ++respostasDePessoa;
            return mrYes;
        });
        TModalResult r = mrNone;
        {
            TModalGate::Scope fechado(Registra());
            TMessageDialog d = CreateMessageDialog(QStringLiteral("Confirma a troca?"),
                                                   TMsgDlgType(tipo), TMsgDlgButtons(botoes));
            d.Caption = QStringLiteral("Troca");
            r = d.ShowModal();
        }
        QCOMPARE(int(r), resposta);
        QCOMPARE(respostasDePessoa, 0);
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas.first().Caption, QStringLiteral("Troca"));
        QCOMPARE(vistas.first().Text, QStringLiteral("Confirma a troca?"));
        QCOMPARE(vistas.first().Informativa, informativa);
        // Open again: the person answers.
        QVERIFY(!TModalGate::Closed());
        QCOMPARE(
            int(CreateMessageDialog(QStringLiteral("x"), mtConfirmation, mbYes | mbNo).ShowModal()),
            int(mrYes));
        QCOMPARE(respostasDePessoa, 1);
        QCOMPARE(vistas.size(), 1);
    }

    void inputAndFileDialogsAreCancelled()
    {
        TInputBoxService::ScopedResponder digita([this](const TInputBoxRequest &) {
            ++respostasDePessoa;
            return std::optional<QString>(QStringLiteral("digitado"));
        });
        TFileDialogService::ScopedResponder escolhe([this](const TFileDialogRequest &) {
            ++respostasDePessoa;
            return std::optional<QString>(QStringLiteral("/tmp/escolhido.txt"));
        });
        TModalGate::Scope fechado(Registra());
        QString valor = QStringLiteral("inicial");
        QVERIFY(!InputQuery(QStringLiteral("Senha"), QStringLiteral("Informe a senha:"), valor));
        QCOMPARE(valor, QStringLiteral("inicial"));
        QCOMPARE(InputBox(QStringLiteral("Nome"), QStringLiteral("Nome do arquivo:"),
                          QStringLiteral("padrao")),
                 QStringLiteral("padrao"));
        QCOMPARE(TFileDialogService::Execute(
                     {TFileDialogRequest::Save, QStringLiteral("Salvar relatório"), "txt"}),
                 std::nullopt);
        QCOMPARE(respostasDePessoa, 0);
        QCOMPARE(vistas.size(), 3);
        QCOMPARE(vistas[0].Caption + u'|' + vistas[0].Text,
                 QStringLiteral("Senha|Informe a senha:"));
        QCOMPARE(vistas[1].Caption + u'|' + vistas[1].Text,
                 QStringLiteral("Nome|Nome do arquivo:"));
        QCOMPARE(vistas[2].Caption, QStringLiteral("Salvar relatório"));
        QVERIFY(!vistas[2].Informativa);
    }

    // A dialog nobody routed through a service: its exec() comes back
    // rejected without waiting, and it never reached the screen.
    void aWindowNobodyForesawDoesNotWait()
    {
        QDialog janela;
        janela.setWindowTitle(QStringLiteral("Problema na gravação"));
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(new QLabel(QStringLiteral("Mensagem de erro:"), &janela));
        auto *memo = new QPlainTextEdit(QStringLiteral("registro bloqueado"), &janela);
        memo->setReadOnly(true);
        layout->addWidget(memo);
        // An edit a person types into is no text of the window.
        layout->addWidget(new QPlainTextEdit(QStringLiteral("editável"), &janela));
        bool naTela = false;
        bool esperou = false;
        // Should the dialog wait after all, this ends the wait and says so.
        QTimer limite;
        limite.setSingleShot(true);
        connect(&limite, &QTimer::timeout, &janela, [&] {
            esperou = true;
            janela.accept();
        });
        limite.start(5000);
        int resultado = -1;
        {
            // Told as the window is about to be shown: from here on, its
            // native window must not become visible.
            TModalGate::Scope fechado([&](const TModalGate::TJanela &j) {
                vistas << j;
                if (QWindow *nativa = janela.windowHandle())
                    connect(nativa, &QWindow::visibleChanged, &janela,
                            [&naTela](bool visivel) { naTela = naTela || visivel; });
                else
                    naTela = true; // not made yet: cannot be watched
            });
            resultado = janela.exec();
        }
        QVERIFY(!esperou);
        QCOMPARE(resultado, int(QDialog::Rejected));
        QVERIFY(!naTela);
        QVERIFY(!janela.isVisible());
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas.first().Caption, QStringLiteral("Problema na gravação"));
        QCOMPARE(vistas.first().Text, QStringLiteral("Mensagem de erro: registro bloqueado"));

        // Open again, a window that is not modal is nobody's business, and
        // a modal one waits for its person.
        QDialog outra;
        QTimer::singleShot(50, &outra, [&] { outra.accept(); });
        QCOMPARE(outra.exec(), int(QDialog::Accepted));
        QCOMPARE(vistas.size(), 1);
    }

    // An error message of the application is captioned with the program's
    // title (its display name), not with the executable's name.
    void anErrorIsCaptionedWithTheProgramsTitle()
    {
        const QString antes = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Programa de Teste"));
        TApplication::Instance()->SetTitle(QString());
        {
            TModalGate::Scope fechado(Registra());
            TApplication::Instance()->HandleException(
                std::make_exception_ptr(Exception(QStringLiteral("Falha na leitura"))));
        }
        QGuiApplication::setApplicationDisplayName(antes);
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas.first().Caption, QStringLiteral("Programa de Teste"));
        QCOMPARE(vistas.first().Text, QStringLiteral("Falha na leitura."));
        QVERIFY(!vistas.first().Informativa);
    }
};

OMBRIL_TEST(TestModalGate)
#include "tst_ModalGate.moc"
