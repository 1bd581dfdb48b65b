/*
 * Tests for the TDataSet search features: filters, index order, unique indexes, Locate, Lookup,
 * FindKey, aggregates, calculated fields and lookup fields, each run against the same five-row
 * people table. People builds a fresh table for every test, Ids walks the current view to list its
 * IDs, and CurrentId reads the row under the cursor. A TSettingsGuard is made before each test and
 * dropped after it, so format settings a test changes do not leak into the next one. Most tests
 * are data-driven, with a _data slot giving one row per case.
 */
#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "SettingsGuard.h"
#include "TDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "Variants.h"

#include <QTest>

#include <limits>
#include <memory>
#include <optional>

namespace
{

// ID  NOME    GRUPO ATIVO IP          VALOR   DATA        PESO
//  1  Ana       2    S    10.0.0.1    10.50   2024-01-10  1.5
//  2  bruno     1    N    null        20.00   2024-02-01  2.0
//  3  Carla     2    S    null         5.25   2023-12-31  0.5
//  4  Davi      1    S    10.0.0.4    null    null        3.0
//  5  Ana       3    N    10.0.0.5     7.00   2024-01-10  1.0
std::unique_ptr<TDataSet> People(const std::function<void(TDataSet *)> &beforeCreate = {})
{
    // Builds the table shown above, with the cursor on the first row and an empty change log. The
    // optional beforeCreate hook runs after the field defs are added but before CreateDataSet, so
    // tests can add persistent, calculated or lookup fields first.
    auto ds = std::make_unique<TDataSet>();
    ds->SetName(QStringLiteral("cdsPessoa"));
    auto &d = ds->FieldDefs();
    d.Add(QStringLiteral("ID"), ftInteger);
    d.Add(QStringLiteral("NOME"), ftString, 20);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ATIVO"), ftString, 1);
    d.Add(QStringLiteral("IP"), ftString, 15);
    // The 2 is passed as this field's size argument.
    d.Add(QStringLiteral("VALOR"), ftFMTBcd, 2);
    d.Add(QStringLiteral("DATA"), ftDate);
    d.Add(QStringLiteral("PESO"), ftFloat);
    // An empty std::function means no hook, so it is only called when one was given.
    if (beforeCreate)
        beforeCreate(ds.get());
    ds->CreateDataSet();
    // One literal row of the table, where a null ip or valor and an invalid QDate all mean that
    // the field is left null.
    struct R {
        int id;
        const char *nome;
        int grupo;
        const char *ativo;
        const char *ip;
        const char *valor;
        QDate data;
        double peso;
    };
    const R rows[] = {
        {1, "Ana", 2, "S", "10.0.0.1", "10.50", QDate(2024, 1, 10), 1.5},
        {2, "bruno", 1, "N", nullptr, "20.00", QDate(2024, 2, 1), 2.0},
        {3, "Carla", 2, "S", nullptr, "5.25", QDate(2023, 12, 31), 0.5},
        {4, "Davi", 1, "S", "10.0.0.4", nullptr, QDate(), 3.0},
        {5, "Ana", 3, "N", "10.0.0.5", "7.00", QDate(2024, 1, 10), 1.0},
    };
    // Each row is appended and posted on its own, so its field setters act on the insert buffer of
    // that row only.
    for (const R &r : rows) {
        ds->Append();
        ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(r.id);
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromLatin1(r.nome));
        ds->FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(r.grupo);
        ds->FieldByName(QStringLiteral("ATIVO"))->SetAsString(QString::fromLatin1(r.ativo));
        // Fields that are skipped stay null, which gives rows 2 and 3 no IP and row 4 no VALOR or
        // DATA.
        if (r.ip)
            ds->FieldByName(QStringLiteral("IP"))->SetAsString(QString::fromLatin1(r.ip));
        if (r.valor)
            ds->FieldByName(QStringLiteral("VALOR"))
                ->SetAsBCD(TBcd::FromString(QString::fromLatin1(r.valor)));
        if (r.data.isValid())
            ds->FieldByName(QStringLiteral("DATA"))->SetValue(r.data);
        ds->FieldByName(QStringLiteral("PESO"))->SetAsFloat(r.peso);
        ds->Post();
    }
    // Merging makes the five rows base data, so ChangeCount starts at 0 and later edits are
    // counted from there.
    ds->MergeChangeLog();
    // Appending leaves the cursor on the last row, so it is moved back to row 1 before the table
    // is returned.
    ds->First();
    return ds;
}

// Lists the ID of each visible row in the current order and filter. It leaves the cursor at Eof,
// so a test that needs a given row must move there again.
QList<int> Ids(TDataSet *ds)
{
    QList<int> out;
    ds->First();
    while (!ds->Eof()) {
        out << ds->FieldByName(QStringLiteral("ID"))->AsInteger();
        ds->Next();
    }
    return out;
}

// Reads ID from the row under the cursor and does not move it.
int CurrentId(TDataSet *ds)
{
    return ds->FieldByName(QStringLiteral("ID"))->AsInteger();
}

} // namespace

// Each test builds its own table with People, so no data set is shared between tests.
class TestDataSetSearch : public QObject
{
    Q_OBJECT
    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    // A new guard is made before every test, and dropping it in cleanup puts the format settings
    // back.
    void init() { configuracoes.emplace(); }
    void cleanup() { configuracoes.reset(); }

    // Expected IDs come from the People table in natural order. For example, "PESO * 2 > 3" gives
    // 3, 4, 1, 6, 2 for rows 1 to 5, so only rows 2 and 4 pass, because 3 is not greater than 3.
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("text equality, trailing blank")
            << "ATIVO = 'S' " << false << QList<int>{1, 3, 4};
        QTest::newRow("and, parentheses, is not null")
            << "(ATIVO = 'S') and (IP is not null)" << false << QList<int>{1, 4};
        QTest::newRow("is not null") << "IP is not null" << false << QList<int>{1, 4, 5};
        QTest::newRow("is null") << "IP IS NULL" << false << QList<int>{2, 3};
        QTest::newRow("text and number")
            << "ATIVO = 'S' AND GRUPO = 2" << false << QList<int>{1, 3};
        QTest::newRow("or") << "GRUPO = 1 OR GRUPO = 3" << false << QList<int>{2, 4, 5};
        QTest::newRow("not") << "NOT (ATIVO = 'S')" << false << QList<int>{2, 5};
        // A null VALOR fails every comparison, so row 4 is never kept, whether the test is > or
        // <>.
        QTest::newRow("decimal greater, null left out") << "VALOR > 7" << false << QList<int>{1, 2};
        QTest::newRow("decimal literal") << "VALOR >= 7.00" << false << QList<int>{1, 2, 5};
        QTest::newRow("different, null left out") << "VALOR <> 7" << false << QList<int>{1, 2, 3};
        QTest::newRow("date against short date text")
            << "DATA >= '01/01/2024'" << false << QList<int>{1, 2, 5};
        QTest::newRow("date against ISO text")
            << "DATA = '2024-01-10'" << false << QList<int>{1, 5};
        QTest::newRow("case matters") << "NOME = 'ana'" << false << QList<int>{};
        QTest::newRow("case-insensitive option") << "NOME = 'ana'" << true << QList<int>{1, 5};
        QTest::newRow("like") << "NOME LIKE 'C%'" << false << QList<int>{3};
        QTest::newRow("like one character") << "NOME LIKE '_na'" << false << QList<int>{1, 5};
        // The comparison is case-sensitive, so 'bruno' does not sort below 'B' and only the two
        // Ana rows pass.
        QTest::newRow("text less than") << "NOME < 'B'" << false << QList<int>{1, 5};
        QTest::newRow("in") << "GRUPO IN (1, 3)" << false << QList<int>{2, 4, 5};
        QTest::newRow("not in") << "GRUPO NOT IN (1, 3)" << false << QList<int>{1, 3};
        QTest::newRow("arithmetic") << "PESO * 2 > 3" << false << QList<int>{2, 4};
        QTest::newRow("or with null test")
            << "ID <= 2 OR IP IS NULL" << false << QList<int>{1, 2, 3};
        QTest::newRow("nested") << "NOME = 'Ana' AND (GRUPO = 2 OR GRUPO = 3)" << false
                                << QList<int>{1, 5};
        QTest::newRow("bracketed name") << "[NOME] = 'Davi'" << false << QList<int>{4};
        QTest::newRow("number field against text") << "GRUPO = '2'" << false << QList<int>{1, 3};
        QTest::newRow("quote in literal")
            << "NOME <> 'D''Avila'" << false << QList<int>{1, 2, 3, 4, 5};
        // A filter that is only blanks acts like no filter.
        QTest::newRow("empty filter keeps all") << "  " << false << QList<int>{1, 2, 3, 4, 5};
    }
    // Turning the filter on must also change RecordCount to the visible count, and turning it off
    // must bring back all 5 rows.
    void filters()
    {
        QFETCH(QString, filter);
        QFETCH(bool, caseInsensitive);
        QFETCH(QList<int>, ids);
        auto ds = People();
        if (caseInsensitive)
            ds->SetFilterOptions(foCaseInsensitive);
        ds->SetFilter(filter);
        ds->SetFiltered(true);
        QCOMPARE(Ids(ds.get()), ids);
        QCOMPARE(ds->RecordCount(), ids.size());
        ds->SetFiltered(false);
        QCOMPARE(ds->RecordCount(), 5);
    }

    // Each of these filters must be rejected when filtering is switched on, not when the text is
    // set.
    void badFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("unknown field") << "NADA = 1";
        QTest::newRow("missing operand") << "ATIVO = ";
        QTest::newRow("open quote") << "ATIVO = 'S";
        QTest::newRow("open parenthesis") << "(ATIVO = 'S'";
        QTest::newRow("aggregate in filter") << "SUM(PESO) > 1";
    }
    // The error is thrown by SetFiltered(true), and the data set must stay unfiltered with all 5
    // rows.
    void badFilters()
    {
        QFETCH(QString, filter);
        auto ds = People();
        ds->SetFilter(filter);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->SetFiltered(true));
        QVERIFY(!ds->Filtered());
        QCOMPARE(ds->RecordCount(), 5);
    }

    // A row that stops matching the filter after Post drops out of the view. A new matching row
    // appears in it and becomes the current row.
    void filteredPostLeavesTheView()
    {
        auto ds = People();
        ds->SetFilter(QStringLiteral("ATIVO = 'S'"));
        ds->SetFiltered(true);
        // Filtering ATIVO = 'S' leaves rows 1, 3 and 4, with the cursor on the first of them.
        QCOMPARE(CurrentId(ds.get()), 1);
        ds->Edit();
        ds->FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("N"));
        ds->Post();
        // Row 1 now has ATIVO 'N', so only 3 and 4 are left.
        QCOMPARE(Ids(ds.get()), (QList<int>{3, 4}));
        ds->Append();
        ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(6);
        ds->FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("S"));
        ds->Post();
        QCOMPARE(CurrentId(ds.get()), 6);
        QCOMPARE(Ids(ds.get()), (QList<int>{3, 4, 6}));
    }

    // indexFieldNames orders the rows by a field list. When indexFields is set instead, the order
    // comes from an index def built with those fields and the given option bits.
    void order_data()
    {
        QTest::addColumn<QString>("indexFieldNames");
        QTest::addColumn<QString>("indexFields"); // an index definition instead
        QTest::addColumn<int>("options");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("natural") << ""
                                 << "" << 0 << QList<int>{1, 2, 3, 4, 5};
        // Ordering is case-sensitive, so bruno comes after Davi, and the two Ana rows keep their
        // natural order, 1 then 5.
        QTest::newRow("text, ties in natural order") << "NOME"
                                                     << "" << 0 << QList<int>{1, 5, 3, 4, 2};
        // In group 1, Davi sorts before bruno because of case, giving 4, 2. Group 2 gives Ana 1,
        // then Carla 3, and group 3 gives Ana 5.
        QTest::newRow("two fields") << "GRUPO;NOME"
                                    << "" << 0 << QList<int>{4, 2, 1, 3, 5};
        // Row 4 has a null VALOR and sorts first. The rest go 5.25, 7.00, 10.50, 20.00, which are
        // rows 3, 5, 1, 2.
        QTest::newRow("decimal, null first") << "VALOR"
                                             << "" << 0 << QList<int>{4, 3, 5, 1, 2};
        QTest::newRow("date then id") << "DATA;ID"
                                      << "" << 0 << QList<int>{4, 3, 1, 5, 2};
        QTest::newRow("float") << "PESO"
                               << "" << 0 << QList<int>{3, 5, 1, 2, 4};
        // GRUPO goes 3, 2, 1, and within each group the rows keep their natural order: 5, then 1
        // and 3, then 2 and 4.
        QTest::newRow("descending index")
            << ""
            << "GRUPO" << int(ixDescending) << QList<int>{5, 1, 3, 2, 4};
        // Without case, bruno sorts between Ana and Carla.
        QTest::newRow("case-insensitive index")
            << ""
            << "NOME" << int(ixCaseInsensitive) << QList<int>{1, 5, 2, 3, 4};
    }
    // Uses either a named index def or a plain field list, and never both at once.
    void order()
    {
        QFETCH(QString, indexFieldNames);
        QFETCH(QString, indexFields);
        QFETCH(int, options);
        QFETCH(QList<int>, ids);
        auto ds = People();
        if (!indexFields.isEmpty()) {
            ds->IndexDefs().Add(QStringLiteral("IDX"), indexFields, TIndexOptions(options));
            ds->SetIndexName(QStringLiteral("IDX"));
        } else {
            ds->SetIndexFieldNames(indexFieldNames);
        }
        QCOMPARE(Ids(ds.get()), ids);
    }

    // Moving the GRUPO field to position 0 must not break the filter, which is checked again when
    // the edited row is posted.
    void filterSurvivesFieldReorder()
    {
        auto ds = People();
        ds->SetFilter(QStringLiteral("GRUPO = 1"));
        ds->SetFiltered(true);
        // Moving the field changes its position in Fields but not its name, which the next line
        // checks.
        ds->FieldByName(QStringLiteral("GRUPO"))->SetIndex(0);
        QCOMPARE(ds->Fields(0)->FieldName(), QStringLiteral("GRUPO"));
        // The cursor is on row 2, the first row that passes GRUPO = 1, so this edit changes
        // bruno's name.
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("x"));
        ds->Post(); // the posted row is filtered again
        QCOMPARE(Ids(ds.get()), (QList<int>{2, 4}));
    }

    // With an index on NOME, the cursor follows the current row through reordering and after each
    // Post.
    void orderFollowsChanges()
    {
        auto ds = People();
        // RecNo 4 in natural order is Davi, ID 4.
        ds->SetRecNo(4); // Davi
        ds->SetIndexFieldNames(QStringLiteral("NOME"));
        QCOMPARE(CurrentId(ds.get()), 4); // same row after reordering
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Aaron"));
        ds->Post();
        // Renaming to Aaron moves this row to the front of the NOME order.
        QCOMPARE(ds->RecNo(), 1);
        QCOMPARE(CurrentId(ds.get()), 4);
        ds->Append();
        ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(6);
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bia"));
        ds->Post();
        // The new row lands after Aaron, Ana and Ana, so it is 4th, and the cursor stays on it.
        QCOMPARE(ds->RecNo(), 4);
        QCOMPARE(Ids(ds.get()), (QList<int>{4, 1, 5, 6, 3, 2}));
        ds->SetIndexFieldNames(QString());
        QCOMPARE(Ids(ds.get()), (QList<int>{1, 2, 3, 4, 5, 6}));
        // A bad field name throws, and the index field list stays empty as it was before.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->SetIndexFieldNames(QStringLiteral("NADA")));
        QCOMPARE(ds->IndexFieldNames(), QString());
    }

    // A unique primary index on ID rejects duplicate keys on Post but leaves the row in insert
    // mode so the key can be changed.
    void uniqueIndex()
    {
        auto ds = People();
        ds->IndexDefs().Add(QStringLiteral("IDX_CHAVE"), QStringLiteral("ID"),
                            ixPrimary | ixUnique);
        ds->SetIndexName(QStringLiteral("IDX_CHAVE"));
        ds->Append();
        ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(3);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->Post());
        // The failed Post leaves the buffer in dsInsert, so the same row can be fixed and posted
        // again.
        QCOMPARE(ds->State(), dsInsert);
        ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(7);
        ds->Post();
        // Editing a row keeps its own key without a violation.
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Zé"));
        ds->Post();
        // An index that the rows already break cannot be made current.
        ds->IndexDefs().Add(QStringLiteral("IDX_NOME"), QStringLiteral("NOME"), ixUnique);
        // Two rows are named Ana, so the unique NOME index cannot be selected, and IndexName keeps
        // the old index.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->SetIndexName(QStringLiteral("IDX_NOME")));
        QCOMPARE(ds->IndexName(), QStringLiteral("IDX_CHAVE"));
    }

    // An id of 0 means Locate should fail. options holds TLocateOptions bits.
    void locate_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariant>("values");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("id"); // 0: not found
        QTest::newRow("text") << "NOME" << QVariant("Ana") << 0 << 1;
        QTest::newRow("two fields") << "NOME;GRUPO" << QVariant(QVariantList{"Ana", 3}) << 0 << 5;
        QTest::newRow("case-insensitive")
            << "NOME" << QVariant("ana") << int(loCaseInsensitive) << 1;
        QTest::newRow("partial") << "NOME" << QVariant("Ca") << int(loPartialKey) << 3;
        // Without loPartialKey, "Ca" must match the whole value, and no name is exactly "Ca".
        QTest::newRow("partial needs the option") << "NOME" << QVariant("Ca") << 0 << 0;
        QTest::newRow("text for a number") << "GRUPO" << QVariant("2") << 0 << 1;
        // The first row with a null IP is row 2.
        QTest::newRow("null") << "IP" << VarNull() << 0 << 2;
        QTest::newRow("decimal from double") << "VALOR" << QVariant(5.25) << 0 << 3;
        QTest::newRow("date") << "DATA" << QVariant(QDate(2024, 2, 1)) << 0 << 2;
        // A value that cannot be turned into the field's type just gives no match, and no error is
        // thrown.
        QTest::newRow("not a number") << "GRUPO" << QVariant("x") << 0 << 0;
        QTest::newRow("no such row") << "ID" << QVariant(99) << 0 << 0;
    }
    // The cursor starts on the last row, ID 5. A hit on row 1 shows that the search starts from
    // the top, not from the cursor, and a miss leaves the cursor on 5.
    void locate()
    {
        QFETCH(QString, fields);
        QFETCH(QVariant, values);
        QFETCH(int, options);
        QFETCH(int, id);
        auto ds = People();
        ds->Last();
        const bool found = ds->Locate(fields, values, TLocateOptions(options));
        QCOMPARE(found, id != 0);
        QCOMPARE(CurrentId(ds.get()), id != 0 ? id : 5); // a miss keeps the cursor
    }

    // Locate searches in the current index order, not the natural order.
    void locateFollowsTheCurrentOrder()
    {
        auto ds = People();
        ds->SetIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(ds->Locate(QStringLiteral("GRUPO"), 1));
        // The NOME order is 1, 5, 3, 4, 2, so the first group-1 row reached is Davi, ID 4.
        QCOMPARE(CurrentId(ds.get()), 4); // Davi comes before bruno
    }

    // NaN in a float field has one place: after every number, equal to
    // another NaN. Searching for a number passes it by, sorting puts it
    // last, and the sorted view can be searched.
    void notANumberHasOnePlace()
    {
        // The PESO of rows 2 and 4 is set to NaN, and the tests then check how Locate, sorting and
        // FindKey treat it.
        auto ds = People();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int id : {2, 4}) {
            QVERIFY(ds->Locate(QStringLiteral("ID"), id));
            ds->Edit();
            ds->FieldByName(QStringLiteral("PESO"))->SetAsFloat(nan);
            ds->Post();
        }
        // The table starts with an empty change log, so the two edits count as 2.
        QCOMPARE(ds->ChangeCount(), 2);
        QVERIFY(ds->Locate(QStringLiteral("PESO"), 1.0));
        QCOMPARE(CurrentId(ds.get()), 5);
        // Row 2 held 2.0 before the edit and now holds NaN, so nothing matches 2.0.
        QVERIFY(!ds->Locate(QStringLiteral("PESO"), 2.0));
        ds->SetIndexFieldNames(QStringLiteral("PESO"));
        // The numbers sort as 0.5, 1.0, 1.5 (rows 3, 5, 1), and then the two NaN rows follow in
        // natural order.
        QCOMPARE(Ids(ds.get()), (QList<int>{3, 5, 1, 2, 4}));
        QVERIFY(ds->FindKey({1.5}));
        QCOMPARE(CurrentId(ds.get()), 1);
        // NaN matches NaN here, and the first NaN row in the index order is ID 2.
        QVERIFY(ds->FindKey({nan}));
        QCOMPARE(CurrentId(ds.get()), 2);
        QVERIFY(!ds->FindKey({9.0}));
    }

    // Lookup returns the values of the result fields from the matching row without moving the
    // cursor. It returns null on a miss and a list when it asks for more than one field.
    void lookup()
    {
        auto ds = People();
        ds->SetRecNo(2);
        QCOMPARE(ds->Lookup(QStringLiteral("ID"), 3, QStringLiteral("NOME")), QVariant("Carla"));
        const QVariant both = ds->Lookup(QStringLiteral("ID"), 4, QStringLiteral("NOME;VALOR"));
        QCOMPARE(both.toList().size(), 2);
        QCOMPARE(both.toList()[0], QVariant("Davi"));
        // Row 4 has no VALOR, so the second item of the list is null.
        QVERIFY(VarIsNull(both.toList()[1]));
        QVERIFY(VarIsNull(ds->Lookup(QStringLiteral("ID"), 42, QStringLiteral("NOME"))));
        // The cursor is still on RecNo 2, ID 2, after the three lookups.
        QCOMPARE(CurrentId(ds.get()), 2);
    }

    // FindKey needs a current index and searches its key fields. A shorter key matches on the
    // leading fields, and a miss leaves the cursor where it was.
    void findKey()
    {
        auto ds = People();
        // No index is set yet, so FindKey throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->FindKey({1}));
        ds->SetIndexFieldNames(QStringLiteral("GRUPO;NOME"));
        // The key {2} matches on GRUPO only, and the first group-2 row in the GRUPO;NOME order is
        // Ana, ID 1.
        QVERIFY(ds->FindKey({2}));
        QCOMPARE(CurrentId(ds.get()), 1);
        QVERIFY(ds->FindKey({1, "bruno"}));
        QCOMPARE(CurrentId(ds.get()), 2);
        QVERIFY(!ds->FindKey({9}));
        QCOMPARE(CurrentId(ds.get()), 2);
        ds->IndexDefs().Add(QStringLiteral("D"), QStringLiteral("GRUPO"), ixDescending);
        ds->SetIndexName(QStringLiteral("D"));
        // The descending order is 5, 1, 3, 2, 4, so the first group-1 row is ID 2.
        QVERIFY(ds->FindKey({1}));
        QCOMPARE(CurrentId(ds.get()), 2);
    }

    // Expected values come from the People rows. AVG(PESO) is 8 / 5 = 1.6. SUM(PESO * GRUPO) is 3
    // + 2 + 1 + 3 + 3 = 12. SUM(VALOR) / COUNT(VALOR) is 42.75 / 4 = 10.6875, because the null in
    // row 4 is not counted.
    void aggregates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("sum of decimals") << "SUM(VALOR)"
                                         << "" << QVariant::fromValue(TBcd::FromString(u"42.75"));
        QTest::newRow("count rows") << "COUNT(*)"
                                    << "" << QVariant(qlonglong(5));
        QTest::newRow("count values") << "COUNT(IP)"
                                      << "" << QVariant(qlonglong(3));
        QTest::newRow("max date") << "MAX(DATA)"
                                  << "" << QVariant(QDate(2024, 2, 1));
        QTest::newRow("min text") << "MIN(NOME)"
                                  << "" << QVariant("Ana");
        QTest::newRow("average") << "AVG(PESO)"
                                 << "" << QVariant(1.6);
        QTest::newRow("sum of a product") << "SUM(PESO * GRUPO)"
                                          << "" << QVariant(12.0);
        QTest::newRow("ratio of aggregates") << "SUM(VALOR) / COUNT(VALOR)"
                                             << "" << QVariant(10.6875);
        QTest::newRow("integer sum") << "SUM(GRUPO)"
                                     << "" << QVariant(qlonglong(9));
        // Rows 1, 3 and 4 pass the filter, and row 4's null VALOR adds nothing, so the sum is
        // 10.50 + 5.25 = 15.75.
        QTest::newRow("over the filtered rows")
            << "SUM(VALOR)"
            << "ATIVO = 'S'" << QVariant::fromValue(TBcd::FromString(u"15.75"));
        QTest::newRow("no rows: sum is null") << "SUM(VALOR)"
                                              << "ID > 10" << VarNull();
        QTest::newRow("no rows: count is zero") << "COUNT(*)"
                                                << "ID > 10" << QVariant(qlonglong(0));
    }
    // Aggregates are worked out over the filtered rows when a filter is given.
    void aggregates()
    {
        QFETCH(QString, expression);
        QFETCH(QString, filter);
        QFETCH(QVariant, expected);
        auto ds = People();
        TAggregate *a = ds->Aggregates().Add();
        a->SetAggregateName(QStringLiteral("TOTAL"));
        a->SetExpression(expression);
        a->SetActive(true);
        ds->SetAggregatesActive(true);
        if (!filter.isEmpty()) {
            ds->SetFilter(filter);
            ds->SetFiltered(true);
        }
        // The aggregate is found as "total" though it was named "TOTAL", so this lookup does not
        // depend on case.
        const QVariant v = ds->Aggregates().Find(QStringLiteral("total"))->Value();
        // Double results are compared as doubles, so the variant's exact stored type does not
        // matter.
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(v.toDouble(), expected.toDouble());
        else
            QCOMPARE(v, expected);
    }

    // Aggregates with no expression only hold a name. Their value stays null, and they are kept
    // when the data is reloaded.
    void aggregatesAsLabels()
    {
        auto ds = People();
        TAggregate *table = ds->Aggregates().Add();
        table->SetAggregateName(QStringLiteral("GER_PESSOA"));
        table->SetActive(false);
        table->SetVisible(false);
        TAggregate *key = ds->Aggregates().Add();
        key->SetAggregateName(QStringLiteral("CHAVE:ID"));
        QCOMPARE(ds->Aggregates().Count(), 2);
        QCOMPARE(ds->Aggregates()[0]->AggregateName(), QStringLiteral("GER_PESSOA"));
        QVERIFY(VarIsNull(table->Value()));
        // They survive reopening with new data.
        ds->SetData(ds->Data());
        QCOMPARE(ds->Aggregates()[1]->AggregateName(), QStringLiteral("CHAVE:ID"));
        // Active but the dataset's aggregates off: still no value.
        key->SetExpression(QStringLiteral("COUNT(*)"));
        key->SetActive(true);
        // The aggregate is active, but it has no value until the data set's aggregates are turned
        // on as well.
        QVERIFY(VarIsNull(key->Value()));
        ds->SetAggregatesActive(true);
        QCOMPARE(key->Value(), QVariant(qlonglong(5)));
        key->SetExpression(QStringLiteral("PESO"));
        // PESO has no aggregate function, so reading the value throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, key->Value());
    }

    // The hook makes persistent fields from every def and then adds DOBRO as a calculated field.
    // OnCalcFields sets DOBRO to twice PESO for each record.
    void calculatedFields()
    {
        int calls = 0;
        auto ds = People([&calls](TDataSet *d) {
            for (int i = 0; i < d->FieldDefs().Count(); ++i) {
                const TFieldDef &def = d->FieldDefs()[i];
                d->CreateField(def.Name, def.DataType, def.Size);
            }
            d->CreateField(QStringLiteral("DOBRO"), ftFloat, 0, fkCalculated);
            d->OnCalcFields = [&calls](TDataSet *ds) {
                ++calls;
                QCOMPARE(ds->State(), dsCalcFields);
                ds->FieldByName(QStringLiteral("DOBRO"))
                    ->SetAsFloat(ds->FieldByName(QStringLiteral("PESO"))->AsFloat() * 2);
            };
        });
        // CreateDataSet and the appends in People must have run the calc handler at least once.
        QVERIFY(calls > 0);
        TField *dobro = ds->FieldByName(QStringLiteral("DOBRO"));
        QCOMPARE(dobro->FieldKind(), fkCalculated);
        // RecNo 4 is Davi, whose PESO of 3.0 gives a DOBRO of 6.0.
        ds->SetRecNo(4);
        QCOMPARE(dobro->AsFloat(), 6.0);
        // Calculated values follow the edit buffer.
        ds->Edit();
        ds->FieldByName(QStringLiteral("PESO"))->SetAsFloat(10);
        QCOMPARE(dobro->AsFloat(), 20.0);
        ds->Post();
        QCOMPARE(dobro->AsFloat(), 20.0);
        // A data field cannot be written while calculating.
        ds->OnCalcFields = [](TDataSet *d) {
            d->FieldByName(QStringLiteral("PESO"))->SetAsFloat(1);
        };
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->First());
        // The handler that doubles PESO is put back before the filter test.
        ds->OnCalcFields = [](TDataSet *d) {
            d->FieldByName(QStringLiteral("DOBRO"))
                ->SetAsFloat(d->FieldByName(QStringLiteral("PESO"))->AsFloat() * 2);
        };
        // Filters see calculated values; the packet does not carry them.
        ds->SetFilter(QStringLiteral("DOBRO > 3"));
        ds->SetFiltered(true);
        // DOBRO is now 3, 4, 1, 20, 2 for rows 1 to 5. Only rows 2 and 4 are above 3, since row
        // 1's 3 is not.
        QCOMPARE(Ids(ds.get()), (QList<int>{2, 4}));
        // The data packet holds only the 8 defined fields, without DOBRO.
        QCOMPARE(ds->Data().Fields.size(), 8);
    }

    // When the lookup data set is destroyed, the lookup field loses its link and reads as null.
    void lookupDataSetGoneMeansNoValue()
    {
        auto grupos = std::make_unique<TDataSet>();
        grupos->FieldDefs().Add(QStringLiteral("GRUPO"), ftInteger);
        grupos->FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 30);
        grupos->CreateDataSet();
        grupos->Append();
        grupos->FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(2);
        grupos->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Oficina"));
        grupos->Post();
        TField *des = nullptr;
        // The hook keeps a pointer to the lookup field in des so the test can check it after the
        // table is built.
        auto ds = People([&grupos, &des](TDataSet *d) {
            for (int i = 0; i < d->FieldDefs().Count(); ++i) {
                const TFieldDef &def = d->FieldDefs()[i];
                d->CreateField(def.Name, def.DataType, def.Size);
            }
            des = d->CreateField(QStringLiteral("DES_GRUPO"), ftString, 30, fkLookup);
            des->SetLookupDataSet(grupos.get());
            des->SetKeyFields(QStringLiteral("GRUPO"));
            des->SetLookupKeyFields(QStringLiteral("GRUPO"));
            des->SetLookupResultField(QStringLiteral("DESCRICAO"));
        });
        // The current row is ID 1, in group 2, and grupos has a row for group 2.
        QCOMPARE(des->AsString(), QStringLiteral("Oficina"));
        grupos.reset();
        QVERIFY(des->LookupDataSet() == nullptr);
        QVERIFY(des->IsNull());
    }

    // The lookup field follows the key in the edit buffer. Writing the lookup field looks up the
    // key that goes with the text and stores it in GRUPO.
    void lookupFields()
    {
        TDataSet grupos;
        grupos.FieldDefs().Add(QStringLiteral("GRUPO"), ftInteger);
        grupos.FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 30);
        grupos.CreateDataSet();
        // The group descriptions for keys 1 to 3, in that order.
        const char *names[] = {"Vendas", "Oficina", "Peças"};
        for (int g = 1; g <= 3; ++g) {
            grupos.Append();
            grupos.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(g);
            grupos.FieldByName(QStringLiteral("DESCRICAO"))
                ->SetAsString(QString::fromUtf8(names[g - 1]));
            grupos.Post();
        }
        auto ds = People([&grupos](TDataSet *d) {
            for (int i = 0; i < d->FieldDefs().Count(); ++i) {
                const TFieldDef &def = d->FieldDefs()[i];
                d->CreateField(def.Name, def.DataType, def.Size);
            }
            TField *f = d->CreateField(QStringLiteral("DES_GRUPO"), ftString, 30, fkLookup);
            f->SetLookupDataSet(&grupos);
            f->SetKeyFields(QStringLiteral("GRUPO"));
            f->SetLookupKeyFields(QStringLiteral("GRUPO"));
            f->SetLookupResultField(QStringLiteral("DESCRICAO"));
        });
        TField *des = ds->FieldByName(QStringLiteral("DES_GRUPO"));
        QCOMPARE(des->AsString(), QStringLiteral("Oficina"));
        ds->Edit();
        ds->FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(3);
        QCOMPARE(des->AsString(), QStringLiteral("Peças"));
        // Setting the field to "Vendas" finds GRUPO 1 in grupos and writes 1 to the key field.
        des->SetAsString(QStringLiteral("Vendas")); // writes the key
        QCOMPARE(ds->FieldByName(QStringLiteral("GRUPO"))->AsInteger(), 1);
        ds->FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(8);
        // No group 8 exists, so the lookup gives null.
        QVERIFY(des->IsNull());
        ds->Cancel();
        // The last Append left grupos on row 3, and none of the lookups moved it.
        QCOMPARE(grupos.RecNo(), 3); // lookups never move the other dataset
    }
};

// Registers the test class with the test runner under its class name.
OMBRIL_TEST(TestDataSetSearch)
#include "tst_DataSetSearch.moc"
