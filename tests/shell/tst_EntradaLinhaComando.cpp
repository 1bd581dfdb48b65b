#include "MenuTeste.h"

#include "DialogResponder.h"
#include "Login.h"
#include "MntSenha.h"
#include "Sobre.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

// The sign-in as the program's own command line drives it: two bare
// arguments as a login and a password, options that are never taken for
// them, a menu command or a scheduled run that passes the single-session
// check, and the messages of an automatic sign-in, which go to
// "logombril.txt" where nobody watches a dialog. A sign-in that fails ends
// the program, which cannot be undone in a process: each such case is a
// class of its own.

namespace
{

// Watches for a modal window of type T while the program starts: counts
// each one that shows and hands it to `acao` (which must close it).
template <class T> struct TVigia {
    QTimer timer;
    int vistas = 0;
    explicit TVigia(std::function<void(T *)> acao)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, acao] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    ++vistas;
                    acao(d);
                    return;
                }
        });
        timer.start(10);
    }
};

QString SenhaEntrada()
{
    return QStringLiteral("/sen=") + kSenhaTeste;
}

const QString kContagemEstoque =
    QStringLiteral("UPDATE GER_SESSAO_USUARIO SET ACERTA_ESTOQUE = 'S' WHERE USUARIO = 12;");
const QString kTextoContagem = QStringLiteral(
    "O usuário Unica está executando o processo de Apuração de quantidades e saldos do estoque, "
    "para todo o estoque. Login cancelado.");

} // namespace

class TestEntradaArgumentos : public QObject
{
    Q_OBJECT

private slots:
    void twoBareArgumentsAreALoginAndAPassword()
    {
        TMenuTeste t;
        // The sign-in window must not show: nobody is asked.
        TVigia<TfrmLogin> janela([](TfrmLogin *d) { d->reject(); });
        QVERIFY2(t.Inicia(QString(), {QStringLiteral("BETO"), kSenhaMenu}), qPrintable(t.Motivo()));
        QCOMPARE(janela.vistas, 0);
        QCOMPARE(Aplicacao->Usuario(), 20);
        QCOMPARE(Aplicacao->LoginUsuario(), QStringLiteral("BETO"));
        QVERIFY(t.menu->Form1());
        QCOMPARE(t.Textos(), QStringList());
    }

    void optionsAreNeverALoginAndAPassword()
    {
        // A user without a password on the command line: the window shows
        // with the login filled in, and the person types the password. It
        // shows the session's processing date, the day the program started,
        // and BETO may not choose another one: confirmed after a midnight
        // that passed since, the sign-in is refused and the program ends,
        // as it must. The program is then started again, on the new day.
        std::unique_ptr<TMenuTeste> t;
        std::unique_ptr<TVigia<TfrmLogin>> janela;
        QString usuarioMostrado;
        QDate mostrada;
        bool iniciou = false;
        for (int vez = 0; vez < 2; ++vez) {
            janela.reset();
            t.reset();
            t = std::make_unique<TMenuTeste>();
            janela = std::make_unique<TVigia<TfrmLogin>>([&](TfrmLogin *d) {
                usuarioMostrado = d->edtUsuario->text();
                QTest::keyClicks(d->edtSenha, kSenhaMenu);
                mostrada = d->dtpData->Date();
                QTest::keyClick(d->edtSenha, Qt::Key_Return);
                if (d->isVisible())
                    d->reject();
            });
            iniciou =
                t->Inicia(QString(), {QStringLiteral("/usu=BETO"), QStringLiteral("/MEN=999000")});
            if (iniciou || !RecusadaAposMeiaNoite(t->dialogos, mostrada))
                break;
        }
        QVERIFY2(iniciou, qPrintable(t->Motivo()));
        QCOMPARE(janela->vistas, 1);
        QCOMPARE(usuarioMostrado, QStringLiteral("BETO"));
        QCOMPARE(Aplicacao->Usuario(), 20);
        // The menu command of the line ran after the sign-in.
        QVERIFY(t->Tela<TFrmSobre>());
        QCOMPARE(t->EntradasLog(), QStringList());
    }

    void aMenuCommandPassesTheSingleSessionCheck()
    {
        TMenuTeste t;
        // UNICA keeps one session, still valid, at station 10.0.0.9.
        QVERIFY2(t.Inicia(QString(), {QStringLiteral("/usu=UNICA"), SenhaEntrada(),
                                      QStringLiteral("/MEN=999000")}),
                 qPrintable(t.Motivo()));
        QCOMPARE(Aplicacao->Usuario(), 12);
        QVERIFY(t.Tela<TFrmSobre>());
        // The other station is reported in the log, not in a dialog.
        QCOMPARE(t.Textos(), QStringList());
        QCOMPARE(t.EntradasLog(), QStringList{QStringLiteral("Usuário [UNICA] já está logado no "
                                                             "sistema. Estação [10.0.0.9].")});
    }

    void aScheduledRunAsksNoPasswordChange()
    {
        TMenuTeste t;
        // VENCIDA's password expired ten days ago; nobody is there to
        // change it, and the scheduled run goes on.
        TVigia<TfrmMntSenha> troca([](TfrmMntSenha *d) { d->reject(); });
        QVERIFY2(t.Inicia(QString(), {QStringLiteral("/usu=VENCIDA"), SenhaEntrada(),
                                      QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=9")}),
                 qPrintable(t.Motivo()));
        QCOMPARE(Aplicacao->Usuario(), 10);
        QCOMPARE(t.Textos(), QStringList());
        QCOMPARE(troca.vistas, 0);
        QCOMPARE(t.Linhas(QStringLiteral("select count(*) from GER_SESSAO_USUARIO where USUARIO "
                                         "= 10")),
                 QStringList{QStringLiteral("1")});
    }
};

// The company and dealership of the command line are not the user's: the
// refusal goes to the log, and the program ends.
class TestEntradaAutomaticaRevendaRecusada : public QObject
{
    Q_OBJECT

private slots:
    void theRefusalGoesToTheLog()
    {
        TMenuTeste t;
        QVERIFY(
            !t.Inicia(QString(), {QStringLiteral("/usu=BETO"), QStringLiteral("/sen=") + kSenhaMenu,
                                  QStringLiteral("/EMP=2"), QStringLiteral("/REV=1")}));
        QVERIFY(TApplication::Instance()->Terminated());
        QCOMPARE(t.Textos(), QStringList());
        QCOMPARE(t.EntradasLog(), QStringList{QStringLiteral(
                                      "Usuário não possui acesso à Empresa [2] Revenda [1].")});
        QVERIFY(t.Telas().isEmpty());
    }
};

// A user who must change his password at first access, in a scheduled run:
// no password window waits for nobody; the sign-in fails with a log line,
// which begins with the run's prefix as all of its lines do.
class TestEntradaAgendadaPrimeiroAcesso : public QObject
{
    Q_OBJECT

private slots:
    void theSignInFailsWithALogLine()
    {
        TMenuTeste t;
        TVigia<TfrmMntSenha> troca([](TfrmMntSenha *d) { d->reject(); });
        QVERIFY(!t.Inicia(QString(), {QStringLiteral("/usu=NOVO"), SenhaEntrada(),
                                      QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=5")}));
        QVERIFY(TApplication::Instance()->Terminated());
        QCOMPARE(troca.vistas, 0);
        QCOMPARE(t.Textos(), QStringList());
        QCOMPARE(t.EntradasLog(),
                 QStringList{QStringLiteral("Agendamento [982000/5]: Usuário [NOVO] "
                                            "deve trocar a senha no primeiro acesso. "
                                            "Login cancelado.")});
        QCOMPARE(t.Linhas(QStringLiteral("select count(*) from GER_SESSAO_USUARIO where USUARIO "
                                         "= 11")),
                 QStringList{QStringLiteral("0")});
    }
};

// An inventory count in a scheduled run: the sign-in fails with the
// message in the log, after the run's prefix, instead of a dialog nobody
// answers.
class TestEntradaAgendadaContagemEstoque : public QObject
{
    Q_OBJECT

private slots:
    void theSignInFailsWithALogLine()
    {
        TMenuTeste t;
        QVERIFY(!t.Inicia(kContagemEstoque,
                          {QStringLiteral("/usu=BETO"), QStringLiteral("/sen=") + kSenhaMenu,
                           QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=5")}));
        QVERIFY(TApplication::Instance()->Terminated());
        QCOMPARE(t.Textos(), QStringList());
        QCOMPARE(t.EntradasLog(),
                 QStringList{QStringLiteral("Agendamento [982000/5]: ") + kTextoContagem});
    }
};

// A sign-in typed at the screen: the inventory count's message is shown to
// the person there, and the sign-in is cancelled.
class TestEntradaContagemEstoqueNaTela : public QObject
{
    Q_OBJECT

private slots:
    void thePersonIsTold()
    {
        TMenuTeste t;
        TVigia<TfrmLogin> janela([](TfrmLogin *d) {
            QTest::keyClicks(d->edtSenha, kSenhaMenu);
            QTest::keyClick(d->edtSenha, Qt::Key_Return);
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(!t.Inicia(kContagemEstoque, {QStringLiteral("/usu=BETO")}));
        QCOMPARE(janela.vistas, 1);
        QCOMPARE(t.Textos(), QStringList{kTextoContagem});
        QCOMPARE(t.EntradasLog(), QStringList());
    }
};

// The program started before midnight signs in after it: the session was
// made with the day before as its processing date, and the automatic
// sign-in, in which nobody chose a date, works on the server's date. BETO
// may not change the processing date (no function 247) and is not refused.
class TestEntradaAutomaticaAposMeiaNoite : public QObject
{
    Q_OBJECT

private slots:
    void theSignInWorksOnTheServersDate()
    {
        TMenuTeste t;
        const QDate ontem = QDate::currentDate().addDays(-1);
        t.antesDaEntrada = [ontem] {
            Aplicacao->SetDataProcessamento(QDateTime(ontem, QTime(0, 0)));
        };
        QVERIFY2(t.Inicia(), qPrintable(t.Motivo()));
        QCOMPARE(Aplicacao->Usuario(), 20);
        // The date of the server's clock as the permission check read it.
        QVERIFY(Aplicacao->DataDB().isValid());
        QCOMPARE(Aplicacao->DataProcessamento(),
                 QDateTime(Aplicacao->DataDB().date(), QTime(0, 0)));
        QVERIFY(Aplicacao->DataProcessamento().date() != ontem);
        QCOMPARE(t.Textos(), QStringList());
    }
};

// The tests start the program many times in one process: a start that
// ended the application does not end the next one.
class TestEntradaAposInicioEncerrado : public QObject
{
    Q_OBJECT

private slots:
    void aStartAfterAnEndedOneSignsIn()
    {
        {
            TMenuTeste recusado;
            QVERIFY(!recusado.Inicia(QString(),
                                     {QStringLiteral("/usu=BETO"), QStringLiteral("/sen=ERRADA")}));
            QVERIFY(TApplication::Instance()->Terminated());
        }
        TMenuTeste t;
        QVERIFY2(t.Inicia(), qPrintable(t.Motivo()));
        QVERIFY(!TApplication::Instance()->Terminated());
        QCOMPARE(Aplicacao->LoginUsuario(), QStringLiteral("BETO"));
        QVERIFY(t.menu->Form1());
    }

    // Qt Test runs no cleanup() after an init() whose start failed: that
    // case's harness is still there when the next case's init() makes its
    // own, and goes only then. The refusal is told with its reason, and the
    // next case's harness still answers the program's messages: none of
    // them reaches the screen to wait for a person.
    void theCaseAfterARefusedStartRunsToItsEnd()
    {
        auto t = std::make_unique<TMenuTeste>();
        QVERIFY(
            !t->Inicia(QString(), {QStringLiteral("/usu=BETO"), QStringLiteral("/sen=ERRADA")}));
        QVERIFY2(t->Motivo().contains(QStringLiteral("Usuário ou senha inválida.")),
                 qPrintable(t->Motivo()));
        // The next case's init(), as the test classes write it.
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(), qPrintable(t->Motivo()));
        QCOMPARE(t->Motivo(), QString());
        // A message that reached the screen is closed here and counted, so
        // that the case fails instead of waiting.
        TDialogResponder pessoa(10000);
        t->menu->ExecutaMenuFixo(5);
        QCOMPARE(pessoa.Seen(), 0);
        QCOMPARE(t->Textos(), QStringList{QStringLiteral("Função Inválida. Opção: 5")});
    }
};

OMBRIL_TEST(TestEntradaArgumentos)
OMBRIL_TEST(TestEntradaAutomaticaAposMeiaNoite)
OMBRIL_TEST(TestEntradaAposInicioEncerrado)
OMBRIL_TEST(TestEntradaContagemEstoqueNaTela)
OMBRIL_TEST(TestEntradaAutomaticaRevendaRecusada)
OMBRIL_TEST(TestEntradaAgendadaPrimeiroAcesso)
OMBRIL_TEST(TestEntradaAgendadaContagemEstoque)
#include "tst_EntradaLinhaComando.moc"
