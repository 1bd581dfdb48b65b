/*
 * Checks TRowStore, which holds rows of values typed by a list of column kinds and hands out a
 * slot number for each appended row. One test writes a value between two neighbours and reads it
 * back in four situations: after Squeeze, after AppendFrom into a second store, after being
 * written again with its old slot given, and after Compacted renumbers slots. Another checks that
 * Compare orders as ValueConv::Compare does, and another that Truncate forgets later slots. The
 * last drives the store through a TDataSet's posts, deletes and undo.
 */
#include "TBcd.h"
#include "TDataSet.h"
#include "TField.h"
#include "TRowStore.h"
#include "TestRegistry.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <limits>

// Registers TValueKind with the meta-type system so it can be a QTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(TValueKind)

namespace
{

// Only the sign of a comparison must agree, so a store result of 42 and a ValueConv result of 1
// both become 1.
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// The compact store of a dataset's values: every value reads back as it was
// written, whether it takes the compact form or is kept whole, and its
// comparisons agree with the value comparisons of the rest of the dataset.
class TestRowStore : public QObject
{
    Q_OBJECT
private slots:
    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<TValueKind>("kind");
        QTest::addColumn<QVariant>("value");
        // 29 February 2024, a leap day.
        const QDate day(2024, 2, 29);
        // An invalid QVariant is the null value; IsNull must report it for that slot.
        QTest::newRow("null") << TValueKind::Int32 << QVariant();
        QTest::newRow("ascii text") << TValueKind::Text << QVariant(QStringLiteral("CLIENTE 7"));
        QTest::newRow("accented text") << TValueKind::Text << QVariant(QStringLiteral("São Paulo"));
        QTest::newRow("text beyond the basic plane")
            << TValueKind::Text << QVariant(QStringLiteral("a\U0001F600b"));
        // Empty, not null, even with no bytes in the whole column.
        QTest::newRow("empty text") << TValueKind::Text << QVariant(QStringLiteral(""));
        // Like empty text, must read back as an empty QByteArray that is not null.
        QTest::newRow("empty bytes") << TValueKind::Bytes << QVariant(QByteArray(""));
        // A leading U+FEFF is a character of the text, not a mark to drop.
        QTest::newRow("text opening with U+FEFF")
            << TValueKind::Text << QVariant(QStringLiteral("\uFEFFabc"));
        // 0xD800 with no low surrogate after it; the text must still come back unchanged.
        QTest::newRow("text with a lone surrogate")
            << TValueKind::Text << QVariant(QString(QChar(0xD800)) + QStringLiteral("x"));
        QTest::newRow("int32 lowest") << TValueKind::Int32 << QVariant(INT_MIN);
        QTest::newRow("int32 highest") << TValueKind::Int32 << QVariant(INT_MAX);
        QTest::newRow("int64") << TValueKind::Int64 << QVariant(qlonglong(-9000000000000000000));
        QTest::newRow("true") << TValueKind::Boolean << QVariant(true);
        QTest::newRow("false") << TValueKind::Boolean << QVariant(false);
        QTest::newRow("double") << TValueKind::Float << QVariant(-1234.5e-7);
        QTest::newRow("decimal keeps its scale")
            << TValueKind::Bcd << QVariant::fromValue(TBcd::FromString(u"-1.500"));
        QTest::newRow("decimal of 38 digits")
            << TValueKind::Bcd
            << QVariant::fromValue(TBcd::FromString(u"12345678901234567890.123456789012345678"));
        QTest::newRow("date") << TValueKind::Date << QVariant(day);
        QTest::newRow("date before the common era")
            << TValueKind::Date << QVariant(QDate(-4000, 1, 1));
        QTest::newRow("time") << TValueKind::Time << QVariant(QTime(23, 59, 59, 999));
        QTest::newRow("local date-time")
            << TValueKind::DateTime << QVariant(QDateTime(day, QTime(13, 45, 1, 250)));
        QTest::newRow("date-time before 1970")
            << TValueKind::DateTime << QVariant(QDateTime(QDate(1969, 12, 31), QTime(23, 0)));
        // Must come back in UTC, not converted to local time; the time spec is checked apart from
        // equality.
        QTest::newRow("date-time in UTC")
            << TValueKind::DateTime << QVariant(QDateTime(day, QTime(8, 0), Qt::UTC));
        QTest::newRow("bytes with zeros")
            << TValueKind::Bytes << QVariant(QByteArray("a\0b\xff", 4));
        // A value not of the column's kind: the string "12" must come back as a string, not as the
        // integer 12.
        QTest::newRow("a text in an integer column")
            << TValueKind::Int32 << QVariant(QStringLiteral("12"));
        QTest::newRow("an explicit null") << TValueKind::Int32 << VarNull();
        // A column of no kind must take a value of any type, here a string list.
        QTest::newRow("anything in a column of no kind")
            << TValueKind::None << QVariant(QStringList{QStringLiteral("x")});
    }
    void valuesReadBackAsWritten()
    {
        QFETCH(TValueKind, kind);
        QFETCH(QVariant, value);
        // The value between two others, so that neighbours cannot mask a
        // misplaced one.
        TRowStore store({TValueKind::Int32, kind, TValueKind::Text});
        store.Append({QVariant(1), QVariant(), QVariant(QStringLiteral("antes"))});
        const TRowStore::TSlot slot =
            store.Append({QVariant(2), value, QVariant(QStringLiteral("meio"))});
        store.Append({QVariant(3), QVariant(), QVariant(QStringLiteral("depois"))});
        // Values are read after Squeeze, so they must survive it.
        store.Squeeze();
        const QVariant back = store.Value(slot, 1);
        QCOMPARE(back.isValid(), value.isValid());
        QCOMPARE(back.typeId(), value.typeId());
        QCOMPARE(back, value);
        // QString compares a null and an empty string as equal, so null-ness is checked apart. The
        // same holds below for byte arrays, and QDateTime equality compares instants, not time
        // specs.
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(back.toString().isNull(), value.toString().isNull());
        if (value.typeId() == QMetaType::QByteArray)
            QCOMPARE(back.toByteArray().isNull(), value.toByteArray().isNull());
        if (value.typeId() == QMetaType::QDateTime)
            QCOMPARE(back.toDateTime().timeSpec(), value.toDateTime().timeSpec());
        QCOMPARE(store.IsNull(slot, 1), !value.isValid());
        QCOMPARE(store.Value(slot, 2), QVariant(QStringLiteral("meio")));
        // Slots come out consecutively, so the row appended after slot is slot + 1.
        QCOMPARE(store.Value(slot + 1, 2), QVariant(QStringLiteral("depois")));
        QCOMPARE(store.Value(slot + 1, 0), QVariant(3));

        // A copy into another store, as a dataset hands its rows over.
        TRowStore other(store.Kinds());
        // AppendFrom returns the copy's own slot in the other store.
        const TRowStore::TSlot copied = other.AppendFrom(store, slot);
        QCOMPARE(other.Value(copied, 1), value);
        QCOMPARE(other.Value(copied, 1).typeId(), value.typeId());
        QCOMPARE(other.Value(copied, 2), QVariant(QStringLiteral("meio")));

        // Written again like the slot, as an edit that leaves the value: it
        // reads back the same, its texts and byte strings are not written
        // again, and a compacted store still keeps them once.
        const size_t bytes = store.ByteCount();
        const TRowStore::TSlot again =
            store.Append({QVariant(4), value, QVariant(QStringLiteral("meio"))}, slot);
        QCOMPARE(store.ByteCount(), bytes);
        QCOMPARE(store.Value(again, 1), value);
        QCOMPARE(store.Value(again, 1).typeId(), value.typeId());
        QCOMPARE(store.Compare(again, slot, 1, false), 0);
        std::vector<TRowStore::TSlot> alone{slot};
        // The size of a compacted store holding only slot sets the bar for the next one.
        const size_t aloneBytes = store.Compacted(alone)->ByteCount();
        // Compacted rewrites the vector in place into the new store's slot numbers. NoSlot stays
        // NoSlot, and both entries for again map to one slot, so two slots remain; since again
        // shares slot's texts, the bytes match the one-slot store.
        std::vector<TRowStore::TSlot> both{again, TRowStore::NoSlot, slot, again};
        const auto compact = store.Compacted(both);
        QCOMPARE(compact->SlotCount(), size_t(2));
        QCOMPARE(compact->ByteCount(), aloneBytes);
        QCOMPARE(both[1], TRowStore::NoSlot);
        QCOMPARE(both[3], both[0]);
        QCOMPARE(compact->Value(both[0], 1), value);
        QCOMPARE(compact->Value(both[2], 1), value);
        QCOMPARE(compact->Value(both[2], 2), QVariant(QStringLiteral("meio")));
    }

    // Sorting and index checks compare in the store; they must order as the
    // values themselves do.
    void comparesAsTheValuesDo_data()
    {
        QTest::addColumn<TValueKind>("kind");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("caseInsensitive");
        const auto text = [](const char16_t *s) { return QVariant(QString::fromUtf16(s)); };
        QTest::newRow("null first") << TValueKind::Int32 << QVariant() << QVariant(-5) << false;
        QTest::newRow("both null") << TValueKind::Text << QVariant() << QVariant() << false;
        // -7 is the greater value; comparing the magnitudes would reverse the order.
        QTest::newRow("negative integers")
            << TValueKind::Int32 << QVariant(-7) << QVariant(-70) << false;
        QTest::newRow("int64") << TValueKind::Int64 << QVariant(qlonglong(1) << 40)
                               << QVariant(qlonglong(-1)) << false;
        QTest::newRow("doubles") << TValueKind::Float << QVariant(-0.5) << QVariant(0.25) << false;
        // NaN is not ordered by <, so the store must place it relative to infinity where ValueConv
        // does.
        QTest::newRow("not a number after infinity")
            << TValueKind::Float << QVariant(std::numeric_limits<double>::quiet_NaN())
            << QVariant(std::numeric_limits<double>::infinity()) << false;
        // Scales 1 and 5: 2.5 is the greater, though 2.49999 has more digits.
        QTest::newRow("decimals of other scales")
            << TValueKind::Bcd << QVariant::fromValue(TBcd::FromString(u"2.5"))
            << QVariant::fromValue(TBcd::FromString(u"2.49999")) << false;
        // The same value at scales 2 and 1.
        QTest::newRow("equal decimals of other scales")
            << TValueKind::Bcd << QVariant::fromValue(TBcd::FromString(u"2.50"))
            << QVariant::fromValue(TBcd::FromString(u"2.5")) << false;
        QTest::newRow("dates") << TValueKind::Date << QVariant(QDate(2024, 1, 31))
                               << QVariant(QDate(2023, 12, 31)) << false;
        QTest::newRow("date-times")
            << TValueKind::DateTime << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)))
            << QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0))) << false;
        QTest::newRow("prefix first") << TValueKind::Text << text(u"ABC") << text(u"ABCD") << false;
        // Case-sensitive first, then the same pair with folding, where ValueConv decides whether b
        // and B tie.
        QTest::newRow("upper before lower")
            << TValueKind::Text << text(u"b") << text(u"B") << false;
        QTest::newRow("folded case") << TValueKind::Text << text(u"b") << text(u"B") << true;
        // '_' is 0x5F, between 'A'..'Z' (0x41 to 0x5A) and 'a'..'z' (0x61 to 0x7A), so its place
        // beside A depends on which case text folds to.
        QTest::newRow("folded case, underscore")
            << TValueKind::Text << text(u"_") << text(u"A") << true;
        QTest::newRow("accents") << TValueKind::Text << text(u"São") << text(u"Sao") << false;
        QTest::newRow("accents, folded case")
            << TValueKind::Text << text(u"ÉRICA") << text(u"érica") << true;
        // UTF-16 puts the supplementary planes before U+E000..U+FFFF.
        QTest::newRow("private use against an emoji")
            << TValueKind::Text << text(u"x\uE000") << text(u"x\U0001F600") << false;
        // (Not through fromUtf16, which drops a leading U+FEFF itself.)
        QTest::newRow("U+FEFF against private use")
            << TValueKind::Text << QVariant(QString(QChar(0xFEFF))) << text(u"\uE000") << false;
        // 0x80 against 0x7F 0xFF: compared as unsigned bytes, 0x80 is the greater; compared as
        // signed chars, it is the lesser.
        QTest::newRow("bytes") << TValueKind::Bytes << QVariant(QByteArray("\x80", 1))
                               << QVariant(QByteArray("\x7f\xff", 2)) << false;
        // A UTC and a local date-time: which instant is later depends on the machine's offset, and
        // the store must agree with ValueConv either way.
        QTest::newRow("kept whole against compact")
            << TValueKind::DateTime << QVariant(QDateTime(QDate(2024, 1, 1), QTime(5, 0), Qt::UTC))
            << QVariant(QDateTime(QDate(2024, 1, 1), QTime(4, 0))) << false;
    }
    void comparesAsTheValuesDo()
    {
        QFETCH(TValueKind, kind);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, caseInsensitive);
        TRowStore store({kind});
        const TRowStore::TSlot sa = store.Append({a});
        const TRowStore::TSlot sb = store.Append({b});
        // Both directions are checked against the one expected sign, and a slot compared with
        // itself must give 0.
        const int expected = Sign(ValueConv::Compare(a, b, kind, caseInsensitive));
        QCOMPARE(Sign(store.Compare(sa, sb, 0, caseInsensitive)), expected);
        QCOMPARE(Sign(store.Compare(sb, sa, 0, caseInsensitive)), -expected);
        QCOMPARE(store.Compare(sa, sa, 0, caseInsensitive), 0);
    }

    // A decoder that gives up on a run forgets the slots it wrote; the
    // store goes on from there as if they had never been.
    void truncateForgetsLaterSlots()
    {
        // Three rows with nulls in different columns, so a slot reused after Truncate could show
        // leftovers of the forgotten row 1.
        TRowStore store({TValueKind::Text, TValueKind::Int32, TValueKind::DateTime});
        const QDateTime when(QDate(2020, 5, 1), QTime(10, 0), Qt::UTC);
        store.Append({QVariant(QStringLiteral("um")), QVariant(1), QVariant()});
        store.Append({QVariant(QStringLiteral("dois")), QVariant(), QVariant(when)});
        store.Append({QVariant(), QVariant(3), QVariant(when)});
        // Keeps slot 0 only; the next Append gets slot 1 again.
        store.Truncate(1);
        QCOMPARE(store.SlotCount(), size_t(1));
        const TRowStore::TSlot slot = store.Append({QVariant(QStringLiteral("três")), QVariant(4),
                                                    QVariant(QDateTime(QDate(2020, 5, 2), {}))});
        QCOMPARE(slot, TRowStore::TSlot(1));
        QCOMPARE(store.Value(0, 0), QVariant(QStringLiteral("um")));
        QCOMPARE(store.Value(1, 0), QVariant(QStringLiteral("três")));
        // The forgotten slot 1 held a null here and a UTC date-time below; the new row must show
        // neither.
        QVERIFY(!store.IsNull(1, 1));
        QCOMPARE(store.Value(1, 1), QVariant(4));
        // Built with a default QTime, the value reads back as midnight local time.
        QCOMPARE(store.Value(1, 2), QVariant(QDateTime(QDate(2020, 5, 2), QTime(0, 0))));
        QCOMPARE(store.Value(1, 2).toDateTime().timeSpec(), Qt::LocalTime);
    }

    // Posts leave the slots they replace behind; however many there are,
    // every row keeps its current and original values, and an undo brings
    // the originals back.
    void manyPostsKeepEveryValue()
    {
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
        ds.CreateDataSet();
        for (int i = 1; i <= 5; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID"))->SetValue(i);
            ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("n%1").arg(i));
            ds.Post();
        }
        // The five inserts become the originals, so only changes made after this count.
        ds.MergeChangeLog();
        QVERIFY(ds.Locate(QStringLiteral("ID"), 2));
        ds.Delete();
        QVERIFY(ds.Locate(QStringLiteral("ID"), 3));
        ds.Edit();
        ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("mudado"));
        ds.Post();
        QVERIFY(ds.Locate(QStringLiteral("ID"), 1));
        // Each post leaves a replaced slot behind; here 5000 of them pile up on one row.
        for (int k = 0; k < 5000; ++k) {
            ds.Edit();
            ds.FieldByName(QStringLiteral("NOME"))->SetValue(QStringLiteral("v%1").arg(k));
            ds.Post();
        }
        // Five rows less the deleted ID 2. The changes are the delete, the edit of 3 and the posts
        // to 1, which count as one.
        QCOMPARE(ds.RecordCount(), 4);
        QCOMPARE(ds.ChangeCount(), 3);
        const auto nome = [&](int id) {
            return ds.Lookup(QStringLiteral("ID"), id, QStringLiteral("NOME")).toString();
        };
        QCOMPARE(nome(1), QStringLiteral("v4999"));
        QVERIFY(ds.Locate(QStringLiteral("ID"), 1));
        QCOMPARE(ds.FieldByName(QStringLiteral("NOME"))->OldValue().toString(),
                 QStringLiteral("n1"));
        QCOMPARE(nome(3), QStringLiteral("mudado"));
        QCOMPARE(nome(4), QStringLiteral("n4"));
        // Undo brings back the deleted row and the names from before the changes: n1 to n5.
        ds.CancelUpdates();
        QCOMPARE(ds.RecordCount(), 5);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(nome(i), QStringLiteral("n%1").arg(i));
    }
};

OMBRIL_TEST(TestRowStore)
#include "tst_RowStore.moc"
