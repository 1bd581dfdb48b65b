/*
 * Drives TfrmOpcoesCorreio, the dialog that edits the mail poll interval, against a TCorreioTeste
 * fixture rebuilt for each test. The tests set the value through the spin box and click OK. They
 * then read GER_USUARIO directly and check the dialogs shown and the dialog's result. One test
 * checks a save that works; the other blocks the update with a trigger.
 */
#include "CorreioTeste.h"

#include "OpcoesCorreio.h"
#include "TestRegistry.h"

#include <QPushButton>
#include <QSpinBox>

// The mail poll interval of the signed-in user, stored in the user's row.

class TestOpcoesCorreio : public QObject
{
    Q_OBJECT
    std::unique_ptr<TCorreioTeste> t;

    // Reads user 7's interval straight from the database. That is the row the dialog opens with
    // (3) and saves to.
    int Intervalo() const
    {
        return t->Valor(QStringLiteral("select INTERVALO_MSG from GER_USUARIO where USUARIO = 7"))
            .toInt();
    }

private slots:
    void init()
    {
        t = std::make_unique<TCorreioTeste>();
        QVERIFY(t->Prepara());
    }
    void cleanup() { t.reset(); }

    void theIntervalIsStored()
    {
        TfrmOpcoesCorreio d;
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Opções de Correio Eletrônico"));
        // OK starts disabled and is enabled only once the value has been edited.
        QCOMPARE(d.edtIntervaloMsg->value(), 3);
        QVERIFY(!d.btnOk->isEnabled());
        // Selecting first makes the typed "12" replace the 3 rather than join it.
        d.edtIntervaloMsg->selectAll();
        QTest::keyClicks(d.edtIntervaloMsg, QStringLiteral("12"));
        QVERIFY(d.btnOk->isEnabled());
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        QCOMPARE(Intervalo(), 12);
        QCOMPARE(t->Textos(), QStringList{"A aplicação precisa ser reinicializada para que as "
                                          "novas configurações sejam aplicadas."});
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Other users keep theirs.
        QCOMPARE(t->Valor("select INTERVALO_MSG from GER_USUARIO where USUARIO = 8").toInt(), 5);
    }

    void aRefusedSaveShowsWhyAndStaysOpen()
    {
        // The trigger refuses any update of the column, so the save must fail and leave 3 in
        // place.
        QVERIFY(t->servidor->Seed(QStringLiteral(
            "CREATE TRIGGER TR_INTERVALO BEFORE UPDATE OF INTERVALO_MSG ON GER_USUARIO BEGIN "
            "SELECT RAISE(ABORT, 'intervalo bloqueado'); END;")));
        TfrmOpcoesCorreio d;
        d.show();
        d.edtIntervaloMsg->setValue(20);
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        QCOMPARE(Intervalo(), 3);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtError);
        QVERIFY2(t->dialogos.first().Text.contains(QStringLiteral("intervalo bloqueado")),
                 qPrintable(t->dialogos.first().Text));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        // The refused change is not left pending in the user dataset.
        QCOMPARE(t->geral->cdsUsuarioCon->ChangeCount(), 0);
    }
};

OMBRIL_TEST(TestOpcoesCorreio)
#include "tst_OpcoesCorreio.moc"
