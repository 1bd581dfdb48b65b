#include "Correio.h"
#include "DatePicker.h"
#include "Exception.h"
#include "MenuTeste.h"
#include "Sobre.h"
#include "TTimer.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

// What the command line asks of the main window once the user is signed
// in: a menu command ("/MEN"), or with "/PRO" the scheduled run of a saved
// report process, which ends the program; and the mail and approval poll
// that starts with every sign-in.

namespace
{

QString ArgSenha()
{
    return QStringLiteral("/sen=") + kSenhaMenu;
}

// A report screen as the suite's report programs have them: a filter panel
// with a period start and a customer, and a button that writes the report
// into the scheduled run's folder. The report form is the application's
// own window, found by its name.
struct TRelatorio {
    QWidget form;
    TDatePicker *dtpIni;
    QLineEdit *edtCliente;
    QPushButton *btnGerar;
    int geracoes = 0;

    TRelatorio()
    {
        form.setObjectName(QStringLiteral("frmRelTeste"));
        auto *pnl = new QWidget(&form);
        pnl->setObjectName(QStringLiteral("pnlFiltro"));
        dtpIni = new TDatePicker(pnl);
        dtpIni->setObjectName(QStringLiteral("dtpIni"));
        edtCliente = new QLineEdit(pnl);
        edtCliente->setObjectName(QStringLiteral("edtCliente"));
        btnGerar = new QPushButton(&form);
        btnGerar->setObjectName(QStringLiteral("btnGerar"));
        QObject::connect(btnGerar, &QPushButton::clicked, [this] {
            QFile f(QDir(Aplicacao->AgendCamin()).filePath(QStringLiteral("relatorio.txt")));
            if (f.open(QIODevice::WriteOnly))
                f.write((edtCliente->text() + u'|' + dtpIni->Text() + u'|' + Aplicacao->AgendDest())
                            .toUtf8());
            ++geracoes;
        });
        form.show();
    }
};

} // namespace

class TestMenuLinhaComando : public QObject
{
    Q_OBJECT

private slots:
    void aMenuCommandRunsAfterSignIn_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("sobre");
        QTest::addColumn<QStringList>("registros");
        QTest::newRow("About box")
            << "999000" << QStringList() << true << QStringList{QStringLiteral("20|999000")};
        QTest::newRow("unknown code")
            << "5" << QStringList{QStringLiteral("Função Inválida. Opção: 5")} << false
            << QStringList{QStringLiteral("20|5")};
        // No command runs, not even as code 0: the conversion error is
        // shown as any error is.
        QTest::newRow("code that is no number")
            << "12a" << QStringList{QStringLiteral("'12a' não é um valor inteiro válido.")} << false
            << QStringList();
    }
    void aMenuCommandRunsAfterSignIn()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, sobre);
        QFETCH(QStringList, registros);
        TMenuTeste t;
        QVERIFY2(t.Inicia(QString(), {QStringLiteral("/usu=BETO"), ArgSenha(),
                                      QStringLiteral("/MEN=") + menu}),
                 qPrintable(t.Motivo()));
        QCOMPARE(t.Textos(), mensagens);
        QCOMPARE(t.Tela<TFrmSobre>() != nullptr, sobre);
        QCOMPARE(t.Linhas(QStringLiteral("select USUARIO, MENU from GER_LOG_ACESSO_MENU")),
                 registros);
        QVERIFY(t.menu->isVisible());
    }

    void theScheduledRunEndToEnd()
    {
        TMenuTeste t;
        QTemporaryDir saida;
        TRelatorio r;
        // Saved ten days ago for a period starting on 01/03/2024; a pending
        // approval shows no message in a scheduled run.
        const QDate hoje = QDate::currentDate();
        const QString semente =
            QStringLiteral(
                "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, "
                "PERIODO, ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) "
                "VALUES (982000, 5, 'frmRelTeste', 'pnlFiltro', 'btnGerar', 'AU', "
                "julianday('%2 08:00:00'), '%1', "
                "'vendas@exemplo.com', 'dtpIni||01/03/2024;;edtCliente||42;;', 'M');"
                "INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV) VALUES "
                "(1, 1, 1, 20);")
                .arg(saida.path(), hoje.addDays(-10).toString(Qt::ISODate));
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY2(t.Inicia(semente, {QStringLiteral("/usu=BETO"), ArgSenha(),
                                    QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=5")}),
                 qPrintable(t.Motivo()));
        QVERIFY2(t.dialogos.isEmpty(), qPrintable(t.Textos().join(u'\n')));
        // The report was made once, with the saved values and the period
        // moved by the ten days since the last run.
        QCOMPARE(r.geracoes, 1);
        // The run is stamped with today's date and time.
        const QDateTime ultima = QDateTime::fromString(
            t.Linhas(QStringLiteral("select strftime('%Y-%m-%dT%H:%M:%S', ULTIMA_GERACAO) from "
                                    "GER_AGENDAMENTO"))
                .value(0),
            Qt::ISODate);
        QVERIFY2(ultima >= antes && ultima <= QDateTime::currentDateTime(),
                 qPrintable(ultima.toString(Qt::ISODate)));
        // Ten days, or eleven once midnight passed before the run.
        const QString movida =
            QDate(2024, 3, 1).addDays(10 + hoje.daysTo(ultima.date())).toString(u"dd/MM/yyyy");
        QFile f(QDir(saida.path()).filePath(QStringLiteral("relatorio.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("42|%1|vendas@exemplo.com").arg(movida));
        // The moved settings are saved for the next run.
        QCOMPARE(t.Linhas(QStringLiteral("select CONFIGURACAO, FREQUENCIA from GER_AGENDAMENTO")),
                 QStringList{QStringLiteral("dtpIni||%1;;edtCliente||42;;|M").arg(movida)});
        // The report form closed, and the main window once the show event
        // returned.
        QVERIFY(!r.form.isVisible());
        QTRY_VERIFY(!t.menu->isVisible());
    }

    void aScheduledRunWithoutItsRowEndsWithALogLine()
    {
        TMenuTeste t;
        QVERIFY2(t.Inicia(QString(), {QStringLiteral("/usu=BETO"), ArgSenha(),
                                      QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=9")}),
                 qPrintable(t.Motivo()));
        QCOMPARE(t.Textos(), QStringList());
        QTRY_VERIFY(!t.menu->isVisible());
        QCOMPARE(t.Linhas(QStringLiteral("select count(*) from GER_LOG_ACESSO_MENU")),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(t.EntradasLog(),
                 QStringList{QStringLiteral("Agendamento [982000/9]: não há agendamento salvo do "
                                            "menu [982000] com o contador [9]; nenhum relatório "
                                            "foi gerado.")});
    }

    // Two scheduled runs of a monthly report in a row, the first of which
    // makes no report: its button is not on the form (renamed since the
    // report was scheduled, put right before the second run), or the
    // report fails and shows its error as the screens' handlers do. The
    // first run already moved the period to this month and saved it, so it
    // is stamped with it; the second, on the same day, makes this month's
    // report and not one two months ahead. The failure is a line in the
    // log, not a message that waits.
    void aFailedReportDoesNotMakeTheNextRunSkipAMonth_data()
    {
        QTest::addColumn<QString>("botaoPrimeira");
        QTest::addColumn<QString>("falha");
        QTest::newRow("the button is missing")
            << "btnImprimir"
            << "o botão [btnGerar] não existe no formulário [frmRelMes]; nenhum relatório foi "
               "gerado.";
        // The error message, captioned with the program's title.
        QTest::newRow("the report fails")
            << "btnGerar"
            << TApplication::Instance()->Title() + QStringLiteral(": Impressora indisponível.");
    }
    void aFailedReportDoesNotMakeTheNextRunSkipAMonth()
    {
        QFETCH(QString, botaoPrimeira);
        QFETCH(QString, falha);
        const QDate hoje = QDate::currentDate();
        // Saved for the month two months back, last made on its first day.
        const QDate inicioAntigo = MesDe(hoje).addMonths(-2);
        const QDate fimAntigo = inicioAntigo.addMonths(1).addDays(-1);
        const auto dma = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        // The month of `dia`, from its first day to its last.
        const auto mes = [&](const QDate &dia) {
            return std::pair{dma(MesDe(dia)), dma(MesDe(dia).addMonths(1).addDays(-1))};
        };
        const QString semente =
            QStringLiteral(
                "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, "
                "PERIODO, ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) "
                "VALUES (982000, 5, 'frmRelMes', 'pnlFiltro', 'btnGerar', 'ME', "
                "julianday('%1 08:00:00'), '.', '', 'dtpIni||%2;;dtpFim||%3;;', 'M');")
                .arg(inicioAntigo.toString(Qt::ISODate), dma(inicioAntigo), dma(fimAntigo));

        QWidget form;
        form.setObjectName(QStringLiteral("frmRelMes"));
        auto *pnl = new QWidget(&form);
        pnl->setObjectName(QStringLiteral("pnlFiltro"));
        auto *dtpIni = new TDatePicker(pnl);
        dtpIni->setObjectName(QStringLiteral("dtpIni"));
        auto *dtpFim = new TDatePicker(pnl);
        dtpFim->setObjectName(QStringLiteral("dtpFim"));
        auto *btnGerar = new QPushButton(&form);
        btnGerar->setObjectName(botaoPrimeira);
        bool primeira = true;
        QStringList periodos;
        QObject::connect(btnGerar, &QPushButton::clicked, [&] {
            GuardEvent([&] {
                if (primeira)
                    throw Exception(QStringLiteral("Impressora indisponível"));
                periodos << dtpIni->Text() + u'-' + dtpFim->Text();
            });
        });
        form.show();

        const QStringList argumentos{QStringLiteral("/usu=BETO"), ArgSenha(),
                                     QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=5")};
        TMenuTeste t;
        QVERIFY2(t.Inicia(semente, argumentos), qPrintable(t.Motivo()));
        QTRY_VERIFY(!t.menu->isVisible());
        QVERIFY2(t.dialogos.isEmpty(), qPrintable(t.Textos().join(u'\n')));
        QVERIFY(periodos.isEmpty());
        const QString consulta = QStringLiteral("select CONFIGURACAO from GER_AGENDAMENTO");
        // The day a run stamped, which is the day it moved the period by.
        // Midnight may pass during the case, even the last of a month or a
        // year: the run's day is then the next one, and so is its month.
        const auto carimbo = [&] {
            return QDate::fromString(
                t.Linhas(QStringLiteral("select date(ULTIMA_GERACAO) from GER_AGENDAMENTO"))
                    .value(0),
                Qt::ISODate);
        };
        const auto configuracao = [&](const QDate &dia) {
            const auto [inicio, fim] = mes(dia);
            return QStringLiteral("dtpIni||%1;;dtpFim||%2;;").arg(inicio, fim);
        };
        const QDate primeiroDia = carimbo();
        QVERIFY2(primeiroDia >= hoje && primeiroDia <= QDate::currentDate(),
                 qPrintable(primeiroDia.toString(Qt::ISODate)));
        QCOMPARE(t.Linhas(consulta), QStringList{configuracao(primeiroDia)});
        const QStringList log{QStringLiteral("Agendamento [982000/5]: ") + falha};
        QCOMPARE(t.EntradasLog(), log);

        primeira = false;
        btnGerar->setObjectName(QStringLiteral("btnGerar"));
        form.show();
        QVERIFY2(t.Reinicia(argumentos), qPrintable(t.Motivo()));
        QTRY_VERIFY(!t.menu->isVisible());
        QVERIFY2(t.dialogos.isEmpty(), qPrintable(t.Textos().join(u'\n')));
        // This month's report: the month of the day of the second run.
        const QDate segundoDia = carimbo();
        QVERIFY2(segundoDia >= primeiroDia && segundoDia <= QDate::currentDate(),
                 qPrintable(segundoDia.toString(Qt::ISODate)));
        const auto [inicio, fim] = mes(segundoDia);
        QCOMPARE(periodos, QStringList{inicio + u'-' + fim});
        QCOMPARE(t.Linhas(consulta), QStringList{configuracao(segundoDia)});
        QCOMPARE(t.EntradasLog(), log);
    }

    void thePollStartsWithTheSignIn_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<int>("intervalo");
        QTest::newRow("every 3 minutes") << "BETO" << 180000;
        QTest::newRow("never again") << "CAIO" << 0;
    }
    void thePollStartsWithTheSignIn()
    {
        QFETCH(QString, usuario);
        QFETCH(int, intervalo);
        TMenuTeste t;
        QVERIFY2(t.Inicia(QString(), {QStringLiteral("/usu=") + usuario, ArgSenha()}),
                 qPrintable(t.Motivo()));
        QCOMPARE(t.menu->tmrIntervaloMsg->Enabled(), intervalo > 0);
        if (intervalo > 0)
            QCOMPARE(t.menu->tmrIntervaloMsg->Interval(), intervalo);
    }

    void newMailOpensTheMailWindowOnce()
    {
        TMenuTeste t;
        // Unread mail for BETO; CAIO's mail is not his.
        QVERIFY2(
            t.Inicia(QStringLiteral(
                "INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, "
                "MENSAGEM, SITUACAO) VALUES (julianday('now', 'localtime', '-1 hour'), 21, 20, "
                "'Oi', 'Texto', 'N'), (julianday('now', 'localtime', '-1 hour'), 20, 21, 'Oi', "
                "'Texto', 'N');")),
            qPrintable(t.Motivo()));
        auto correios = [&t] {
            int n = 0;
            for (QWidget *w : t.Telas())
                n += qobject_cast<TfrmCorreio *>(w) != nullptr;
            return n;
        };
        QCOMPARE(correios(), 1);
        // While the window is open, more unread mail opens nothing more.
        t.menu->tmrIntervaloMsgTimer(t.menu->tmrIntervaloMsg);
        QCOMPARE(correios(), 1);
        // Read and closed: the poll stays quiet.
        t.Executa(QStringLiteral("UPDATE GER_MENSAGEM SET SITUACAO = 'L' WHERE "
                                 "USUARIO_DESTINO = 20"));
        QPointer<QWidget> janela(t.menu->JanelaCorreio());
        janela->close();
        QTRY_VERIFY(janela.isNull());
        t.menu->tmrIntervaloMsgTimer(t.menu->tmrIntervaloMsg);
        QCOMPARE(correios(), 0);
        // The mail command opens it on demand.
        t.menu->ExecutaMenuFixo(16000);
        QCOMPARE(correios(), 1);
        QVERIFY(t.dialogos.isEmpty());
    }

    void aPendingApprovalIsAnnounced()
    {
        TMenuTeste t;
        // One pending for BETO, one decided, one for somebody else.
        QVERIFY2(
            t.Inicia(QStringLiteral(
                "INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, APROVADO) "
                "VALUES (1, 1, 1, 20, NULL), (1, 1, 2, 20, 'S'), (1, 1, 3, 21, NULL);")),
            qPrintable(t.Motivo()));
        const QStringList aviso{
            QStringLiteral("Existem solicitações de autorização a serem avaliadas no Vorn DMS.")};
        QCOMPARE(t.Textos(), aviso);
        // While the message is open the poll pauses; it runs on after.
        bool pausado = false;
        t.resposta = [&](const TMessageDialog &) {
            pausado = !t.menu->tmrIntervaloMsg->Enabled();
            return mrOk;
        };
        t.menu->tmrIntervaloMsgTimer(t.menu->tmrIntervaloMsg);
        QVERIFY(pausado);
        QVERIFY(t.menu->tmrIntervaloMsg->Enabled());
        QCOMPARE(t.Textos(), aviso + aviso);
        // Once decided, nothing more.
        t.Executa(QStringLiteral("UPDATE GER_APROVACAO SET APROVADO = 'N'"));
        t.menu->tmrIntervaloMsgTimer(t.menu->tmrIntervaloMsg);
        QCOMPARE(t.Textos().size(), 2);
    }
};

OMBRIL_TEST(TestMenuLinhaComando)
#include "tst_MenuLinhaComando.moc"
