/*
 * Exercises TTimer and TTimerRegistry on Qt's real event loop. The timer tests tick at a 5 ms
 * interval and wait with QTRY for up to 5 s, checking when the OnTimer handler runs and how a
 * thrown Exception reaches TMessageDialogService. The registry tests build owners with and without
 * parents. They check that each timer is listed under its owner for as long as it lives, that
 * forms are ordered ahead of other owners, and how a top-level owner is found by its object name.
 */
#include "Exception.h"
#include "TApplication.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TTimer.h"
#include "TTimerRegistry.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

// Timers of forms and data modules, and the registry that finds them.
class TestTimerRegistry : public QObject
{
    Q_OBJECT
private slots:
    void ticksOnlyWhileEnabledWithHandlerAndInterval()
    {
        QObject dono;
        // Declared after dono, so the timer is destroyed before its owner.
        TTimer t(&dono, QStringLiteral("tmr"), 5, true);
        int ticks = 0;
        QVERIFY(t.Enabled()); // enabled without a handler: nothing to run yet

        t.SetOnTimer([&](QObject *sender) {
            QCOMPARE(sender, &t);
            ++ticks;
        });
        // At 5 ms, two ticks show that setting a handler is enough for ticking to start, with no
        // further call to start the timer.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 5000);

        t.SetEnabled(false);
        const int antes = ticks;
        // 40 ms covers several intervals, so an unchanged count shows that disabling stops the
        // handler.
        QTest::qWait(40);
        QCOMPARE(ticks, antes);

        t.SetInterval(0);
        t.SetEnabled(true);
        QTest::qWait(40);
        QCOMPARE(ticks, antes); // an interval of 0 never ticks
        QVERIFY(t.Enabled());
        // Giving the still-enabled timer a nonzero interval again is enough for ticking to resume.
        t.SetInterval(5);
        QTRY_VERIFY_WITH_TIMEOUT(ticks > antes, 5000);
    }

    // An error the handler lets escape is shown as every event's is; the
    // timer goes on, but no tick runs the handler again while the message
    // is still open.
    void anErrorOfTheHandlerIsShownAndTheTimerGoesOn()
    {
        TApplication::Instance()->SetTitle(QStringLiteral("Vorn DMS Ombril"));
        // Clears the title on every way out of this function, a failed QCOMPARE included, so later
        // tests do not see this caption.
        const auto titulo = qScopeGuard([] { TApplication::Instance()->SetTitle(QString()); });
        QObject dono;
        TTimer t(&dono, QStringLiteral("tmrFalha"), 5, true);
        int ticks = 0;
        QList<TMessageDialog> mensagens;
        QList<int> ticksDuranteMensagem;
        // The responder runs its own event loop for 60 ms, about twelve 5 ms intervals, and
        // records how many ticks happened meanwhile. Every count it records must be 0.
        TMessageDialogService::ScopedResponder r([&](const TMessageDialog &d) {
            mensagens << d;
            const int antes = ticks;
            // The user reads it while many intervals pass.
            QEventLoop laco;
            QTimer::singleShot(60, &laco, &QEventLoop::quit);
            laco.exec();
            ticksDuranteMensagem << ticks - antes;
            return mrOk;
        });
        t.SetOnTimer([&](QObject *) {
            ++ticks;
            throw Exception(QStringLiteral("Falha no tratador"));
        });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 5000);
        t.SetEnabled(false);
        QVERIFY(mensagens.size() >= 1);
        QCOMPARE(mensagens.first().Kind, mtError);
        // The text shown is the exception message with a final period added, and the caption is
        // the application title set above.
        QCOMPARE(mensagens.first().Text, QStringLiteral("Falha no tratador."));
        QCOMPARE(mensagens.first().Caption, QStringLiteral("Vorn DMS Ombril"));
        for (int n : std::as_const(ticksDuranteMensagem))
            QCOMPARE(n, 0);
    }

    void registryFollowsLifetimeAndOrder()
    {
        const int antes = TTimerRegistry::Timers().size();
        auto modulo = std::make_unique<QObject>();
        modulo->setObjectName(QStringLiteral("dmModulo"));
        auto form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmForm"));
        auto *m1 = new TTimer(modulo.get(), QStringLiteral("tmrM1"));
        auto *f1 = new TTimer(form.get(), QStringLiteral("tmrF1"));
        auto *m2 = new TTimer(modulo.get(), QStringLiteral("tmrM2"));
        // Compared against the count taken at the start, since timers of other tests may still be
        // registered.
        QCOMPARE(TTimerRegistry::Timers().size(), antes + 3);

        // Forms come before data modules, whatever was made first.
        const QList<QObject *> donos = TTimerRegistry::Owners();
        const qsizetype posForm = donos.indexOf(form.get());
        const qsizetype posModulo = donos.indexOf(modulo.get());
        QVERIFY(posForm >= 0 && posModulo >= 0);
        QVERIFY(posForm < posModulo);
        // Within one owner the timers keep their creation order, m1 before m2, even though f1 was
        // made between them.
        QCOMPARE(TTimerRegistry::TimersOf(modulo.get()), (QList<TTimer *>{m1, m2}));
        QCOMPARE(TTimerRegistry::TimersOf(form.get()), (QList<TTimer *>{f1}));

        delete m1;
        QCOMPARE(TTimerRegistry::TimersOf(modulo.get()), (QList<TTimer *>{m2}));
        // Destroying the owners removes their remaining timers from the registry as well, which
        // brings it back to its starting size.
        form.reset();
        modulo.reset();
        QCOMPARE(TTimerRegistry::Timers().size(), antes);
    }

    void ownersOwnedByTheApplicationAreFoundByName()
    {
        auto solto = std::make_unique<QObject>();
        solto->setObjectName(QStringLiteral("dmSolto"));
        TTimer ts(solto.get(), QStringLiteral("tmr"));

        auto *daAplicacao = new QObject(QCoreApplication::instance());
        daAplicacao->setObjectName(QStringLiteral("dmDaAplicacao"));
        // daAplicacao has the application as its parent. This unique_ptr deletes it at scope end
        // so that the application does not keep it.
        const std::unique_ptr<QObject> apaga(daAplicacao);
        TTimer ta(daAplicacao, QStringLiteral("tmr"));

        QObject pai;
        auto *filho = new QObject(&pai);
        filho->setObjectName(QStringLiteral("dmFilho"));
        TTimer tf(filho, QStringLiteral("tmr"));

        auto semNome = std::make_unique<QObject>();
        // An owner with no object name, so the empty-name lookup below has a candidate that it
        // must still not return.
        TTimer tn(semNome.get(), QStringLiteral("tmr"));

        QCOMPARE(TTimerRegistry::FindApplicationOwner(QStringLiteral("dmSolto")), solto.get());
        QCOMPARE(TTimerRegistry::FindApplicationOwner(QStringLiteral("dmDaAplicacao")),
                 daAplicacao);
        // dmFilho's parent is an ordinary object rather than none or the application, so it is not
        // found.
        QCOMPARE(TTimerRegistry::FindApplicationOwner(QStringLiteral("dmFilho")), nullptr);
        QCOMPARE(TTimerRegistry::FindApplicationOwner(QString()), nullptr);
        QCOMPARE(TTimerRegistry::FindApplicationOwner(QStringLiteral("dmNenhum")), nullptr);
    }
};

OMBRIL_TEST(TestTimerRegistry)
#include "tst_TimerRegistry.moc"
