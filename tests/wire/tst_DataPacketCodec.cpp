/*
 * Tests the data packet codec by round-tripping packets through every path it offers: whole
 * encoding decoded from bytes or from a CBOR stream reader, a head followed by row runs fed to
 * TPartReader, Join of a head, a row count and concatenated rows, and the compact form a
 * background reader hands to a TDataSet. Helpers write CBOR by hand so that each malformed input
 * differs from a valid packet in one place. Every refused input is expected to raise
 * EDatabaseError, and a background reader stays failed once a run has gone bad. Further tests
 * carry a dataset's change log and change order, an apply result and parameters across the codec.
 */
#include "DataPacketCodec.h"
#include "EDatabaseError.h"
#include "TDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "Variants.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QTest>

namespace
{

// Sets only name, type and size. The other attributes keep their defaults and must come back as
// such.
TDataPacket::Field F(const char *name, TFieldType type, int size = 0)
{
    TDataPacket::Field f;
    f.Name = QString::fromUtf8(name);
    f.DataType = type;
    f.Size = size;
    return f;
}

// A failed QCOMPARE returns only from this helper, so callers check QTest::currentTestFailed
// afterwards. Values must match in type id too, and invalid values must stay invalid.
void ComparePackets(const TDataPacket &a, const TDataPacket &b)
{
    QCOMPARE(a.HasChangeLog, b.HasChangeLog);
    QCOMPARE(a.ChangeOrder, b.ChangeOrder);
    QCOMPARE(a.Fields, b.Fields);
    QCOMPARE(a.Rows.size(), b.Rows.size());
    for (size_t r = 0; r < a.Rows.size(); ++r) {
        QCOMPARE(a.Rows[r].Status, b.Rows[r].Status);
        QCOMPARE(a.Rows[r].Values.size(), b.Rows[r].Values.size());
        for (size_t c = 0; c < a.Rows[r].Values.size(); ++c) {
            const QVariant &x = a.Rows[r].Values[c];
            const QVariant &y = b.Rows[r].Values[c];
            QCOMPARE(x.isValid(), y.isValid());
            if (x.isValid()) {
                QCOMPARE(x.typeId(), y.typeId());
                QCOMPARE(x, y);
            }
        }
        QCOMPARE(a.Rows[r].Original.size(), b.Rows[r].Original.size());
        for (size_t c = 0; c < a.Rows[r].Original.size(); ++c)
            QCOMPARE(a.Rows[r].Original[c], b.Rows[r].Original[c]);
    }
}

QByteArray Cbor(const std::function<void(QCborStreamWriter &)> &write)
{
    QByteArray b;
    QCborStreamWriter w(&b);
    write(w);
    return b;
}

// A valid header with one integer field "A", then whatever `rows` writes.
QByteArray WithRows(const std::function<void(QCborStreamWriter &)> &rows, quint64 flags = 0)
{
    return Cbor([&](QCborStreamWriter &w) {
        w.startArray(4);
        w.append(QLatin1StringView("ODP1"));
        w.append(flags);
        w.startArray(1);
        w.startArray(5);
        w.append(QLatin1StringView("A"));
        w.append(quint64(ftInteger));
        w.append(qint64(0));
        w.append(qint64(0));
        w.append(quint64(0));
        w.endArray();
        w.endArray();
        rows(w);
        w.endArray();
    });
}

} // namespace

class TestDataPacketCodec : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldType_data()
    {
        // One field type and one value per row. The same value is then checked through every path
        // of everyFieldType.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("string") << int(ftString) << QVariant(QStringLiteral("Ação 'x'"));
        QTest::newRow("empty string") << int(ftString) << QVariant(QString(""));
        // Qt's readers take a leading U+FEFF for a byte-order mark.
        QTest::newRow("string opening with U+FEFF")
            << int(ftString) << QVariant(QString(QChar(0xFEFF)) + QStringLiteral("abc"));
        QTest::newRow("wide string") << int(ftWideString) << QVariant(QStringLiteral("日本"));
        QTest::newRow("fixed char") << int(ftFixedChar) << QVariant(QStringLiteral("S"));
        QTest::newRow("memo") << int(ftMemo) << QVariant(QString(5000, u'm'));
        QTest::newRow("wide memo") << int(ftWideMemo) << QVariant(QStringLiteral("linha\nlinha"));
        QTest::newRow("smallint") << int(ftSmallint) << QVariant(-32768);
        QTest::newRow("integer") << int(ftInteger) << QVariant(2147483647);
        QTest::newRow("integer negative") << int(ftInteger) << QVariant(-2147483647 - 1);
        QTest::newRow("word") << int(ftWord) << QVariant(65535);
        QTest::newRow("autoinc") << int(ftAutoInc) << QVariant(12);
        QTest::newRow("largeint") << int(ftLargeint)
                                  << QVariant(qlonglong(-9223372036854775807LL - 1));
        QTest::newRow("largeint max")
            << int(ftLargeint) << QVariant(qlonglong(9223372036854775807LL));
        QTest::newRow("boolean") << int(ftBoolean) << QVariant(true);
        // 0.1 + 0.2 is not exactly 0.3, so the double must survive bit for bit.
        QTest::newRow("float") << int(ftFloat) << QVariant(0.1 + 0.2);
        QTest::newRow("currency") << int(ftCurrency) << QVariant(-1234.5678);
        QTest::newRow("bcd") << int(ftBCD) << QVariant::fromValue(TBcd::FromString(u"-0.0001"));
        QTest::newRow("fmtbcd") << int(ftFMTBcd)
                                << QVariant::fromValue(TBcd::FromString(u"123456.78"));
        QTest::newRow("fmtbcd bignum")
            << int(ftFMTBcd)
            << QVariant::fromValue(TBcd::FromString(u"99999999999999999999999999.999999999999"));
        QTest::newRow("fmtbcd negative bignum")
            << int(ftFMTBcd) << QVariant::fromValue(TBcd::FromString(u"-18446744073709551616"));
        QTest::newRow("date") << int(ftDate) << QVariant(QDate(2024, 2, 29));
        QTest::newRow("date before 1970") << int(ftDate) << QVariant(QDate(1899, 12, 30));
        QTest::newRow("time") << int(ftTime) << QVariant(QTime(23, 59, 59, 999));
        QTest::newRow("date-time")
            << int(ftDateTime) << QVariant(QDateTime(QDate(2024, 12, 31), QTime(13, 45, 7, 89)));
        QTest::newRow("date-time before 1970")
            << int(ftDateTime) << QVariant(QDateTime(QDate(1950, 6, 1), QTime(0, 0, 0, 1)));
        QTest::newRow("timestamp")
            << int(ftTimeStamp) << QVariant(QDateTime(QDate(2099, 1, 1), QTime(0, 0)));
        QTest::newRow("blob") << int(ftBlob) << QVariant(QByteArray("\x00\xff\x10", 3));
        QTest::newRow("empty blob") << int(ftBlob) << QVariant(QByteArray(""));
        QTest::newRow("bytes") << int(ftBytes) << QVariant(QByteArray(300, 'b'));
        QTest::newRow("graphic") << int(ftGraphic) << QVariant(QByteArray("PNG"));
    }
    void everyFieldType()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        TDataPacket p;
        // The extra attributes make the Fields comparison cover the whole field record, not just
        // its name and type.
        TDataPacket::Field f = F("CAMPO", TFieldType(type), 40);
        f.Required = true;
        f.ReadOnly = true;
        f.Precision = 12;
        f.ProviderFlags = pfInKey | pfInWhere;
        p.Fields << f << F("OUTRO", ftInteger);
        TDataPacket::Row withValue;
        withValue.Values = {value, QVariant(1)};
        TDataPacket::Row withNull;
        // The second row is all invalid, checking that nulls survive as nulls.
        withNull.Values = {QVariant(), QVariant()};
        p.Rows.push_back(withValue);
        p.Rows.push_back(withNull);
        const QByteArray bytes = DataPacketCodec::Encode(p);
        ComparePackets(DataPacketCodec::Decode(bytes), p);
        // Stops the test here, because a failure inside ComparePackets does not.
        QVERIFY(!QTest::currentTestFailed());
        // The general reader, which deltas and packets inside a message take.
        {
            QCborStreamReader r(bytes);
            ComparePackets(DataPacketCodec::Decode(r), p);
            QVERIFY(!QTest::currentTestFailed());
        }

        // The same packet in parts, as a large one streams: a run per row,
        // and the whole packet put together from them.
        DataPacketCodec::TPartReader reader;
        // Head must be fed before Rows; a reader without a head refuses rows.
        reader.Head(DataPacketCodec::EncodeHead(p));
        QByteArray all;
        for (size_t r = 0; r < p.Rows.size(); ++r) {
            QByteArray row;
            {
                QCborStreamWriter w(&row);
                // The writer is scoped so it is done with row before the bytes are used.
                DataPacketCodec::EncodeRow(w, p, r);
            }
            all += row;
            // Each row is fed as its own run of one.
            reader.Rows(DataPacketCodec::EncodeRowRun(1, row), 1);
        }
        ComparePackets(reader.Take(), p);
        QVERIFY(!QTest::currentTestFailed());
        // Join puts the head, the row count and the concatenated rows back into bytes that the
        // whole-packet Decode accepts.
        ComparePackets(DataPacketCodec::Decode(DataPacketCodec::Join(DataPacketCodec::EncodeHead(p),
                                                                     qint64(p.Rows.size()), all)),
                       p);
        QVERIFY(!QTest::currentTestFailed());

        // Read on the reader's own thread and left compact, as the client
        // takes a large answer: a dataset loaded from it, and another that
        // the first hands its rows to, hold the same rows.
        DataPacketCodec::TPartReader background(true);
        background.Head(DataPacketCodec::EncodeHead(p));
        background.Rows(DataPacketCodec::EncodeRowRun(qint64(p.Rows.size()), all),
                        qint64(p.Rows.size()));
        // The compact form keeps its rows in Store and leaves Rows empty, while RowCount still
        // counts them.
        TDataPacket compact = background.TakeCompact();
        QVERIFY(compact.Store);
        QVERIFY(compact.Rows.empty());
        QCOMPARE(compact.RowCount(), p.Rows.size());
        TDataSet first;
        first.SetData(std::move(compact));
        QCOMPARE(first.RecordCount(), 2);
        QCOMPARE(first.Fields(0)->Value(), value);
        TDataSet second;
        // Handing the rows over leaves the first dataset inactive.
        second.SetData(first.TakeCompactData());
        QVERIFY(!first.Active());
        ComparePackets(second.Data(), p);
        // The second record is the all-null row.
        second.Next();
        QVERIFY(second.Fields(0)->IsNull());
    }

    // A run read on the reader's thread that turns out bad fails the
    // packet: by the next part or at the latest when the packet is taken.
    void backgroundReaderRaisesABadRun()
    {
        // Only the field list is needed, so the packet has no rows.
        const TDataPacket fields = DataPacketCodec::Decode(WithRows([](QCborStreamWriter &w) {
            w.startArray(0);
            w.endArray();
        }));
        DataPacketCodec::TPartReader reader(true);
        reader.Head(DataPacketCodec::EncodeHead(fields));
        const QByteArray good = QByteArray::fromHex("82810781"
                                                    "08");
        const QByteArray textInTheInteger = QByteArray::fromHex("81816161");
        QString raised;
        // The bad run may be raised at the next Rows call or at TakeCompact, so one try covers all
        // four calls.
        try {
            reader.Rows(good, 2);
            reader.Rows(textInTheInteger, 1);
            reader.Rows(good, 2);
            reader.TakeCompact();
        } catch (const EDatabaseError &e) {
            raised = e.Message();
        }
        QVERIFY2(raised.startsWith(QStringLiteral("Pacote de dados inválido")), qPrintable(raised));
        // And it stays failed.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, reader.TakeCompact());
    }

    // A run of rows must hold exactly the rows it announces, after a head.
    void partsRefused_data()
    {
        QTest::addColumn<bool>("head");
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<qint64>("count");
        // Rows of the one integer field of WithRows(): [7], [8].
        const QByteArray two = QByteArray::fromHex("82810781"
                                                   "08");
        QTest::newRow("rows before the head") << false << two << qint64(2);
        QTest::newRow("fewer rows than announced") << true << two << qint64(3);
        QTest::newRow("more rows than announced") << true << two << qint64(1);
        QTest::newRow("bytes after the rows") << true << two + QByteArray(1, '\x01') << qint64(2);
        QTest::newRow("a row of two values")
            << true << QByteArray::fromHex("81820708") << qint64(1);
        QTest::newRow("a text in the integer field")
            << true << QByteArray::fromHex("81816161") << qint64(1);
        // Far more rows than a run of this size could hold.
        QTest::newRow("a count no run could hold") << true << two << qint64(1000);
    }
    void partsRefused()
    {
        QFETCH(bool, head);
        QFETCH(QByteArray, run);
        QFETCH(qint64, count);
        // A new reader per row, so each refusal is seen on its own.
        DataPacketCodec::TPartReader reader;
        if (head) {
            const TDataPacket fields = DataPacketCodec::Decode(WithRows([](QCborStreamWriter &w) {
                w.startArray(0);
                w.endArray();
            }));
            reader.Head(DataPacketCodec::EncodeHead(fields));
        }
        // Each case is refused at the Rows call itself.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, reader.Rows(run, count));
    }

    void changeLogThroughTheDataSet()
    {
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        ds.FieldDefs().Add(QStringLiteral("VALOR"), ftFMTBcd, 2);
        ds.CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(i);
            ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("n%1").arg(i));
            ds.Post();
        }
        // Merging makes the three appended rows the baseline, so only the edit, delete and insert
        // below count as changes.
        ds.MergeChangeLog();
        ds.First();
        ds.Edit();
        // Written with a decimal comma; the copy below expects 1.25.
        ds.FieldByName(QStringLiteral("VALOR"))->SetAsString(QStringLiteral("1,25"));
        ds.Post();
        ds.Next();
        ds.Delete();
        ds.Append();
        ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(4);
        ds.Post();

        const TDataPacket delta = ds.Delta();
        // The delta alone must also round-trip.
        ComparePackets(DataPacketCodec::Decode(DataPacketCodec::Encode(delta)), delta);

        // The whole data with its change log survives the trip into another
        // dataset, pending changes included.
        TDataSet copy;
        copy.SetData(DataPacketCodec::Decode(DataPacketCodec::Encode(ds.Data())));
        // One edit, one delete and one insert make three changes. Four rows minus the deleted one
        // leaves three records.
        QCOMPARE(copy.ChangeCount(), 3);
        QCOMPARE(copy.RecordCount(), 3);
        copy.First();
        QCOMPARE(copy.FieldByName(QStringLiteral("VALOR"))->AsBCD(), TBcd::FromString(u"1.25"));
        // The old value is the null VALOR had before the edit.
        QVERIFY(VarIsNull(copy.FieldByName(QStringLiteral("VALOR"))->OldValue()));
        // Cancelling brings back rows 1, 2 and 3 as merged, with no pending changes.
        copy.CancelUpdates();
        QCOMPARE(copy.RecordCount(), 3);
        QCOMPARE(copy.ChangeCount(), 0);
    }

    // The order the changes were made in travels with the packet, whole or
    // in parts: a delete of key 2, then an insert of key 2 placed before it,
    // then an edit of the first row.
    void changeOrderThroughTheCodec()
    {
        TDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        ds.CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(i);
            ds.Post();
        }
        ds.MergeChangeLog();
        QVERIFY(ds.Locate(QStringLiteral("ID"), 2));
        ds.Delete();
        ds.First();
        ds.Insert();
        ds.FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
        ds.Post();
        QVERIFY(ds.Locate(QStringLiteral("ID"), 1));
        ds.Edit();
        ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("um"));
        ds.Post();
        const TDataPacket delta = ds.Delta();
        // The full data, change log included, is what travels by every path below.
        const TDataPacket data = ds.Data();

        QByteArray rows;
        {
            QCborStreamWriter w(&rows);
            // Encodes every row in the data, changed or not, for the part reader and for Join.
            for (size_t r = 0; r < data.Rows.size(); ++r)
                DataPacketCodec::EncodeRow(w, data, r);
        }
        const QByteArray head = DataPacketCodec::EncodeHead(data);
        const qint64 count = qint64(data.Rows.size());
        DataPacketCodec::TPartReader parts;
        parts.Head(head);
        parts.Rows(DataPacketCodec::EncodeRowRun(count, rows), count);
        // Whole encoding, parts fed to a reader, and Join decoded; each must rebuild the same
        // delta.
        const TDataPacket received[] = {
            DataPacketCodec::Decode(DataPacketCodec::Encode(data)),
            parts.Take(),
            DataPacketCodec::Decode(DataPacketCodec::Join(head, count, rows)),
        };
        for (const TDataPacket &p : received) {
            TDataSet copy;
            copy.SetData(p);
            // Comparing deltas checks that the change order survived along with the changes.
            ComparePackets(copy.Delta(), delta);
            QVERIFY(!QTest::currentTestFailed());
        }
    }

    void emptyPackets()
    {
        TDataPacket none;
        // A packet with no fields and no rows, then one with a field but no rows.
        ComparePackets(DataPacketCodec::Decode(DataPacketCodec::Encode(none)), none);
        TDataPacket noRows;
        noRows.Fields << F("A", ftString, 3);
        ComparePackets(DataPacketCodec::Decode(DataPacketCodec::Encode(noRows)), noRows);
    }

    void malformedInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One valid packet that the truncated and trailing-bytes cases are cut from.
        const QByteArray good = DataPacketCodec::Encode([] {
            TDataPacket p;
            p.Fields << F("A", ftInteger) << F("B", ftString, 5);
            TDataPacket::Row r;
            r.Values = {QVariant(1), QVariant(QStringLiteral("x"))};
            p.Rows.push_back(r);
            return p;
        }());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\xff\x00\x13garbage", 10);
        QTest::newRow("truncated") << good.left(good.size() - 2);
        QTest::newRow("trailing bytes") << good + QByteArray("\x01", 1);
        // A bare integer where the top-level array belongs.
        QTest::newRow("not an array") << Cbor([](QCborStreamWriter &w) { w.append(42); });
        // The magic text is the only thing wrong here.
        QTest::newRow("wrong magic") << Cbor([](QCborStreamWriter &w) {
            w.startArray(4);
            w.append(QLatin1StringView("XXXX"));
            w.append(0);
            w.startArray(0);
            w.endArray();
            w.startArray(0);
            w.endArray();
            w.endArray();
        });
        // A field of type ftDataSet is refused.
        QTest::newRow("unsupported field type") << Cbor([](QCborStreamWriter &w) {
            w.startArray(4);
            w.append(QLatin1StringView("ODP1"));
            w.append(0);
            w.startArray(1);
            w.startArray(5);
            w.append(QLatin1StringView("A"));
            w.append(quint64(ftDataSet));
            w.append(0);
            w.append(0);
            w.append(0);
            w.endArray();
            w.endArray();
            w.startArray(0);
            w.endArray();
            w.endArray();
        });
        // One field declared, but the row has no value.
        QTest::newRow("row too short") << WithRows([](QCborStreamWriter &w) {
            w.startArray(1);
            w.startArray(0);
            w.endArray();
            w.endArray();
        });
        QTest::newRow("text in an integer field") << WithRows([](QCborStreamWriter &w) {
            w.startArray(1);
            w.startArray(1);
            w.append(QLatin1StringView("1"));
            w.endArray();
            w.endArray();
        });
        // 2 to the 40th does not fit the 32-bit integer field.
        QTest::newRow("integer out of 32 bits") << WithRows([](QCborStreamWriter &w) {
            w.startArray(1);
            w.startArray(1);
            w.append(qint64(1) << 40);
            w.endArray();
            w.endArray();
        });
        // CBOR undefined is not accepted as a field value.
        QTest::newRow("undefined in a packet") << WithRows([](QCborStreamWriter &w) {
            w.startArray(1);
            w.startArray(1);
            w.append(QCborSimpleType::Undefined);
            w.endArray();
            w.endArray();
        });
        const QByteArray oneRow = WithRows([](QCborStreamWriter &w) {
            w.startArray(1);
            w.startArray(1);
            w.append(1);
            w.endArray();
            w.endArray();
        });
        // The rows array (0x81: one item) declared with two billion items.
        QByteArray hugeRows = oneRow;
        hugeRows.replace(hugeRows.size() - 3, 1, QByteArray("\x9a\x77\x35\x94\x00", 5));
        QTest::newRow("huge declared row count") << hugeRows;
        // The field name "A" (0x61 'A') declared as a 64 GiB text.
        QByteArray hugeText = oneRow;
        hugeText.replace(QByteArray("\x61"
                                    "A",
                                    2),
                         QByteArray("\x7b\x00\x00\x00\x10\x00\x00\x00\x00"
                                    "A",
                                    10));
        QTest::newRow("huge declared string") << hugeText;
        // Flags 1 makes each row a status followed by its value; 7 is not a known status.
        QTest::newRow("unknown row status") << WithRows(
            [](QCborStreamWriter &w) {
                w.startArray(1);
                w.startArray(2);
                w.append(7);
                w.append(1);
                w.endArray();
                w.endArray();
            },
            1);
        // A modified row must carry its original values.
        QTest::newRow("modified row without originals") << WithRows(
            [](QCborStreamWriter &w) {
                w.startArray(1);
                w.startArray(2);
                w.append(quint64(usModified));
                w.append(1);
                w.endArray();
                w.endArray();
            },
            1);
        // A change order names each changed row once, and only those.
        const auto ordered = [](std::initializer_list<quint64> order, int rowCount) {
            return Cbor([&](QCborStreamWriter &w) {
                w.startArray(5);
                w.append(QLatin1StringView("ODP1"));
                w.append(quint64(3));
                w.startArray(1);
                w.startArray(5);
                w.append(QLatin1StringView("A"));
                w.append(quint64(ftInteger));
                w.append(qint64(0));
                w.append(qint64(0));
                w.append(quint64(0));
                w.endArray();
                w.endArray();
                w.startArray(quint64(order.size()));
                for (quint64 i : order)
                    w.append(i);
                w.endArray();
                w.startArray(quint64(rowCount));
                for (int r = 0; r < rowCount; ++r) {
                    w.startArray(2);
                    w.append(quint64(r == 0 ? usUnmodified : usInserted));
                    w.append(r);
                    w.endArray();
                }
                w.endArray();
                w.endArray();
            });
        };
        QTest::newRow("change order naming an unchanged row") << ordered({2, 0}, 3);
        QTest::newRow("change order naming a row twice") << ordered({2, 2}, 3);
        QTest::newRow("change order missing a change") << ordered({2}, 3);
        QTest::newRow("change order past the rows") << ordered({2, 1, 3}, 3);
        // Flags 2 alone, without the value 1 used for change-log rows, is refused.
        QTest::newRow("change order without a change log") << WithRows(
            [](QCborStreamWriter &w) {
                w.startArray(0);
                w.endArray();
            },
            2);
        // The rows array must declare its length.
        QTest::newRow("indefinite rows") << WithRows([](QCborStreamWriter &w) {
            w.startArray();
            w.endArray();
        });
    }
    void malformedInput()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, DataPacketCodec::Decode(bytes));
    }

    void applyResult()
    {
        QList<TDataPacket::Field> fields{F("ID", ftInteger), F("NOME", ftString, 10),
                                         F("DTA", ftTimeStamp)};
        TApplyResult r;
        r.ErrorCount = 2;
        r.Aborted = true;
        TUpdateErrorInfo a;
        a.Row = 3;
        a.ErrorCode = 1555;
        a.Message = QStringLiteral("UNIQUE constraint failed");
        a.Context = QStringLiteral("GER_IMPRESSORA");
        // Unassigned, text and null values, checking that unassigned and null stay distinct.
        a.CurValues = {VarUnassigned(), QVariant(QStringLiteral("atual")), VarNull()};
        TUpdateErrorInfo b;
        // A second error without current values, which must come back as an empty list.
        b.Row = 0;
        b.Message = QStringLiteral("bloqueada");
        r.Errors = {a, b};
        // The same field list is given to both encode and decode.
        const TApplyResult back = DataPacketCodec::DecodeApplyResult(
            DataPacketCodec::EncodeApplyResult(r, fields), fields);
        QCOMPARE(back.ErrorCount, 2);
        QVERIFY(back.Aborted);
        QCOMPARE(int(back.Errors.size()), 2);
        QCOMPARE(back.Errors[0].Row, 3);
        QCOMPARE(back.Errors[0].ErrorCode, 1555);
        QCOMPARE(back.Errors[0].Message, a.Message);
        QCOMPARE(back.Errors[0].Context, a.Context);
        QCOMPARE(int(back.Errors[0].CurValues.size()), 3);
        QVERIFY(VarIsEmpty(back.Errors[0].CurValues[0]));
        QCOMPARE(back.Errors[0].CurValues[1], QVariant(QStringLiteral("atual")));
        QVERIFY(VarIsNull(back.Errors[0].CurValues[2]));
        QVERIFY(back.Errors[1].CurValues.empty());
        // A one-byte input is refused as an apply result.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 DataPacketCodec::DecodeApplyResult(QByteArray("\x80", 1), fields));
    }

    void params()
    {
        TParams p;
        // Types come from the setters used: integer, SQL timestamp and FMTBcd.
        p.Add(QStringLiteral("EMPRESA"))->SetAsInteger(1);
        p.Add(QStringLiteral("DataIni"))
            ->SetAsSQLTimeStamp(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        p.Add(QStringLiteral("Usuario"))->SetAsFMTBCD(TBcd::FromString(u"7"));
        // Typed but never given a value, so it must come back null and keep ftString.
        p.Add(QStringLiteral("VAZIO"), ftString);
        // Neither typed nor set, so it comes back as ftUnknown.
        p.Add(QStringLiteral("SEM_TIPO"));
        // Checks that the parameter direction survives along with the type.
        p.Add(QStringLiteral("SAIDA"), ftInteger, ptOutput);
        const TParams back = DataPacketCodec::DecodeParams(DataPacketCodec::EncodeParams(p));
        QCOMPARE(back.Count(), 6);
        QCOMPARE(back[0]->AsInteger(), 1);
        QCOMPARE(back[0]->DataType(), ftInteger);
        QCOMPARE(back[1]->DataType(), ftTimeStamp);
        QCOMPARE(back[1]->AsDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        QCOMPARE(back[2]->AsBCD(), TBcd(7));
        QVERIFY(back[3]->IsNull());
        QCOMPARE(back[3]->DataType(), ftString);
        QCOMPARE(back[4]->DataType(), ftUnknown);
        QCOMPARE(back[5]->ParamType(), ptOutput);
    }
};

OMBRIL_TEST(TestDataPacketCodec)
#include "tst_DataPacketCodec.moc"
