#include "EAbort.h"
#include "TApplication.h"
#include "TMessageDialogService.h"
#include "TModalGate.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <functional>

namespace
{

// An object whose event handler lets an error escape, as a screen's handler
// might.
class ControleQueFalha : public QObject
{
public:
    std::function<void()> falha;

    void Dispara()
    {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(this, &event);
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            falha();
        return QObject::event(e);
    }
};

} // namespace

class TestEventGuard : public QObject
{
    Q_OBJECT
private slots:
    void escapedErrorIsShown_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a full stop is added") << "Campo obrigatório"
                                              << "Campo obrigatório.";
        QTest::newRow("ending in a full stop") << "Falhou."
                                               << "Falhou.";
        QTest::newRow("ending in a sign that sorts before it") << "Número inválido!"
                                                               << "Número inválido!";
    }
    void escapedErrorIsShown()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TApplication::Instance()->SetTitle(QStringLiteral("Vorn DMS Ombril"));
        QList<TMessageDialog> dialogs;
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &d) {
            dialogs << d;
            return mrOk;
        });
        ControleQueFalha controle;
        controle.falha = [&] { throw Exception(message); };
        // Unguarded: the application's notify is the net.
        controle.Dispara();
        // Guarded: the handler's own guard shows it and answers false.
        QVERIFY(!GuardEvent([&] { controle.falha(); }));
        QCOMPARE(dialogs.size(), 2);
        for (const TMessageDialog &d : dialogs) {
            QCOMPARE(d.Text, shown);
            QCOMPARE(d.Kind, mtError);
            QCOMPARE(d.Caption, QStringLiteral("Vorn DMS Ombril"));
            QCOMPARE(d.Buttons.size(), 1);
            QCOMPARE(d.Buttons[0].Name, QStringLiteral("OK"));
        }
        TApplication::Instance()->SetTitle(QString());
    }

    void abortIsSilent()
    {
        int shown = 0;
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &) {
            ++shown;
            return mrOk;
        });
        ControleQueFalha controle;
        controle.falha = [] { Abort(); };
        controle.Dispara();
        QVERIFY(!GuardEvent([] { Abort(); }));
        QVERIFY(GuardEvent([] {}));
        QCOMPARE(shown, 0);
    }

    // Where nobody watches (the modal gate closed), an error goes to the
    // gate's output instead of a message that would wait for an answer;
    // with the gate open, the message is back.
    void aClosedGateTakesTheErrorInsteadOfAMessage()
    {
        int shown = 0;
        TMessageDialogService::ScopedResponder responder([&](const TMessageDialog &) {
            ++shown;
            return mrOk;
        });
        QStringList written;
        ControleQueFalha controle;
        controle.falha = [] { throw Exception(QStringLiteral("Relatório sem dados")); };
        {
            TModalGate::Scope gate(
                [&](const TModalGate::TJanela &janela) { written << janela.Text; });
            controle.Dispara();
            QVERIFY(!GuardEvent([&] { controle.falha(); }));
            QVERIFY(!GuardEvent([] { Abort(); }));
        }
        QCOMPARE(written, QStringList(2, QStringLiteral("Relatório sem dados.")));
        QCOMPARE(shown, 0);
        QVERIFY(!GuardEvent([&] { controle.falha(); }));
        QCOMPARE(shown, 1);
        QCOMPARE(written.size(), 2);
    }
};

OMBRIL_TEST(TestEventGuard)
#include "tst_EventGuard.moc"
