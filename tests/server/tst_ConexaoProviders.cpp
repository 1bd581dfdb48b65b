/*
 * Each test works on a server that a TServerFixture starts from the tables in kSeed. The test
 * talks to it over one client channel, and `init` opens a fresh fixture and channel for every
 * test. Reads go as GetPacket provider requests and come back as encoded packets that
 * DataPacketCodec decodes. Changes go as ApplyDelta requests, or as calls of the server class's
 * methods through CallConexao. The test then checks what the server wrote through `Db`, on a
 * database connection of its own. Some cases depend on what earlier calls left behind in the
 * session: the provider's last read names the table an apply goes to, a dataset whose read failed
 * part-way stays refused until `FechaSds`, and a transaction the session opened takes in the
 * applies made inside it.
 */
#include "DataPacketCodec.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TBcd.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace
{

// T_TESTE holds one full row and one row with nulls. T_OUTRO copies T_TESTE's first row, so a
// change sent to the wrong table would still find a row there. T_DOC's third row holds JSON text
// that is cut short, so json(DOC) fails only after two good rows. T_TIPOS holds values larger than
// their declarations: six characters in VARCHAR2(3) and 3000000000 in NUMBER(5). T_SERVICO's row 4
// has a null price. The trigger aborts any insert of ID 42 with a message the apply tests search
// for.
const char *const kSeed = R"(
CREATE TABLE T_TESTE (
    ID     NUMBER(5)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    DATA   DATE,
    CONSTRAINT PK_T_TESTE PRIMARY KEY (ID)
);
INSERT INTO T_TESTE (ID, NOME, VALOR, DATA) VALUES (1, 'Um', 10.5, 2460341.5);
INSERT INTO T_TESTE (ID, NOME, VALOR, DATA) VALUES (2, 'Dois', NULL, NULL);
CREATE TABLE T_OUTRO (
    ID     NUMBER(5)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    DATA   DATE,
    CONSTRAINT PK_T_OUTRO PRIMARY KEY (ID)
);
INSERT INTO T_OUTRO (ID, NOME, VALOR, DATA) VALUES (1, 'Um', 10.5, 2460341.5);
CREATE TABLE T_DOC (ID NUMBER(5) NOT NULL PRIMARY KEY, DOC VARCHAR2(100));
INSERT INTO T_DOC VALUES (1, '{"a":1}');
INSERT INTO T_DOC VALUES (2, '{"a":2}');
INSERT INTO T_DOC VALUES (3, '{"a":');
INSERT INTO T_DOC VALUES (4, '{"a":4}');
CREATE TABLE T_TIPOS (ID NUMBER(5) NOT NULL PRIMARY KEY, CURTO VARCHAR2(3), N5 NUMBER(5),
                      N12 NUMBER(12), F NUMBER, OBS CLOB, B BLOB, V NUMBER(15,2));
INSERT INTO T_TIPOS VALUES (1, 'abcdef', 3000000000, 123456789012, 1.5, 'memo', x'00ff10', 1.005);
CREATE TABLE T_SERVICO (ID NUMBER(5) NOT NULL PRIMARY KEY, VAL_SERVICO NUMBER(15,4),
                        QUANTIDADE NUMBER(5));
INSERT INTO T_SERVICO VALUES (1, 33.335, 1);
INSERT INTO T_SERVICO VALUES (2, 16.6675, 2);
INSERT INTO T_SERVICO VALUES (3, 33.335, 1);
INSERT INTO T_SERVICO VALUES (4, NULL, 1);
CREATE TRIGGER T_TESTE_RECUSA BEFORE INSERT ON T_TESTE WHEN NEW.ID = 42
BEGIN
    SELECT RAISE(ABORT, 'linha 42 recusada pelo banco');
END;
)";

// Used with QCOMPARE against the last value of calls whose result is a boolean.
TWireValue True()
{
    return TWireValue::FromBoolean(true);
}

// Builds a provider request for TdmConexaoServer. The command text is set only when one is given,
// so an ApplyDelta built without one carries no command, as the client sends it.
TWireProviderRequest Request(const QString &provider, TWireProviderOperation op,
                             const QString &command = QString(),
                             QList<TWireProviderParam> params = {})
{
    TWireProviderRequest r;
    r.ServerClass = QStringLiteral("TdmConexaoServer");
    r.ProviderName = provider;
    r.Operation = op;
    // Only a null QString skips this; an empty but non-null text would still be set as the
    // command.
    if (!command.isNull())
        r.CommandText = command;
    r.Params = std::move(params);
    return r;
}

// A named input parameter. The name is matched against the `:name` markers of the command text.
TWireProviderParam Param(const QString &name, const TWireValue &value)
{
    return {name, TWireDirection::In, value};
}

// The fields of T_TESTE as the server describes them.
QList<TDataPacket::Field> TesteFields(const TDataPacket &packet)
{
    // Returns the packet's field list unchanged; a packet from a failed read gives an empty list.
    return packet.Fields;
}

// A row of the change log to insert; its values follow T_TESTE's column order ID, NOME, VALOR,
// DATA.
TDataPacket::Row Inserted(std::vector<QVariant> values)
{
    TDataPacket::Row r;
    r.Status = usInserted;
    r.Values = std::move(values);
    return r;
}

// A modified or deleted row: the new values plus the values as first read. The tests expect the
// provider apply to look the row up by the original values.
TDataPacket::Row Changed(TUpdateStatus status, std::vector<QVariant> values,
                         std::vector<QVariant> original)
{
    TDataPacket::Row r;
    r.Status = status;
    r.Values = std::move(values);
    r.Original = std::move(original);
    return r;
}

// VALOR travels as a TBcd in the change logs, matching the ftFMTBcd field the server describes for
// NUMBER(15,2).
QVariant Bcd(const char *text)
{
    return QVariant::fromValue(TBcd::FromString(QString::fromLatin1(text)));
}

} // namespace

// The providers of the connection module's server class: rows as data
// packets, the query dataset's stale state, change logs applied.
class TestConexaoProviders : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;
    // Opened by `init` after the server has started; `cleanup` drops it before the fixture.
    std::unique_ptr<TWireClientChannel> m_channel;

    // Reads a packet through a provider. `error` receives the answer's error text on every call,
    // empty or not, so a later success clears an earlier failure. A failed call gives an empty
    // packet, so checks on Fields or Rows see nothing.
    TDataPacket Packet(const QString &provider, const QString &sql,
                       QList<TWireProviderParam> params = {}, QString *error = nullptr)
    {
        const TWireProviderAnswer a = m_channel->Call(
            Request(provider, TWireProviderOperation::GetPacket, sql, std::move(params)));
        if (error)
            *error = a.ErrorText;
        if (a.Failed)
            return TDataPacket();
        // Only a successful answer carries bytes worth decoding.
        return DataPacketCodec::Decode(a.DataPacket);
    }
    // Opens a new connection on each call, separate from the server session's, so the value
    // reflects what that connection can see in the file.
    QVariant Db(const QString &sql)
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, sql);
    }
    // A change log over the fields of "select * from T_TESTE".
    TDataPacket Delta(std::vector<TDataPacket::Row> rows)
    {
        TDataPacket d;
        // The fields come from a live read of T_TESTE through dspAux, so the change log matches
        // the server's own description. That read also becomes dspAux's last read, naming T_TESTE
        // as the table a later ApplyDelta writes to.
        d.Fields =
            TesteFields(Packet(QStringLiteral("dspAux"), QStringLiteral("select * from T_TESTE")));
        // Marks the packet as a change log rather than a plain result set.
        d.HasChangeLog = true;
        d.Rows = std::move(rows);
        return d;
    }
    // Calls ApplyUpdatesMem with its values in slot order: the encoded change log, the table name,
    // the error limit and the key field list.
    TWireMethodAnswer ApplyMem(const TDataPacket &delta, const QString &table, int maxErrors,
                               const QString &keys)
    {
        return CallConexao(*m_channel, QStringLiteral("ApplyUpdatesMem"),
                           {TWireValue::FromDataPacket(DataPacketCodec::Encode(delta)), Text(table),
                            TWireValue::FromInt32(maxErrors), Text(keys)});
    }

private slots:
    // The order matters: seeding before Start gives the server the tables, and Connect needs a
    // running server. A failed QVERIFY returns here, leaving no channel.
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
        QVERIFY(m_fixture->Start());
        m_channel = m_fixture->Connect();
    }
    // The channel goes first so its connection closes while the server still runs.
    void cleanup()
    {
        m_channel.reset();
        m_fixture.reset();
    }

    // Checks how the provider describes T_TESTE: ID as a required integer key, NOME as a
    // 40-character string, VALOR as BCD and DATA as a date-time. It also checks the values, with
    // VALOR 10.5 given as the decimal 10.50.
    void rowsAndFieldsOfAQuery()
    {
        QString error;
        const TDataPacket p =
            Packet(QStringLiteral("dspConsulta"),
                   QStringLiteral("select * from T_TESTE order by ID"), {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(p.Fields.size(), 4);
        QCOMPARE(p.Fields[0].Name, QStringLiteral("ID"));
        QCOMPARE(p.Fields[0].DataType, ftInteger);
        QVERIFY(p.Fields[0].Required);
        QVERIFY(p.Fields[0].ProviderFlags.testFlag(pfInKey)); // the primary key
        QCOMPARE(p.Fields[1].DataType, ftString);
        QCOMPARE(p.Fields[1].Size, 40);
        QVERIFY(!p.Fields[1].ProviderFlags.testFlag(pfInKey));
        QCOMPARE(p.Fields[2].DataType, ftFMTBcd);
        // For a BCD field, Size carries the scale (2) and Precision the digit count (15) of
        // NUMBER(15,2).
        QCOMPARE(p.Fields[2].Size, 2);
        QCOMPARE(p.Fields[2].Precision, 15);
        QCOMPARE(p.Fields[3].DataType, ftDateTime);
        QCOMPARE(p.Rows.size(), size_t(2));
        QCOMPARE(p.Rows[0].Values[0], QVariant(1));
        QCOMPARE(p.Rows[0].Values[1], QVariant(QStringLiteral("Um")));
        QCOMPARE(p.Rows[0].Values[2].value<TBcd>(), TBcd::FromString(u"10.50"));
        // Julian day 2460341.5 is midnight of 1 February 2024.
        QCOMPARE(p.Rows[0].Values[3], QVariant(QDateTime(QDate(2024, 2, 1), QTime(0, 0))));
        // Row 2's null VALOR and DATA arrive as invalid QVariants, not as null values of a type.
        QVERIFY(!p.Rows[1].Values[2].isValid());
        QVERIFY(!p.Rows[1].Values[3].isValid());
    }

    // The field each kind of column becomes, whether the rows are written
    // as they are read (declared columns) or read first (expressions, and
    // values the declaration does not cover, which SQLite keeps anyway).
    void fieldTypes_data()
    {
        // `size` is checked only for string and BCD fields; for the other rows it is 0 and unused.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("NUMBER(5)")
            << "select ID from T_TIPOS" << int(ftInteger) << 0 << QVariant(1);
        // Twelve digits can exceed qint32 (123456789012 > 2147483647), so the declaration alone
        // makes it ftLargeint.
        QTest::newRow("NUMBER(12)")
            << "select N12 from T_TIPOS" << int(ftLargeint) << 0 << QVariant(qint64(123456789012));
        // The declaration says NUMBER(5), but 3000000000 does not fit in a qint32, so the field
        // follows the value actually held.
        QTest::newRow("NUMBER(5) holding more")
            << "select N5 from T_TIPOS" << int(ftLargeint) << 0 << QVariant(qint64(3000000000));
        QTest::newRow("NUMBER") << "select F from T_TIPOS" << int(ftFloat) << 0 << QVariant(1.5);
        // 1.005 is held as 1.00499999...; written with 15 digits it is
        // 1.00500000000000, whose half goes away from zero.
        QTest::newRow("NUMBER(15,2) at a half") << "select V from T_TIPOS" << int(ftFMTBcd) << 2
                                                << QVariant::fromValue(TBcd::FromString(u"1.01"));
        // The size follows the six characters held, not the declared 3.
        QTest::newRow("VARCHAR2(3) holding more") << "select CURTO from T_TIPOS" << int(ftString)
                                                  << 6 << QVariant(QStringLiteral("abcdef"));
        QTest::newRow("CLOB") << "select OBS from T_TIPOS" << int(ftMemo) << 0
                              << QVariant(QStringLiteral("memo"));
        QTest::newRow("BLOB") << "select B from T_TIPOS" << int(ftBlob) << 0
                              << QVariant(QByteArray("\x00\xff\x10", 3));
        // An aggregate has no declared column; a count comes back as a 64-bit integer.
        QTest::newRow("count") << "select count(*) from T_TESTE" << int(ftLargeint) << 0
                               << QVariant(qint64(2));
        // 'Um' || '!' gives 'Um!', so the size is taken from the three characters read.
        QTest::newRow("text expression") << "select NOME || '!' from T_TESTE where ID = 1"
                                         << int(ftString) << 3 << QVariant(QStringLiteral("Um!"));
        QTest::newRow("number expression")
            << "select ID + 0.5 from T_TESTE where ID = 1" << int(ftFloat) << 0 << QVariant(1.5);
        // TO_DATE and DUAL are Oracle forms that plain SQLite lacks; they run through the
        // session's dialect layer. 29 February 2024 is a valid leap day.
        QTest::newRow("date expression")
            << "select TO_DATE('29/02/2024 10:20:30','DD/MM/YYYY HH24:MI:SS') from DUAL"
            << int(ftDateTime) << 0 << QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30)));
    }
    // Reads one column through dspAux and checks its field type, its size where it matters, and
    // its single value.
    void fieldTypes()
    {
        QFETCH(QString, sql);
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QVariant, value);
        QString error;
        const TDataPacket p = Packet(QStringLiteral("dspAux"), sql, {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(p.Fields.size(), 1);
        QCOMPARE(int(p.Fields[0].DataType), type);
        if (type == ftString || type == ftFMTBcd)
            QCOMPARE(p.Fields[0].Size, size);
        QCOMPARE(p.Rows.size(), size_t(1));
        // BCD values are compared as TBcd, since the expected value was built through
        // TBcd::FromString.
        if (type == ftFMTBcd)
            QCOMPARE(p.Rows[0].Values[0].value<TBcd>(), value.value<TBcd>());
        else
            QCOMPARE(p.Rows[0].Values[0], value);
    }

    // CAST to a number with a scale rounds half away from zero to that
    // scale (a NUMBER(p) to a whole number), as the database the stand-in
    // stands for does: a sum of services cast to NUMERIC(12,2) is the
    // rounded sum, also where the cast stands inside a larger expression.
    void castToANumberWithAScaleIsRounded_data()
    {
        // `esperado` is compared as a double; an invalid QVariant means the row must carry a null.
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QVariant>("esperado"); // a double, or null
        QTest::newRow("1.005 to two places") << "cast(1.005 as numeric(12,2))" << QVariant(1.01);
        QTest::newRow("2.675 to two places, NUMBER")
            << "cast(2.675 as number(10,2))" << QVariant(2.68);
        QTest::newRow("negative, away from zero")
            << "cast(-2.675 as numeric(10,2))" << QVariant(-2.68);
        QTest::newRow("DECIMAL, three places")
            << "cast(3.14159 as decimal(6,3))" << QVariant(3.142);
        QTest::newRow("below the half") << "cast(7.994 as numeric(5,2))" << QVariant(7.99);
        QTest::newRow("a text") << "cast('3.14159' as numeric(6,3))" << QVariant(3.142);
        // No scale means zero places: 1234.5 rounds up to 1235.
        QTest::newRow("no scale: a whole number")
            << "cast(1234.5 as numeric(14))" << QVariant(1235.0);
        // Half away from zero applies below zero too: -0.5 becomes -1.
        QTest::newRow("no scale, negative") << "cast(-0.5 as number(5))" << QVariant(-1.0);
        // A negative scale rounds to the left of the point: 1255 to the nearest ten is 1260.
        QTest::newRow("negative scale: tens") << "cast(1255 as number(5,-1))" << QVariant(1260.0);
        // The cast rounds first, giving 0.13, and 0.13 × 8 gives 1.04. Rounding after the product
        // would give 1.00, since 0.125 × 8 = 1.
        QTest::newRow("inside an expression")
            << "cast(0.125 as numeric(5,2)) * 8" << QVariant(1.04);
        // Without precision or scale, the value keeps all its decimals.
        QTest::newRow("no size: as given") << "cast(1.005 as number)" << QVariant(1.005);
        QTest::newRow("null") << "cast(null as numeric(12,2))" << QVariant();
        // 33.335 + 2 x 16.6675 + 33.335 = 100.005.
        QTest::newRow("a sum of services")
            << "(select coalesce(cast(sum(VAL_SERVICO * QUANTIDADE) as numeric(12,2)), 0) "
               "from T_SERVICO)"
            << QVariant(100.01);
        // Row 4's price is null, so the sum over it is null and coalesce turns it into 0.
        QTest::newRow("a sum of nothing")
            << "(select coalesce(cast(sum(VAL_SERVICO * QUANTIDADE) as numeric(12,2)), 0) "
               "from T_SERVICO where ID = 4)"
            << QVariant(0.0);
    }
    // Wraps the expression as column V of a one-row select from DUAL. The comparison is made on
    // doubles, and QCOMPARE compares doubles with a fuzzy tolerance.
    void castToANumberWithAScaleIsRounded()
    {
        QFETCH(QString, expressao);
        QFETCH(QVariant, esperado);
        QString error;
        const TDataPacket p =
            Packet(QStringLiteral("dspConsulta"),
                   QStringLiteral("select %1 V from DUAL").arg(expressao), {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(p.Rows.size(), size_t(1));
        const QVariant v = p.Rows[0].Values[0];
        // Either an invalid or a null variant counts as the expected null.
        if (!esperado.isValid()) {
            QVERIFY2(!v.isValid() || v.isNull(), qPrintable(v.toString()));
            return;
        }
        QVERIFY(v.isValid());
        QCOMPARE(v.toDouble(), esperado.toDouble());
    }

    // The rounding changes no heading, and a cast that ends an ORDER BY
    // item keeps the dialect's order of nulls after it.
    void aRoundedCastKeepsItsHeadingAndOrder()
    {
        // The heading is the select item uppercased with its spaces removed. The rounding of the
        // cast does not change it.
        QString error;
        const TDataPacket p =
            Packet(QStringLiteral("dspConsulta"),
                   QStringLiteral("select cast(VAL_SERVICO as numeric(12,2)), ID from T_SERVICO "
                                  "order by cast(VAL_SERVICO as numeric(12,1)), ID desc"),
                   {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(p.Fields.size(), 2);
        QCOMPARE(p.Fields[0].Name, QStringLiteral("CAST(VAL_SERVICOASNUMERIC(12,2))"));
        QCOMPARE(p.Rows.size(), size_t(4));
        // 16.7 before 33.3, the null last in ascending order.
        QList<int> ids;
        for (const TDataPacket::Row &r : p.Rows)
            ids << r.Values[1].toInt();
        // Ordered by one decimal place, rows 1 and 3 both give 33.3, and the tie on `ID desc` puts
        // 3 before 1.
        QCOMPARE(ids, (QList<int>{2, 3, 1, 4}));
        // To two places, 16.6675 gives 16.67 and 33.335 gives 33.34, rounding half away from zero.
        QCOMPARE(p.Rows[0].Values[0].toDouble(), 16.67);
        QCOMPARE(p.Rows[1].Values[0].toDouble(), 33.34);
    }

    // The stored 1.005 must come out as 1.01 both when the rows are written as read and when they
    // are read first.
    void decimalsAlikeWhicheverWayTheRowsAreRead()
    {
        // The expression column makes the server read the rows first.
        const TDataPacket streamed =
            Packet(QStringLiteral("dspAux"), QStringLiteral("select V from T_TIPOS"));
        const TDataPacket read =
            Packet(QStringLiteral("dspAux"), QStringLiteral("select V, 'x' || ID from T_TIPOS"));
        QCOMPARE(streamed.Rows.size(), size_t(1));
        QCOMPARE(read.Rows.size(), size_t(1));
        QCOMPARE(read.Fields[0].DataType, ftFMTBcd);
        QCOMPARE(read.Rows[0].Values[0].value<TBcd>(), TBcd::FromString(u"1.01"));
        QCOMPARE(streamed.Rows[0].Values[0].value<TBcd>(), TBcd::FromString(u"1.01"));
    }

    // With no row to look at, ID and NOME still get their declared types and size, and the
    // expression still gets its alias as its name.
    void emptyAnswerStillDescribesItsFields()
    {
        QString error;
        const TDataPacket p =
            Packet(QStringLiteral("dspAux"),
                   QStringLiteral("select ID, NOME, NOME || 'x' X from T_TESTE where ID = 99"), {},
                   &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(p.Fields.size(), 3);
        QCOMPARE(p.Fields[0].DataType, ftInteger);
        QCOMPARE(p.Fields[1].DataType, ftString);
        QCOMPARE(p.Fields[1].Size, 40);
        QCOMPARE(p.Fields[2].Name, QStringLiteral("X"));
        QVERIFY(p.Rows.empty());
    }

    // SetChaveSdsConsulta replaces the key: the named fields get pfInKey and the primary key ID
    // loses it. The names are given as a comma-separated text with spaces.
    void keyFieldsOfTheQueryDataset()
    {
        QVERIFY(!CallConexao(*m_channel, QStringLiteral("SetChaveSdsConsulta"),
                             {Text(QStringLiteral("NOME, DATA"))})
                     .Failed);
        const TDataPacket p = Packet(QStringLiteral("dspConsulta"),
                                     QStringLiteral("select ID, NOME, DATA from T_TESTE"));
        QCOMPARE(p.Fields.size(), 3);
        QVERIFY(!p.Fields[0].ProviderFlags.testFlag(pfInKey));
        QVERIFY(p.Fields[1].ProviderFlags.testFlag(pfInKey));
        QVERIFY(p.Fields[2].ProviderFlags.testFlag(pfInKey));
        // Closing the dataset forgets them.
        QVERIFY(!CallConexao(*m_channel, QStringLiteral("FechaSds"),
                             {Text(QStringLiteral("sdsConsulta"))})
                     .Failed);
        // After FechaSds, the primary key is again the only key field.
        const TDataPacket q =
            Packet(QStringLiteral("dspConsulta"), QStringLiteral("select ID, NOME from T_TESTE"));
        QVERIFY(q.Fields[0].ProviderFlags.testFlag(pfInKey));
        QVERIFY(!q.Fields[1].ProviderFlags.testFlag(pfInKey));
    }

    // Parameter names match without regard to case: OUTRO fills `:Outro`, and the single ID value
    // fills both `:id` and `:ID`. The one row that matches is ID 2, whose NOME differs from 'x'.
    void parametersByName()
    {
        const TDataPacket p =
            Packet(QStringLiteral("dspExecutaDMLParamDS"),
                   QStringLiteral(
                       "select NOME from T_TESTE where ID = :id and NOME <> :Outro and ID = :ID"),
                   {Param(QStringLiteral("OUTRO"), Text(QStringLiteral("x"))),
                    Param(QStringLiteral("ID"), TWireValue::FromInt32(2))});
        QCOMPARE(p.Rows.size(), size_t(1));
        QCOMPARE(p.Rows[0].Values[0], QVariant(QStringLiteral("Dois")));

        QString error;
        // A parameter left without a value makes the read fail, and the message names it.
        Packet(QStringLiteral("dspAux"), QStringLiteral("select * from T_TESTE where ID = :ID"), {},
               &error);
        QVERIFY2(error.contains(QStringLiteral("ID")), qPrintable(error));

        // GetParams lists each name once, in the order it first appears. The ':X' inside quotes is
        // text, not a marker, and the second :NOME adds nothing.
        const TWireProviderAnswer params = m_channel->Call(Request(
            QStringLiteral("dspAux"), TWireProviderOperation::GetParams,
            QStringLiteral("update T_TESTE set NOME = :NOME where ID = :ID and ':X' <> :NOME")));
        QVERIFY(!params.Failed);
        QCOMPARE(params.Params.size(), 2);
        QCOMPARE(params.Params[0].Name, QStringLiteral("NOME"));
        QCOMPARE(params.Params[1].Name, QStringLiteral("ID"));
    }

    // The JSON error comes while rows are being read (T_DOC's third row), after the statement has
    // already run.
    void aRowThatFailsLeavesTheQueryDatasetOpen()
    {
        QString error;
        Packet(QStringLiteral("dspConsulta"),
               QStringLiteral("select ID, json(DOC) from T_DOC order by ID"), {}, &error);
        QVERIFY2(error.contains(QStringLiteral("JSON"), Qt::CaseInsensitive), qPrintable(error));

        // Stale until closed: any query, also a good one, is refused.
        Packet(QStringLiteral("dspConsulta"), QStringLiteral("select ID from T_TESTE"), {}, &error);
        QVERIFY2(error.toUpper().contains(QStringLiteral("OPEN DATASET")), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("sdsConsulta")));
        // Other datasets are not.
        QCOMPARE(
            Packet(QStringLiteral("dspAux"), QStringLiteral("select ID from T_TESTE"), {}, &error)
                .Rows.size(),
            size_t(2));

        // FechaSds clears the stale state. The next read then succeeds, and its empty error text
        // overwrites the earlier one.
        QVERIFY(!CallConexao(*m_channel, QStringLiteral("FechaSds"),
                             {Text(QStringLiteral("sdsConsulta"))})
                     .Failed);
        QCOMPARE(Packet(QStringLiteral("dspConsulta"), QStringLiteral("select ID from T_TESTE"), {},
                        &error)
                     .Rows.size(),
                 size_t(2));
        QVERIFY(error.isEmpty());
    }

    // A statement that fails to prepare, by syntax or by an unknown table, never opens the
    // dataset, so the next read runs without a FechaSds.
    void aStatementThatCannotRunLeavesItClosed()
    {
        QString error;
        Packet(QStringLiteral("dspConsulta"), QStringLiteral("select from where"), {}, &error);
        QVERIFY(!error.isEmpty());
        Packet(QStringLiteral("dspConsulta"), QStringLiteral("select * from NAO_EXISTE"), {},
               &error);
        QVERIFY(error.contains(QStringLiteral("NAO_EXISTE")));
        QCOMPARE(Packet(QStringLiteral("dspConsulta"), QStringLiteral("select ID from T_TESTE"), {},
                        &error)
                     .Rows.size(),
                 size_t(2));
    }

    // A dataset opened on a statement that gives no columns would run a
    // write and then answer a packet no client dataset loads: the client
    // takes it for a failure and sends it again. It is refused before it
    // runs, with the reason; nothing is written, the dataset stays closed,
    // and also a statement whose shape the session keeps prepared is
    // refused.
    void aWriteOpenedAsADatasetIsRefusedUnrun_data()
    {
        // `shaped` first sends two matching-shape updates through ExecutaDML, so the session
        // already holds that statement's shape when the dataset is opened on it.
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("shaped");
        QTest::newRow("update") << "dspConsulta"
                                << "update T_TESTE set NOME = 'Mudou' where ID = 1" << false;
        QTest::newRow("insert") << "dspConsulta"
                                << "insert into T_TESTE (ID, NOME) values (60, 'Novo')" << false;
        QTest::newRow("delete") << "dspConsulta"
                                << "delete from T_TESTE where ID = 2" << false;
        QTest::newRow("another dataset") << "dspAux"
                                         << "update T_TESTE set VALOR = VALOR + 1" << false;
        QTest::newRow("a shape kept prepared")
            << "dspConsulta"
            << "update T_TESTE set NOME = 'Mudou' where ID = 1" << true;
        // Writes that give columns are writes all the same.
        QTest::newRow("update returning")
            << "dspConsulta"
            << "update T_TESTE set VALOR = VALOR + 1 where ID = 1 returning VALOR" << false;
        QTest::newRow("insert returning")
            << "dspConsulta"
            << "insert into T_TESTE (ID, NOME) values (61, 'Novo') returning ID, NOME" << false;
        QTest::newRow("delete returning")
            << "dspAux"
            << "delete from T_TESTE where ID = 2 returning *" << false;
    }
    void aWriteOpenedAsADatasetIsRefusedUnrun()
    {
        QFETCH(QString, provider);
        QFETCH(QString, sql);
        QFETCH(bool, shaped);
        // A one-text snapshot of T_TESTE. The seed gives "1:Um:10.5|2:Dois:", with ifnull turning
        // row 2's null VALOR into an empty field.
        const QString estado = QStringLiteral(
            "select group_concat(ID || ':' || NOME || ':' || ifnull(VALOR, ''), '|') from "
            "(select * from T_TESTE order by ID)");
        if (shaped) {
            // Twice, so that the session keeps the shape; no row matches.
            QVERIFY(Dml(*m_channel, QStringLiteral("update T_TESTE set NOME = 'x' where ID = 98")));
            QVERIFY(Dml(*m_channel, QStringLiteral("update T_TESTE set NOME = 'y' where ID = 99")));
        }
        const QVariant antes = Db(estado);
        QCOMPARE(antes, QVariant(QStringLiteral("1:Um:10.5|2:Dois:")));

        QString error;
        // Both phrases of the refusal must appear, no fields may come back, and the unchanged
        // snapshot shows that not even the `returning` forms ran.
        const TDataPacket p = Packet(provider, sql, {}, &error);
        QVERIFY2(error.contains(QStringLiteral("não é uma consulta")), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("não foi executada")));
        QVERIFY(p.Fields.isEmpty());
        QCOMPARE(Db(estado), antes);

        // Closed: the next query of the same dataset runs.
        QCOMPARE(Packet(provider, QStringLiteral("select ID from T_TESTE"), {}, &error).Rows.size(),
                 size_t(2));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The same statement sent as a statement runs, once.
        QVERIFY(Dml(*m_channel, sql));
        // The same text through ExecutaDML does change the table, so the earlier refusal was not
        // caused by the statement itself.
        QVERIFY(Db(estado) != antes);
    }

    // A statement with typed parameters opened as a dataset: the same.
    void aWriteWithParametersOpenedAsADatasetIsRefusedUnrun_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("update") << "update T_TESTE set NOME = :NOME where ID = :ID";
        QTest::newRow("update returning")
            << "update T_TESTE set NOME = :NOME where ID = :ID returning NOME";
    }
    // Typed parameters go through dspExecutaDMLParamDS. The update would set row 1's NOME, so 'Um'
    // still being there shows it never ran.
    void aWriteWithParametersOpenedAsADatasetIsRefusedUnrun()
    {
        QFETCH(QString, sql);
        QString error;
        const TDataPacket p = Packet(QStringLiteral("dspExecutaDMLParamDS"), sql,
                                     {Param(QStringLiteral("NOME"), Text(QStringLiteral("Mudou"))),
                                      Param(QStringLiteral("ID"), TWireValue::FromInt32(1))},
                                     &error);
        QVERIFY2(error.contains(QStringLiteral("não é uma consulta")), qPrintable(error));
        QVERIFY(p.Fields.isEmpty());
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 1")),
                 QVariant(QStringLiteral("Um")));
    }

    // Closing a dataset the server does not know fails, and the message names it.
    void fechaSdsOfAnUnknownDataset()
    {
        const TWireMethodAnswer a =
            CallConexao(*m_channel, QStringLiteral("FechaSds"), {Text(QStringLiteral("sdsNada"))});
        QVERIFY(a.Failed);
        QVERIFY(a.ErrorText.contains(QStringLiteral("sdsNada")));
    }

    // One change log modifies row 1 (its name and date), inserts row 7 and deletes row 2. It goes
    // to T_TESTE because Delta's read through dspAux named that table last.
    void providerAppliesAChangeLog()
    {
        const QDateTime dia(QDate(2024, 3, 1), QTime(0, 0));
        // The original values of row 1 equal the seed's, so the lookup by original values finds
        // it.
        const TDataPacket delta =
            Delta({Changed(usModified, {1, QStringLiteral("Um novo"), Bcd("10.50"), dia},
                           {1, QStringLiteral("Um"), Bcd("10.50"),
                            QDateTime(QDate(2024, 2, 1), QTime(0, 0))}),
                   Inserted({7, QStringLiteral("Sete"), Bcd("0.07"), QVariant()}),
                   Changed(usDeleted, {2, QStringLiteral("Dois"), QVariant(), QVariant()},
                           {2, QStringLiteral("Dois"), QVariant(), QVariant()})});
        TWireProviderRequest r =
            Request(QStringLiteral("dspAux"), TWireProviderOperation::ApplyDelta);
        r.Delta = DataPacketCodec::Encode(delta);
        const TWireProviderAnswer a = m_channel->Call(r);
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QVERIFY(a.RowErrors.isEmpty());
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 1")),
                 QVariant(QStringLiteral("Um novo")));
        QCOMPARE(Db(QStringLiteral("select DATA from T_TESTE where ID = 1")), QVariant(dia));
        QCOMPARE(Db(QStringLiteral("select VALOR from T_TESTE where ID = 7")), QVariant(0.07));
        QCOMPARE(Db(QStringLiteral("select count(*) from T_TESTE where ID = 2")),
                 QVariant(qint64(0)));
    }

    // Another connection changes NOME before the apply. The original value 'Um' then matches no
    // row, and the apply reports it as an error on row 0 instead of writing.
    void providerApplyFindsRowsByTheirOriginalValues()
    {
        // Someone changed the row since it was read: the update finds nothing.
        auto db = m_fixture->OpenDatabase();
        VERIFY_SQL(db->Execute(QStringLiteral("update T_TESTE set NOME = 'Outro' where ID = 1")));
        const TDataPacket delta = Delta({Changed(
            usModified, {1, QStringLiteral("Meu"), Bcd("10.50"), QVariant()},
            {1, QStringLiteral("Um"), Bcd("10.50"), QDateTime(QDate(2024, 2, 1), QTime(0, 0))})});
        TWireProviderRequest r =
            Request(QStringLiteral("dspAux"), TWireProviderOperation::ApplyDelta);
        r.Delta = DataPacketCodec::Encode(delta);
        // -1 sets no limit on row errors, so the call answers with the row error instead of
        // failing.
        r.MaxErrors = -1;
        const TWireProviderAnswer a = m_channel->Call(r);
        QVERIFY(!a.Failed);
        QCOMPARE(a.RowErrors.size(), 1);
        QCOMPARE(a.RowErrors[0].Row, 0);
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 1")),
                 QVariant(QStringLiteral("Outro")));
    }

    // `applied` is how many of IDs 41, 42 and 43 end up in the table, and `aborted` is what the
    // answer must report.
    void providerApplyWithARowTheDatabaseRefuses_data()
    {
        QTest::addColumn<int>("maxErrors");
        QTest::addColumn<qint64>("applied");
        QTest::addColumn<bool>("aborted");
        QTest::newRow("no limit: the others stay") << -1 << qint64(2) << false;
        // The one refused row exceeds a limit of 0, so the other two are undone as well.
        QTest::newRow("no error allowed: nothing stays") << 0 << qint64(0) << true;
        // One refused row is within a limit of 1, so 41 and 43 stay.
        QTest::newRow("one error allowed: the others stay") << 1 << qint64(2) << false;
    }
    void providerApplyWithARowTheDatabaseRefuses()
    {
        QFETCH(int, maxErrors);
        QFETCH(qint64, applied);
        QFETCH(bool, aborted);
        const TDataPacket delta =
            Delta({Inserted({41, QStringLiteral("a"), QVariant(), QVariant()}),
                   Inserted({42, QStringLiteral("b"), QVariant(), QVariant()}),
                   Inserted({43, QStringLiteral("c"), QVariant(), QVariant()})});
        TWireProviderRequest r =
            Request(QStringLiteral("dspAux"), TWireProviderOperation::ApplyDelta);
        r.Delta = DataPacketCodec::Encode(delta);
        r.MaxErrors = maxErrors;
        const TWireProviderAnswer a = m_channel->Call(r);
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        // The refused row is reported by its zero-based position: 1 is ID 42, which the trigger
        // aborts.
        QCOMPARE(a.RowErrors.size(), 1);
        QCOMPARE(a.RowErrors[0].Row, 1);
        QVERIFY2(a.RowErrors[0].Message.contains(QStringLiteral("linha 42 recusada pelo banco")),
                 qPrintable(a.RowErrors[0].Message));
        // The answer says whether the rows without an error stayed.
        QCOMPARE(a.Aborted, aborted);
        QCOMPARE(Db(QStringLiteral("select count(*) from T_TESTE where ID in (41, 42, 43)")),
                 QVariant(applied));
    }

    // The table of an apply is the one the last read named, read as the
    // database reads it. T_OUTRO holds T_TESTE's first row as it is, so a
    // change sent there would find its row.
    void applyGoesToTheTableTheReadNames_data()
    {
        // Each read names T_TESTE in another form of quoting or schema, or puts T_OUTRO only
        // inside a comment. SQLite accepts a quoted text as a table name in FROM, and `main` is
        // its name for the main database.
        QTest::addColumn<QString>("leitura");
        QTest::newRow("a text") << "select * from 'T_TESTE'";
        QTest::newRow("a quoted name") << "select * from \"T_TESTE\"";
        QTest::newRow("a bracketed name") << "select * from [T_TESTE]";
        QTest::newRow("schema and a text") << "select * from main.'T_TESTE'";
        QTest::newRow("both texts") << "select * from 'main'.'T_TESTE'";
        QTest::newRow("another table in a block comment")
            << "select * /* from T_OUTRO */ from T_TESTE";
        QTest::newRow("another table in a line comment")
            << "select * -- from T_OUTRO\nfrom T_TESTE";
    }
    // Delta's own read comes first; the read of `leitura` is the last one and the one that must
    // decide the table. Row 1's original DATA is the seed's date, so the row is found. T_OUTRO
    // keeping 'Um' shows the change went nowhere else.
    void applyGoesToTheTableTheReadNames()
    {
        QFETCH(QString, leitura);
        const QDateTime dia(QDate(2024, 2, 1), QTime(0, 0));
        const TDataPacket delta =
            Delta({Changed(usModified, {1, QStringLiteral("Um novo"), Bcd("10.50"), dia},
                           {1, QStringLiteral("Um"), Bcd("10.50"), dia})});
        QString error;
        // The read must return both T_TESTE rows, whatever form its FROM takes.
        QCOMPARE(Packet(QStringLiteral("dspAux"), leitura, {}, &error).Rows.size(), 2);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The client sends no command with its changes.
        TWireProviderRequest r =
            Request(QStringLiteral("dspAux"), TWireProviderOperation::ApplyDelta);
        r.Delta = DataPacketCodec::Encode(delta);
        const TWireProviderAnswer a = m_channel->Call(r);
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QVERIFY(a.RowErrors.isEmpty());
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 1")),
                 QVariant(QStringLiteral("Um novo")));
        QCOMPARE(Db(QStringLiteral("select NOME from T_OUTRO where ID = 1")),
                 QVariant(QStringLiteral("Um")));
    }

    // dspTransacao has had no read, so it has no table to apply to. Delta's read goes through
    // dspAux and does not count for it.
    void applyWithoutAReadCommandSaysSo()
    {
        TWireProviderRequest r =
            Request(QStringLiteral("dspTransacao"), TWireProviderOperation::ApplyDelta);
        // An empty change log is enough, since the refusal must come before any row is looked at.
        r.Delta = DataPacketCodec::Encode(Delta({}));
        const TWireProviderAnswer a = m_channel->Call(r);
        QVERIFY(a.Failed);
        QVERIFY(a.ErrorText.contains(QStringLiteral("tabela")));
    }

    // With "ID" as the key list, the row is found by ID alone, although its VALOR no longer
    // matches the original.
    void applyUpdatesMemByTheKeyList()
    {
        // The other values of the row changed meanwhile; the key finds it.
        auto db = m_fixture->OpenDatabase();
        VERIFY_SQL(db->Execute(QStringLiteral("update T_TESTE set VALOR = 99 where ID = 1")));
        const TDataPacket delta =
            Delta({Changed(usModified, {1, QStringLiteral("Por chave"), Bcd("10.50"), QVariant()},
                           {1, QStringLiteral("Um"), Bcd("10.50"), QVariant()})});
        // A limit of 0 with no errors gives a true result.
        const TWireMethodAnswer a =
            ApplyMem(delta, QStringLiteral("T_TESTE"), 0, QStringLiteral("ID"));
        QCOMPARE(Result(a), True());
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 1")),
                 QVariant(QStringLiteral("Por chave")));
        // VALOR keeps the 99 written from outside, so the test expects only NOME, whose value
        // differs from its original, to be written.
        QCOMPARE(Db(QStringLiteral("select VALOR from T_TESTE where ID = 1")), QVariant(99.0));
    }

    // A false answer leaves the database as it was, whatever the limit: the
    // client keeps the whole change log pending on false, so a good row
    // kept here would be written a second time by the next call.
    void applyUpdatesMemWithATriggerThatRaises_data()
    {
        // A false answer must leave nothing behind, including a limit of 1 and no limit, which are
        // limits that would keep good rows in a provider apply.
        QTest::addColumn<int>("maxErrors");
        QTest::newRow("max 0") << 0;
        QTest::newRow("max 1") << 1;
        QTest::newRow("no limit") << -1;
    }
    void applyUpdatesMemWithATriggerThatRaises()
    {
        QFETCH(int, maxErrors);
        const TDataPacket delta =
            Delta({Inserted({41, QStringLiteral("a"), QVariant(), QVariant()}),
                   Inserted({42, QStringLiteral("b"), QVariant(), QVariant()}),
                   Inserted({43, QStringLiteral("c"), QVariant(), QVariant()})});
        // The table name is given in lowercase and no key list is given.
        const TWireMethodAnswer a =
            ApplyMem(delta, QStringLiteral("t_teste"), maxErrors, QString());
        QCOMPARE(Result(a), TWireValue::FromBoolean(false));
        const QString why = MensagemErro(*m_channel);
        QVERIFY2(why.contains(QStringLiteral("linha 42 recusada pelo banco")), qPrintable(why));
        // The message numbers rows from 1, so the second row, ID 42, is "Registro 2"; the provider
        // apply reported it as row 1.
        QVERIFY2(why.contains(QStringLiteral("Registro 2")), qPrintable(why));
        QCOMPARE(Db(QStringLiteral("select count(*) from T_TESTE where ID in (41, 42, 43)")),
                 QVariant(qint64(0)));
    }

    // `reason` is a piece of text that GetMensagemErro must contain after the refusal.
    void applyUpdatesMemRefusals_data()
    {
        QTest::addColumn<QByteArray>("delta");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("reason");
        // A well-formed but empty packet, so these rows fail on the table name alone.
        const QByteArray good = DataPacketCodec::Encode(TDataPacket());
        QTest::newRow("unknown table") << good << "T_NADA"
                                       << "T_NADA";
        // A name with an SQL tail is looked up as a table name, and is reported as missing.
        QTest::newRow("table name with SQL") << good << "T_TESTE where 1=1 --"
                                             << "não existe";
        QTest::newRow("not a change log") << QByteArray("lixo") << "T_TESTE"
                                          << "inválido";
    }
    // Each refusal answers false, leaves its reason for GetMensagemErro, and leaves T_TESTE with
    // its two rows.
    void applyUpdatesMemRefusals()
    {
        QFETCH(QByteArray, delta);
        QFETCH(QString, table);
        QFETCH(QString, reason);
        const TWireMethodAnswer a = CallConexao(*m_channel, QStringLiteral("ApplyUpdatesMem"),
                                                {TWireValue::FromDataPacket(delta), Text(table),
                                                 TWireValue::FromInt32(0), Text(QString())});
        QCOMPARE(Result(a), TWireValue::FromBoolean(false));
        QVERIFY2(MensagemErro(*m_channel).contains(reason), qPrintable(MensagemErro(*m_channel)));
        QCOMPARE(Db(QStringLiteral("select count(*) from T_TESTE")), QVariant(qint64(2)));
    }

    // The insert applied inside IniciaTransacao is undone by RollbackTransacao. This shows that
    // ApplyUpdatesMem joined the session's open transaction rather than committing on its own.
    void applyUpdatesMemBelongsToTheSessionsTransaction()
    {
        QCOMPARE(Result(CallConexao(*m_channel, QStringLiteral("IniciaTransacao"))), True());
        const TDataPacket delta =
            Delta({Inserted({50, QStringLiteral("x"), QVariant(), QVariant()})});
        QCOMPARE(Result(ApplyMem(delta, QStringLiteral("T_TESTE"), 0, QString())), True());
        QCOMPARE(Result(CallConexao(*m_channel, QStringLiteral("EmTransacao"))), True());
        QCOMPARE(Result(CallConexao(*m_channel, QStringLiteral("RollbackTransacao"))), True());
        QCOMPARE(Db(QStringLiteral("select count(*) from T_TESTE where ID = 50")),
                 QVariant(qint64(0)));
    }

    // The name containing an apostrophe arrives intact as a bound value. VALOR is sent as the text
    // "12.34" and reads back as the number 12.34. DATA is checked through TO_CHAR down to the
    // second.
    void executeWithTypedParameters()
    {
        const TWireProviderAnswer a = m_channel->Call(Request(
            QStringLiteral("dspExecutaDMLParamDS"), TWireProviderOperation::Execute,
            QStringLiteral(
                "insert into T_TESTE (ID, NOME, VALOR, DATA) values (:ID, :NOME, :VALOR, :DATA)"),
            {Param(QStringLiteral("ID"), TWireValue::FromInt32(8)),
             Param(QStringLiteral("NOME"), Text(QStringLiteral("O'Brien"))),
             Param(QStringLiteral("VALOR"), Text(QStringLiteral("12.34"))),
             Param(QStringLiteral("DATA"),
                   TWireValue::FromDateTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))))}));
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 8")),
                 QVariant(QStringLiteral("O'Brien")));
        QCOMPARE(Db(QStringLiteral("select VALOR from T_TESTE where ID = 8")), QVariant(12.34));
        QCOMPARE(Db(QStringLiteral(
                     "select TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS') from T_TESTE where ID = 8")),
                 QVariant(QStringLiteral("31/12/2025 23:59:58")));

        // ID 8 now exists, so a second insert of it breaks the primary key and the error names the
        // UNIQUE constraint.
        const TWireProviderAnswer bad = m_channel->Call(
            Request(QStringLiteral("dspExecutaDMLParamDS"), TWireProviderOperation::Execute,
                    QStringLiteral("insert into T_TESTE (ID) values (:ID)"),
                    {Param(QStringLiteral("ID"), TWireValue::FromInt32(8))}));
        QVERIFY(bad.Failed);
        // The failure comes through as the answer's error text, not as a false result.
        QVERIFY(bad.ErrorText.contains(QStringLiteral("UNIQUE")));
    }

    // ExecutaDMLParam takes a whole dataset marshalled as JSON: its command text plus typed
    // parameters with their values. This update sets row 2 from those values.
    void executaDMLParamWithTheMarshalledDataset()
    {
        const QJsonObject sds{
            {QStringLiteral("type"), QStringLiteral("TSQLDataSet")},
            {QStringLiteral("id"), 1},
            {QStringLiteral("fields"),
             QJsonObject{
                 {QStringLiteral("objectName"), QStringLiteral("sdsTemp")},
                 {QStringLiteral("CommandText"),
                  QStringLiteral("update T_TESTE set NOME = :NOME, DATA = :DATA, VALOR = :VALOR "
                                 "where ID = :ID")},
                 {QStringLiteral("Params"),
                  QJsonArray{QJsonObject{{QStringLiteral("Name"), QStringLiteral("NOME")},
                                         {QStringLiteral("DataType"), QStringLiteral("ftString")},
                                         {QStringLiteral("ParamType"), 1},
                                         {QStringLiteral("Value"), QStringLiteral("Marcado")}},
                             QJsonObject{{QStringLiteral("Name"), QStringLiteral("DATA")},
                                         {QStringLiteral("DataType"), QStringLiteral("ftDate")},
                                         {QStringLiteral("ParamType"), 1},
                                         {QStringLiteral("Value"), QStringLiteral("2024-02-29")}},
                             QJsonObject{{QStringLiteral("Name"), QStringLiteral("VALOR")},
                                         {QStringLiteral("DataType"), QStringLiteral("ftFMTBcd")},
                                         {QStringLiteral("ParamType"), 1},
                                         {QStringLiteral("Value"), QStringLiteral("1.25")}},
                             QJsonObject{{QStringLiteral("Name"), QStringLiteral("ID")},
                                         {QStringLiteral("DataType"), QStringLiteral("ftInteger")},
                                         {QStringLiteral("ParamType"), 1},
                                         {QStringLiteral("Value"), 2}}}}}}};
        // Compact JSON text, compared later against the value the server sends back.
        const QString json = QString::fromUtf8(QJsonDocument(sds).toJson(QJsonDocument::Compact));
        TWireMethodCall call;
        call.Method = QStringLiteral("TdmConexaoServer.ExecutaDMLParam");
        // As a Var parameter, the dataset comes back in the answer ahead of the boolean result.
        call.Params = {{TWireDirection::Var, TWireValue::FromJsonValue(json)}};
        const TWireMethodAnswer a = m_channel->Call(call);
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        // Two values: the returned dataset first, then the result.
        QCOMPARE(a.Values.size(), 2);
        QCOMPARE(a.Values[0], TWireValue::FromJsonValue(json));
        QCOMPARE(a.Values[1], True());
        QCOMPARE(Db(QStringLiteral("select NOME from T_TESTE where ID = 2")),
                 QVariant(QStringLiteral("Marcado")));
        QCOMPARE(Db(QStringLiteral("select DATA from T_TESTE where ID = 2")),
                 QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
        QCOMPARE(Db(QStringLiteral("select VALOR from T_TESTE where ID = 2")), QVariant(1.25));

        // Without a dataset the call answers false, and its reason is left for GetMensagemErro.
        call.Params[0].Value = TWireValue();
        QCOMPARE(Result(m_channel->Call(call)), TWireValue::FromBoolean(false));
        QVERIFY(MensagemErro(*m_channel).contains(QStringLiteral("nenhum conjunto")));
    }
};

OMBRIL_TEST(TestConexaoProviders)
#include "tst_ConexaoProviders.moc"
