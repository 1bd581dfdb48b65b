/*
 * Tests TDBComboBoxTrevask, a combo whose Items are shown while a parallel Values list holds the
 * code of each item. SetValue picks the item by code, Value reads the code of the current item,
 * and ValorDoItem reads the code of any item. Bound through a TDataSource to the TIPO field of a
 * one-row table, the combo shows the item whose code the field holds. It writes a chosen code back
 * to the field at once, when focus leaves, or at Post.
 */
#include "ComponentesTeste.h"
#include "DBComboBoxTrevask.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TestRegistry.h"

#include <memory>

namespace
{

// One row with a text TIPO holding "2".
std::unique_ptr<TDataSet> Tabela()
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("TIPO"), ftString, 5);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("2"));
    ds->Post();
    // The appended row is merged into the stored data, so each test starts from a record with no
    // pending changes.
    ds->MergeChangeLog();
    return ds;
}

} // namespace

class TestDBComboBoxTrevask : public QObject
{
    Q_OBJECT
private slots:
    void value_data()
    {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<int>("antes");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<int>("mudancas");
        QTest::newRow("code selects its item")
            << QStringList{"1", "2"} << -1 << "2" << 1 << "2" << 1;
        // An item with an empty code stands for its own text, so SetValue("B") selects index 1.
        QTest::newRow("empty code: the item's text")
            << QStringList{"1", ""} << -1 << "B" << 1 << "B" << 1;
        // A code no item has clears the selection and reads back empty; leaving index 0 still
        // counts as one change.
        QTest::newRow("no item stands for it")
            << QStringList{"1", "2"} << 0 << "9" << -1 << "" << 1;
        // Setting the code already selected moves nothing, so OnChange is not called.
        QTest::newRow("already selected: no change")
            << QStringList{"1", "2"} << 1 << "2" << 1 << "2" << 0;
        // With fewer codes than items, the item past the end of Values also stands for its own
        // text.
        QTest::newRow("missing code reads as the item's text")
            << QStringList{"1"} << -1 << "B" << 1 << "B" << 1;
        QTest::newRow("missing code, already selected")
            << QStringList{"1"} << 1 << "B" << 1 << "B" << 0;
    }
    void value()
    {
        QFETCH(QStringList, valores);
        QFETCH(int, antes);
        QFETCH(QString, novo);
        QFETCH(int, indice);
        QFETCH(QString, lido);
        QFETCH(int, mudancas);
        TDBComboBoxTrevask combo;
        combo.SetItems({QStringLiteral("A"), QStringLiteral("B")});
        combo.SetValues(valores);
        combo.SetItemIndex(antes);
        int vistas = 0;
        // The handler is set after the starting index, so only the change made by SetValue is
        // counted.
        combo.OnChange = [&](QObject *) { ++vistas; };
        combo.SetValue(novo);
        QCOMPARE(combo.ItemIndex(), indice);
        QCOMPARE(combo.Value(), lido);
        QCOMPARE(vistas, mudancas);
    }

    void valorDoItem()
    {
        TDBComboBoxTrevask combo;
        combo.SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        combo.SetValues({QStringLiteral("1"), QString()});
        QCOMPARE(combo.ValorDoItem(0), QStringLiteral("1"));
        QCOMPARE(combo.ValorDoItem(1), QStringLiteral("B"));
        QCOMPARE(combo.ValorDoItem(2), QStringLiteral("C"));
        // An index past the items gives a null string.
        QCOMPARE(combo.ValorDoItem(3), QString());
    }

    void showsTheItemOfTheFieldsCode()
    {
        auto ds = Tabela();
        TDataSource source;
        source.SetDataSet(ds.get());
        TDBComboBoxTrevask combo;
        combo.SetItems({QStringLiteral("FORMULÁRIO PADRÃO LASER"), QStringLiteral("MATRICIAL")});
        combo.SetValues({QStringLiteral("1"), QStringLiteral("2")});
        combo.SetDataSource(&source);
        combo.SetDataField(QStringLiteral("TIPO"));
        // The field holds "2", the code of the second item.
        QCOMPARE(combo.currentText(), QStringLiteral("MATRICIAL"));
        ds->Edit();
        ds->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("1"));
        // Editing the field is enough for the combo to follow; nothing on the combo is set again.
        QCOMPARE(combo.currentText(), QStringLiteral("FORMULÁRIO PADRÃO LASER"));
        QCOMPARE(combo.Value(), QStringLiteral("1"));
    }

    void valueWritesTheField_data()
    {
        QTest::addColumn<bool>("imediato");
        QTest::newRow("immediately") << true;
        QTest::newRow("on leaving") << false;
    }
    void valueWritesTheField()
    {
        QFETCH(bool, imediato);
        auto ds = Tabela();
        TDataSource source;
        source.SetDataSet(ds.get());
        auto *combo = new TDBComboBoxTrevask;
        combo->SetItems({QStringLiteral("A"), QStringLiteral("B")});
        combo->SetValues({QStringLiteral("1"), QStringLiteral("2")});
        combo->UpdateFieldImmediately = imediato;
        combo->SetDataSource(&source);
        combo->SetDataField(QStringLiteral("TIPO"));
        TelaTeste tela(combo);
        QVERIFY(tela.Ativa());
        combo->setFocus();
        combo->SetValue(QStringLiteral("1"));
        // SetValue puts the record into editing either way; the field gets the code at once only
        // with UpdateFieldImmediately, otherwise it still holds "2".
        QCOMPARE(ds->State(), dsEdit);
        QCOMPARE(ds->FieldByName(QStringLiteral("TIPO"))->AsString(),
                 imediato ? QStringLiteral("1") : QStringLiteral("2"));
        // Moving focus away from the combo writes the pending code.
        tela.Sai();
        QCOMPARE(ds->FieldByName(QStringLiteral("TIPO"))->AsString(), QStringLiteral("1"));
        ds->Post();
        QCOMPARE(combo->Value(), QStringLiteral("1"));
    }

    void postWritesTheChoice()
    {
        auto ds = Tabela();
        TDataSource source;
        source.SetDataSet(ds.get());
        TDBComboBoxTrevask combo;
        combo.SetItems({QStringLiteral("A"), QStringLiteral("B")});
        combo.SetValues({QStringLiteral("1"), QStringLiteral("2")});
        combo.SetDataSource(&source);
        combo.SetDataField(QStringLiteral("TIPO"));
        // With no window and no focus change, Post still takes the combo's choice.
        combo.SetValue(QStringLiteral("1"));
        ds->Post();
        QCOMPARE(ds->FieldByName(QStringLiteral("TIPO"))->AsString(), QStringLiteral("1"));
    }
};

OMBRIL_TEST(TestDBComboBoxTrevask)
#include "tst_DBComboBoxTrevask.moc"
