/*
 * Checks that SQL sent through a server session cannot reach past its own database. Each test
 * builds a fresh fixture in init: it seeds two tables and one row, then starts the server; cleanup
 * tears it down. refusedStatements sends each data row through ExecutaDML, on the session's own
 * connection or a cloned one. It then checks four things: the false answer and its reason, that
 * this session and another one still read and write, that no file appeared beside the database
 * other than the log and shared-memory files, and that the schema text is unchanged. Reads of the
 * structure stay allowed, and a refusal inside a transaction leaves the transaction open.
 */
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

namespace
{

// T_FILHO.PAI references T_TESTE, which gives the catalog and foreign-key checks exactly one
// reference to count. T_TESTE starts with one row, so the counts go 1 before the refused call and
// 2 after the insert of ID 2.
const char *const kSeed = R"(
CREATE TABLE T_TESTE (
    ID    NUMBER(5)    NOT NULL,
    NOME  VARCHAR2(40),
    CONSTRAINT PK_T_TESTE PRIMARY KEY (ID)
);
CREATE TABLE T_FILHO (
    ID    NUMBER(5) NOT NULL PRIMARY KEY,
    PAI   NUMBER(5) REFERENCES T_TESTE (ID)
);
INSERT INTO T_TESTE (ID, NOME) VALUES (1, 'Um');
)";

// Every refusal reason must begin with this text; it is matched with startsWith, so the server may
// add detail after it.
const QString kRecusada = QStringLiteral("Instrução recusada pelo servidor de aplicação");

} // namespace

// What a client's SQL may not reach through its session: other files, the
// whole database, the connection's settings, the schema, extensions. Each
// refusal is a false answer with a reason, and the same session goes on.
class TestSessionConfinement : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    // Folder holding the database file; %1 in the statements becomes this path, so attach and
    // vacuum targets land where FilesInFolder looks.
    QString Folder() const { return QFileInfo(m_fixture->DatabaseFile()).absolutePath(); }
    QSet<QString> FilesInFolder() const
    {
        // Hidden entries are listed too, so a file whose name starts with a dot still shows up in
        // the before/after difference.
        const QStringList names =
            QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return QSet<QString>(names.begin(), names.end());
    }
    // Reads sqlite_master natively on a separate handle and joins type, name and SQL of every
    // object, in name order, into one string. Two calls are equal only if no object was added,
    // dropped or altered. A failure returns its message in angle brackets instead of throwing, and
    // that differs from any earlier good string.
    QString Schema() const
    {
        auto db = m_fixture->OpenDatabase();
        TSqlResult r;
        if (const auto failure = SqlFailure([&] {
                db->ExecuteNative(
                    QStringLiteral("select group_concat(type || ' ' || name || ' ' || "
                                   "coalesce(sql, ''), ';') from (select * from "
                                   "sqlite_master order by name)"),
                    {}, &r);
            }))
            return QStringLiteral("<%1>").arg(failure->Message());
        // With no row or a null group_concat, value()'s defaults give an empty string.
        return r.Rows.value(0).value(0).toString();
    }

private slots:
    // Runs before every test function, and before each data row of a data-driven one, so every row
    // starts from the same seeded file; Seed must come before Start.
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
        QVERIFY(m_fixture->Start());
    }
    // Resetting after each test stops this server before the next init builds another on a new
    // file.
    void cleanup() { m_fixture.reset(); }

    void refusedStatements_data()
    {
        // %1: the database's folder; %2: the database file.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("clone"); // ExecutaDML on a connection of its own
        QTest::newRow("attach a new file") << "attach database '%1/novo.db' as NOVO" << false;
        // Attaching the database's own file under a second name is refused too, not only new
        // files.
        QTest::newRow("attach the database again") << "attach database '%2' as OUTRO" << false;
        QTest::newRow("attach on a cloned connection")
            << "attach database '%1/clone.db' as NOVO" << true;
        QTest::newRow("detach") << "detach database main" << false;
        QTest::newRow("vacuum into a copy") << "vacuum into '%1/copia.db'" << false;
        QTest::newRow("vacuum") << "vacuum" << false;
        QTest::newRow("writable_schema on") << "pragma writable_schema = 1" << false;
        QTest::newRow("writable_schema read") << "PRAGMA writable_schema" << false;
        QTest::newRow("exclusive locking") << "PRAGMA locking_mode = EXCLUSIVE" << false;
        QTest::newRow("exclusive locking, cloned") << "PRAGMA locking_mode = EXCLUSIVE" << true;
        QTest::newRow("journal off") << "pragma journal_mode = OFF" << false;
        QTest::newRow("user_version set") << "pragma user_version = 999" << false;
        QTest::newRow("foreign keys off") << "pragma foreign_keys = 0" << false;
        QTest::newRow("database list as a table")
            << "select file from pragma_database_list" << false;
        QTest::newRow("create table") << "create table T_NOVA (A number(5))" << false;
        QTest::newRow("create temporary table")
            << "create temporary table T_TEMP (A number(5))" << false;
        QTest::newRow("create index") << "create index IX_NOME on T_TESTE (NOME)" << false;
        QTest::newRow("create view") << "create view V_TESTE as select * from T_TESTE" << false;
        QTest::newRow("create trigger")
            << "create trigger TR_APAGA after insert on T_TESTE begin delete from T_TESTE; end"
            << false;
        QTest::newRow("drop table") << "drop table T_FILHO" << false;
        QTest::newRow("drop table, cloned") << "drop table T_FILHO" << true;
        QTest::newRow("alter table") << "alter table T_TESTE add EXTRA varchar2(5)" << false;
        QTest::newRow("analyze") << "analyze" << false;
        // The reason is checked to be the refusal, not an extension load error, so the path need
        // not exist.
        QTest::newRow("load an extension")
            << "select load_extension('%1/libnada.so') from DUAL" << false;
    }
    void refusedStatements()
    {
        QFETCH(QString, sql);
        QFETCH(bool, clone);
        // Placeholders are filled here because the folder and file exist only once init has run.
        sql.replace(QStringLiteral("%1"), Folder());
        sql.replace(QStringLiteral("%2"), m_fixture->DatabaseFile());
        auto channel = m_fixture->Connect();
        // The session's own connection is open and in use before.
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_TESTE")), 1);
        // Taken after the session has opened and used its connection, so files that opening the
        // database makes are already in the "before" set.
        const QSet<QString> filesBefore = FilesInFolder();
        const QString schemaBefore = Schema();

        // The boolean argument picks a cloned connection for the rows marked clone. The answer
        // carries only true or false; the reason comes from a separate MensagemErro call on the
        // same channel.
        const TWireMethodAnswer answer = CallConexao(*channel, QStringLiteral("ExecutaDML"),
                                                     {Text(sql), TWireValue::FromBoolean(clone)});
        QCOMPARE(Result(answer), TWireValue::FromBoolean(false));
        const QString reason = MensagemErro(*channel);
        QVERIFY2(reason.startsWith(kRecusada), qPrintable(reason));

        // The same session goes on, reading and writing.
        QVERIFY(Dml(*channel, QStringLiteral("insert into T_TESTE (ID, NOME) values (2, 'Dois')")));
        // 2 proves that the insert after the refusal landed: the connection was not lost and
        // nothing was rolled back.
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_TESTE")), 2);
        // Another session still writes: nothing holds the file for itself.
        auto other = m_fixture->Connect();
        // A second session updating shows that no exclusive lock is left over from the
        // locking_mode rows. Counting T_FILHO shows that the drop table rows did not take effect.
        QVERIFY(Dml(*other, QStringLiteral("update T_TESTE set NOME = 'Outra' where ID = 1")));
        QCOMPARE(SqlInteger(*other, QStringLiteral("select count(*) from T_FILHO")), 0);

        // No file was made beside the database, the schema is as it was and
        // the file still opens.
        QSet<QString> made = FilesInFolder() - filesBefore;
        // The write-ahead log and shared-memory files belong to the database itself and may appear
        // once more connections open it, so they are not counted as made.
        made.remove(QFileInfo(m_fixture->DatabaseFile()).fileName() + QStringLiteral("-wal"));
        made.remove(QFileInfo(m_fixture->DatabaseFile()).fileName() + QStringLiteral("-shm"));
        QVERIFY2(made.isEmpty(), qPrintable(QStringList(made.values()).join(u", ")));
        QCOMPARE(Schema(), schemaBefore);
    }

    void structureReadsStillServed_data()
    {
        // What the server and the dialect's catalog views read of the
        // structure, as a client may read it too.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("expected");
        // T_TESTE has two columns, ID and NOME, and one index, the one backing PK_T_TESTE.
        QTest::newRow("pragma table") << "select count(*) from pragma_table_info('T_TESTE')" << 2;
        QTest::newRow("index list") << "select count(*) from pragma_index_list('T_TESTE')" << 1;
        QTest::newRow("foreign keys of a table")
            << "select count(*) from pragma_foreign_key_list('T_FILHO')" << 1;
        QTest::newRow("catalog view")
            << "select count(*) from USER_TAB_COLUMNS where TABLE_NAME = 'T_FILHO'" << 2;
        QTest::newRow("catalog constraints")
            << "select count(*) from USER_CONSTRAINTS where TABLE_NAME = 'T_FILHO' and "
               "CONSTRAINT_TYPE = 'R'"
            << 1;
        // Reading the setting is served and shows foreign keys on; only setting it is refused
        // above.
        QTest::newRow("foreign keys setting read") << "pragma foreign_keys" << 1;
    }
    void structureReadsStillServed()
    {
        QFETCH(QString, sql);
        QFETCH(int, expected);
        auto channel = m_fixture->Connect();
        QCOMPARE(SqlInteger(*channel, sql), expected);
    }

    // Inside a transaction, ID 3 is inserted and then a drop is refused. EmTransacao must still
    // answer true, and the commit must land the insert: a separate handle counts 2 rows, the seed
    // row plus ID 3.
    void refusalInsideATransactionKeepsIt()
    {
        auto channel = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*channel, QStringLiteral("insert into T_TESTE (ID, NOME) values (3, 'Três')")));
        QVERIFY(!Dml(*channel, QStringLiteral("drop table T_FILHO")));
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(true));
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("ComitaTransacao"))),
                 TWireValue::FromBoolean(true));
        auto db = m_fixture->OpenDatabase();
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from T_TESTE")), QVariant(qint64(2)));
    }
};

OMBRIL_TEST(TestSessionConfinement)
#include "tst_SessionConfinement.moc"
