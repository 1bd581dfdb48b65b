#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "JanelasErroTeste.h"
#include "LogTeste.h"
#include "MsgErro.h"
#include "SettingsGuard.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <optional>

// The error window "Aviso de Erro": what it shows and the GER_LOG_ERRO row it
// writes through the general data module's error-log dataset on a real
// server.

class TestMsgErro : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        configuracoes.emplace();
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog());
    }
    void cleanup()
    {
        t.reset();
        configuracoes.reset();
    }

    void aFixedDialogWithItsTexts()
    {
        TfrmMsgErro janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Aviso de Erro"));
        QCOMPARE(janela.lblForm->text(), QStringLiteral("Form:"));
        QCOMPARE(janela.lblData->text(), QStringLiteral("Data:"));
        QCOMPARE(janela.lblRodape->text(),
                 QStringLiteral("Consultar Configuração/Log de erros para maiores detalhes"));
        QCOMPARE(janela.btnOK->text(), QStringLiteral("OK"));
        QVERIFY(janela.btnOK->isDefault());
        QVERIFY(janela.memoLog->isReadOnly());
        QCOMPARE(janela.minimumSize(), janela.maximumSize());
        QVERIFY(!(janela.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(janela.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Bound to the general data module's error log at creation.
        QCOMPARE(janela.dtsLogErro->DataSet(), t->geral->cdsLogErro);
    }

    void recordsTheErrorAndFillsTheWindow()
    {
        TfrmMsgErro janela;
        const QDateTime quando(QDate(2024, 2, 10), QTime(13, 45, 7));
        janela.GravaLogErro(QStringLiteral("frmNotas"), QStringLiteral("Falhou a gravação"),
                            QStringLiteral("update X set Y = 'a'"),
                            QStringLiteral("ORA-00001: chave duplicada"), 42, 3, 4, quando);

        QCOMPARE(janela.labFormulario->text(), QStringLiteral("frmNotas"));
        QCOMPARE(janela.labDataErro->text(), QStringLiteral("10/02/2024 13:45:07"));
        QCOMPARE(janela.memoLog->toPlainText(), QStringLiteral("Falhou a gravação"));
        QCOMPARE(t->Linhas(QStringLiteral("select USUARIO, FORMULARIO, MENSAGEM, SQL, EMESSAGE, "
                                          "EMPRESA, REVENDA, VORN_DMS from GER_LOG_ERRO")),
                 QStringList{"42|frmNotas|Falhou a gravação|update X set Y = 'a'|ORA-00001: "
                             "chave duplicada|3|4|N"});
        QCOMPARE(t->Valor(QStringLiteral("select DTA_ERRO from GER_LOG_ERRO")).toDateTime(),
                 quando);
        // The dataset served only to insert.
        QVERIFY(!t->geral->cdsLogErro->Active());
    }

    void okClosesTheWindowAccepted()
    {
        TfrmMsgErro janela;
        janela.GravaLogErro("F", "M", "S", "E", 1, 1, 1, QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
        JanelasErroTeste usuario;
        QCOMPARE(janela.exec(), int(QDialog::Accepted));
        QCOMPARE(usuario.vistas, QStringList{"F|02/01/2024 03:04:00|M"});
        QVERIFY(!usuario.Expirou());
    }

    void centredOnTheScreen()
    {
        TfrmMsgErro janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QPoint centro = janela.screen()->availableGeometry().center();
        QVERIFY2((janela.frameGeometry().center() - centro).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(janela.frameGeometry().center().x())
                                .arg(janela.frameGeometry().center().y())));
        QCOMPARE(QApplication::focusWidget(), janela.btnOK);
    }

    void withoutADatasetNothingIsRecorded()
    {
        TfrmMsgErro janela;
        janela.dtsLogErro->SetDataSet(nullptr);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 janela.GravaLogErro("F", "M", "S", "E", 1, 1, 1, {}));
        QCOMPARE(t->Linhas(QStringLiteral("select count(*) from GER_LOG_ERRO")), QStringList{"0"});
    }
};

OMBRIL_TEST(TestMsgErro)
#include "tst_MsgErro.moc"
