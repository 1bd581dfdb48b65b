/*
 * Drives the recipient picker TfrmSelUsuario by clicks and combo activations over the users that a
 * fresh TCorreioTeste seeds. init builds the fixture and must prepare it before each test, and
 * cleanup destroys it. Each test builds and shows its own form. It then checks the logins Logins()
 * returns, which of the group and dealership combos is enabled, the shared users dataset the form
 * filters, and the checked logins that OK writes to lstUsuarios.
 */
#include "CorreioTeste.h"

#include "SelUsuario.h"
#include "TStringList.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// The recipient picker's display options over the seeded users: Ana
// (group 1, dealership 1-1, corrective actions), Bia (group 2, 1-1, signed
// in), Caio (group 1, 1-2) and Dani (inactive, group 1, 1-2, signed in,
// corrective actions).

class TestSelUsuario : public QObject
{
    Q_OBJECT
    std::unique_ptr<TCorreioTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TCorreioTeste>();
        QVERIFY(t->Prepara());
    }
    void cleanup() { t.reset(); }

    void eachOptionShowsItsUsers_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<bool>("inativos");
        QTest::addColumn<QStringList>("logins");
        // An empty option clicks no radio button, so this row checks the list the form fills on
        // opening: every active user, with Dani left out.
        QTest::newRow("on opening") << "" << false << QStringList{"ANA", "BIA", "CAIO"};
        QTest::newRow("all") << "radTodos" << false << QStringList{"ANA", "BIA", "CAIO"};
        QTest::newRow("all with inactive")
            << "radTodos" << true << QStringList{"ANA", "BIA", "CAIO", "DANI"};
        QTest::newRow("signed in") << "radLogados" << false << QStringList{"BIA"};
        QTest::newRow("signed in with inactive")
            << "radLogados" << true << QStringList{"BIA", "DANI"};
        QTest::newRow("corrective actions") << "rbtAcaoCorretiva" << false << QStringList{"ANA"};
        QTest::newRow("corrective actions with inactive")
            << "rbtAcaoCorretiva" << true << QStringList{"ANA", "DANI"};
        // Ana's own group is chosen first.
        QTest::newRow("group") << "radGrupo" << false << QStringList{"ANA", "CAIO"};
        QTest::newRow("group with inactive")
            << "radGrupo" << true << QStringList{"ANA", "CAIO", "DANI"};
        // The session's dealership (1) is chosen first.
        QTest::newRow("dealership") << "radRevenda" << false << QStringList{"ANA", "BIA"};
    }

    void eachOptionShowsItsUsers()
    {
        QFETCH(QString, opcao);
        QFETCH(bool, inativos);
        QFETCH(QStringList, logins);
        TfrmSelUsuario s;
        s.show();
        // No option is selected when the form opens.
        for (QRadioButton *r : s.findChildren<QRadioButton *>())
            QVERIFY(!r->isChecked());
        // The inactive box is clicked before the option, so each row also checks that the option's
        // filter honours a box that is already checked.
        if (inativos)
            QTest::mouseClick(s.chkInativos, Qt::LeftButton);
        if (!opcao.isEmpty()) {
            auto *r = s.findChild<QRadioButton *>(opcao);
            QTest::mouseClick(r, Qt::LeftButton);
            QVERIFY(r->isChecked());
        }
        QCOMPARE(s.Logins(), logins);
        // Only the group option enables the group combo, and only the dealership option enables
        // the dealership combo; with no option both stay disabled.
        QCOMPARE(s.cbxGrupo->isEnabled(), opcao == QLatin1String("radGrupo"));
        QCOMPARE(s.cbxRevenda->isEnabled(), opcao == QLatin1String("radRevenda"));
    }

    void otherChoicesInTheCombos()
    {
        TfrmSelUsuario s;
        s.show();
        QTest::mouseClick(s.radGrupo, Qt::LeftButton);
        QCOMPARE(s.cbxGrupo->currentText(), QStringLiteral("Vendas"));
        s.cbxGrupo->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to make the form filter again; index 1 is Oficina, whose
        // only user is Bia.
        emit s.cbxGrupo->activated(1);
        QCOMPARE(s.Logins(), QStringList{"BIA"});
        // Switching the inactive users keeps the group chosen.
        QTest::mouseClick(s.chkInativos, Qt::LeftButton);
        QCOMPARE(s.cbxGrupo->currentText(), QStringLiteral("Oficina"));
        QCOMPARE(s.Logins(), QStringList{"BIA"});
        QTest::mouseClick(s.radRevenda, Qt::LeftButton);
        QCOMPARE(s.cbxRevenda->count(), 2);
        s.cbxRevenda->setCurrentIndex(1);
        emit s.cbxRevenda->activated(1);
        QCOMPARE(s.Logins(), (QStringList{"CAIO", "DANI"}));
        QTest::mouseClick(s.chkInativos, Qt::LeftButton);
        // The inactive box is unchecked here, and the dealership combo is expected back on Centro,
        // whose active users are Ana and Bia.
        QCOMPARE(s.cbxRevenda->currentText(), QStringLiteral("Centro"));
        QCOMPARE(s.Logins(), (QStringList{"ANA", "BIA"}));
    }

    void theSharedUsersListIsLeftUnfiltered()
    {
        {
            TfrmSelUsuario s;
            s.show();
            QTest::mouseClick(s.radLogados, Qt::LeftButton);
            // Signed in without inactive users leaves Bia alone, and the count is read on the
            // application's own dataset, so the form filters that shared dataset in place.
            QCOMPARE(t->geral->cdsUsuarioCon->RecordCount(), 1);
        }
        // Once the form is destroyed at the end of the block, the filter must be gone and all four
        // seeded users count again.
        QVERIFY(!t->geral->cdsUsuarioCon->Filtered());
        QCOMPARE(t->geral->cdsUsuarioCon->RecordCount(), 4);
    }

    void okGivesTheCheckedLoginsInListOrder()
    {
        TfrmSelUsuario s;
        s.show();
        QTest::mouseClick(s.btnMarcaTodos, Qt::LeftButton);
        s.clbUsuarios->item(1)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(s.btnOk, Qt::LeftButton);
        QCOMPARE(s.result(), int(QDialog::Accepted));
        // Item 1 is Bia, so Ana and Caio remain in list order, each line ended by CR LF; Dani
        // never appears because inactive users are hidden.
        QCOMPARE(s.lstUsuarios->Text(), QStringLiteral("ANA\r\nCAIO\r\n"));
        QTest::mouseClick(s.btnDesmarcaTodos, Qt::LeftButton);
        for (int i = 0; i < s.clbUsuarios->count(); ++i)
            QCOMPARE(s.clbUsuarios->item(i)->checkState(), Qt::Unchecked);
    }
};

OMBRIL_TEST(TestSelUsuario)
#include "tst_SelUsuario.moc"
