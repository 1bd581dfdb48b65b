/*
 * Checks two lookup controls against a three-row list dataset: the combo box works by key value,
 * and the edit by lookup value as text. Each test builds its own list with Lista, wires it through
 * a TDataSource, names CODIGO as key field and NOME as list field, then sets a key or types text.
 * It then reads back the shown text and the key. The data-driven tests first set a row that
 * exists, so every case shows that the new value replaces one already held.
 */
#include "TDBLookupComboBox.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TJvDBLookupEdit.h"
#include "TestRegistry.h"
#include "Variants.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

// CODIGO 10 "Matriz", 20 "Filial", 30 "Depósito".
std::unique_ptr<TDataSet> Lista()
{
    auto ds = std::make_unique<TDataSet>();
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
    ds->CreateDataSet();
    const QList<QPair<int, QString>> rows{{10, QStringLiteral("Matriz")},
                                          {20, QStringLiteral("Filial")},
                                          {30, QStringLiteral("Depósito")}};
    for (const auto &[codigo, nome] : rows) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(codigo);
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
        ds->Post();
    }
    // Leaves the cursor on the first record; comboKeyValue checks that RecNo is still 1 after the
    // combo has read every row.
    ds->First();
    return ds;
}

} // namespace

class TestLookupControls : public QObject
{
    Q_OBJECT
private slots:
    // An empty keyText marks the one case where KeyValue must be null. The text key "30" must
    // still find the integer key 30, and 99 is kept as the key while nothing is shown.
    void comboKeyValue_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("keyText");
        QTest::newRow("integer key")
            << QVariant(20) << QStringLiteral("Filial") << QStringLiteral("20");
        QTest::newRow("key as text")
            << QVariant(QStringLiteral("30")) << QStringLiteral("Depósito") << QStringLiteral("30");
        QTest::newRow("key no row holds") << QVariant(99) << QString() << QStringLiteral("99");
        QTest::newRow("null") << VarNull() << QString() << QString();
    }
    void comboKeyValue()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, shown);
        QFETCH(QString, keyText);
        auto ds = Lista();
        TDataSource source;
        source.SetDataSet(ds.get());
        TDBLookupComboBox combo;
        combo.SetListSource(&source);
        combo.SetKeyField(QStringLiteral("CODIGO"));
        combo.SetListField(QStringLiteral("NOME"));
        QCOMPARE(combo.count(), 3);
        // Starting from key 10 ("Matriz") means the null and 99 cases must clear a shown text, not
        // just leave one empty.
        combo.SetKeyValue(10);
        combo.SetKeyValue(key);
        QCOMPARE(combo.Text(), shown);
        QCOMPARE(VarIsNull(combo.KeyValue()), keyText.isEmpty());
        QCOMPARE(combo.KeyValue().toString(), keyText);
        // Reading the list leaves the list dataset's cursor where it was.
        QCOMPARE(ds->RecNo(), 1);
    }

    void comboFollowsTheUserAndTheList()
    {
        auto ds = Lista();
        TDataSource source;
        source.SetDataSet(ds.get());
        TDBLookupComboBox combo;
        combo.SetKeyField(QStringLiteral("CODIGO"));
        combo.SetListField(QStringLiteral("NOME"));
        // The source is set after the key and list fields here, the other order from
        // comboKeyValue.
        combo.SetListSource(&source);
        combo.SetKeyValue(30);
        // Spying only after SetKeyValue(30) counts just the change made by picking row 0, which
        // must emit KeyValueChanged once.
        QSignalSpy changed(&combo, &TDBLookupComboBox::KeyValueChanged);
        combo.setCurrentIndex(0);
        QCOMPARE(combo.KeyValue().toInt(), 10);
        QCOMPARE(changed.count(), 1);
        // A reloaded list keeps the chosen key.
        const TDataPacket linhas = ds->Data();
        ds->Close();
        QCOMPARE(combo.count(), 0);
        ds->SetData(linhas);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.Text(), QStringLiteral("Matriz"));
        QCOMPARE(combo.KeyValue().toInt(), 10);
    }

    // LookupValue must read back exactly what was set, even 99 that no row holds, or the empty
    // string.
    void editLookupValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("row's key") << QStringLiteral("20") << QStringLiteral("Filial");
        QTest::newRow("key no row holds") << QStringLiteral("99") << QString();
        QTest::newRow("empty clears") << QString() << QString();
    }
    void editLookupValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        auto ds = Lista();
        TDataSource source;
        source.SetDataSet(ds.get());
        TJvDBLookupEdit edit;
        edit.SetListSource(&source);
        edit.SetKeyField(QStringLiteral("CODIGO"));
        edit.SetListField(QStringLiteral("NOME"));
        // As in comboKeyValue, a row is held first, so the 99 and empty cases must clear "Matriz".
        edit.SetLookupValue(QStringLiteral("10"));
        QCOMPARE(edit.Text(), QStringLiteral("Matriz"));
        edit.SetLookupValue(value);
        QCOMPARE(edit.Text(), shown);
        QCOMPARE(edit.LookupValue(), value);
    }

    void editTypingPicksTheRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("a row's text") << QStringLiteral("Matriz") << QStringLiteral("10");
        // Typed text must equal a row's whole list text, case aside: "filial" picks 20, while the
        // prefix "Fil" picks nothing.
        QTest::newRow("any case") << QStringLiteral("filial") << QStringLiteral("20");
        QTest::newRow("no row") << QStringLiteral("Fil") << QString();
    }
    void editTypingPicksTheRow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        auto ds = Lista();
        TDataSource source;
        source.SetDataSet(ds.get());
        TJvDBLookupEdit edit;
        edit.SetListSource(&source);
        edit.SetKeyField(QStringLiteral("CODIGO"));
        edit.SetListField(QStringLiteral("NOME"));
        // Key 30 is picked and the text cleared first, so each case starts from a held value that
        // typing must replace.
        edit.SetLookupValue(QStringLiteral("30"));
        edit.clear();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.LookupValue(), value);
    }
};

OMBRIL_TEST(TestLookupControls)
#include "tst_LookupControls.moc"
