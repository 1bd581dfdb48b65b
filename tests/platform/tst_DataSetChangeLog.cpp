/*
 * Qt test cases for TDataSet's change log: how Post, Delete, Cancel, CancelUpdates and
 * MergeChangeLog record, fold and undo pending edits, what Delta and Data packets carry, and how
 * persistent fields bind to a packet. Most cases start from Brands(), a three-row dataset whose
 * log was merged, change it through SetDescricao or Append/Post, then check ChangeCount, the Delta
 * rows, OldValue/NewValue or the visible rows as printed by Rows. Packet cases move rows into a
 * second TDataSet with SetData and compare its Delta with the source's through CompareRows.
 */
#include "EDatabaseError.h"
#include "TDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "Variants.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

// MARCA (key) and DESCRICAO, rows 1 'Ford', 2 'Fiat', 3 'VW', change log empty.
std::unique_ptr<TDataSet> Brands()
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("MARCA"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 20);
    ds->CreateDataSet();
    const char *names[] = {"Ford", "Fiat", "VW"};
    for (int i = 0; i < 3; ++i) {
        ds->Append();
        ds->FieldByName(QStringLiteral("MARCA"))->SetAsInteger(i + 1);
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromLatin1(names[i]));
        ds->Post();
    }
    // Merging turns the three appended rows into originals, so each test starts with ChangeCount
    // 0, and CancelUpdates goes back to Ford/Fiat/VW rather than to an empty dataset.
    ds->MergeChangeLog();
    // Puts the cursor on MARCA 1 so callers do not start on whatever row the last Post left
    // current.
    ds->First();
    return ds;
}

// Walks First to Eof printing MARCA=DESCRICAO per row, joined by spaces, e.g. "1=Ford 2=Fiat
// 3=VW"; a null DESCRICAO prints as nothing ("7="). It leaves the cursor at Eof, so callers
// reposition (Locate, SetRecNo) before editing again.
QString Rows(TDataSet *ds)
{
    QStringList out;
    ds->First();
    while (!ds->Eof()) {
        out << ds->FieldByName(QStringLiteral("MARCA"))->AsString() + u'=' +
                   ds->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
        ds->Next();
    }
    return out.join(u' ');
}

// Finds the row by key, so the edit lands on MARCA marca wherever the cursor was, and leaves the
// cursor on that row. A failed QVERIFY returns only from this helper, not from the calling test.
void SetDescricao(TDataSet *ds, int marca, const QString &d)
{
    QVERIFY(ds->Locate(QStringLiteral("MARCA"), marca));
    ds->Edit();
    ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(d);
    ds->Post();
}

// Two packets hold the same rows with the same statuses and values.
void CompareRows(const TDataPacket &a, const TDataPacket &b)
{
    // Sizes are compared first so that indexing b with a's row numbers stays in range.
    QCOMPARE(a.Rows.size(), b.Rows.size());
    for (size_t r = 0; r < a.Rows.size(); ++r) {
        QCOMPARE(a.Rows[r].Status, b.Rows[r].Status);
        QCOMPARE(a.Rows[r].Values, b.Rows[r].Values);
        QCOMPARE(a.Rows[r].Original, b.Rows[r].Original);
    }
}

// NaN never equals itself under ==, so two NaNs count as the same here; any other pair uses plain
// equality.
bool SameFloat(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) : a == b;
}

} // namespace

class TestDataSetChangeLog : public QObject
{
    Q_OBJECT
private slots:
    // Five edits on three rows: two to Fiat, an insert later edited, and a delete. Each row has
    // one log entry whose kind is fixed by its first change, and Delta lists them in the order the
    // rows were first changed.
    void deltaHoldsEachKindOnce()
    {
        auto ds = Brands();
        SetDescricao(ds.get(), 2, QStringLiteral("Fiat2"));
        SetDescricao(ds.get(), 2, QStringLiteral("Fiat3")); // same row again
        ds->Append();
        ds->FieldByName(QStringLiteral("MARCA"))->SetAsInteger(4);
        ds->Post();
        ds->Edit(); // an inserted row edited stays an insert
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("GM"));
        ds->Post();
        QVERIFY(ds->Locate(QStringLiteral("MARCA"), 3));
        ds->Delete();
        // Three, not five: repeated edits to one row fold into its single entry.
        QCOMPARE(ds->ChangeCount(), 3);

        const TDataPacket d = ds->Delta();
        QVERIFY(d.HasChangeLog);
        QCOMPARE(d.Fields.size(), 2);
        QCOMPARE(int(d.Rows.size()), 3);
        QCOMPARE(d.Rows[0].Status, usModified);
        QCOMPARE(d.Rows[0].Values[1], QVariant(QStringLiteral("Fiat3")));
        // Original keeps the value from before the first edit (Fiat), not the intermediate Fiat2.
        QCOMPARE(d.Rows[0].Original[1], QVariant(QStringLiteral("Fiat")));
        QCOMPARE(d.Rows[1].Status, usInserted);
        QCOMPARE(d.Rows[1].Values[1], QVariant(QStringLiteral("GM")));
        QVERIFY(d.Rows[1].Original.empty());
        QCOMPARE(d.Rows[2].Status, usDeleted);
        QCOMPARE(d.Rows[2].Original[1], QVariant(QStringLiteral("VW")));
    }

    // An inserted row deleted before being applied leaves no entry at all, and the three stored
    // rows are untouched.
    void insertThenDeleteLeavesNothing()
    {
        auto ds = Brands();
        ds->Append();
        ds->FieldByName(QStringLiteral("MARCA"))->SetAsInteger(9);
        ds->Post();
        // Post left the cursor on row 9, so Delete removes the new row.
        ds->Delete();
        QCOMPARE(ds->ChangeCount(), 0);
        QCOMPARE(ds->RecordCount(), 3);
    }

    // The deleted entry carries the value from before the edit (Ford), not the edited Ford2.
    void deleteOfAModifiedRowKeepsItsOriginal()
    {
        auto ds = Brands();
        SetDescricao(ds.get(), 1, QStringLiteral("Ford2"));
        ds->Delete();
        const TDataPacket d = ds->Delta();
        QCOMPARE(int(d.Rows.size()), 1);
        QCOMPARE(d.Rows[0].Status, usDeleted);
        QCOMPARE(d.Rows[0].Original[1], QVariant(QStringLiteral("Ford")));
    }

    void oldValueDuringEdit()
    {
        auto ds = Brands();
        SetDescricao(ds.get(), 1, QStringLiteral("Ford2"));
        // SetDescricao left the cursor on MARCA 1, so this edits that row a second time.
        ds->Edit();
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Ford3"));
        // Old is the stored original, New the value being typed.
        QCOMPARE(ds->FieldByName(QStringLiteral("DESCRICAO"))->OldValue(),
                 QVariant(QStringLiteral("Ford")));
        QCOMPARE(ds->FieldByName(QStringLiteral("DESCRICAO"))->NewValue(),
                 QVariant(QStringLiteral("Ford3")));
        // An unedited field still reports its stored value as OldValue.
        QCOMPARE(ds->FieldByName(QStringLiteral("MARCA"))->OldValue(), QVariant(1));
        ds->Cancel();
        // An appended row has no stored original, so OldValue is null for it.
        ds->Append();
        QVERIFY(VarIsNull(ds->FieldByName(QStringLiteral("DESCRICAO"))->OldValue()));
        ds->Cancel();
    }

    void cancelUpdatesRestoresEverything()
    {
        auto ds = Brands();
        SetDescricao(ds.get(), 1, QStringLiteral("X"));
        QVERIFY(ds->Locate(QStringLiteral("MARCA"), 2));
        ds->Delete();
        ds->Append();
        ds->FieldByName(QStringLiteral("MARCA"))->SetAsInteger(4);
        ds->Post();
        SetDescricao(ds.get(), 3, QStringLiteral("Y"));
        ds->Delete(); // modified, then deleted
        // One call undoes every kind at once, including a row modified and then deleted, and puts
        // rows back in their original order.
        ds->CancelUpdates();
        QCOMPARE(ds->ChangeCount(), 0);
        QCOMPARE(Rows(ds.get()), QStringLiteral("1=Ford 2=Fiat 3=VW"));
    }

    void mergeMakesChangesTheOriginals()
    {
        auto ds = Brands();
        SetDescricao(ds.get(), 1, QStringLiteral("X"));
        QVERIFY(ds->Locate(QStringLiteral("MARCA"), 2));
        ds->Delete();
        ds->MergeChangeLog();
        QCOMPARE(ds->ChangeCount(), 0);
        QCOMPARE(Rows(ds.get()), QStringLiteral("1=X 3=VW"));
        // After a merge the log is empty, so CancelUpdates has nothing to return to and the rows
        // stay as merged.
        ds->CancelUpdates(); // nothing left to undo
        QCOMPARE(Rows(ds.get()), QStringLiteral("1=X 3=VW"));
        QVERIFY(ds->Locate(QStringLiteral("MARCA"), 1));
        // The merged value X is now the row's original.
        QCOMPARE(ds->FieldByName(QStringLiteral("DESCRICAO"))->OldValue(),
                 QVariant(QStringLiteral("X")));
    }

    void cancelOnAfterCancelHandler()
    {
        // The usual handler: a cancelled edit also drops what is pending.
        auto ds = Brands();
        // Runs after every Cancel; ChangeCount is 1 here from the X edit, so the handler undoes it
        // even though the cancelled Edit changed nothing.
        ds->AfterCancel = [](TDataSet *d) {
            if (d->ChangeCount() > 0)
                d->CancelUpdates();
        };
        SetDescricao(ds.get(), 1, QStringLiteral("X"));
        ds->Edit();
        ds->Cancel();
        QCOMPARE(Rows(ds.get()), QStringLiteral("1=Ford 2=Fiat 3=VW"));
    }

    void withoutChangeLog()
    {
        auto ds = Brands();
        // With logging off, edits, deletes and inserts go straight into the rows and nothing can
        // be undone or sent as a delta.
        ds->SetLogChanges(false);
        SetDescricao(ds.get(), 1, QStringLiteral("X"));
        ds->Delete();
        ds->Append();
        ds->FieldByName(QStringLiteral("MARCA"))->SetAsInteger(7);
        ds->Post();
        QCOMPARE(ds->ChangeCount(), 0);
        // Row 1 is gone and row 7 has a null DESCRICAO, printed as nothing.
        QCOMPARE(Rows(ds.get()), QStringLiteral("2=Fiat 3=VW 7="));
        // Emptying leaves the dataset open and browsing, not closed.
        ds->EmptyDataSet();
        QVERIFY(ds->IsEmpty());
        QCOMPARE(ds->State(), dsBrowse);
    }

    void dataCopyKeepsPendingChanges()
    {
        auto ds = Brands();
        SetDescricao(ds.get(), 2, QStringLiteral("Fiat2"));
        QVERIFY(ds->Locate(QStringLiteral("MARCA"), 3));
        ds->Delete();

        TDataSet copy;
        // Data carries the pending log too: the copy has both changes, the deleted row is hidden,
        // and the modified row keeps its original.
        copy.SetData(ds->Data());
        QCOMPARE(copy.ChangeCount(), 2);
        QCOMPARE(Rows(&copy), QStringLiteral("1=Ford 2=Fiat2"));
        // Record numbers start at 1 here, so 2 is the Fiat2 row.
        copy.SetRecNo(2);
        QCOMPARE(copy.FieldByName(QStringLiteral("DESCRICAO"))->OldValue(),
                 QVariant(QStringLiteral("Fiat")));
        // Undo on the copy brings back the deleted VW row, which the packet carried while hidden.
        copy.CancelUpdates();
        QCOMPARE(Rows(&copy), QStringLiteral("1=Ford 2=Fiat 3=VW"));
        // A copy without pending changes has no change log and no deleted rows.
        ds->MergeChangeLog();
        // Once merged, the packet has no log and only the two live rows; the deleted one is not
        // carried.
        const TDataPacket p = ds->Data();
        QVERIFY(!p.HasChangeLog);
        QCOMPARE(int(p.Rows.size()), 2);
        // Setting an empty packet closes.
        copy.SetData(TDataPacket());
        QVERIFY(!copy.Active());
    }

    // The delta keeps the order the changes were made in through a packet:
    // the provider applies them in that order, and a key freed by a delete
    // may be taken again by a later insert that stands before it.
    void changeOrderSurvivesAPacket_data()
    {
        // Selects how the source packet is made: 0 Data, 1 TakeData, 2 TakeCompactData.
        QTest::addColumn<int>("how");
        QTest::newRow("Data then SetData") << 0;
        QTest::newRow("TakeData then SetData") << 1;
        QTest::newRow("TakeCompactData then SetData") << 2;
    }
    void changeOrderSurvivesAPacket()
    {
        QFETCH(int, how);
        auto ds = Brands();
        QVERIFY(ds->Locate(QStringLiteral("MARCA"), 2));
        ds->Delete();
        ds->First();
        // Insert at the first row puts the new MARCA 2 ahead of MARCA 1, so in row order it stands
        // before the deleted MARCA 2.
        ds->Insert(); // before MARCA 1, in natural order before the deleted row
        ds->FieldByName(QStringLiteral("MARCA"))->SetAsInteger(2);
        ds->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Fiat novo"));
        ds->Post();
        SetDescricao(ds.get(), 1, QStringLiteral("Ford2"));
        // Delta lists delete, insert, modify: the order the changes were made, not the order of
        // rows.
        const TDataPacket before = ds->Delta();
        QCOMPARE(int(before.Rows.size()), 3);
        QCOMPARE(before.Rows[0].Status, usDeleted);
        QCOMPARE(before.Rows[1].Status, usInserted);
        QCOMPARE(before.Rows[2].Status, usModified);

        TDataSet copy;
        copy.SetData(how == 0 ? ds->Data() : how == 1 ? ds->TakeData() : ds->TakeCompactData());
        CompareRows(copy.Delta(), before);
        // CompareRows returns only from itself on failure, so this stops the test before the later
        // checks.
        QVERIFY(!QTest::currentTestFailed());
        // The inserted row is first in visible order; the deleted row is hidden.
        QCOMPARE(Rows(&copy), QStringLiteral("2=Fiat novo 1=Ford2 3=VW"));
        // And again from the copy, whose changes now came from a packet.
        TDataSet again;
        // A second hop checks that changes read from a packet are written out in the same order.
        again.SetData(copy.Data());
        CompareRows(again.Delta(), before);
    }

    // Floats are compared in one total order where NaN equals NaN: an edit
    // to or from NaN is a change, and undoing another field's edit leaves
    // it pending.
    void floatEditsAreChanges_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("pending");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("number to NaN") << 5.0 << nan << true;
        QTest::newRow("NaN to number") << nan << 5.0 << true;
        QTest::newRow("NaN to NaN") << nan << nan << false;
    }
    // Row 1 holds (from, "a") as an original; the first edit changes both fields, the second puts
    // NOME back to "a". The row stays pending only if PESO's from and to differ under the
    // NaN-equals-NaN rule: for "NaN to NaN" both fields match their originals again, so the entry
    // is dropped and ChangeCount is 0.
    void floatEditsAreChanges()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, pending);
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("PESO"), ftFloat);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        ds.CreateDataSet();
        TField *peso = ds.FieldByName(QStringLiteral("PESO"));
        TField *nome = ds.FieldByName(QStringLiteral("NOME"));
        ds.Append();
        peso->SetAsFloat(from);
        nome->SetAsString(QStringLiteral("a"));
        ds.Post();
        // Merging makes (from, "a") the original the edits are measured against.
        ds.MergeChangeLog();
        ds.Edit();
        peso->SetAsFloat(to);
        nome->SetAsString(QStringLiteral("b"));
        ds.Post();
        ds.Edit();
        nome->SetAsString(QStringLiteral("a"));
        ds.Post();
        QVERIFY(SameFloat(peso->AsFloat(), to));
        QCOMPARE(ds.ChangeCount(), pending ? 1 : 0);
        const TDataPacket delta = ds.Delta();
        QCOMPARE(delta.Rows.size(), size_t(pending ? 1 : 0));
        if (pending) {
            QVERIFY(SameFloat(delta.Rows[0].Values[0].toDouble(), to));
            QVERIFY(SameFloat(delta.Rows[0].Original[0].toDouble(), from));
        }
    }

    void persistentFieldsBindByName()
    {
        auto ds = Brands();
        const TDataPacket p = ds->Data();
        TDataSet target;
        // Fields created before SetData are persistent; SetData binds packet columns to them by
        // name rather than building new ones.
        TField *descr = target.CreateField(QStringLiteral("DESCRICAO"), ftString, 20);
        // The packet has MARCA as ftInteger; the persistent ftLargeint field still binds, and
        // reads the value back as qlonglong.
        TField *marca = target.CreateField(QStringLiteral("MARCA"), ftLargeint); // other type
        target.SetData(p);
        QCOMPARE(target.FieldCount(), 2);
        // DESCRICAO was created first, so it stays at index 0 although the packet lists MARCA
        // first.
        QCOMPARE(target.Fields(0), descr); // persistent fields keep their order
        QCOMPARE(marca->Value(), QVariant(qlonglong(1)));
        QCOMPARE(descr->AsString(), QStringLiteral("Ford"));
        // Creating a field while the dataset is open throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 target.CreateField(QStringLiteral("X"), ftInteger));
        target.Close();
        QCOMPARE(target.FieldCount(), 2); // persistent fields stay
        // A second field with an existing name throws even while closed.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 target.CreateField(QStringLiteral("MARCA"), ftInteger));
        target.CreateField(QStringLiteral("FALTA"), ftInteger);
        // FALTA has no column in the packet, so SetData throws and leaves the dataset closed.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, target.SetData(p));
        QVERIFY(!target.Active());
    }

    void createDataSetFromPersistentFields()
    {
        TDataSet ds;
        ds.CreateField(QStringLiteral("ORDEM"), ftInteger);
        ds.CreateField(QStringLiteral("CAMPO"), ftString, 40);
        // With no FieldDefs, CreateDataSet builds them from the two persistent fields.
        ds.CreateDataSet();
        QCOMPARE(ds.FieldDefs().Count(), 2);
        ds.Append();
        ds.FieldByName(QStringLiteral("CAMPO"))->SetAsString(QStringLiteral("NOME"));
        ds.Post();
        // ORDEM is left null and the post still succeeds.
        QCOMPARE(ds.RecordCount(), 1);
    }
};

OMBRIL_TEST(TestDataSetChangeLog)
#include "tst_DataSetChangeLog.moc"
