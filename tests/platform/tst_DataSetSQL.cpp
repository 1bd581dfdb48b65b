/*
 * Qt tests for the SQLite layer: how TSQLiteConnection maps declared column types to field types,
 * how TSQLDataSet binds parameters and types result columns, how Julian-day dates read under a
 * chosen time zone, and how transactions, error codes and two-connection WAL locking behave. A
 * final case copies a query's packet into an editable TClientDataSet. Each test opens its own file
 * in one temporary directory through OpenNew, so no table leaks between tests.
 */
#include "EDatabaseError.h"
#include "FusoDoTeste.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

class TestDataSetSQL : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts database files made by this test object; the pre-increment in OpenNew names the first
    // db1.sqlite.
    int m_files = 0;

    // A fresh database file for each test.
    void OpenNew(TSQLiteConnection &c)
    {
        c.SetDatabase(m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        c.Open();
    }

private slots:
    void declaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("integer") << "INTEGER" << int(ftInteger) << 0;
        QTest::newRow("smallint") << "smallint" << int(ftSmallint) << 0;
        QTest::newRow("bigint") << "BIGINT" << int(ftLargeint) << 0;
        // Precision picks the width: NUMBER(5) maps to ftInteger, NUMBER(12) to ftLargeint.
        QTest::newRow("number(5)") << "NUMBER(5)" << int(ftInteger) << 0;
        QTest::newRow("number(12)") << "NUMBER(12)" << int(ftLargeint) << 0;
        // With a scale the type is ftFMTBcd, and the size reported is the scale, 2.
        QTest::newRow("numeric(12,2)") << "NUMERIC(12, 2)" << int(ftFMTBcd) << 2;
        QTest::newRow("number") << "NUMBER" << int(ftFloat) << 0;
        QTest::newRow("real") << "REAL" << int(ftFloat) << 0;
        QTest::newRow("money") << "MONEY" << int(ftCurrency) << 0;
        QTest::newRow("varchar2(30)") << "VARCHAR2(30)" << int(ftString) << 30;
        QTest::newRow("char(1)") << "CHAR(1)" << int(ftString) << 1;
        QTest::newRow("nvarchar(10)") << "NVARCHAR(10)" << int(ftWideString) << 10;
        QTest::newRow("text") << "TEXT" << int(ftMemo) << 0;
        QTest::newRow("blob") << "BLOB" << int(ftBlob) << 0;
        QTest::newRow("boolean") << "BOOLEAN" << int(ftBoolean) << 0;
        // DATE maps to ftTimeStamp while DATETIME maps to ftDateTime.
        QTest::newRow("date") << "DATE" << int(ftTimeStamp) << 0;
        QTest::newRow("timestamp(6)") << "TIMESTAMP(6)" << int(ftTimeStamp) << 0;
        QTest::newRow("datetime") << "DATETIME" << int(ftDateTime) << 0;
        QTest::newRow("time") << "TIME" << int(ftTime) << 0;
        QTest::newRow("unknown") << "GEOMETRY" << int(ftUnknown) << 0;
    }
    void declaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(int, size);
        // Starting at -1 makes a size that was never written show up as a mismatch; p is passed
        // but not compared.
        int s = -1, p = -1;
        QCOMPARE(int(TSQLiteConnection::TypeOfDeclaration(declared, &s, &p)), type);
        QCOMPARE(s, size);
    }

    void queryWithTypedValues()
    {
        TSQLiteConnection c;
        OpenNew(c);
        c.ExecuteDirect(QStringLiteral("create table T (ID INTEGER primary key, NOME VARCHAR(10) "
                                       "not null, VALOR NUMERIC(14,4), "
                                       "DTA DATE, HORA TIME, FOTO BLOB, ATIVO BOOLEAN, OBS TEXT)"));
        TSQLDataSet ins;
        ins.SetSQLConnection(&c);
        ins.SetCommandText(QStringLiteral(
            "insert into T values (:ID, :NOME, :VALOR, :DTA, :HORA, :FOTO, :ATIVO, :OBS)"));
        // The eight :NAME placeholders in the command text become eight parameters.
        QCOMPARE(ins.Params().Count(), 8);
        ins.Params().ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
        ins.Params().ParamByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Ação"));
        ins.Params()
            .ParamByName(QStringLiteral("VALOR"))
            ->SetAsFMTBCD(TBcd::FromString(u"1234.5678"));
        ins.Params()
            .ParamByName(QStringLiteral("DTA"))
            ->SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7)));
        ins.Params().ParamByName(QStringLiteral("HORA"))->SetAsTime(QTime(8, 0, 1, 250));
        ins.Params().ParamByName(QStringLiteral("FOTO"))->SetAsBlob(QByteArray("\x00\x10", 2));
        ins.Params().ParamByName(QStringLiteral("ATIVO"))->SetAsBoolean(true);
        // ExecSQL returns the number of rows affected.
        QCOMPARE(ins.ExecSQL(), 1);
        // A parameter left without value binds null; a missing one is an error.
        ins.Params().ParamByName(QStringLiteral("ID"))->SetAsInteger(2);
        ins.Params().ParamByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("B"));
        // Clear makes VALOR bind null on this run; OBS was never given a value, so it binds null
        // on both runs.
        ins.Params().ParamByName(QStringLiteral("VALOR"))->Clear();
        ins.Params().ParamByName(QStringLiteral("DTA"))->SetAsDate(QDate(2023, 1, 31));
        QCOMPARE(ins.ExecSQL(), 1);
        // With OBS removed the statement still names :OBS, so ExecSQL throws.
        ins.Params().Remove(ins.Params().ParamByName(QStringLiteral("OBS")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ins.ExecSQL());

        TSQLDataSet q;
        q.SetSQLConnection(&c);
        q.SetCommandText(QStringLiteral("select * from T where ID >= :MIN order by ID"));
        q.Params().ParamByName(QStringLiteral("MIN"))->SetAsInteger(1);
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ação"));
        // NOT NULL surfaces as Required, and the primary key as pfInKey.
        QVERIFY(q.FieldByName(QStringLiteral("NOME"))->Required());
        QVERIFY(q.FieldByName(QStringLiteral("ID"))->ProviderFlags() & pfInKey);
        QCOMPARE(q.FieldByName(QStringLiteral("VALOR"))->AsBCD(), TBcd::FromString(u"1234.5678"));
        // The DATE column reads as ftTimeStamp, so the time written through SetAsDateTime comes
        // back too.
        QCOMPARE(q.FieldByName(QStringLiteral("DTA"))->DataType(), ftTimeStamp);
        QCOMPARE(q.FieldByName(QStringLiteral("DTA"))->AsDateTime(),
                 QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7)));
        QCOMPARE(q.FieldByName(QStringLiteral("HORA"))->Value(), QVariant(QTime(8, 0, 1, 250)));
        QCOMPARE(q.FieldByName(QStringLiteral("FOTO"))->AsBytes(), QByteArray("\x00\x10", 2));
        QVERIFY(q.FieldByName(QStringLiteral("ATIVO"))->AsBoolean());
        QVERIFY(q.FieldByName(QStringLiteral("OBS"))->IsNull());
        q.Next();
        QVERIFY(q.FieldByName(QStringLiteral("VALOR"))->IsNull());
        // A value set with SetAsDate reads back at midnight.
        QCOMPARE(q.FieldByName(QStringLiteral("DTA"))->AsDateTime(),
                 QDateTime(QDate(2023, 1, 31), QTime(0, 0)));
        // Statement datasets are read-only.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Edit());
    }

    // A date column holding a Julian day number (as SQLite's own date
    // functions write it) is read as the wall-clock date and time it
    // stands for, on the days summer time begins or ends too. A midnight
    // that does not exist locally becomes the first time after the gap.
    void julianDayNumbersAreWallClockTimes_data()
    {
        // fuso is the time zone id, gravado the text given to julianday(), lido the expected
        // wall-clock value.
        QTest::addColumn<QByteArray>("fuso");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QDateTime>("lido");
        QTest::newRow("summer time begins") << QByteArray("Europe/Berlin") << "2024-03-31 12:00:00"
                                            << QDateTime(QDate(2024, 3, 31), QTime(12, 0));
        QTest::newRow("summer time ends") << QByteArray("Europe/Berlin") << "2024-10-27 18:30:15"
                                          << QDateTime(QDate(2024, 10, 27), QTime(18, 30, 15));
        QTest::newRow("an ordinary day") << QByteArray("Europe/Berlin") << "2024-06-05 07:00:00"
                                         << QDateTime(QDate(2024, 6, 5), QTime(7, 0));
        // In this zone the local midnight on this day does not exist, so the expected value is
        // 01:00.
        QTest::newRow("no local midnight")
            << QByteArray("America/Sao_Paulo") << "2018-11-04 00:00:00"
            << QDateTime(QDate(2018, 11, 4), QTime(1, 0));
        QTest::newRow("the morning after the gap")
            << QByteArray("America/Sao_Paulo") << "2018-11-04 09:15:00"
            << QDateTime(QDate(2018, 11, 4), QTime(9, 15));
    }
    void julianDayNumbersAreWallClockTimes()
    {
        QFETCH(QByteArray, fuso);
        QFETCH(QString, gravado);
        QFETCH(QDateTime, lido);
        // zona lives until the test ends, covering both the open and the read.
        const TFusoDoTeste zona(fuso);
        TSQLiteConnection c;
        OpenNew(c);
        c.ExecuteDirect(QStringLiteral("create table T (DTA DATE)"));
        // julianday() stores a real day number, not text, in the DATE column.
        c.ExecuteDirect(QStringLiteral("insert into T values (julianday('%1'))").arg(gravado));
        TSQLDataSet q;
        q.SetSQLConnection(&c);
        q.SetCommandText(QStringLiteral("select DTA from T"));
        q.Open();
        const QDateTime valor = q.FieldByName(QStringLiteral("DTA"))->AsDateTime();
        QVERIFY(valor.isValid());
        // Date and time are compared apart, so the zone attached to valor does not enter the
        // check.
        QCOMPARE(valor.date(), lido.date());
        QCOMPARE(valor.time(), lido.time());
    }

    void expressionColumns()
    {
        TSQLiteConnection c;
        OpenNew(c);
        c.ExecuteDirect(QStringLiteral("create table T (A INTEGER, B VARCHAR(5))"));
        c.ExecuteDirect(
            QStringLiteral("insert into T values (1,'x'), (2147483647,'yy'), (3,'zzz')"));
        TSQLDataSet q;
        q.SetSQLConnection(&c);
        q.SetCommandText(QStringLiteral(
            "select count(*) QTD, max(A) + 1 PROXIMO, B || '-' || B DUPLO, 1.5 * A METADE from T"));
        q.Open();
        // count(*) types as ftLargeint, yet AsInteger still reads the small value 3.
        QCOMPARE(q.FieldByName(QStringLiteral("QTD"))->DataType(), ftLargeint);
        QCOMPARE(q.FieldByName(QStringLiteral("QTD"))->AsInteger(), 3);
        // 2147483647 + 1 is 2147483648, past 32 bits, so it is read through AsLargeInt.
        QCOMPARE(q.FieldByName(QStringLiteral("PROXIMO"))->AsLargeInt(), qint64(2147483648));
        QCOMPARE(q.FieldByName(QStringLiteral("DUPLO"))->DataType(), ftString);
        QCOMPARE(q.FieldByName(QStringLiteral("METADE"))->DataType(), ftFloat);
        q.Close();
        // A declared INTEGER column holding a 64-bit value widens.
        c.ExecuteDirect(QStringLiteral("insert into T values (9999999999, 'w')"));
        q.SetCommandText(QStringLiteral("select A, B from T order by A"));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("A"))->DataType(), ftLargeint);
        q.Last();
        QCOMPARE(q.FieldByName(QStringLiteral("A"))->AsLargeInt(), qint64(9999999999));
        // A query that returns no row still describes its columns.
        q.Close();
        q.SetCommandText(QStringLiteral("select A, B from T where 1 = 0"));
        q.Open();
        QVERIFY(q.IsEmpty());
        QCOMPARE(q.FieldCount(), 2);
        // With no rows, B's size 5 still comes from its VARCHAR(5) declaration.
        QCOMPARE(q.FieldByName(QStringLiteral("B"))->Size(), 5);
    }

    void transactionsAndErrors()
    {
        TSQLiteConnection c;
        OpenNew(c);
        c.ExecuteDirect(QStringLiteral("create table T (A INTEGER primary key)"));
        QVERIFY(!c.InTransaction());
        c.StartTransaction();
        QVERIFY(c.InTransaction());
        QCOMPARE(c.ExecuteDirect(QStringLiteral("insert into T values (1)")), 1);
        // Rolling back drops the insert of 1, which is why group_concat later shows only "2".
        c.Rollback();
        QVERIFY(!c.InTransaction());
        c.StartTransaction();
        c.ExecuteDirect(QStringLiteral("insert into T values (2)"));
        c.Commit();
        auto cur = c.OpenCursor(QStringLiteral("select group_concat(A) from T"), nullptr);
        QVERIFY(cur->Next());
        QCOMPARE(cur->Value(0).toString(), QStringLiteral("2"));
        try {
            c.ExecuteDirect(QStringLiteral("insert into T values (2)"));
            QFAIL("a duplicate key must fail");
        } catch (const EDatabaseError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("UNIQUE")));
            // The duplicate key reports SQLite's extended code for a primary-key constraint, not
            // the plain constraint code.
            QCOMPARE(e.ErrorCode(), 1555); // SQLITE_CONSTRAINT_PRIMARYKEY
        }
        // Two statements in one ExecuteDirect call throw.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 c.ExecuteDirect(QStringLiteral("delete from T; delete from T")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 c.ExecuteDirect(QStringLiteral("select * from NADA")));
        // The lowercase table name still finds T.
        QCOMPARE(c.GetFieldNames(QStringLiteral("t")), QStringList{"A"});
        QCOMPARE(c.GetKeyFieldNames(QStringLiteral("T")), QStringList{"A"});
        // An unknown table yields an empty list rather than throwing.
        QVERIFY(c.GetFieldNames(QStringLiteral("NADA")).isEmpty());
    }

    void walAndBusyWriter()
    {
        TSQLiteConnection a;
        OpenNew(a);
        auto mode = a.OpenCursor(QStringLiteral("pragma journal_mode"), nullptr);
        QVERIFY(mode->Next());
        // A newly opened connection is in WAL journal mode.
        QCOMPARE(mode->Value(0).toString(), QStringLiteral("wal"));
        mode.reset(); // an unfinished statement would hold the next one's commit
        a.ExecuteDirect(QStringLiteral("create table T (A INTEGER)"));
        TSQLiteConnection b;
        b.SetDatabase(a.Database());
        // The busy timeout is kept short so the failed write below returns quickly.
        b.SetBusyTimeout(50);
        b.Open();
        a.StartTransaction();
        a.ExecuteDirect(QStringLiteral("insert into T values (1)"));
        // The other connection reads the committed state and cannot write.
        auto count = b.OpenCursor(QStringLiteral("select count(*) from T"), nullptr);
        QVERIFY(count->Next());
        // a's insert is not committed, so b reads the count as 0; in WAL mode the reader is not
        // blocked.
        QCOMPARE(count->Value(0).toInt(), 0);
        // Frees the read statement before b tries to write.
        count.reset();
        try {
            b.ExecuteDirect(QStringLiteral("insert into T values (2)"));
            QFAIL("a second writer must wait and then fail");
        } catch (const EDatabaseError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("locked")));
        }
        a.Commit();
        // Once a has committed, b's insert succeeds.
        QCOMPARE(b.ExecuteDirect(QStringLiteral("insert into T values (2)")), 1);
    }

    void packetFromQueryIntoClientDataSet()
    {
        TSQLiteConnection c;
        OpenNew(c);
        c.ExecuteDirect(QStringLiteral("create table T (A INTEGER primary key, B VARCHAR(3))"));
        c.ExecuteDirect(QStringLiteral("insert into T values (1,'um'), (2,'dois')"));
        TSQLDataSet q;
        q.SetSQLConnection(&c);
        q.SetCommandText(QStringLiteral("select * from T order by A"));
        q.Open();
        TClientDataSet cds;
        cds.SetData(q.Data());
        QVERIFY(cds.Active());
        QCOMPARE(cds.RecordCount(), 2);
        // The packet keeps B's declared size of 3.
        QCOMPARE(cds.FieldByName(QStringLiteral("B"))->Size(), 3);
        cds.Last();
        cds.Edit(); // the copy is editable even though the query is not
        cds.FieldByName(QStringLiteral("B"))->SetAsString(QStringLiteral("três"));
        cds.Post();
        // The field size of 3 cuts "três" to its first three characters.
        QCOMPARE(cds.FieldByName(QStringLiteral("B"))->AsString(), QStringLiteral("trê"));
    }
};

OMBRIL_TEST(TestDataSetSQL)
#include "tst_DataSetSQL.moc"
