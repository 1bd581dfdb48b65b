#include "EDatabaseError.h"
#include "TDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "Variants.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

// A printer table: EMPRESA, IMPRESSORA, NOME, with rows (1,1,'A'), (1,2,'B'),
// (1,3,'C') in that order.
std::unique_ptr<TDataSet> Printers()
{
    auto ds = std::make_unique<TDataSet>();
    ds->SetName(QStringLiteral("cdsImpressora"));
    ds->FieldDefs().Add(QStringLiteral("EMPRESA"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("IMPRESSORA"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
    ds->CreateDataSet();
    ds->SetLogChanges(false);
    const char *names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        ds->Append();
        ds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        ds->FieldByName(QStringLiteral("IMPRESSORA"))->SetAsInteger(i + 1);
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromLatin1(names[i]));
        ds->Post();
    }
    ds->SetLogChanges(true);
    ds->First();
    return ds;
}

QStringList Names(TDataSet *ds)
{
    QStringList out;
    const auto bm = ds->GetBookmark();
    ds->First();
    while (!ds->Eof()) {
        out << ds->FieldByName(QStringLiteral("NOME"))->AsString();
        ds->Next();
    }
    if (ds->BookmarkValid(bm))
        ds->GotoBookmark(bm);
    return out;
}

} // namespace

class TestDataSetStates : public QObject
{
    Q_OBJECT
private slots:
    void openCloseAndState()
    {
        TDataSet ds;
        QCOMPARE(ds.State(), dsInactive);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.Open()); // nothing to open from
        ds.FieldDefs().Add(QStringLiteral("X"), ftInteger);
        ds.CreateDataSet();
        QCOMPARE(ds.State(), dsBrowse);
        QVERIFY(ds.Active());
        QVERIFY(ds.IsEmpty());
        QVERIFY(ds.Bof() && ds.Eof());
        QCOMPARE(ds.RecNo(), -1);
        ds.Close();
        QCOMPARE(ds.State(), dsInactive);
        QCOMPARE(ds.FieldCount(), 0); // fields made by opening go with it
        QCOMPARE(ds.FieldDefs().Count(), 1);
    }

    void cursorMovement()
    {
        auto ds = Printers();
        QCOMPARE(ds->RecordCount(), 3);
        QVERIFY(ds->Bof());
        QVERIFY(!ds->Eof());
        QCOMPARE(ds->RecNo(), 1);
        ds->Next();
        QCOMPARE(ds->RecNo(), 2);
        QVERIFY(!ds->Bof());
        ds->Next();
        ds->Next(); // past the last row: stays, Eof set
        QCOMPARE(ds->RecNo(), 3);
        QVERIFY(ds->Eof());
        ds->Prior();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
        QVERIFY(!ds->Eof());
        QCOMPARE(ds->MoveBy(-5), -1);
        QVERIFY(ds->Bof());
        QCOMPARE(ds->MoveBy(10), 2);
        QVERIFY(ds->Eof());
        ds->Last();
        QCOMPARE(ds->RecNo(), 3);
        QVERIFY(ds->Eof());
        ds->SetRecNo(2);
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
        ds->SetRecNo(99);
        QCOMPARE(ds->RecNo(), 3);
        QCOMPARE(Names(ds.get()), (QStringList{"A", "B", "C"}));
    }

    void bookmarks()
    {
        auto ds = Printers();
        ds->SetRecNo(2);
        const auto bm = ds->GetBookmark();
        ds->First();
        ds->GotoBookmark(bm);
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("B"));
        ds->Delete();
        QVERIFY(!ds->BookmarkValid(bm));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->GotoBookmark(bm));
    }

    void editPostAndCancel()
    {
        auto ds = Printers();
        TField *nome = ds->FieldByName(QStringLiteral("NOME"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, nome->SetAsString(QStringLiteral("X")));
        ds->Edit();
        QCOMPARE(ds->State(), dsEdit);
        nome->SetAsString(QStringLiteral("Z"));
        QVERIFY(ds->Modified());
        QCOMPARE(nome->AsString(), QStringLiteral("Z"));
        ds->Cancel();
        QCOMPARE(ds->State(), dsBrowse);
        QCOMPARE(nome->AsString(), QStringLiteral("A"));
        QCOMPARE(ds->ChangeCount(), 0);

        ds->Edit();
        nome->SetAsString(QStringLiteral("Z"));
        ds->Post();
        QCOMPARE(ds->State(), dsBrowse);
        QCOMPARE(nome->AsString(), QStringLiteral("Z"));
        QCOMPARE(ds->ChangeCount(), 1);
        QCOMPARE(nome->OldValue(), QVariant(QStringLiteral("A")));
    }

    void postWithoutChangeLogsNothing()
    {
        auto ds = Printers();
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("A"));
        ds->Post();
        QCOMPARE(ds->ChangeCount(), 0);
        // Changing and changing back leaves nothing pending either.
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Q"));
        ds->Post();
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("A"));
        ds->Post();
        QCOMPARE(ds->ChangeCount(), 0);
    }

    void insertAndAppendPositions()
    {
        auto ds = Printers();
        ds->SetRecNo(2); // on B
        ds->Insert();
        QCOMPARE(ds->State(), dsInsert);
        QCOMPARE(ds->RecNo(), -1);
        QVERIFY(ds->FieldByName(QStringLiteral("NOME"))->IsNull());
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("ab"));
        ds->Post();
        QCOMPARE(ds->RecNo(), 2);
        QCOMPARE(Names(ds.get()), (QStringList{"A", "ab", "B", "C"}));
        ds->First();
        ds->Insert(); // before the first row
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("first"));
        ds->Post();
        ds->Append();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("last"));
        ds->Post();
        QCOMPARE(ds->RecNo(), 6);
        QCOMPARE(Names(ds.get()), (QStringList{"first", "A", "ab", "B", "C", "last"}));
        QCOMPARE(ds->ChangeCount(), 3);
    }

    void manyInsertsAtOnePlaceKeepOrder()
    {
        // Repeated inserts before the same row exhaust the gaps between
        // natural positions and force a renumbering.
        auto ds = Printers();
        ds->SetRecNo(2);
        const auto b = ds->GetBookmark();
        QStringList expected{"A"};
        for (int i = 0; i < 60; ++i) {
            ds->GotoBookmark(b);
            ds->Insert();
            ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QString::number(i));
            ds->Post();
            expected << QString::number(i);
        }
        expected << "B"
                 << "C";
        QCOMPARE(Names(ds.get()), expected);
    }

    void untouchedInsertIsCancelledOnScroll()
    {
        auto ds = Printers();
        ds->Append();
        ds->First(); // nothing typed: the insert is dropped
        QCOMPARE(ds->RecordCount(), 3);
        QCOMPARE(ds->State(), dsBrowse);
        ds->Append();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("D"));
        ds->First(); // typed: posted
        QCOMPARE(ds->RecordCount(), 4);
    }

    void editOnEmptyDataSetInserts()
    {
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("X"), ftInteger);
        ds.CreateDataSet();
        ds.Edit();
        QCOMPARE(ds.State(), dsInsert);
    }

    void deleteRows()
    {
        auto ds = Printers();
        ds->SetRecNo(2);
        ds->Delete();
        QCOMPARE(ds->RecordCount(), 2);
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("C"));
        ds->Delete(); // the last row: the cursor goes to the new last
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));
        ds->Delete();
        QVERIFY(ds->IsEmpty());
        QVERIFY(ds->Eof() && ds->Bof());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Delete());
        QCOMPARE(ds->ChangeCount(), 3);
    }

    void deleteWhileInsertingCancels()
    {
        auto ds = Printers();
        ds->Append();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("x"));
        ds->Delete();
        QCOMPARE(ds->State(), dsBrowse);
        QCOMPARE(ds->RecordCount(), 3);
    }

    void deleteLoopVisitsEveryRow()
    {
        // The usual "delete or go on" walk.
        auto ds = Printers();
        ds->Append();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("B"));
        ds->Post();
        ds->First();
        while (!ds->Eof()) {
            if (ds->FieldByName(QStringLiteral("NOME"))->AsString() == QLatin1String("B"))
                ds->Delete();
            else
                ds->Next();
        }
        QCOMPARE(Names(ds.get()), (QStringList{"A", "C"}));
    }

    void readOnlyDataSetAndField()
    {
        auto ds = Printers();
        ds->FieldByName(QStringLiteral("EMPRESA"))->SetReadOnly(true);
        ds->Edit();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 ds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(2));
        ds->Cancel();
        ds->SetReadOnly(true);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Edit());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Append());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Delete());
    }

    void requiredField()
    {
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger, 0, true);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("CODIGO"))->Clear();
        try {
            ds.Post();
            QFAIL("post of a null required field must fail");
        } catch (const EDatabaseError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("CODIGO")));
        }
        QCOMPARE(ds.State(), dsInsert); // still there to be corrected
        ds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(1);
        ds.Post();
        QCOMPARE(ds.RecordCount(), 1);
    }

    void eventOrder()
    {
        auto ds = Printers();
        QStringList log;
        auto rec = [&log](const char *n) {
            return [&log, n](TDataSet *) { log << QLatin1String(n); };
        };
        ds->BeforeEdit = rec("BeforeEdit");
        ds->AfterEdit = rec("AfterEdit");
        ds->BeforePost = rec("BeforePost");
        ds->AfterPost = rec("AfterPost");
        ds->BeforeCancel = rec("BeforeCancel");
        ds->AfterCancel = rec("AfterCancel");
        ds->BeforeInsert = rec("BeforeInsert");
        ds->AfterInsert = rec("AfterInsert");
        ds->OnNewRecord = rec("OnNewRecord");
        ds->BeforeDelete = rec("BeforeDelete");
        ds->AfterDelete = rec("AfterDelete");
        ds->AfterScroll = rec("AfterScroll");
        ds->BeforeOpen = rec("BeforeOpen");
        ds->AfterOpen = rec("AfterOpen");
        ds->BeforeClose = rec("BeforeClose");
        ds->AfterClose = rec("AfterClose");

        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("x"));
        ds->Post();
        QCOMPARE(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
        log.clear();
        ds->Append();
        ds->Cancel();
        QCOMPARE(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll",
                                   "BeforeCancel", "AfterCancel"}));
        log.clear();
        ds->Delete();
        QCOMPARE(log, (QStringList{"BeforeDelete", "AfterDelete", "AfterScroll"}));
        log.clear();
        ds->Next();
        QCOMPARE(log, (QStringList{"AfterScroll"}));
        log.clear();
        const TDataPacket p = ds->Data();
        ds->SetData(p);
        QCOMPARE(log, (QStringList{"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen",
                                   "AfterScroll"}));
    }

    void beforePostExceptionKeepsEditing()
    {
        auto ds = Printers();
        ds->BeforePost = [](TDataSet *) { throw EDatabaseError(QStringLiteral("recusado")); };
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Post());
        QCOMPARE(ds->State(), dsEdit);
        QCOMPARE(ds->ChangeCount(), 0);
        ds->Cancel();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("A"));
    }

    void beforeDeleteExceptionKeepsRow()
    {
        auto ds = Printers();
        ds->BeforeDelete = [](TDataSet *) { throw EDatabaseError(QStringLiteral("recusado")); };
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Delete());
        QCOMPARE(ds->RecordCount(), 3);
    }

    void afterInsertDefaultsMarkTheRecordModified()
    {
        auto ds = Printers();
        ds->OnNewRecord = [](TDataSet *d) {
            d->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(9);
        };
        ds->Append();
        QCOMPARE(ds->FieldByName(QStringLiteral("EMPRESA"))->AsInteger(), 9);
        QVERIFY(!ds->Modified()); // defaults of a new record are not a change
        ds->AfterInsert = [](TDataSet *d) {
            d->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("padrão"));
        };
        ds->Cancel();
        ds->Append();
        QVERIFY(ds->Modified());
    }

    void fieldByNameErrors()
    {
        auto ds = Printers();
        QVERIFY(ds->FindField(QStringLiteral("NADA")) == nullptr);
        QVERIFY(ds->FindField(QStringLiteral("nome")) != nullptr);
        try {
            ds->FieldByName(QStringLiteral("NADA"));
            QFAIL("FieldByName of an unknown field must raise");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.Message(), QStringLiteral("cdsImpressora: Campo 'NADA' não encontrado"));
        }
    }

    void controlsDisabledHoldsSignals()
    {
        auto ds = Printers();
        QSignalSpy changed(ds.get(), &TDataSet::DataSetChanged);
        QSignalSpy record(ds.get(), &TDataSet::RecordChanged);
        ds->DisableControls();
        ds->Next();
        ds->Next();
        ds->Delete();
        QCOMPARE(changed.count() + record.count(), 0);
        ds->EnableControls();
        QCOMPARE(changed.count(), 1);
        ds->First();
        QCOMPARE(record.count(), 1);
    }
};

OMBRIL_TEST(TestDataSetStates)
#include "tst_DataSetStates.moc"
