#include "EReconcileError.h"
#include "ReconcileError.h"
#include "TClientDataSet.h"
#include "TDataSetProvider.h"
#include "TField.h"
#include "TLocalConnection.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The dialog that shows a change the provider refused, driven from a real
// refusal: a local provider over a SQLite file, where a trigger refuses a
// chosen row or another writer changed the row meanwhile.

namespace
{

struct TModulo {
    QTemporaryDir dir;
    QObject dono;
    TSQLiteConnection *conn = nullptr;
    TClientDataSet *cds = nullptr;

    TModulo()
    {
        conn = new TSQLiteConnection(&dono);
        conn->SetDatabase(dir.filePath(QStringLiteral("r.db")));
        conn->Open();
        conn->ExecuteDirect(QStringLiteral(
            "create table T_PECA (ID INTEGER not null primary key, NOME VARCHAR(30), "
            "QTD INTEGER)"));
        conn->ExecuteDirect(
            QStringLiteral("insert into T_PECA values (1,'Filtro',5), (2,'Vela',8)"));
        conn->ExecuteDirect(QStringLiteral(
            "create trigger T_PECA_INS before insert on T_PECA when new.ID = 9 begin "
            "select raise(abort, 'inclusão recusada'); end"));
        conn->ExecuteDirect(QStringLiteral(
            "create trigger T_PECA_DEL before delete on T_PECA when old.ID = 2 begin "
            "select raise(abort, 'exclusão recusada'); end"));
        auto *sds = new TSQLDataSet(&dono);
        sds->SetSQLConnection(conn);
        sds->SetCommandText(QStringLiteral("select * from T_PECA order by ID"));
        auto *dsp = new TDataSetProvider(&dono);
        dsp->setObjectName(QStringLiteral("dspPeca"));
        dsp->SetDataSet(sds);
        auto *local = new TLocalConnection(&dono);
        cds = new TClientDataSet(&dono);
        cds->SetName(QStringLiteral("cdsPeca"));
        cds->SetRemoteServer(local);
        cds->SetProviderName(QStringLiteral("dspPeca"));
        cds->Open();
    }

    // Applies and runs `olha` on the dialog made for the first refusal.
    void Aplica(const std::function<void(TReconcileErrorForm &)> &olha)
    {
        int chamadas = 0;
        cds->OnReconcileError = [&](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                    TReconcileAction &a) {
            ++chamadas;
            TReconcileErrorForm form(d, k, e);
            olha(form);
            a = raSkip;
        };
        cds->ApplyUpdates(-1);
        QCOMPARE(chamadas, 1);
    }
};

QStringList Titulos(const QTableWidget *g)
{
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c)
        t << g->item(0, c)->text();
    return t;
}

QStringList Linha(const QTableWidget *g, int linha)
{
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c)
        t << (g->item(linha, c) ? g->item(linha, c)->text() : QString());
    return t;
}

QStringList Acoes(const TReconcileErrorForm &f)
{
    QStringList t;
    for (const QRadioButton *r : f.ActionGroup->findChildren<QRadioButton *>())
        t << r->text();
    return t;
}

} // namespace

class TestReconcileError : public QObject
{
    Q_OBJECT
private slots:
    void changedRowWithConflict()
    {
        TModulo m;
        QVERIFY(m.cds->Locate(QStringLiteral("ID"), 1));
        m.cds->Edit();
        m.cds->FieldByName(QStringLiteral("QTD"))->SetAsInteger(6);
        m.cds->Post();
        // Another writer changed the row meanwhile.
        m.conn->ExecuteDirect(QStringLiteral("update T_PECA set QTD = 7 where ID = 1"));

        m.Aplica([](TReconcileErrorForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Problema na alteração - cdsPeca"));
            QCOMPARE(f.UpdateType->text(), QStringLiteral("Alteração"));
            QCOMPARE(Titulos(f.UpdateData), (QStringList{"Nome do Campo", "Alteração Valor",
                                                         "Valor Conflitante", "Valor Original"}));
            QCOMPARE(f.FNewColIdx, 1);
            QCOMPARE(f.FCurColIdx, 2);
            QCOMPARE(f.FOldColIdx, 3);
            QVERIFY(f.ConflictsOnly->isEnabled());
            QVERIFY(f.ConflictsOnly->isChecked());
            QVERIFY(f.ChangedOnly->isEnabled());
            QVERIFY(!f.ActionGroup->isVisibleTo(&f));
            QCOMPARE(Acoes(f), (QStringList{"Ignorar", "Cancelar", "Corrigir", "Reler", "Unir"}));
            QCOMPARE(f.Action(), raSkip);

            f.show();
            // Only the field in conflict.
            QCOMPARE(f.UpdateData->rowCount(), 2);
            QCOMPARE(Linha(f.UpdateData, 1), (QStringList{"QTD", "6", "7", "5"}));

            // Everything, unchanged fields showing no new value.
            f.ConflictsOnly->click();
            QCOMPARE(f.UpdateData->rowCount(), 4);
            QCOMPARE(Linha(f.UpdateData, 2),
                     (QStringList{"NOME", "<Não Modificado>", "<Não Modificado>", "Filtro"}));

            // Changed only: the unchanged fields go.
            f.ChangedOnly->click();
            QCOMPARE(f.UpdateData->rowCount(), 2);
            QCOMPARE(Linha(f.UpdateData, 1).at(0), QStringLiteral("QTD"));
        });
    }

    void refusedInsertAndDelete()
    {
        TModulo m;
        m.cds->Append();
        m.cds->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Correia"));
        m.cds->Post();
        m.Aplica([](TReconcileErrorForm &f) {
            QCOMPARE(f.UpdateType->text(), QStringLiteral("Inclusão"));
            QCOMPARE(Titulos(f.UpdateData), (QStringList{"Nome do Campo", "Inclusão Valor"}));
            QVERIFY(!f.ConflictsOnly->isEnabled());
            QVERIFY(f.ChangedOnly->isEnabled());
            QCOMPARE(Acoes(f), (QStringList{"Ignorar", "Cancelar", "Corrigir"}));
            QVERIFY2(f.ErrorMsg->toPlainText().contains(QStringLiteral("inclusão recusada")),
                     qPrintable(f.ErrorMsg->toPlainText()));
            f.show();
            QCOMPARE(Linha(f.UpdateData, 2), (QStringList{"NOME", "Correia"}));
        });

        TModulo d;
        QVERIFY(d.cds->Locate(QStringLiteral("ID"), 2));
        d.cds->Delete();
        d.Aplica([](TReconcileErrorForm &f) {
            QCOMPARE(f.UpdateType->text(), QStringLiteral("Exclusão"));
            QCOMPARE(Titulos(f.UpdateData), (QStringList{"Nome do Campo", "Valor Original"}));
            QVERIFY(!f.ChangedOnly->isEnabled());
            f.show();
            QCOMPARE(Linha(f.UpdateData, 2), (QStringList{"NOME", "Vela"}));
        });
    }

    void okSkipsAnythingElseAborts_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("acao");
        QTest::newRow("OK") << true << int(raSkip);
        QTest::newRow("Cancelar") << false << int(raAbort);
    }
    void okSkipsAnythingElseAborts()
    {
        QFETCH(bool, ok);
        QFETCH(int, acao);
        TModulo m;
        m.cds->Append();
        m.cds->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
        m.cds->Post();

        TReconcileAction recebida = raMerge;
        m.cds->OnReconcileError = [&](TClientDataSet *d, EReconcileError &e, TUpdateKind k,
                                      TReconcileAction &a) {
            QTimer::singleShot(0, [ok] {
                QWidget *dlg = QApplication::activeModalWidget();
                QVERIFY(dlg);
                dlg->findChild<QPushButton *>(ok ? QStringLiteral("OKBtn")
                                                 : QStringLiteral("CancelBtn"))
                    ->click();
            });
            a = TrataErroReconciliacao(d, k, e);
            recebida = a;
        };
        m.cds->ApplyUpdates(-1);
        QCOMPARE(int(recebida), acao);
        QCOMPARE(m.cds->ChangeCount(), 1); // skip and abort both leave the change pending
    }
};

OMBRIL_TEST(TestReconcileError)
#include "tst_ReconcileError.moc"
