/*
 * Checks the client dataset's read-and-apply cycle against a real SQLite file. TClientDataSet
 * finds the TDataSetProvider by name through TLocalConnection, and the provider reads through a
 * TSQLDataSet on the connection. Edits go into a change log. ApplyUpdates sends them as a delta in
 * the order they were made and returns the number of rows that failed; OnReconcileError decides
 * what happens to each failed row. Module rebuilds the whole chain in a temporary directory for
 * each test, and triggers created on the connection make the database refuse chosen rows. The
 * tests also cover key flags, update modes, transactions, finding the table name, command text,
 * params and refresh.
 */
#include "EDatabaseError.h"
#include "TClientDataSet.h"
#include "TDataSetProvider.h"
#include "TField.h"
#include "TLocalConnection.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TestRegistry.h"
#include "Variants.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

// A module with a SQLite file holding GER_IMPRESSORA (EMPRESA, IMPRESSORA,
// NOME, VALOR NUMERIC(12,2)) and rows (1,1,'A',1.50), (1,2,'B',2.00),
// (1,3,'C',3.25); the provider "dspImpressora" reads it; the client dataset
// "cdsImpressora" is bound to it through a local connection.
struct Module {
    // Members are destroyed in reverse order, so owner and every component it parents are
    // destroyed before dir removes the database file.
    QTemporaryDir dir;
    // Parent of every component below; the raw pointers are never deleted on their own.
    QObject owner;
    TSQLiteConnection *conn = nullptr;
    TSQLDataSet *sds = nullptr;
    TDataSetProvider *dsp = nullptr;
    TLocalConnection *local = nullptr;
    TClientDataSet *cds = nullptr;

    // The default read orders by IMPRESSORA, so record order matches the keys 1, 2 and 3. Tests
    // pass another select to change what the provider reads.
    explicit Module(
        const QString &select = QStringLiteral("select * from GER_IMPRESSORA order by IMPRESSORA"))
    {
        conn = new TSQLiteConnection(&owner);
        conn->SetDatabase(dir.filePath(QStringLiteral("ombril.db")));
        conn->Open();
        conn->ExecuteDirect(QStringLiteral(
            "create table GER_IMPRESSORA (EMPRESA INTEGER not null, IMPRESSORA INTEGER not null, "
            "NOME VARCHAR(30), VALOR NUMERIC(12,2), primary key (EMPRESA, IMPRESSORA))"));
        conn->ExecuteDirect(QStringLiteral(
            "insert into GER_IMPRESSORA values (1,1,'A',1.50), (1,2,'B',2.00), (1,3,'C',3.25)"));
        sds = new TSQLDataSet(&owner);
        sds->SetSQLConnection(conn);
        sds->SetCommandText(select);
        dsp = new TDataSetProvider(&owner);
        // The client dataset finds this provider by object name, which must equal its
        // ProviderName.
        dsp->setObjectName(QStringLiteral("dspImpressora"));
        dsp->SetDataSet(sds);
        local = new TLocalConnection(&owner);
        cds = new TClientDataSet(&owner);
        cds->SetName(QStringLiteral("cdsImpressora"));
        cds->SetRemoteServer(local);
        cds->SetProviderName(QStringLiteral("dspImpressora"));
    }

    // NOME of the stored rows in key order, "-" for a missing row.
    QStringList StoredNames()
    {
        // Reads straight from the connection, not through the client dataset, so the result shows
        // what was actually stored.
        auto c = conn->OpenCursor(
            QStringLiteral("select NOME from GER_IMPRESSORA order by IMPRESSORA"), nullptr);
        QStringList out;
        while (c->Next())
            out << c->Value(0).toString();
        return out;
    }

    void SetName(int impressora, const QString &nome)
    {
        // On failure QVERIFY returns from this helper only, not from the calling test. Each call
        // adds one modification to the change log.
        QVERIFY(cds->Locate(QStringLiteral("IMPRESSORA"), impressora));
        cds->Edit();
        cds->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
        cds->Post();
    }
};

// Values captured inside the reconcile handler, to be checked after ApplyUpdates returns.
struct Seen {
    int calls = 0;
    QString message;
    TUpdateKind kind = ukModify;
    QVariant oldNome, newNome, curNome, newValor, curValor, valueNome;
};

} // namespace

class TestDataSetApply : public QObject
{
    Q_OBJECT
private slots:
    void openThroughProvider()
    {
        Module m;
        m.cds->Open();
        QCOMPARE(m.cds->RecordCount(), 3);
        QCOMPARE(m.cds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));
        QCOMPARE(m.cds->FieldByName(QStringLiteral("VALOR"))->DataType(), ftFMTBcd);
        QCOMPARE(m.cds->FieldByName(QStringLiteral("VALOR"))->AsBCD(), TBcd::FromString(u"1.5"));
        // Key flags come from the table's primary key, and Required comes from its not null.
        QVERIFY(m.cds->FieldByName(QStringLiteral("EMPRESA"))->ProviderFlags() & pfInKey);
        QVERIFY(m.cds->FieldByName(QStringLiteral("IMPRESSORA"))->ProviderFlags() & pfInKey);
        QVERIFY(!(m.cds->FieldByName(QStringLiteral("NOME"))->ProviderFlags() & pfInKey));
        QVERIFY(m.cds->FieldByName(QStringLiteral("EMPRESA"))->Required());
    }

    void changeLogRoundTrip()
    {
        Module m;
        m.cds->Open();
        m.SetName(2, QStringLiteral("B2"));
        m.cds->Append();
        m.cds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        m.cds->FieldByName(QStringLiteral("IMPRESSORA"))->SetAsInteger(4);
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("D"));
        m.cds->Post();
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 1));
        m.cds->Delete();
        // Three changes are pending: a modification, an insertion and a deletion.
        QCOMPARE(m.cds->ChangeCount(), 3);

        const TDataPacket delta = m.cds->Delta();
        QCOMPARE(int(delta.Rows.size()), 3);
        // Delta rows follow the order the changes were made. Original[2] is NOME, the third
        // column, before the edit.
        QCOMPARE(delta.Rows[0].Status, usModified);
        QCOMPARE(delta.Rows[1].Status, usInserted);
        QCOMPARE(delta.Rows[2].Status, usDeleted);
        QCOMPARE(delta.Rows[0].Original[2].toString(), QStringLiteral("B"));

        // -1 puts no limit on errors. With none, everything is applied and merged into the data.
        QCOMPARE(m.cds->ApplyUpdates(-1), 0);
        QCOMPARE(m.cds->ChangeCount(), 0);
        // Printer 1 was deleted, 2 renamed to B2, 3 unchanged and 4 added, giving B2, C, D.
        QCOMPARE(m.StoredNames(), (QStringList{"B2", "C", "D"}));
        // After the merge the originals are the applied values.
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 2));
        QCOMPARE(m.cds->FieldByName(QStringLiteral("NOME"))->OldValue().toString(),
                 QStringLiteral("B2"));
    }

    // A key freed by a delete and taken by an insert that stands before it:
    // the changes go to the provider in the order they were made, also
    // after the rows went through a packet.
    void keyTakenAgainAfterAPacket()
    {
        Module m;
        m.cds->Open();
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 2));
        m.cds->Delete();
        m.cds->First();
        m.cds->Insert();
        m.cds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        m.cds->FieldByName(QStringLiteral("IMPRESSORA"))->SetAsInteger(2);
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("B2"));
        m.cds->Post();
        // The rows, with their pending changes, go out as a packet and come back in. The insert
        // sits before the deleted row, yet the delete of key 2 must reach the database first or
        // the insert would break the primary key.
        m.cds->SetData(m.cds->Data());
        QCOMPARE(m.cds->ApplyUpdates(0), 0);
        QCOMPARE(m.cds->ChangeCount(), 0);
        QCOMPARE(m.StoredNames(), (QStringList{"A", "B2", "C"}));
    }

    void applyWithoutChangesCallsNothing()
    {
        Module m;
        m.cds->Open();
        m.conn->Close(); // an apply that reached the provider would fail now
        QCOMPARE(m.cds->ApplyUpdates(0), 0);
    }

    void triggerRefusesOneRow()
    {
        Module m;
        // This trigger refuses an update only when it reaches printer 2.
        m.conn->ExecuteDirect(QStringLiteral(
            "create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA when NEW.IMPRESSORA = 2 "
            "begin select raise(abort, 'impressora 2 bloqueada'); end"));
        m.cds->Open();
        m.SetName(1, QStringLiteral("A1"));
        m.SetName(2, QStringLiteral("B1"));
        m.SetName(3, QStringLiteral("C1"));
        Seen seen;
        m.cds->OnReconcileError = [&seen](TClientDataSet *ds, EReconcileError &e, TUpdateKind kind,
                                          TReconcileAction &action) {
            ++seen.calls;
            seen.message = e.Message();
            seen.kind = kind;
            seen.oldNome = ds->FieldByName(QStringLiteral("NOME"))->OldValue();
            seen.newNome = ds->FieldByName(QStringLiteral("NOME"))->NewValue();
            seen.curNome = ds->FieldByName(QStringLiteral("NOME"))->CurValue();
            seen.newValor = ds->FieldByName(QStringLiteral("VALOR"))->NewValue();
            // The handler is given raSkip as the default action.
            QCOMPARE(action, raSkip);
        };
        // With no limit the other two rows are written and the call returns one error.
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QCOMPARE(seen.calls, 1);
        QCOMPARE(seen.message, QStringLiteral("impressora 2 bloqueada"));
        QCOMPARE(seen.kind, ukModify);
        QCOMPARE(seen.oldNome, QVariant(QStringLiteral("B")));
        QCOMPARE(seen.newNome, QVariant(QStringLiteral("B1")));
        QVERIFY(VarIsEmpty(seen.newValor)); // not changed by the client
        QVERIFY(VarIsEmpty(seen.curNome));  // the database still holds the original
        // Rows 1 and 3 went through; row 2 stays pending with its new value.
        QCOMPARE(m.StoredNames(), (QStringList{"A1", "B", "C1"}));
        QCOMPARE(m.cds->ChangeCount(), 1);
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 2));
        QCOMPARE(m.cds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B1"));
        QCOMPARE(m.cds->UpdateStatus(), usModified);
    }

    void maxErrorsUndoesTheWholeApply()
    {
        Module m;
        m.conn->ExecuteDirect(QStringLiteral(
            "create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA when NEW.IMPRESSORA = 2 "
            "begin select raise(abort, 'impressora 2 bloqueada'); end"));
        m.cds->Open();
        m.SetName(1, QStringLiteral("A1"));
        m.SetName(2, QStringLiteral("B1"));
        m.SetName(3, QStringLiteral("C1"));
        int calls = 0;
        m.cds->OnReconcileError = [&calls](TClientDataSet *, EReconcileError &, TUpdateKind,
                                           TReconcileAction &) { ++calls; };
        // With 0 errors allowed, the first refusal undoes every write of this apply.
        QCOMPARE(m.cds->ApplyUpdates(0), 1);
        QCOMPARE(calls, 1);
        QCOMPARE(m.StoredNames(), (QStringList{"A", "B", "C"})); // nothing applied
        QCOMPARE(m.cds->ChangeCount(), 3);                       // nothing merged
        // Once the refusal goes away, the same changes apply.
        m.conn->ExecuteDirect(QStringLiteral("drop trigger TRG_BLOQUEIO"));
        QCOMPARE(m.cds->ApplyUpdates(0), 0);
        QCOMPARE(m.StoredNames(), (QStringList{"A1", "B1", "C1"}));
    }

    void modulesApplyAfterEachPostAndDelete()
    {
        // The modules' handlers: apply right after a post (back to edit when
        // refused) and after a delete (undo when refused).
        Module m;
        m.conn->ExecuteDirect(QStringLiteral(
            "create trigger TRG_UPD before update on GER_IMPRESSORA when NEW.NOME = 'proibido' "
            "begin select raise(abort, 'nome proibido'); end"));
        m.conn->ExecuteDirect(QStringLiteral(
            "create trigger TRG_DEL before delete on GER_IMPRESSORA when OLD.IMPRESSORA = 1 "
            "begin select raise(abort, 'em uso'); end"));
        m.cds->Open();
        // AfterPost applies at once and reopens the edit when refused; AfterDelete applies and
        // cancels the pending changes when refused, which brings the row back.
        m.cds->AfterPost = [](TDataSet *d) {
            if (static_cast<TClientDataSet *>(d)->ApplyUpdates(-1) > 0)
                d->Edit();
        };
        m.cds->AfterDelete = [](TDataSet *d) {
            if (static_cast<TClientDataSet *>(d)->ApplyUpdates(-1) > 0)
                d->CancelUpdates();
        };
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 2));
        m.cds->Edit();
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("proibido"));
        m.cds->Post();
        QCOMPARE(m.cds->State(), dsEdit); // back for the user to correct
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("liberado"));
        m.cds->Post();
        QCOMPARE(m.cds->State(), dsBrowse);
        // The second post passes, so nothing remains pending.
        QCOMPARE(m.cds->ChangeCount(), 0);
        QCOMPARE(m.StoredNames(), (QStringList{"A", "liberado", "C"}));

        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 1));
        m.cds->Delete();
        QCOMPARE(m.cds->RecordCount(), 3); // refused: the row came back
        QCOMPARE(m.cds->ChangeCount(), 0);
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 3));
        m.cds->Delete();
        QCOMPARE(m.cds->RecordCount(), 2);
        QCOMPARE(m.StoredNames(), (QStringList{"A", "liberado"}));
    }

    void triggerRollingBackEverything()
    {
        Module m;
        // raise(rollback) ends the transaction inside SQLite itself. The apply must notice that
        // and leave no transaction open and nothing written, even with no error limit.
        m.conn->ExecuteDirect(QStringLiteral(
            "create trigger TRG_DESFAZ before update on GER_IMPRESSORA when NEW.IMPRESSORA = 2 "
            "begin select raise(rollback, 'tudo desfeito'); end"));
        m.cds->Open();
        m.SetName(1, QStringLiteral("A1"));
        m.SetName(2, QStringLiteral("B1"));
        m.SetName(3, QStringLiteral("C1"));
        QString message;
        m.cds->OnReconcileError = [&message](TClientDataSet *, EReconcileError &e, TUpdateKind,
                                             TReconcileAction &) { message = e.Message(); };
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QCOMPARE(message, QStringLiteral("tudo desfeito"));
        QVERIFY(!m.conn->InTransaction());
        QCOMPARE(m.StoredNames(), (QStringList{"A", "B", "C"}));
        QCOMPARE(m.cds->ChangeCount(), 3);
    }

    void abortStopsReconciling()
    {
        Module m;
        m.conn->ExecuteDirect(QStringLiteral(
            "create trigger TRG_BLOQUEIO before update on GER_IMPRESSORA when NEW.IMPRESSORA > 1 "
            "begin select raise(abort, 'bloqueada'); end"));
        m.cds->Open();
        m.SetName(2, QStringLiteral("B1"));
        m.SetName(3, QStringLiteral("C1"));
        int calls = 0;
        m.cds->OnReconcileError = [&calls](TClientDataSet *, EReconcileError &, TUpdateKind,
                                           TReconcileAction &action) {
            ++calls;
            action = raAbort;
        };
        // The handler runs once, yet the call returns 2 and both changes stay pending.
        QCOMPARE(m.cds->ApplyUpdates(-1), 2);
        QCOMPARE(calls, 1);
        QCOMPARE(m.cds->ChangeCount(), 2);
    }

    void conflictActions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("shown");     // NOME in the dataset afterwards
        QTest::addColumn<int>("pending");       // ChangeCount afterwards
        QTest::addColumn<QString>("secondTry"); // NOME stored after a second apply
        // Another user changed NOME of printer 1 from 'A' to 'X'; this client
        // changed it to 'Y'.
        QTest::newRow("skip") << int(raSkip) << "Y" << 1 << "X";
        // Traced: skip keeps Y pending, and the second apply, without a handler, is refused again,
        // so X stays. Cancel restores A with nothing pending. Refresh shows X from the database.
        // Merge keeps Y, and the second apply writes it. Correct sets Z, which the second apply
        // cannot write either.
        QTest::newRow("cancel") << int(raCancel) << "A" << 0 << "X";
        QTest::newRow("refresh") << int(raRefresh) << "X" << 0 << "X";
        QTest::newRow("merge") << int(raMerge) << "Y" << 1 << "Y";
        QTest::newRow("correct") << int(raCorrect) << "Z" << 1 << "X";
    }
    void conflictActions()
    {
        QFETCH(int, action);
        QFETCH(QString, shown);
        QFETCH(int, pending);
        QFETCH(QString, secondTry);
        Module m;
        m.cds->Open();
        // Changed behind the client's back after Open, so the client's original A no longer
        // matches the stored row.
        m.conn->ExecuteDirect(
            QStringLiteral("update GER_IMPRESSORA set NOME = 'X' where IMPRESSORA = 1"));
        m.SetName(1, QStringLiteral("Y"));
        Seen seen;
        m.cds->OnReconcileError = [&seen, action](TClientDataSet *ds, EReconcileError &e,
                                                  TUpdateKind, TReconcileAction &a) {
            ++seen.calls;
            seen.message = e.Message();
            TField *nome = ds->FieldByName(QStringLiteral("NOME"));
            seen.curNome = nome->CurValue();
            seen.oldNome = nome->OldValue();
            seen.curValor = ds->FieldByName(QStringLiteral("VALOR"))->CurValue();
            // Only the correct row sets a new value, as a handler would to fix the row before it
            // is sent again.
            if (action == raCorrect)
                nome->SetNewValue(QStringLiteral("Z"));
            a = TReconcileAction(action);
        };
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QCOMPARE(seen.calls, 1);
        QCOMPARE(seen.message,
                 QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
        QCOMPARE(seen.curNome, QVariant(QStringLiteral("X")));
        QCOMPARE(seen.oldNome, QVariant(QStringLiteral("A")));
        QVERIFY(VarIsEmpty(seen.curValor)); // same as the original: nothing to tell
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 1));
        QCOMPARE(m.cds->FieldByName(QStringLiteral("NOME"))->AsString(), shown);
        QCOMPARE(m.cds->ChangeCount(), pending);

        // The second apply runs without a handler; only what ends up stored is checked.
        m.cds->OnReconcileError = nullptr;
        m.cds->ApplyUpdates(-1);
        QCOMPARE(m.StoredNames().value(0), secondTry);
    }

    void insertKeyViolation()
    {
        Module m;
        m.cds->Open();
        m.cds->Append();
        m.cds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        // The key (1,3) already belongs to row C, so the insert breaks the primary key.
        m.cds->FieldByName(QStringLiteral("IMPRESSORA"))->SetAsInteger(3);
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("outra"));
        m.cds->Post();
        Seen seen;
        m.cds->OnReconcileError = [&seen](TClientDataSet *ds, EReconcileError &e, TUpdateKind kind,
                                          TReconcileAction &a) {
            ++seen.calls;
            seen.kind = kind;
            seen.message = e.Message();
            seen.oldNome = ds->FieldByName(QStringLiteral("NOME"))->OldValue();
            seen.newNome = ds->FieldByName(QStringLiteral("NOME"))->NewValue();
            seen.curNome = ds->FieldByName(QStringLiteral("NOME"))->CurValue();
            seen.newValor = ds->FieldByName(QStringLiteral("VALOR"))->NewValue();
            a = raCancel;
        };
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QCOMPARE(seen.kind, ukInsert);
        QVERIFY(seen.message.contains(QStringLiteral("UNIQUE")));
        QVERIFY(VarIsEmpty(seen.oldNome));
        QCOMPARE(seen.newNome, QVariant(QStringLiteral("outra")));
        QVERIFY(VarIsNull(seen.newValor));                     // inserted as null: assigned, null
        // CurValue reads the row that already holds the key.
        QCOMPARE(seen.curNome, QVariant(QStringLiteral("C"))); // the row holding the key
        QCOMPARE(m.cds->RecordCount(), 3);                     // cancelled insert is gone
        QCOMPARE(m.cds->ChangeCount(), 0);
    }

    void deleteOfAVanishedRow()
    {
        Module m;
        m.cds->Open();
        // The row is gone from the database before the client deletes it, so the delete finds
        // nothing to remove.
        m.conn->ExecuteDirect(QStringLiteral("delete from GER_IMPRESSORA where IMPRESSORA = 3"));
        QVERIFY(m.cds->Locate(QStringLiteral("IMPRESSORA"), 3));
        m.cds->Delete();
        Seen seen;
        m.cds->OnReconcileError = [&seen](TClientDataSet *ds, EReconcileError &, TUpdateKind kind,
                                          TReconcileAction &a) {
            ++seen.calls;
            seen.kind = kind;
            seen.curNome = ds->FieldByName(QStringLiteral("NOME"))->CurValue();
            seen.newNome = ds->FieldByName(QStringLiteral("NOME"))->NewValue();
            seen.valueNome = ds->FieldByName(QStringLiteral("NOME"))->Value();
            a = raCancel;
        };
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QCOMPARE(seen.kind, ukDelete);
        QVERIFY(VarIsEmpty(seen.curNome));
        QVERIFY(VarIsEmpty(seen.newNome));
        // Value still shows the deleted row, while CurValue and NewValue are empty.
        QCOMPARE(seen.valueNome, QVariant(QStringLiteral("C")));
        QCOMPARE(m.cds->RecordCount(), 3); // the cancelled delete brought it back
    }

    void ambiguousRowIsRefused()
    {
        // No primary key and two equal rows: an update would hit both.
        Module m;
        m.conn->ExecuteDirect(QStringLiteral("create table SEM_CHAVE (A INTEGER, B VARCHAR(5))"));
        m.conn->ExecuteDirect(QStringLiteral("insert into SEM_CHAVE values (1,'x'), (1,'x')"));
        // The provider now reads the keyless table; it is set before Open.
        m.sds->SetCommandText(QStringLiteral("select * from SEM_CHAVE"));
        m.cds->Open();
        m.cds->Edit();
        m.cds->FieldByName(QStringLiteral("B"))->SetAsString(QStringLiteral("y"));
        m.cds->Post();
        QString message;
        m.cds->OnReconcileError = [&message](TClientDataSet *, EReconcileError &e, TUpdateKind,
                                             TReconcileAction &) { message = e.Message(); };
        // The update would match two equal rows, so it is refused; the message names the count,
        // and both rows keep 'x'.
        QCOMPARE(m.cds->ApplyUpdates(-1), 1);
        QVERIFY(message.contains(QStringLiteral("2 registros")));
        auto c = m.conn->OpenCursor(QStringLiteral("select count(*) from SEM_CHAVE where B = 'x'"),
                                    nullptr);
        QVERIFY(c->Next());
        QCOMPARE(c->Value(0).toInt(), 2);
    }

    void keyOnlyModeIgnoresOtherChanges()
    {
        Module m;
        // The WHERE clause then uses only the key, so VALOR changed by someone else causes no
        // conflict.
        m.dsp->SetUpdateMode(upWhereKeyOnly);
        m.cds->Open();
        m.conn->ExecuteDirect(
            QStringLiteral("update GER_IMPRESSORA set VALOR = 9 where IMPRESSORA = 1"));
        m.SetName(1, QStringLiteral("Y"));
        QCOMPARE(m.cds->ApplyUpdates(-1), 0);
        QCOMPARE(m.StoredNames().value(0), QStringLiteral("Y"));
    }

    void applyJoinsAnOpenTransaction()
    {
        Module m;
        m.cds->Open();
        // The apply joins this transaction and leaves it open, so the rollback undoes the write.
        m.conn->StartTransaction();
        m.SetName(1, QStringLiteral("T"));
        QCOMPARE(m.cds->ApplyUpdates(-1), 0);
        QVERIFY(m.conn->InTransaction());
        QCOMPARE(m.StoredNames().value(0), QStringLiteral("T"));
        m.conn->Rollback();
        QCOMPARE(m.StoredNames().value(0), QStringLiteral("A"));
    }

    void computedColumnsAreLeftOut()
    {
        // GRITO is an expression, and order by 2 means IMPRESSORA.
        Module m(QStringLiteral("select EMPRESA, IMPRESSORA, NOME, NOME || '!' as GRITO from "
                                "GER_IMPRESSORA order by 2"));
        m.cds->Open();
        QCOMPARE(m.cds->FieldByName(QStringLiteral("GRITO"))->AsString(), QStringLiteral("A!"));
        m.cds->Edit();
        m.cds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("N"));
        // The value given to GRITO is not written; the apply succeeds because that column is left
        // out of the write.
        m.cds->FieldByName(QStringLiteral("GRITO"))->SetAsString(QStringLiteral("N!"));
        m.cds->Post();
        QCOMPARE(m.cds->ApplyUpdates(0), 0);
        QCOMPARE(m.StoredNames().value(0), QStringLiteral("N"));
    }

    void tableNameFromOnGetTableName()
    {
        // The read is a subquery, so there is no table name after FROM.
        Module m(
            QStringLiteral("select * from (select * from GER_IMPRESSORA) order by IMPRESSORA"));
        m.cds->Open();
        m.SetName(1, QStringLiteral("Q"));
        // No table after FROM: the provider cannot tell where to write.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m.cds->ApplyUpdates(-1));
        // The failed apply throws and keeps the change pending.
        QCOMPARE(m.cds->ChangeCount(), 1);
        // The handler supplies the table name, and the same change then applies.
        m.dsp->OnGetTableName = [](QObject *, TDataSet *, QString &table) {
            table = QStringLiteral("GER_IMPRESSORA");
        };
        QCOMPARE(m.cds->ApplyUpdates(-1), 0);
        QCOMPARE(m.StoredNames().value(0), QStringLiteral("Q"));
    }

    // The table the changes go to is the one the read names, read as the
    // database reads it; GER_OUTRA holds the same rows, so a change sent to
    // it would find its row there.
    void tableNameAsTheDatabaseReadsIt_data()
    {
        // Each read names GER_IMPRESSORA in a different quoted form, or hides GER_OUTRA in a
        // comment. The check on GER_OUTRA proves the change did not go there.
        QTest::addColumn<QString>("leitura");
        QTest::newRow("a text") << "select * from 'GER_IMPRESSORA'";
        QTest::newRow("a quoted name") << "select * from \"GER_IMPRESSORA\"";
        QTest::newRow("a bracketed name") << "select * from [GER_IMPRESSORA]";
        QTest::newRow("schema and a text") << "select * from main.'GER_IMPRESSORA'";
        QTest::newRow("both texts") << "select * from 'main'.'GER_IMPRESSORA'";
        QTest::newRow("another table in a block comment")
            << "select * /* from GER_OUTRA */ from GER_IMPRESSORA";
        QTest::newRow("another table in a line comment")
            << "select * -- from GER_OUTRA\nfrom GER_IMPRESSORA";
    }
    void tableNameAsTheDatabaseReadsIt()
    {
        QFETCH(QString, leitura);
        Module m(leitura + QStringLiteral(" order by IMPRESSORA"));
        m.conn->ExecuteDirect(QStringLiteral(
            "create table GER_OUTRA (EMPRESA INTEGER not null, IMPRESSORA INTEGER not null, "
            "NOME VARCHAR(30), VALOR NUMERIC(12,2), primary key (EMPRESA, IMPRESSORA))"));
        m.conn->ExecuteDirect(QStringLiteral("insert into GER_OUTRA select * from GER_IMPRESSORA"));
        m.cds->Open();
        m.SetName(1, QStringLiteral("Q"));
        try {
            // A thrown error becomes a test failure that shows its message.
            QCOMPARE(m.cds->ApplyUpdates(-1), 0);
        } catch (const EDatabaseError &e) {
            QFAIL(qPrintable(e.Message()));
        }
        QCOMPARE(m.StoredNames(), (QStringList{"Q", "B", "C"}));
        auto c = m.conn->OpenCursor(
            QStringLiteral("select NOME from GER_OUTRA where IMPRESSORA = 1"), nullptr);
        QVERIFY(c->Next());
        QCOMPARE(c->Value(0).toString(), QStringLiteral("A"));
    }

    void commandTextAndParams()
    {
        Module m;
        m.cds->SetCommandText(
            QStringLiteral("select * from GER_IMPRESSORA where IMPRESSORA >= :MINIMO"));
        // One param is found in the command text, and the lookup ignores case (minimo and MINIMO).
        QCOMPARE(m.cds->Params().Count(), 1);
        m.cds->Params().ParamByName(QStringLiteral("minimo"))->SetAsInteger(2);
        // The provider takes no command text unless it allows it.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m.cds->Open());
        m.dsp->SetOptions(poAllowCommandText);
        m.cds->Open();
        // IMPRESSORA >= 2 gives 2 rows; after the param changes to 3, reopening gives 1, so the
        // params go out again on each Open.
        QCOMPARE(m.cds->RecordCount(), 2);
        m.cds->Close();
        m.cds->Params().ParamByName(QStringLiteral("MINIMO"))->SetAsInteger(3);
        m.cds->Open();
        QCOMPARE(m.cds->RecordCount(), 1);
    }

    void refreshRefusesPendingChanges()
    {
        Module m;
        m.cds->Open();
        m.conn->ExecuteDirect(
            QStringLiteral("update GER_IMPRESSORA set NOME = 'R' where IMPRESSORA = 2"));
        m.cds->SetRecNo(2);
        TField *nome = m.cds->FieldByName(QStringLiteral("NOME"));
        // Refresh reloads from the database and keeps both the record position and the same field
        // objects.
        m.cds->Refresh();
        QCOMPARE(m.cds->RecNo(), 2);
        QCOMPARE(nome, m.cds->FieldByName(QStringLiteral("NOME"))); // same field object
        QCOMPARE(nome->AsString(), QStringLiteral("R"));
        m.SetName(1, QStringLiteral("x"));
        // With a change pending, Refresh throws instead of dropping the change.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m.cds->Refresh());
    }

    void providerFoundAmongSiblings()
    {
        Module m;
        m.cds->SetRemoteServer(nullptr);
        // With no remote server, the provider is looked up by name among the components of the
        // same owner.
        m.cds->Open(); // the module's own provider of that name
        QCOMPARE(m.cds->RecordCount(), 3);
        m.cds->Close();
        m.cds->SetProviderName(QStringLiteral("dspNenhum"));
        // No component of that name exists, so Open throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m.cds->Open());
    }

    void executeAndFetchParams()
    {
        Module m;
        m.dsp->SetOptions(poAllowCommandText);
        m.cds->SetCommandText(
            QStringLiteral("update GER_IMPRESSORA set NOME = :N where IMPRESSORA = :I"));
        m.cds->Params().ParamByName(QStringLiteral("N"))->SetAsString(QStringLiteral("E"));
        m.cds->Params().ParamByName(QStringLiteral("I"))->SetAsInteger(3);
        // Execute returns the number of rows affected: one printer updated.
        QCOMPARE(m.cds->Execute(), 1);
        QCOMPARE(m.StoredNames().value(2), QStringLiteral("E"));
        m.cds->Params().Clear();
        // FetchParams rebuilds the params from the provider: N and I, in the order they appear in
        // the text.
        m.cds->FetchParams();
        QCOMPARE(m.cds->Params().Count(), 2);
        QCOMPARE(m.cds->Params()[0]->Name(), QStringLiteral("N"));
    }
};

OMBRIL_TEST(TestDataSetApply)
#include "tst_DataSetApply.moc"
