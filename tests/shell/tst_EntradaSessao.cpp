#include "EntradaTeste.h"

#include "FusoDoTeste.h"
#include "TestRegistry.h"

#include <QTest>
#include <QTimeZone>

// The session's sign-in look-ups against the server: the processing month
// against the stock closing and the server's month, and the periodic
// password change's boundary.

namespace
{

// The same date and time of day, read as a clock without summer time.
QDateTime RelogioUtc(const QDateTime &d)
{
    return QDateTime(d.date(), d.time(), Qt::UTC);
}

// Whole hours from now back to a time of day at the hour `hora`, at least a
// day before the local zone's last change of summer time (Europe/Berlin).
int HorasAteAntesDaMudanca(int hora)
{
    const QTimeZone berlim(QByteArrayLiteral("Europe/Berlin"));
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const QDateTime mudanca = berlim.previousTransition(agora).atUtc;
    const qint64 dias = mudanca.daysTo(agora) + 2;
    const int horaAgora = QDateTime::currentDateTime().time().hour();
    return int(dias * 24 + ((horaAgora - hora) % 24 + 24) % 24);
}

} // namespace

class TestEntradaSessao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEntradaTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TEntradaTeste>();
        QVERIFY(t->Prepara());
        Aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
    }
    void cleanup() { t.reset(); }

    // Months are counted from the server's current month M (the server
    // runs on this machine's clock).
    void theProcessingMonthLiesBetweenClosingAndServer_data()
    {
        QTest::addColumn<int>("encerramento");
        QTest::addColumn<int>("processamento");
        QTest::addColumn<bool>("valida");
        QTest::newRow("closed last month, this month") << -1 << 0 << true;
        QTest::newRow("closed this month, this month") << 0 << 0 << true;
        QTest::newRow("closed two months ago, this month") << -2 << 0 << false;
        QTest::newRow("closed last month, next month") << -1 << 1 << false;
        QTest::newRow("closed last month, last month") << -1 << -1 << false;
        QTest::newRow("closed last month, two months ago") << -1 << -2 << false;
    }

    void theProcessingMonthLiesBetweenClosingAndServer()
    {
        QFETCH(int, encerramento);
        QFETCH(int, processamento);
        QFETCH(bool, valida);
        // The months count from the one the test reads; should midnight
        // end it before the server reads its clock, the server is in the
        // next month and the check is made again from that one.
        QDate hoje, servidor;
        bool resposta = false;
        for (int vez = 0; vez < 2; ++vez) {
            hoje = QDate::currentDate();
            const QDate inicio = MesDe(hoje);
            // The 15th of each month: inside it whatever its length.
            Aplicacao->SetDataEncerramento(
                QDateTime(inicio.addMonths(encerramento).addDays(14), {}));
            Aplicacao->SetDataProcessamento(
                QDateTime(inicio.addMonths(processamento).addDays(14), QTime(0, 0)));
            resposta = Aplicacao->ValidaDataProcessamento(0, servidor);
            if (MesDe(servidor) == inicio)
                break;
        }
        QCOMPARE(resposta, valida);
        // The server's date as it read its clock: between the test's
        // readings of today, which midnight may separate.
        QCOMPARE(servidor, Aplicacao->DataDB().date());
        QVERIFY(servidor >= hoje && servidor <= QDate::currentDate());
    }

    // The dealership's hours count on the wall clock, also across a change
    // of summer time. In a zone with summer time the hours reach back past
    // its last change, at least a day before it: the server's time with
    // them is that many hours earlier on the clock (and a few moments
    // later, the second reading of the clock).
    void theDealershipsHoursCountOnTheWallClock()
    {
        const TFusoDoTeste fuso("Europe/Berlin");
        const int horas = -HorasAteAntesDaMudanca(0);
        Aplicacao->SetQtdHorasDifServidor(horas);
        const QDateTime servidor = Aplicacao->DataHora(true, false);
        const QDateTime comFuso = Aplicacao->DataHora(true, true);
        const qint64 ms =
            RelogioUtc(servidor).msecsTo(RelogioUtc(comFuso)) - qint64(horas) * 3600000;
        QVERIFY2(ms >= 0 && ms < 60000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(Aplicacao->DataHora(false, true).date(), Aplicacao->DataProcessamento().date());
    }

    // The server's date of the period check counts the dealership's hours
    // on the wall clock: hours that reach back past a change of summer time
    // to just before or after a midnight give the date of that side.
    void theServersDateCountsTheHoursOnTheWallClock()
    {
        const TFusoDoTeste fuso("Europe/Berlin");
        const QTimeZone berlim(QByteArrayLiteral("Europe/Berlin"));
        const QTimeZone::OffsetData mudanca =
            berlim.previousTransition(QDateTime::currentDateTimeUtc());
        // Summer time ended at the last change: elapsed time is an hour
        // longer than the clock's, and the hours land at 23:xx. It began:
        // an hour shorter, and they land at 00:xx.
        const bool terminou = mudanca.daylightTimeOffset == 0;
        const int horas = -HorasAteAntesDaMudanca(terminou ? 23 : 0);
        QDate servidor;
        Aplicacao->ValidaDataProcessamento(horas, servidor);
        const QDate esperada = RelogioUtc(Aplicacao->DataDB()).addSecs(qint64(horas) * 3600).date();
        QCOMPARE(servidor, esperada);
    }

    void theSystemsWithoutStockPassTheCheck()
    {
        const QDate inicio(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        Aplicacao->SetDataEncerramento(QDateTime(inicio.addMonths(-3), QTime(0, 0)));
        Aplicacao->SetSistema(QStringLiteral("NFE"));
        QDate servidor;
        QVERIFY(Aplicacao->ValidaDataProcessamento(0, servidor));
    }

    // The head office changes every 30 days and warns 5 days before.
    void thePasswordExpiryBoundary_data()
    {
        QTest::addColumn<int>("diasDesdeTroca");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<bool>("expirada");
        QTest::newRow("changed today") << 0 << QString() << false;
        QTest::newRow("6 days left") << 24 << QString() << false;
        QTest::newRow("5 days left")
            << 25 << QStringLiteral("Sua Senha expira em [5] dias.\r\nDeseja alterá-la agora?")
            << false;
        QTest::newRow("1 day left")
            << 29 << QStringLiteral("Sua Senha expira em [1] dias.\r\nDeseja alterá-la agora?")
            << false;
        QTest::newRow("the last day")
            << 30 << QStringLiteral("Sua Senha expirou.\r\nDeseja alterá-la agora?") << true;
        QTest::newRow("long past") << 90
                                   << QStringLiteral("Sua Senha expirou.\r\nDeseja alterá-la "
                                                     "agora?")
                                   << true;
    }

    void thePasswordExpiryBoundary()
    {
        QFETCH(int, diasDesdeTroca);
        QFETCH(QString, pergunta);
        QFETCH(bool, expirada);
        t->resposta = mrYes;
        // Counted from the server's today; asked again when midnight passed
        // during the check.
        bool perguntou = false;
        for (QDate hoje; hoje != Aplicacao->DataServidor().date();) {
            hoje = Aplicacao->DataServidor().date();
            t->dialogos.clear();
            Aplicacao->SetDtaUltTrocaSenha(QDateTime(hoje.addDays(-diasDesdeTroca), QTime(0, 0)));
            perguntou = Aplicacao->VerificaTrocaSenha();
        }
        QCOMPARE(perguntou, !pergunta.isEmpty());
        QCOMPARE(t->Textos(), pergunta.isEmpty() ? QStringList() : QStringList(pergunta));
        QCOMPARE(Aplicacao->UsuarioSenhaExpirada(), expirada);
        QCOMPARE(Aplicacao->UsuarioTrocaSenha(), !pergunta.isEmpty());
        // No is the question's default answer.
        if (!t->dialogos.isEmpty()) {
            const TMessageDialogButton *nao = t->dialogos.first().FindButton(QStringLiteral("No"));
            QVERIFY(nao && nao->Default);
        }
    }

    void noLastChangeAsksNothing()
    {
        Aplicacao->SetDtaUltTrocaSenha(QDateTime());
        QVERIFY(!Aplicacao->VerificaTrocaSenha());
        QCOMPARE(t->Textos(), QStringList());
    }

    void theUserOfAFederatedSignInIsFoundByEmail()
    {
        QVERIFY(t->servidor->Seed(
            QStringLiteral("UPDATE GER_USUARIO SET EMAIL = 'Ana@Exemplo.com' WHERE USUARIO = 7;")));
        QVERIFY(Aplicacao->BuscaUsuarioAutenticacaoFederada(QStringLiteral("ana@exemplo.COM")));
        QCOMPARE(Aplicacao->UsuarioAutenticacaoFederada().Usuario, 7);
        QCOMPARE(Aplicacao->UsuarioAutenticacaoFederada().Login, QStringLiteral("ANA"));
        QCOMPARE(Aplicacao->UsuarioAutenticacaoFederada().Passwd, QString());
        QVERIFY(
            !Aplicacao->BuscaUsuarioAutenticacaoFederada(QStringLiteral("o'brien@exemplo.com")));
        QCOMPARE(Aplicacao->UsuarioAutenticacaoFederada().Usuario, -1);
    }
};

OMBRIL_TEST(TestEntradaSessao)
#include "tst_EntradaSessao.moc"
