/*
 * Tests a table model that reads a dataset through a TDataSource. The tests cover what each cell
 * shows for each role, how the model's current row and the dataset's cursor follow each other, and
 * how the model tracks appends, deletes made while controls are disabled, hidden fields, and a
 * dataset that is swapped or removed. The last test shows how a failing text handler surfaces.
 * Every test starts from a fresh three-row table built by Tabela, attaches it to a data source and
 * wraps that source in the model. The last test loads the same data into a client dataset and
 * paints it in a table view.
 */
#include "EDatabaseError.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TDataSetModel.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace
{

// Three rows: (1, "ANA", 10.5, true), (2, "BIA", 1234, false), (3, "CAIO", null, null).
std::unique_ptr<TDataSet> Tabela()
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
    ds->FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
    ds->FieldDefs().Add(QStringLiteral("ATIVO"), ftBoolean);
    ds->CreateDataSet();
    const QVariantList linhas[] = {
        {1, "ANA", 10.5, true}, {2, "BIA", 1234.0, false}, {3, "CAIO", QVariant(), QVariant()}};
    for (const QVariantList &l : linhas) {
        ds->Append();
        for (int i = 0; i < 4; ++i)
            if (l[i].isValid())
                ds->Fields(i)->SetValue(l[i]);
        ds->Post();
    }
    ds->MergeChangeLog();
    // The format turns BIA's 1234.0 into "1.234,00" in the first test, and the label becomes
    // column 1's header.
    ds->FieldByName(QStringLiteral("VALOR"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    ds->FieldByName(QStringLiteral("NOME"))->SetDisplayLabel(QStringLiteral("Nome"));
    // The cursor is left on the first record, so the tests can expect RecNo 1.
    ds->First();
    return ds;
}

} // namespace

class TestDataSetModel : public QObject
{
    Q_OBJECT
private slots:
    void mostraTextosECaixas()
    {
        auto ds = Tabela();
        TDataSource src;
        src.SetDataSet(ds.get());
        TDataSetModel m(&src);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(m.data(m.index(1, 2)).toString(), QStringLiteral("1.234,00"));
        // CAIO's null VALOR reads as an empty string.
        QCOMPARE(m.data(m.index(2, 2)).toString(), QString());
        QCOMPARE(m.data(m.index(2, 1)).toString(), QStringLiteral("CAIO"));
        // Booleans are check boxes, not texts.
        QVERIFY(!m.data(m.index(0, 3)).isValid());
        // ANA's true gives Checked and BIA's false gives Unchecked.
        QCOMPARE(m.data(m.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m.data(m.index(1, 3), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(m.flags(m.index(0, 3)) & Qt::ItemIsUserCheckable);
        // Reading rows leaves the cursor where it was.
        QCOMPARE(ds->RecNo(), 1);
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("ANA"));
    }

    void cursorEGradeJuntos()
    {
        auto ds = Tabela();
        TDataSource src;
        src.SetDataSet(ds.get());
        TDataSetModel m(&src);
        QSignalSpy mudou(&m, &TDataSetModel::CurrentRowChanged);
        // The dataset's cursor moves, and the model follows with one signal carrying zero-based
        // row 2.
        ds->Last();
        QCOMPARE(m.CurrentRow(), 2);
        QCOMPARE(mudou.count(), 1);
        QCOMPARE(mudou.last().at(0).toInt(), 2);
        m.SetCurrentRow(1);
        // SetCurrentRow is zero-based and RecNo is one-based, so row 1 is record 2.
        QCOMPARE(ds->RecNo(), 2);
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("BIA"));
        // An edit through the model lands on its row; moving away posts it.
        QVERIFY(m.setData(m.index(0, 1), QStringLiteral("ANITA")));
        QCOMPARE(ds->RecNo(), 1);
        QCOMPARE(ds->State(), dsEdit);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("ANITA"));
        QCOMPARE(m.data(m.index(1, 1)).toString(), QStringLiteral("BIA"));
        // Checking row 1 moves to record 2, which posts the pending NOME edit; the later Post
        // stores ATIVO.
        QVERIFY(m.setData(m.index(1, 3), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(ds->RecNo(), 2);
        ds->Post();
        ds->First();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("ANITA"));
        ds->Next();
        QVERIFY(ds->FieldByName(QStringLiteral("ATIVO"))->AsBoolean());
    }

    void segueLinhasEControles()
    {
        auto ds = Tabela();
        TDataSource src;
        src.SetDataSet(ds.get());
        TDataSetModel m(&src);
        QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
        ds->Append();
        ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(4);
        ds->Post();
        // The appended record makes four rows.
        QCOMPARE(m.rowCount(), 4);
        // While controls are disabled the model is told nothing and keeps its rows.
        resets.clear();
        ds->DisableControls();
        ds->First();
        // Two deletes from First remove ANA and BIA, leaving CAIO and record 4.
        ds->Delete();
        ds->Delete();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(m.rowCount(), 4);
        // The model still reports four rows, but row 3 is past the dataset's end and reads as
        // invalid.
        QVERIFY(!m.data(m.index(3, 1)).isValid());
        ds->EnableControls();
        QVERIFY(resets.count() >= 1);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("CAIO"));
        // Hidden fields are not columns; another dataset takes over.
        ds->FieldByName(QStringLiteral("VALOR"))->SetVisible(false);
        ds->SetIndexFieldNames(QStringLiteral("CODIGO"));
        QCOMPARE(m.columnCount(), 3);
        // The lookup ignores case, and with VALOR hidden ATIVO moves from column 3 to 2.
        QCOMPARE(m.ColumnOfField(QStringLiteral("ativo")), 2);
        TDataSet vazio;
        vazio.FieldDefs().Add(QStringLiteral("X"), ftInteger);
        vazio.CreateDataSet();
        // The new dataset's single field and empty rows replace the old shape; a null dataset
        // leaves no columns.
        src.SetDataSet(&vazio);
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 1);
        src.SetDataSet(nullptr);
        QCOMPARE(m.columnCount(), 0);
    }

    void aTextThatRaisesIsShownOncePerOpen()
    {
        QStringList mostrados;
        // Each dialog's text is recorded and answered OK while this responder lives.
        const TMessageDialogService::ScopedResponder responde(
            [&mostrados](const TMessageDialog &d) {
                mostrados << d.Text;
                return mrOk;
            });
        TClientDataSet cds;
        // The packet is kept so the client dataset can be reopened with the same rows.
        const TDataPacket pacote = Tabela()->Data();
        cds.SetData(pacote);
        int pedidos = 0;
        // Every call is counted and throws, so every VALOR cell fails.
        const auto falha = [&pedidos](TField *, QString &, bool) {
            ++pedidos;
            throw EDatabaseError(QStringLiteral("Servidor fora do ar"));
        };
        cds.FieldByName(QStringLiteral("VALOR"))->OnGetText = falha;
        TDataSource src;
        src.SetDataSet(&cds);
        TDataSetModel m(&src);
        QTableView grade;
        grade.setModel(&m);
        grade.resize(400, 200);
        grade.show();
        // Every row is painted, twice; every failing cell shows empty.
        grade.grab();
        grade.grab();
        // Three rows painted twice give at least six calls.
        QVERIFY(pedidos >= 6);
        QVERIFY(!m.data(m.index(0, 2)).isValid());
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("ANA"));
        // The error shows after the paint, once.
        QVERIFY(mostrados.isEmpty());
        // QTRY waits for the event loop to show the dialog; the shown text gains a trailing
        // period.
        QTRY_COMPARE(mostrados.size(), 1);
        QCoreApplication::processEvents();
        grade.grab();
        QCoreApplication::processEvents();
        // A further paint adds no second dialog.
        QCOMPARE(mostrados, QStringList{QStringLiteral("Servidor fora do ar.")});
        // Opened again: shown once more.
        cds.SetData(pacote);
        cds.FieldByName(QStringLiteral("VALOR"))->OnGetText = falha;
        grade.grab();
        QTRY_COMPARE(mostrados.size(), 2);
        grade.grab();
        QCoreApplication::processEvents();
        QCOMPARE(mostrados.size(), 2);
    }
};

OMBRIL_TEST(TestDataSetModel)
#include "tst_DataSetModel.moc"
