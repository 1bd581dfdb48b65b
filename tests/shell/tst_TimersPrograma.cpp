#include "../connection/JanelasErroTeste.h"
#include "ConexaoPrograma.h"
#include "MenuTeste.h"
#include "TTimer.h"
#include "TestRegistry.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <exception>

// The program's timers with the main window up: the mail and approval poll
// rests while the server waits for the user's answer to a dialog, and the
// connection's keep-alive tells the user when the connection is lost.

namespace
{

const QString kAviso =
    QStringLiteral("Existem solicitações de autorização a serem avaliadas no Vorn DMS.");

// The time the user takes to answer a dialog: the dialog's own event loop
// runs meanwhile, as a modal dialog's does.
void UsuarioPensa(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace

class TestTimersPrograma : public QObject
{
    Q_OBJECT

private slots:
    // The server asks whether to try a numerator another station holds
    // again; while the question is open the main window's poll neither runs
    // (its query would be refused inside the server's call, and its box
    // would cover the question) nor is lost: it goes on afterwards.
    void thePollRestsWhileTheServerWaitsForTheUser()
    {
        TMenuTeste t;
        QVERIFY2(
            t.Inicia(QStringLiteral(
                "INSERT INTO GER_APROVACAO (EMPRESA, REVENDA, APROVACAO, USUARIO_APROV, APROVADO) "
                "VALUES (1, 1, 1, 20, NULL);")),
            qPrintable(t.Motivo()));
        QCOMPARE(t.Textos(), QStringList{kAviso});
        QVERIFY(t.menu->tmrIntervaloMsg->Enabled());

        TAplicacao outraSessao;
        TdmConexao outra;
        ConectaComoPrograma(outra, outraSessao, t.servidor->Port());
        QVERIFY(outra.IniciaTransacao());

        JanelasErroTeste janelasErro;
        bool ligadoNaPergunta = true;
        QStringList naPergunta;
        t.resposta = [&](const TMessageDialog &d) -> TModalResult {
            if (d.Kind != mtConfirmation)
                return mrOk;
            ligadoNaPergunta = t.menu->tmrIntervaloMsg->Enabled();
            const qsizetype antes = t.dialogos.size();
            // A poll every 20 ms would have run several times by now.
            UsuarioPensa(300);
            for (qsizetype i = antes; i < t.dialogos.size(); ++i)
                naPergunta << t.dialogos[i].Text;
            return mrNo;
        };
        // Minutes in the program; milliseconds here.
        t.menu->tmrIntervaloMsg->SetInterval(20);
        bool recusado = false;
        try {
            dmGeral->BuscaProximoNumero(1, 1, QStringLiteral("GER_LOG_CADASTROS"),
                                        QStringLiteral("LOG_CADASTROS"), 1);
        } catch (const std::exception &) {
            recusado = true; // the user said No
        }
        QVERIFY(recusado);
        QCOMPARE(naPergunta, QStringList());
        QVERIFY(!ligadoNaPergunta);
        QVERIFY(outra.RollbackTransacao());

        // Running again: the next poll announces the approval once more.
        QVERIFY(t.menu->tmrIntervaloMsg->Enabled());
        const qsizetype depois = t.dialogos.size();
        QTRY_VERIFY(t.Textos().mid(depois).contains(kAviso));
        t.menu->tmrIntervaloMsg->SetEnabled(false);
        // The server's report of the failed attempt was shown in its turn.
        QVERIFY(janelasErro.Espera(1));
    }

    // The keep-alive finds the server gone: the user reads it in the
    // program's error message, once for as long as that message is open.
    void theKeepAliveTellsOfALostConnection()
    {
        TMenuTeste t;
        QVERIFY2(t.Inicia(), qPrintable(t.Motivo()));
        QVERIFY(dmConexao->tmrDatasnap->Enabled());
        t.dialogos.clear();
        int abertas = 0;
        int maisAbertas = 0;
        t.resposta = [&](const TMessageDialog &) -> TModalResult {
            maisAbertas = std::max(maisAbertas, ++abertas);
            // Several keep-alive intervals pass while the user reads it.
            UsuarioPensa(200);
            --abertas;
            return mrOk;
        };
        t.servidor->Stop();
        dmConexao->tmrDatasnap->SetInterval(20);
        QTRY_VERIFY(!t.dialogos.isEmpty() && abertas == 0);
        dmConexao->tmrDatasnap->SetEnabled(false);
        QCOMPARE(t.dialogos.first().Kind, mtError);
        QVERIFY2(t.dialogos.first().Text.startsWith(
                     QStringLiteral("A conexão com o servidor de aplicação foi perdida.")),
                 qPrintable(t.dialogos.first().Text));
        QCOMPARE(maisAbertas, 1);
    }
};

OMBRIL_TEST(TestTimersPrograma)
#include "tst_TimersPrograma.moc"
