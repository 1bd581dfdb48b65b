/*
 * Checks that writes from a client session keep each column's declared type. Before each test,
 * init seeds two tables and one old row into a fresh fixture, starts the server and opens a client
 * channel; cleanup tears them down in reverse. Writes go through the channel with Dml, and the
 * session's last error text is read with MensagemErro. Stored values are read back through a
 * separate database connection (Valor). Data-driven slots cover text lengths, rounding to scale
 * and precision limits; the others cover dates, untouched old rows, rollbacks, repeated
 * statements, released memory, tables without rowid and ExecutaDML's cloned connection.
 */
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TDeclaredTypes.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QTest>

#include <memory>

namespace
{

// A table of the test's own, made after the server's schema as a later
// migration's table would be, and one row written before the rules
// existed, holding what they would now refuse or round.
const char *const kSeed = R"(
CREATE TABLE T_TIPOS (
    ID      NUMBER(5)     NOT NULL,
    SERIE   VARCHAR2(10),
    SIGLA   CHAR(4),
    VALOR   NUMBER(14,2),
    TAXA    NUMBER(5,3),
    QTDE    NUMBER(5),
    PRECO   NUMBER,
    NOTA    VARCHAR2(200),
    DTA     DATE,
    MARCA   TIMESTAMP,
    CONSTRAINT PK_T_TIPOS PRIMARY KEY (ID)
);
CREATE TABLE T_TIPOS_CHAVE (
    SERIE   VARCHAR2(3)   NOT NULL,
    NUMERO  NUMBER(9)     NOT NULL,
    VALOR   NUMBER(14,2),
    PRIMARY KEY (SERIE, NUMERO)
) without rowid;
INSERT INTO T_TIPOS (ID, SERIE, VALOR, DTA)
    VALUES (1, '123456789012', 10.257, julianday('2026-01-05 10:30:15.750'));
)";

} // namespace

// The stand-in keeps the declared column types as the database it stands
// for does, for every write a client makes: text beyond its length and
// numbers beyond their precision are refused naming the column, numbers are
// stored rounded half away from zero to their scale, dates in whole
// seconds. Rows already in the file keep what they hold.
class TestTiposDeclarados : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;
    // The session every test writes through; cleanup resets it before the fixture, so the channel
    // closes while the server it talks to still exists.
    std::unique_ptr<TWireClientChannel> m_canal;

    // Opens a new connection to the fixture's database on each call, so the value read is what the
    // file holds, not what the session's channel reports.
    QVariant Valor(const QString &sql) const
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, sql);
    }

private slots:
    // Runs before every test function and every data row, so each starts with T_TIPOS holding only
    // the seeded row 1 and T_TIPOS_CHAVE empty; the seed goes in before Start.
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
        QVERIFY(m_fixture->Start());
        m_canal = m_fixture->Connect();
    }
    void cleanup()
    {
        m_canal.reset();
        m_fixture.reset();
    }

    void textBeyondItsLengthIsRefusedByColumn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("coluna"); // empty: accepted
        // SERIE is VARCHAR2(10), so twelve characters are one over twice.
        QTest::newRow("twelve characters in ten")
            << "insert into T_TIPOS (ID, SERIE) values (2, '123456789012')"
            << "T_TIPOS.SERIE";
        QTest::newRow("ten in ten") << "insert into T_TIPOS (ID, SERIE) values (2, '1234567890')"
                                    << "";
        // Four characters that take more than four bytes in UTF-8 fit CHAR(4): the length is
        // counted in characters.
        QTest::newRow("accented letters count once")
            << "insert into T_TIPOS (ID, SIGLA) values (2, 'AÇÃO')"
            << "";
        QTest::newRow("five in a CHAR(4)") << "insert into T_TIPOS (ID, SIGLA) values (2, 'AÇÕES')"
                                           << "T_TIPOS.SIGLA";
        // Row 1 already holds twelve characters; appending 'X' makes thirteen, and the write is
        // refused because the statement changes SERIE, even though the row was already over before
        // the statement.
        QTest::newRow("an update that lengthens")
            << "update T_TIPOS set NOTA = 'x', SERIE = SERIE || 'X' where ID = 1"
            << "T_TIPOS.SERIE";
        // The number is stored as its eleven-digit text, which is longer than SERIE allows.
        QTest::newRow("a number made text") << "insert into T_TIPOS (ID, SERIE) values (2, "
                                               "12345678901)"
                                            << "T_TIPOS.SERIE";
        // GER_MARCA belongs to the server's own schema, not the seed, so the checks also reach
        // tables the test did not create.
        QTest::newRow("a table of the schema")
            << "insert into GER_MARCA (MARCA, DES_MARCA) values ('ABCDEFGHIJK', 'Longa')"
            << "GER_MARCA.MARCA";
        // SQLite reads [name] and `name` as quoted names too.
        QTest::newRow("a bracketed table name")
            << "insert into [T_TIPOS] (ID, SERIE) values (2, '123456789012')"
            << "T_TIPOS.SERIE";
        QTest::newRow("a bracketed table name after its schema")
            << "insert into [main].[T_TIPOS] (ID, SIGLA) values (2, 'AÇÕES')"
            << "T_TIPOS.SIGLA";
        QTest::newRow("a backquoted table name")
            << "update `T_TIPOS` set SERIE = SERIE || 'X' where ID = 1"
            << "T_TIPOS.SERIE";
        QTest::newRow("a backquoted table name after its schema")
            << "update main.`T_TIPOS` set NOTA = 'x', SERIE = SERIE || 'X' where ID = 1"
            << "T_TIPOS.SERIE";
        // And a text in a table's place as the table's name.
        QTest::newRow("a table named by a text")
            << "insert into 'T_TIPOS' (ID, SERIE) values (2, '123456789012')"
            << "T_TIPOS.SERIE";
        QTest::newRow("a table named by a text after its schema")
            << "update main.'T_TIPOS' set NOTA = 'x', SERIE = SERIE || 'X' where ID = 1"
            << "T_TIPOS.SERIE";
        QTest::newRow("a table and its schema named by texts")
            << "insert into 'main'.'T_TIPOS' (ID, SIGLA) values (2, 'AÇÕES')"
            << "T_TIPOS.SIGLA";
    }
    void textBeyondItsLengthIsRefusedByColumn()
    {
        QFETCH(QString, sql);
        QFETCH(QString, coluna);
        // Snapshot of every row as ID:SERIE:SIGLA joined by '|'; with the seed alone it is
        // "1:123456789012:". After a refusal it must come out the same.
        const QString antes =
            Valor(QStringLiteral("select group_concat(ID || ':' || coalesce(SERIE, '') || ':' || "
                                 "coalesce(SIGLA, ''), '|') from T_TIPOS"))
                .toString();
        // Dml reports false when the server refuses the statement; an accepted row returns right
        // after the check, with the error text shown if it failed.
        const bool aceito = Dml(*m_canal, sql);
        if (coluna.isEmpty()) {
            QVERIFY2(aceito, qPrintable(MensagemErro(*m_canal)));
            return;
        }
        QVERIFY(!aceito);
        const QString erro = MensagemErro(*m_canal);
        QVERIFY2(erro.contains(coluna), qPrintable(erro));
        // Nothing of the statement stays.
        QCOMPARE(Valor(QStringLiteral("select group_concat(ID || ':' || coalesce(SERIE, '') || "
                                      "':' || coalesce(SIGLA, ''), '|') from T_TIPOS"))
                     .toString(),
                 antes);
        // Only the GER_MARCA row writes there, so any count other than zero means part of a
        // refused insert stayed.
        QCOMPARE(Valor(QStringLiteral("select count(*) from GER_MARCA where MARCA like 'ABC%'"))
                     .toLongLong(),
                 0);
        // The session goes on.
        QVERIFY(Dml(*m_canal, QStringLiteral("insert into T_TIPOS (ID, SERIE) values (3, 'ok')")));
    }

    void numbersAreRoundedToTheirScale_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("guardado");
        // VALOR is NUMBER(14,2): two places kept, 10.257 becomes 10.26.
        QTest::newRow("10.257") << "VALOR"
                                << "10.257" << 10.26;
        QTest::newRow("10.255 rounds up") << "VALOR"
                                          << "10.255" << 10.26;
        QTest::newRow("10.254") << "VALOR"
                                << "10.254" << 10.25;
        QTest::newRow("negative, away from zero") << "VALOR"
                                                  << "-10.255" << -10.26;
        // 1.005 has no exact binary form and the nearest double lies just below it, so rounding
        // the double itself would give 1.00. The expected 1.01 shows the half is rounded away from
        // zero as written.
        QTest::newRow("1.005") << "VALOR"
                               << "1.005" << 1.01;
        // Rounding the last place carries through every digit: 99.995 becomes 100.00.
        QTest::newRow("a carry") << "VALOR"
                                 << "99.995" << 100.0;
        QTest::newRow("to zero") << "VALOR"
                                 << "0.004" << 0.0;
        // Twelve digits before the point and two after fill the whole precision of 14.
        QTest::newRow("largest") << "VALOR"
                                 << "999999999999.99" << 999999999999.99;
        // TAXA is NUMBER(5,3), so three places: 1.2345 becomes 1.235.
        QTest::newRow("three places") << "TAXA"
                                      << "1.2345" << 1.235;
        // QTDE is NUMBER(5) with scale 0. Halves go away from zero, so 2.5 is stored as 3, not the
        // 2 that rounding half to even would give.
        QTest::newRow("whole numbers") << "QTDE"
                                       << "2.5" << 3.0;
        QTest::newRow("whole numbers, negative") << "QTDE"
                                                 << "-2.5" << -3.0;
        // The value is an SQL expression spliced into the statement. The product is computed as a
        // double before it is rounded to two places, giving 30.30.
        QTest::newRow("an expression") << "VALOR"
                                       << "10.1 * 3" << 30.3;
        // PRECO is declared NUMBER with no precision or scale, so it is stored unrounded.
        QTest::newRow("no precision: as given") << "PRECO"
                                                << "10.257" << 10.257;
    }
    void numbersAreRoundedToTheirScale()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(double, guardado);
        // The column and the value are spliced into the text as they are, so a value may also be
        // an expression.
        QVERIFY2(
            Dml(*m_canal,
                QStringLiteral("insert into T_TIPOS (ID, %1) values (2, %2)").arg(coluna, valor)),
            qPrintable(MensagemErro(*m_canal)));
        QCOMPARE(
            Valor(QStringLiteral("select %1 from T_TIPOS where ID = 2").arg(coluna)).toDouble(),
            guardado);
        // An update is stored the same way.
        QVERIFY(Dml(*m_canal, QStringLiteral("insert into T_TIPOS (ID) values (3)")));
        // Row 3 was inserted with a NULL in the column, so this update is the statement that
        // writes the value.
        QVERIFY2(Dml(*m_canal,
                     QStringLiteral("update T_TIPOS set %1 = %2 where ID = 3").arg(coluna, valor)),
                 qPrintable(MensagemErro(*m_canal)));
        QCOMPARE(
            Valor(QStringLiteral("select %1 from T_TIPOS where ID = 3").arg(coluna)).toDouble(),
            guardado);
    }

    void numbersBeyondTheirPrecisionAreRefusedByColumn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("coluna");
        // NUMBER(14,2) leaves twelve digits before the point; 1000000000000 has thirteen.
        QTest::newRow("thirteen digits in NUMBER(14,2)")
            << "insert into T_TIPOS (ID, VALOR) values (2, 1000000000000)"
            << "T_TIPOS.VALOR";
        // Rounded to two places this becomes 1000000000000.00, with thirteen integer digits, so
        // the precision is checked on the rounded value.
        QTest::newRow("rounded past it") << "insert into T_TIPOS (ID, VALOR) values (2, "
                                            "999999999999.995)"
                                         << "T_TIPOS.VALOR";
        QTest::newRow("six digits in NUMBER(5)")
            << "insert into T_TIPOS (ID, QTDE) values (2, -123456)"
            << "T_TIPOS.QTDE";
        // NUMBER(5,3) leaves two integer digits, and 100 has three.
        QTest::newRow("100 in NUMBER(5,3)") << "insert into T_TIPOS (ID, TAXA) values (2, 100)"
                                            << "T_TIPOS.TAXA";
        // Multiplies row 1's stored 10.257 by 1e12, giving fourteen integer digits; the update is
        // refused although the old value was itself unrounded.
        QTest::newRow("an update that grows") << "update T_TIPOS set VALOR = VALOR * 1e12"
                                              << "T_TIPOS.VALOR";
        // The key column is held too: NUMBER(5) stops at 99999.
        QTest::newRow("a key") << "insert into T_TIPOS (ID) values (100000)"
                               << "T_TIPOS.ID";
    }
    // After each refusal T_TIPOS still has only row 1, and its VALOR is still the unrounded
    // 10.257, so a refused update rewrites nothing.
    void numbersBeyondTheirPrecisionAreRefusedByColumn()
    {
        QFETCH(QString, sql);
        QFETCH(QString, coluna);
        QVERIFY(!Dml(*m_canal, sql));
        const QString erro = MensagemErro(*m_canal);
        QVERIFY2(erro.contains(coluna), qPrintable(erro));
        QCOMPARE(Valor(QStringLiteral("select count(*) from T_TIPOS")).toLongLong(), 1);
        QCOMPARE(Valor(QStringLiteral("select VALOR from T_TIPOS where ID = 1")).toDouble(),
                 10.257);
    }

    // A DATE keeps whole seconds; a TIMESTAMP keeps its fractions.
    void datesKeepWholeSeconds()
    {
        // 0.75/86400 of a day is 750 ms past the whole second; the same moment goes into both the
        // DATE and the TIMESTAMP column.
        const QString momento = QStringLiteral(
            "to_date('05/01/2026 10:30:15', 'DD/MM/YYYY HH24:MI:SS') + 0.75 / 86400");
        QVERIFY2(Dml(*m_canal, QStringLiteral("insert into T_TIPOS (ID, DTA, MARCA) values (2, "
                                              "%1, %1)")
                                   .arg(momento)),
                 qPrintable(MensagemErro(*m_canal)));
        // The expected DTA is 10:30:15, not :16, so the 750 ms are dropped rather than rounded up.
        const QDateTime inteiro(QDate(2026, 1, 5), QTime(10, 30, 15));
        QCOMPARE(Valor(QStringLiteral("select DTA from T_TIPOS where ID = 2")).toDateTime(),
                 inteiro);
        QCOMPARE(Valor(QStringLiteral("select MARCA from T_TIPOS where ID = 2")).toDateTime(),
                 inteiro.addMSecs(750));
        // Adding 600 ms to a whole-second DTA still leaves it at the same second.
        QVERIFY2(Dml(*m_canal, QStringLiteral("update T_TIPOS set DTA = DTA + 0.6 / 86400 where "
                                              "ID = 2")),
                 qPrintable(MensagemErro(*m_canal)));
        QCOMPARE(Valor(QStringLiteral("select DTA from T_TIPOS where ID = 2")).toDateTime(),
                 inteiro);
    }

    // What the file held before is kept: a statement that leaves those
    // columns alone is not refused for them, and nothing is rewritten.
    void rowsAlreadyStoredAreKept()
    {
        // The update names only NOTA, so row 1's twelve-character SERIE, unrounded VALOR and
        // fractional DTA must not be refused or rewritten.
        QVERIFY2(Dml(*m_canal, QStringLiteral("update T_TIPOS set NOTA = 'revisto' where ID = 1")),
                 qPrintable(MensagemErro(*m_canal)));
        QCOMPARE(Valor(QStringLiteral("select SERIE from T_TIPOS where ID = 1")).toString(),
                 QStringLiteral("123456789012"));
        QCOMPARE(Valor(QStringLiteral("select VALOR from T_TIPOS where ID = 1")).toDouble(),
                 10.257);
        // The seeded row keeps its 750 ms even though a DATE written now keeps only whole seconds.
        QCOMPARE(Valor(QStringLiteral("select DTA from T_TIPOS where ID = 1")).toDateTime(),
                 QDateTime(QDate(2026, 1, 5), QTime(10, 30, 15, 750)));
        QCOMPARE(Valor(QStringLiteral("select NOTA from T_TIPOS where ID = 1")).toString(),
                 QStringLiteral("revisto"));
    }

    // An empty text the statement leaves as it was is no change either:
    // SQLite may hand an empty value over without a buffer.
    void anUnchangedEmptyTextIsKept()
    {
        // Seed writes row 2 with two empty texts directly to the database file, outside the client
        // session.
        QVERIFY(m_fixture->Seed(
            QStringLiteral("INSERT INTO T_TIPOS (ID, SERIE, NOTA) VALUES (2, '', '');")));
        QVERIFY2(Dml(*m_canal, QStringLiteral("update T_TIPOS set QTDE = 3 where ID = 2")),
                 qPrintable(MensagemErro(*m_canal)));
        // In SQL, concatenation with a NULL gives NULL, so "3||" shows that both texts stayed
        // empty strings rather than becoming NULL.
        QCOMPARE(Valor(QStringLiteral("select QTDE || '|' || SERIE || '|' || NOTA from T_TIPOS "
                                      "where ID = 2"))
                     .toString(),
                 QStringLiteral("3||"));
    }

    // The checks a table gets with the session's first write to it stay
    // when the transaction of that write is rolled back.
    void theChecksOutliveARolledBackTransaction()
    {
        // The transaction is opened before the first write to T_TIPOS in this session, so the
        // checks arrive inside it.
        QCOMPARE(Result(CallConexao(*m_canal, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*m_canal, QStringLiteral("insert into T_TIPOS (ID, VALOR) values (2, 1.555)")));
        QCOMPARE(Result(CallConexao(*m_canal, QStringLiteral("RollbackTransacao"))),
                 TWireValue::FromBoolean(true));
        // Row 2 went with the rollback, so ID 2 is free again. This refusal naming SERIE shows the
        // length check is still in force.
        QVERIFY(!Dml(*m_canal,
                     QStringLiteral("insert into T_TIPOS (ID, SERIE) values (2, '123456789012')")));
        QVERIFY2(MensagemErro(*m_canal).contains(QLatin1String("T_TIPOS.SERIE")),
                 qPrintable(MensagemErro(*m_canal)));
        // Rounding is still in force as well: 1.555 is stored as 1.56.
        QVERIFY(Dml(*m_canal, QStringLiteral("insert into T_TIPOS (ID, VALOR) values (2, 1.555)")));
        QCOMPARE(Valor(QStringLiteral("select VALOR from T_TIPOS where ID = 2")).toDouble(), 1.56);
    }

    // A statement sent again and again with other values runs by binding
    // them to the statement kept from before; the checks hold for it as for
    // the first, also once a rolled-back transaction took the checks away
    // and the next write puts them back.
    void theChecksHoldForAStatementSentAgainAndAgain()
    {
        // Splices the values into the SQL text, so successive calls differ only in their literals.
        const auto insere = [&](int id, const QString &serie, const QString &valor) {
            return Dml(*m_canal, QStringLiteral(
                                     "insert into T_TIPOS (ID, SERIE, VALOR) values (%1, '%2', %3)")
                                     .arg(id)
                                     .arg(serie, valor));
        };
        QCOMPARE(Result(CallConexao(*m_canal, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        for (int id = 2; id <= 5; ++id)
            QVERIFY2(insere(id, QStringLiteral("S%1").arg(id), QStringLiteral("%1.555").arg(id)),
                     qPrintable(MensagemErro(*m_canal)));
        // ID 6 is refused inside the same transaction that holds rows 2 to 5.
        QVERIFY(!insere(6, QStringLiteral("123456789012"), QStringLiteral("1.5")));
        QVERIFY2(MensagemErro(*m_canal).contains(QLatin1String("T_TIPOS.SERIE")),
                 qPrintable(MensagemErro(*m_canal)));
        QCOMPARE(Result(CallConexao(*m_canal, QStringLiteral("RollbackTransacao"))),
                 TWireValue::FromBoolean(true));
        // After the rollback the same statement must still be refused.
        QVERIFY(!insere(6, QStringLiteral("123456789012"), QStringLiteral("1.5")));
        QVERIFY2(MensagemErro(*m_canal).contains(QLatin1String("T_TIPOS.SERIE")),
                 qPrintable(MensagemErro(*m_canal)));
        // Thirteen integer digits are over VALOR's precision even after the rollback.
        QVERIFY(!insere(7, QStringLiteral("S7"), QStringLiteral("1000000000000.5")));
        QVERIFY2(MensagemErro(*m_canal).contains(QLatin1String("T_TIPOS.VALOR")),
                 qPrintable(MensagemErro(*m_canal)));
        QVERIFY2(insere(8, QStringLiteral("S8"), QStringLiteral("8.555")),
                 qPrintable(MensagemErro(*m_canal)));
        // Two rows remain: the seeded row 1 and row 8. Rows 2 to 5 went with the rollback, and the
        // refused rows 6 and 7 left nothing.
        QCOMPARE(Valor(QStringLiteral("select count(*) from T_TIPOS")).toLongLong(), 2);
        QCOMPARE(Valor(QStringLiteral("select VALOR from T_TIPOS where ID = 8")).toDouble(), 8.56);
    }

    // A connection that gave its memory back, as an idle session's does,
    // keeps the checks: for a statement it had run, and for a table it had
    // not written yet.
    void theChecksHoldAfterTheConnectionGaveItsMemoryBack()
    {
        // A connection of the test's own, outside any session, with the checks put on it directly
        // by TDeclaredTypes::Apply.
        auto db = m_fixture->OpenDatabase();
        QString erro;
        QVERIFY2(TDeclaredTypes::Apply(*db, &erro), qPrintable(erro));
        const auto recusa = [&](const QString &sql, const QString &coluna) {
            // SqlFailure runs the statement and returns the failure it raised, if any. The lambda
            // fails the test unless there is a failure whose message names the column.
            const auto falha = SqlFailure([&] { db->Execute(sql); });
            QVERIFY2(falha && falha->Message().contains(coluna), qPrintable(sql));
        };
        const QString longa =
            QStringLiteral("insert into T_TIPOS (ID, SERIE) values (%1, '123456789012')");
        // Two refused inserts before the release, so the statement has run on this connection
        // before its memory is given back.
        for (int id = 2; id <= 3; ++id)
            recusa(longa.arg(id), QStringLiteral("T_TIPOS.SERIE"));
        db->ReleaseMemory();
        recusa(longa.arg(4), QStringLiteral("T_TIPOS.SERIE"));
        // T_TIPOS_CHAVE has not been written on this connection yet; 'ABCD' is four characters in
        // VARCHAR2(3).
        recusa(QStringLiteral("insert into T_TIPOS_CHAVE (SERIE, NUMERO) values ('ABCD', 1)"),
               QStringLiteral("T_TIPOS_CHAVE.SERIE"));
    }

    // A table without rowid has its rows found again by their key to be
    // stored rounded.
    void aTableWithoutRowidIsRoundedByItsKey()
    {
        // Two rows in one statement: 10.255 is to be stored as 10.26 and 7.001 as 7.00.
        QVERIFY2(Dml(*m_canal, QStringLiteral("insert into T_TIPOS_CHAVE (SERIE, NUMERO, VALOR) "
                                              "values ('A', 1, 10.255), ('A', 2, 7.001)")),
                 qPrintable(MensagemErro(*m_canal)));
        // Row 2 is found by its two key columns; 3.333 is expected as 3.33.
        QVERIFY2(Dml(*m_canal, QStringLiteral("update T_TIPOS_CHAVE set VALOR = 3.333 "
                                              "where SERIE = 'A' and NUMERO = 2")),
                 qPrintable(MensagemErro(*m_canal)));
        QCOMPARE(
            Valor(QStringLiteral("select VALOR from T_TIPOS_CHAVE where NUMERO = 1")).toDouble(),
            10.26);
        QCOMPARE(
            Valor(QStringLiteral("select VALOR from T_TIPOS_CHAVE where NUMERO = 2")).toDouble(),
            3.33);
        // The length check also covers a column of the primary key.
        QVERIFY(!Dml(*m_canal, QStringLiteral("insert into T_TIPOS_CHAVE (SERIE, NUMERO) "
                                              "values ('ABCD', 3)")));
        QVERIFY2(MensagemErro(*m_canal).contains(QLatin1String("T_TIPOS_CHAVE.SERIE")),
                 qPrintable(MensagemErro(*m_canal)));
    }

    // A statement on a connection of its own (ExecutaDML's clone) is held
    // to the same types.
    void aClonedConnectionKeepsTheTypesToo()
    {
        // ExecutaDML takes the statement as a text and a boolean; a true result means the insert
        // ran, and the value read back shows it was rounded.
        const TWireMethodAnswer a = CallConexao(
            *m_canal, QStringLiteral("ExecutaDML"),
            {Text(QStringLiteral("insert into T_TIPOS (ID, SERIE, VALOR) values (2, 'S', 10.255)")),
             TWireValue::FromBoolean(true)});
        QCOMPARE(Result(a), TWireValue::FromBoolean(true));
        QCOMPARE(Valor(QStringLiteral("select VALOR from T_TIPOS where ID = 2")).toDouble(), 10.26);
        const TWireMethodAnswer b = CallConexao(
            *m_canal, QStringLiteral("ExecutaDML"),
            {Text(QStringLiteral("insert into T_TIPOS (ID, SERIE) values (3, '123456789012')")),
             TWireValue::FromBoolean(true)});
        // A false result, with the column named in the session's error text, shows the refusal on
        // the cloned connection reaches the client as a failed call.
        QCOMPARE(Result(b), TWireValue::FromBoolean(false));
        QVERIFY2(MensagemErro(*m_canal).contains(QLatin1String("T_TIPOS.SERIE")),
                 qPrintable(MensagemErro(*m_canal)));
    }
};

OMBRIL_TEST(TestTiposDeclarados)
#include "tst_TiposDeclarados.moc"
