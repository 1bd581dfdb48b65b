/*
 * Tests TSqliteDatabase directly on fixture files. A new file gets every migration of
 * TMigracoes::DoServidor. Connections to one file act as separate sessions under WAL, foreign keys
 * and a busy timeout, and the rules for transactions, parameters, errors and column metadata are
 * checked. Some tests use threads: four connections open a fresh file together; a long insert is
 * interrupted while a probe polls the write lock; two connections compete for SQLite's hard heap
 * limit, with semaphores setting their order. count, pollUntil, InsertHeader and LongInsert are
 * shared helpers.
 */
#include "DatabaseFixture.h"
#include "SqlFailure.h"
#include "TMigracoes.h"
#include "TSqliteRow.h"
#include "TestRegistry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace
{

// Inserts one FAT_MOVIMENTO_CAPA header in which only NUMERO_NOTA_FISCAL varies (%1). Reusing a
// number makes the UNIQUE failure in transactionState, and item rows refer to header 5 in
// foreignKeysAreEnforced.
const QString InsertHeader = QStringLiteral(
    "insert into FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, "
    "TIPO_TRANSACAO, CONTADOR, STATUS, TOT_SERVICOS) values (1, 1, %1, 'U', 'V1', 1, 'F', 10)");

// count(*) read through scalar and returned as a 64-bit integer.
qint64 count(TSqliteDatabase &db, const QString &table)
{
    return scalar(db, u"select count(*) from "_qs + table).toLongLong();
}

// Polls `done` until it holds or `ms` have passed.
bool pollUntil(const std::function<bool()> &done, int ms)
{
    // The condition is checked before the deadline, so one that already holds returns true at
    // once; between checks it sleeps 5 ms.
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Counts to a billion (minutes of work) and writes its first ten numbers on
// the way, so that the write lock is held while it runs.
const QString LongInsert = QStringLiteral(
    "insert into T_LONGA (N) with c(n) as (select 1 from dual union all select n + 1 from c "
    "where n < 1000000000) select n from c where n <= 10 or n = 1000000000");

} // namespace

// The connection itself: the file and its schema, sessions side by side,
// transactions, the busy timeout, parameters and result metadata.
Q_DECLARE_METATYPE(TSqlType)

class TestSqliteDatabase : public QObject
{
    Q_OBJECT
private slots:
    void newFileGetsTheSchema()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(db->IsOpen());
        // The final version must be at least 2, and the file must report exactly that version.
        const int final = TMigracoes::DoServidor().VersaoFinal();
        QVERIFY(final >= 2);
        QCOMPARE(db->SchemaVersion(), final);
        const TSqlResult v = query(
            *db,
            u"select VERSAO, ATUALIZADO from GER_DBVERSAO order by cast(VERSAO as integer)"_qs);
        // Expects one row per version 1..final, each as text with S. The cast in the query sorts
        // the versions as numbers, so 10 would follow 9.
        QList<QVariantList> versoes;
        for (int n = 1; n <= final; ++n)
            versoes.append({QString::number(n), u"S"_qs});
        QCOMPARE(v.Rows, versoes);
        QCOMPARE(query(*db, u"select PROXIMO_NUMERO from GER_NUMERADOR where TABELA = "
                            "'GER_LOG_CADASTROS' and NUMERADOR = 'LOG_CADASTROS'"_qs)
                     .Rows.size(),
                 1);
        // All eight listed tables must have a primary-key constraint in the catalog view.
        QCOMPARE(scalar(*db, u"select count(*) from USER_CONSTRAINTS where CONSTRAINT_TYPE = 'P' "
                             "and TABLE_NAME in ('GER_LOG_CADASTROS', 'GER_LOG_CADASTROS_ITENS', "
                             "'GER_LOG_ERRO', 'GER_SESSAO_USUARIO', 'FAT_MOVIMENTO_ITEM', "
                             "'FAT_MOVIMENTO_DESC_LIVRE', 'FAT_MOVIMENTO_VEICULO', "
                             "'FAT_MOVIMENTO_SERVICO')"_qs),
                 QVariant(qint64(8)));
    }

    void fileSettings()
    {
        DatabaseFixture f;
        auto db = f.open();
        // A new file runs in WAL mode with foreign keys on; the session tests below depend on
        // both.
        QCOMPARE(scalar(*db, u"PRAGMA journal_mode"_qs), QVariant(u"wal"_qs));
        QCOMPARE(scalar(*db, u"PRAGMA foreign_keys"_qs), QVariant(qint64(1)));
    }

    void sessionsOpeningANewFileTogether()
    {
        // Each session opens its own connection; the first to take the write
        // lock creates the schema and the others find it made.
        DatabaseFixture f;
        // Four connections opened on four threads at once, each writing its own slot, so no two
        // threads touch the same element.
        std::vector<std::unique_ptr<TSqliteDatabase>> sessions(4);
        std::vector<std::thread> threads;
        for (auto &s : sessions)
            // A generous busy timeout: a loaded CI machine under the
            // sanitizers can take seconds to write the schema.
            threads.emplace_back([&s, &f] { s = f.open(60000); });
        for (std::thread &t : threads)
            t.join();
        // openFailure gives the reason a session failed to open.
        for (const auto &s : sessions)
            QVERIFY2(s->IsOpen(), qPrintable(f.openFailure()));
        // Counts through different sessions: the version rows and the numerator row exist once
        // each, so no session applied the schema twice.
        QCOMPARE(count(*sessions[0], u"GER_DBVERSAO"_qs), TMigracoes::DoServidor().VersaoFinal());
        QCOMPARE(count(*sessions[3], u"GER_NUMERADOR"_qs), 1);
    }

    // The inner scope closes the first connection. The second open then finds an existing file at
    // its final version and must keep the row without adding a second numerator row.
    void reopenKeepsDataAndSchema()
    {
        DatabaseFixture f;
        {
            auto db = f.open();
            VERIFY_SQL(db->Execute(InsertHeader.arg(7)));
        }
        auto db = f.open();
        QCOMPARE(count(*db, u"FAT_MOVIMENTO_CAPA"_qs), 1);
        QCOMPARE(count(*db, u"GER_DBVERSAO"_qs), TMigracoes::DoServidor().VersaoFinal());
        QCOMPARE(count(*db, u"GER_NUMERADOR"_qs), 1);
    }

    // A statement's translation is kept by its text, and reads the catalog:
    // once another connection of the process changes the table, the same
    // text is typed by the table as it now stands. A change made inside a
    // transaction is seen once it commits: what was translated meanwhile,
    // against the schema as it stood, goes then.
    void aKeptTranslationFollowsTheSchema_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("changed at once") << false;
        QTest::newRow("changed in a transaction, read before it commits") << true;
    }
    void aKeptTranslationFollowsTheSchema()
    {
        QFETCH(bool, inTransaction);
        DatabaseFixture f;
        auto leitor = f.open();
        auto outro = f.open();
        VERIFY_SQL(outro->ExecuteScript(
            u"create table T_MUDA (D DATE); insert into T_MUDA values (2460000.5);"_qs));
        // D + 1 on a DATE column is typed DateTime. After the table is recreated as NUMBER(5)
        // holding 7, the same text gives 8 and another type.
        const QString consulta = u"select D + 1 as X from T_MUDA"_qs;
        TSqlResult r;
        VERIFY_SQL(leitor->Execute(consulta, {}, &r));
        QCOMPARE(r.Columns.value(0).Type, TSqlType::DateTime);
        if (inTransaction)
            VERIFY_SQL(outro->BeginTransaction());
        VERIFY_SQL(outro->Execute(u"drop table T_MUDA"_qs));
        VERIFY_SQL(outro->Execute(u"create table T_MUDA (D NUMBER(5))"_qs));
        VERIFY_SQL(outro->Execute(u"insert into T_MUDA values (7)"_qs));
        // Inside outro's open transaction, leitor still sees the committed DATE table, so the kept
        // translation must still type the column as DateTime.
        if (inTransaction) {
            VERIFY_SQL(leitor->Execute(consulta, {}, &r));
            QCOMPARE(r.Columns.value(0).Type, TSqlType::DateTime);
            VERIFY_SQL(outro->Commit());
        }
        VERIFY_SQL(leitor->Execute(consulta, {}, &r));
        QVERIFY(r.Columns.value(0).Type != TSqlType::DateTime);
        QCOMPARE(r.Rows.value(0).value(0).toInt(), 8);
    }

    // A statement run again and again with other values is kept by its
    // shape; a table changed by another connection is written as it now
    // stands.
    void aKeptShapeFollowsTheSchema()
    {
        // Three inserts that differ only in n make the statement's shape repeat. The table is then
        // recreated with a new first column Z defaulting to 'novo' and B as DATE. The fourth
        // insert must fill A and B by name and leave Z its default, so Z || A || B is 'novo4y'. A
        // count of 1 shows that the old rows went with the drop.
        DatabaseFixture f;
        auto escritor = f.open();
        auto outro = f.open();
        VERIFY_SQL(outro->ExecuteScript(u"create table T_MUDA (A NUMBER(5), B VARCHAR2(9));"_qs));
        for (int n = 1; n <= 3; ++n)
            VERIFY_SQL(escritor->Execute(u"insert into T_MUDA (A, B) values (%1, 'x')"_qs.arg(n)));
        VERIFY_SQL(outro->Execute(u"drop table T_MUDA"_qs));
        VERIFY_SQL(
            outro->Execute(u"create table T_MUDA (Z TEXT DEFAULT 'novo', A NUMBER(5), B DATE)"_qs));
        VERIFY_SQL(escritor->Execute(u"insert into T_MUDA (A, B) values (4, 'y')"_qs));
        TSqlResult r;
        VERIFY_SQL(outro->ExecuteNative(u"select Z || A || B from T_MUDA"_qs, {}, &r));
        QCOMPARE(r.Rows.value(0).value(0).toString(), u"novo4y"_qs);
        QCOMPARE(count(*outro, u"T_MUDA"_qs), 1);
    }

    void openFailureIsExplained()
    {
        // The folder doesn't exist, so opening fails and the object stays closed; a later Execute
        // fails with a not-open message.
        TSqliteDatabase db;
        auto failure =
            SqlFailure([&] { db.Open(QDir::temp().filePath(u"nao/existe/ombril.db"_qs)); });
        QVERIFY(failure);
        QVERIFY(!db.IsOpen());
        QVERIFY2(failure->Message().startsWith(u"Não foi possível abrir o banco de dados"_qs),
                 qPrintable(failure->Message()));
        failure = SqlFailure([&] { db.Execute(u"select 1 from dual"_qs); });
        QVERIFY(failure);
        QVERIFY(failure->Message().contains(u"não está aberto"_qs));
    }

    void foreignKeysAreEnforced()
    {
        DatabaseFixture f;
        auto db = f.open();
        // The item refers to header 5 before it exists, so the first insert fails with FOREIGN
        // KEY. Once header 5 is inserted the item goes in, and deleting that header is then
        // refused.
        const QString item = u"insert into FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, "
                             "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                             "ORDEM, ITEM_ESTOQUE) values (1, 1, 5, 'U', 'V1', 1, 1, 100)"_qs;
        const auto failure = SqlFailure([&] { db->Execute(item); });
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(u"FOREIGN KEY"_qs), qPrintable(failure->Message()));
        VERIFY_SQL(db->Execute(InsertHeader.arg(5)));
        VERIFY_SQL(db->Execute(item));
        QVERIFY(SqlFailure([&] {
            db->Execute(u"delete from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 5"_qs);
        }));
    }

    void uncommittedRowsAreInvisibleToOtherSessions()
    {
        DatabaseFixture f;
        auto writer = f.open();
        auto reader = f.open();
        VERIFY_SQL(writer->BeginTransaction());
        VERIFY_SQL(writer->Execute(InsertHeader.arg(1)));
        // The writer sees its own uncommitted row while the reader still counts 0; after the
        // commit the reader sees 1.
        QCOMPARE(count(*writer, u"FAT_MOVIMENTO_CAPA"_qs), 1);
        QCOMPARE(count(*reader, u"FAT_MOVIMENTO_CAPA"_qs), 0);
        VERIFY_SQL(writer->Commit());
        QCOMPARE(count(*reader, u"FAT_MOVIMENTO_CAPA"_qs), 1);

        VERIFY_SQL(writer->BeginTransaction());
        VERIFY_SQL(writer->Execute(InsertHeader.arg(2)));
        // The rolled-back insert of number 2 leaves 1 row for both sessions.
        VERIFY_SQL(writer->Rollback());
        QCOMPARE(count(*reader, u"FAT_MOVIMENTO_CAPA"_qs), 1);
        QCOMPARE(count(*writer, u"FAT_MOVIMENTO_CAPA"_qs), 1);
    }

    void secondWriterGetsAClearErrorAfterTheTimeout()
    {
        DatabaseFixture f;
        auto first = f.open();
        // The second connection's busy timeout is 50 ms, and the error message must name it.
        auto second = f.open(50);
        VERIFY_SQL(first->BeginTransaction());
        VERIFY_SQL(first->Execute(InsertHeader.arg(1)));

        auto failure = SqlFailure([&] { second->Execute(InsertHeader.arg(2)); });
        QVERIFY(failure);
        QVERIFY(failure->IsBusy());
        QVERIFY2(failure->Message().contains(u"bloqueado por outra sessão"_qs) &&
                     failure->Message().contains(u"50 ms"_qs),
                 qPrintable(failure->Message()));
        // BeginTransaction also fails as busy and leaves no transaction open, so beginning already
        // asks for the write lock.
        failure = SqlFailure([&] { second->BeginTransaction(); });
        QVERIFY(failure);
        QVERIFY(failure->IsBusy());
        QVERIFY(!second->InTransaction());
        // Reading is not held up by the writer.
        QCOMPARE(count(*second, u"FAT_MOVIMENTO_CAPA"_qs), 0);

        // After the first commits, the second's insert succeeds, making 2 rows.
        VERIFY_SQL(first->Commit());
        VERIFY_SQL(second->Execute(InsertHeader.arg(2)));
        QCOMPARE(count(*first, u"FAT_MOVIMENTO_CAPA"_qs), 2);
    }

    // Destroying a session with an open transaction leaves no row behind. The other session can
    // then insert the same number, so the lock was released too.
    void closingRollsBackAnOpenTransaction()
    {
        DatabaseFixture f;
        auto other = f.open();
        {
            auto session = f.open();
            VERIFY_SQL(session->BeginTransaction());
            VERIFY_SQL(session->Execute(InsertHeader.arg(1)));
        }
        QCOMPARE(count(*other, u"FAT_MOVIMENTO_CAPA"_qs), 0);
        VERIFY_SQL(other->Execute(InsertHeader.arg(1)));
    }

    void transactionState()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(!db->InTransaction());
        // Commit and Rollback without a transaction fail, and so does a second BeginTransaction;
        // the first transaction stays open.
        auto failure = SqlFailure([&] { db->Commit(); });
        QVERIFY(failure);
        QVERIFY(failure->Message().contains(u"Não há transação aberta"_qs));
        QVERIFY(SqlFailure([&] { db->Rollback(); }));
        VERIFY_SQL(db->BeginTransaction());
        QVERIFY(db->InTransaction());
        failure = SqlFailure([&] { db->BeginTransaction(); });
        QVERIFY(failure);
        QVERIFY(failure->Message().contains(u"Já existe uma transação"_qs));
        QVERIFY(db->InTransaction());
        VERIFY_SQL(db->Execute(InsertHeader.arg(1)));
        // A refused statement leaves the transaction and its earlier work.
        failure = SqlFailure([&] { db->Execute(InsertHeader.arg(1)); });
        // The same number again breaks UNIQUE, but the transaction stays open and its first row is
        // committed: count 1.
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(u"UNIQUE"_qs), qPrintable(failure->Message()));
        QVERIFY(db->InTransaction());
        VERIFY_SQL(db->Commit());
        QVERIFY(!db->InTransaction());
        QCOMPARE(count(*db, u"FAT_MOVIMENTO_CAPA"_qs), 1);
    }

    void parameters()
    {
        DatabaseFixture f;
        auto db = f.open();
        // Named (:USU, :DTA, :FORM) and positional ? parameters are filled by position from one
        // list of six values.
        const QString insert = u"insert into GER_LOG_ERRO (USUARIO, DTA_ERRO, FORMULARIO, "
                               "EMESSAGE, EMPRESA, REVENDA) values (:USU, :DTA, :FORM, ?, ?, ?)"_qs;
        TSqlResult r;
        VERIFY_SQL(db->Execute(insert,
                               {7, QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7)),
                                u"Troca Número"_qs, QVariant(), qint64(1), 2.0},
                               &r));
        QCOMPARE(r.RowsAffected, 1);
        // The first row inserted into GER_LOG_ERRO gets id 1.
        QCOMPARE(r.LastInsertId, 1);
        const TSqlResult row = query(*db, u"select USUARIO, DTA_ERRO, FORMULARIO, EMESSAGE, "
                                          "EMPRESA, REVENDA from GER_LOG_ERRO"_qs);
        QCOMPARE(row.Rows.size(), 1);
        // The datetime comes back equal, the null stays null, and 2.0 comes back as the integer 2.
        QCOMPARE(row.Rows[0],
                 (QVariantList{qint64(7), QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7)),
                               u"Troca Número"_qs, QVariant(), qint64(1), qint64(2)}));

        // Two values for six parameters fail, and the message gives both counts.
        const auto failure = SqlFailure([&] { db->Execute(insert, {1, 2}); });
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(u"espera 6 parâmetro(s), mas 2"_qs),
                 qPrintable(failure->Message()));
    }

    void rowsAffected()
    {
        DatabaseFixture f;
        auto db = f.open();
        for (int n = 1; n <= 3; ++n)
            VERIFY_SQL(db->Execute(InsertHeader.arg(n)));
        TSqlResult r;
        VERIFY_SQL(
            db->Execute(u"update FAT_MOVIMENTO_CAPA set CONTATO = 9 where NUMERO_NOTA_FISCAL "
                        "> 1"_qs,
                        {}, &r));
        // Headers 1..3 are inserted; NUMERO_NOTA_FISCAL > 1 matches 2 and 3, so 2 rows change.
        QCOMPARE(r.RowsAffected, 2);
        VERIFY_SQL(
            db->Execute(u"update FAT_MOVIMENTO_CAPA set CONTATO = 9 where 1 = 0"_qs, {}, &r));
        QCOMPARE(r.RowsAffected, 0);
    }

    void columnMetadata()
    {
        DatabaseFixture f;
        auto db = f.open();
        VERIFY_SQL(db->Execute(InsertHeader.arg(1)));
        const TSqlResult r =
            query(*db, u"select c.EMPRESA, c.SERIE_NOTA_FISCAL, c.STATUS, c.DTA_ENTRADA_SAIDA, "
                       "c.TOT_SERVICOS, c.CONTATO from FAT_MOVIMENTO_CAPA c"_qs);
        // Columns selected through the alias c still report FAT_MOVIMENTO_CAPA as their table,
        // along with their declared sizes and key and not-null flags.
        QCOMPARE(r.Columns.size(), 6);
        struct Expect {
            const char *name;
            TSqlType type;
            int size;
            int scale;
            bool key;
            bool notNull;
        };
        // TOT_SERVICOS, a money column, is Real with size 15 and scale 2; DTA_ENTRADA_SAIDA is
        // DateTime with size 0.
        const Expect expected[] = {
            {"EMPRESA", TSqlType::Integer, 5, 0, true, true},
            {"SERIE_NOTA_FISCAL", TSqlType::Text, 10, 0, true, true},
            {"STATUS", TSqlType::Text, 1, 0, false, true},
            {"DTA_ENTRADA_SAIDA", TSqlType::DateTime, 0, 0, false, false},
            {"TOT_SERVICOS", TSqlType::Real, 15, 2, false, false},
            {"CONTATO", TSqlType::Integer, 10, 0, false, false},
        };
        for (int i = 0; i < 6; ++i) {
            const TSqlColumn &c = r.Columns[i];
            QCOMPARE(c.Name, QString::fromLatin1(expected[i].name));
            QCOMPARE(c.Type, expected[i].type);
            QCOMPARE(c.Size, expected[i].size);
            QCOMPARE(c.Scale, expected[i].scale);
            QCOMPARE(c.PrimaryKey, expected[i].key);
            QCOMPARE(c.NotNull, expected[i].notNull);
            QCOMPARE(c.Table, u"FAT_MOVIMENTO_CAPA"_qs);
        }
        QCOMPARE(r.Columns[1].DeclaredType, u"VARCHAR2(10)"_qs);
        // A money column holding a whole number still comes out as a real number.
        QCOMPARE(r.Rows[0][4].typeId(), QMetaType::Double);
        // The header was inserted with TOT_SERVICOS 10.
        QCOMPARE(r.Rows[0][4].toDouble(), 10.0);
        // CONTATO was never set, so it comes back as an invalid QVariant.
        QCOMPARE(r.Rows[0][5], QVariant());
    }

    void expressionTypesFollowTheValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<TSqlType>("type");
        QTest::addColumn<QVariantList>("values");
        // Expression columns get their type from their values. Integers alone give Integer; any
        // real gives Real, and whole numbers then come back as doubles; NULL alone gives Text.
        QTest::newRow("count") << "select count(*) from dual" << TSqlType::Integer
                               << QVariantList{qint64(1)};
        QTest::newRow("decimal") << "select 1.5 from dual" << TSqlType::Real << QVariantList{1.5};
        QTest::newRow("text") << "select 'a' from dual" << TSqlType::Text << QVariantList{u"a"_qs};
        QTest::newRow("null") << "select NULL from dual" << TSqlType::Text
                              << QVariantList{QVariant()};
        QTest::newRow("whole and decimal rows")
            << "select 1 from dual union all select 2.5 from dual" << TSqlType::Real
            << QVariantList{1.0, 2.5};
        // With no row to look at, the numeric expression 1 + 1 is still typed Real.
        QTest::newRow("no rows, a number")
            << "select 1 + 1 from dual where 1 = 0" << TSqlType::Real << QVariantList{};
    }
    void expressionTypesFollowTheValues()
    {
        QFETCH(QString, sql);
        QFETCH(TSqlType, type);
        QFETCH(QVariantList, values);
        DatabaseFixture f;
        auto db = f.open();
        const TSqlResult r = query(*db, sql);
        QCOMPARE(r.Columns.size(), 1);
        QCOMPARE(r.Columns[0].Type, type);
        QVariantList actual;
        for (const QVariantList &row : r.Rows) {
            // Each non-null value must also have the expected value's QVariant type, so the
            // union's 1 must come out as the double 1.0.
            if (row[0].isValid())
                QCOMPARE(row[0].typeId(), values.value(actual.size()).typeId());
            actual << row[0];
        }
        QCOMPARE(actual, values);
    }

    void declaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<TSqlType>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("scale");
        // NUMBER with precision and no scale, or scale 0, is Integer; with a scale it is Real;
        // bare NUMBER is Real with size 0. Case and spaces don't matter.
        QTest::newRow("NUMBER(5)") << "NUMBER(5)" << TSqlType::Integer << 5 << 0;
        QTest::newRow("NUMBER(15,2)") << "NUMBER(15,2)" << TSqlType::Real << 15 << 2;
        QTest::newRow("NUMBER(10, 0)") << "number(10, 0)" << TSqlType::Integer << 10 << 0;
        QTest::newRow("NUMBER") << "NUMBER" << TSqlType::Real << 0 << 0;
        QTest::newRow("VARCHAR2(60)") << "VARCHAR2(60)" << TSqlType::Text << 60 << 0;
        QTest::newRow("CHAR(1)") << "CHAR(1)" << TSqlType::Text << 1 << 0;
        QTest::newRow("DATE") << "DATE" << TSqlType::DateTime << 0 << 0;
        QTest::newRow("TIMESTAMP") << "TIMESTAMP" << TSqlType::DateTime << 0 << 0;
        QTest::newRow("INTEGER") << "INTEGER" << TSqlType::Integer << 0 << 0;
        QTest::newRow("BLOB") << "BLOB" << TSqlType::Blob << 0 << 0;
        QTest::newRow("CLOB") << "CLOB" << TSqlType::Text << 0 << 0;
    }
    void declaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(TSqlType, type);
        QFETCH(int, size);
        QFETCH(int, scale);
        // Starting at -1 shows that both outputs are written even when the expected value is 0.
        int s = -1;
        int p = -1;
        QCOMPARE(TSqliteDatabase::TypeOfDeclared(declared, &s, &p), type);
        QCOMPARE(s, size);
        QCOMPARE(p, scale);
    }

    void errorsInClearWords()
    {
        DatabaseFixture f;
        auto db = f.open();
        auto failure = SqlFailure([&] { db->Execute(u"select * from NAO_EXISTE"_qs); });
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(u"no such table: NAO_EXISTE"_qs),
                 qPrintable(failure->Message()));
        // SQLite's own errors carry a positive code and are neither busy nor raised while fetching
        // rows.
        QVERIFY(failure->Code() > 0);
        QVERIFY(!failure->IsBusy());
        QVERIFY(!failure->InFetch());
        // Blank text fails with code -1 rather than a positive SQLite code.
        failure = SqlFailure([&] { db->Execute(u"   "_qs); });
        QVERIFY(failure);
        QVERIFY(failure->Message().contains(u"vazia"_qs));
        QCOMPARE(failure->Code(), -1);
        // The connection goes on after a failure.
        QVERIFY(!SqlFailure([&] { db->Execute(u"select 1 from dual"_qs); }));
    }

    void interruptEndsARunningStatement()
    {
        DatabaseFixture f;
        auto db = f.open();
        VERIFY_SQL(db->ExecuteScript(u"CREATE TABLE T_LONGA (N INTEGER)"_qs));
        // Busy timeout 0, so a write lock held by the long insert shows at once as busy.
        auto probe = f.open(0);
        std::optional<ESqliteError> failure;
        std::atomic<bool> ended{false};
        // The long insert runs on its own thread, which writes failure; failure is read only after
        // join.
        std::thread runner([&] {
            failure = SqlFailure([&] { db->Execute(LongInsert); });
            ended = true;
        });
        // While the statement runs it holds the write lock.
        const bool running = pollUntil(
            [&] {
                // A begin that succeeds means the lock is not yet taken: roll it back and poll
                // again.
                const auto busy = SqlFailure([&] { probe->BeginTransaction(); });
                if (!busy)
                    probe->Rollback();
                return busy && busy->IsBusy();
            },
            30000);
        // Interrupt is called from this thread while Execute is running on runner.
        db->Interrupt();
        const bool endedInTime = pollUntil([&] { return ended.load(); }, 30000);
        runner.join();
        // Checks come after join: a failing QVERIFY returns from the function, and destroying a
        // joinable std::thread terminates the process.
        QVERIFY(running);
        QVERIFY(endedInTime);
        QVERIFY(failure);
        QVERIFY2(failure->Message().contains(u"interrupt"_qs), qPrintable(failure->Message()));
        // 0 rows: the insert was rolled back, including the first ten numbers it had written.
        QCOMPARE(count(*probe, u"T_LONGA"_qs), 0);

        // Short statements are refused too until the connection opens again.
        QVERIFY(SqlFailure([&] { db->Execute(u"select 1 from dual"_qs); }));
        // Only reopening gives a connection that runs statements again.
        db = f.open();
        VERIFY_SQL(db->Execute(u"insert into T_LONGA (N) values (1)"_qs));
        QCOMPARE(count(*probe, u"T_LONGA"_qs), 1);
    }

    // A query that meets SQLite's heap limit before its first row waits for
    // another connection to give memory back and then runs; when none comes
    // in time it fails with the reason.
    void aQueryWaitsForTheHeap_data()
    {
        QTest::addColumn<bool>("freed");
        QTest::newRow("memory given back") << true;
        QTest::newRow("none comes in time") << false;
    }
    void aQueryWaitsForTheHeap()
    {
        QFETCH(bool, freed);
        constexpr qint64 MB = 1024 * 1024;
        DatabaseFixture f;
        CopiaBancoModeloSeNovo(f.file());
        // Each connection opens with its own HeapWaitMs and reads GER_USUARIO once, so the schema
        // is loaded before the heap limit is tightened.
        auto open = [&](int heapWaitMs) {
            auto db = std::make_unique<TSqliteDatabase>();
            TSqliteDatabase::Options o;
            o.HeapWaitMs = heapWaitMs;
            db->Open(f.file(), o);
            // The schema read now, not while the heap is full.
            scalar(*db, u"select count(*) from GER_USUARIO"_qs);
            return db;
        };
        // holder waits 0 ms; waiter waits 30 s when memory will be given back and 300 ms when it
        // won't.
        auto holder = open(0);
        auto waiter = open(freed ? 30000 : 300);
        std::atomic<int> polls{0};
        // The watch only counts its calls; polls above 0 is how the test sees that the waiter is
        // looking for room.
        waiter->SetWatch([&] {
            ++polls;
            return QString();
        });
        // A negative argument reads the current limit without changing it. The guard restores it
        // on any exit, after the join guard below has run. The limit then becomes current use + 30
        // MB: one 20 MB blob fits, two (40 MB) don't.
        const qint64 before = sqlite3_hard_heap_limit64(-1);
        const auto restore = qScopeGuard([&] { sqlite3_hard_heap_limit64(before); });
        // Room for one value of 20 MB, not two.
        sqlite3_hard_heap_limit64(sqlite3_memory_used() + 30 * MB);

        // held signals that the holder's first row, and so its 20 MB blob, exists; release lets
        // its callback return.
        QSemaphore held, release;
        std::thread holding([&] {
            TSqlResult r;
            const auto failure = SqlFailure([&] {
                holder->QueryEach(u"select randomblob(20000000) from dual"_qs, {}, r,
                                  [&](const TSqliteRow &) {
                                      held.release();
                                      release.acquire();
                                      return false;
                                  });
            });
            if (failure)
                qWarning("holder: %s", qPrintable(failure->Message()));
        });
        // On every exit, including a failed QVERIFY, this releases the holder's callback and joins
        // the thread. It runs before the heap-limit guard, since guards run in reverse order.
        const auto join = qScopeGuard([&] {
            release.release();
            holding.join();
        });
        // Waits up to 30 s for the holder's blob before the waiter starts.
        QVERIFY(held.tryAcquire(1, 30000));

        TSqlResult r;
        std::optional<ESqliteError> failure;
        std::atomic<bool> ended{false};
        std::thread waiting([&] {
            failure = SqlFailure(
                [&] { waiter->Query(u"select length(randomblob(20000000)) from dual"_qs, {}, r); });
            ended = true;
        });
        // It waits: the connection looks for room (its watch is asked)
        // while the other one still holds its value.
        const bool looked = pollUntil([&] { return polls.load() > 0 || ended.load(); }, 30000);
        // Only the freed case lets the holder go now; otherwise it keeps its blob until the join
        // guard runs at exit.
        if (freed)
            release.release();
        const bool endedInTime = pollUntil([&] { return ended.load(); }, 60000);
        waiting.join();
        QVERIFY(looked);
        QVERIFY(endedInTime);
        if (freed) {
            QVERIFY2(!failure, failure ? qPrintable(failure->Message()) : "");
            QCOMPARE(r.Rows.size(), 1);
            // length of the 20,000,000-byte blob, computed once the holder's memory was given
            // back.
            QCOMPARE(r.Rows.first().first().toLongLong(), 20000000);
        } else {
            QVERIFY(failure);
            QVERIFY2(failure->Message().contains(u"limite de memória"_qs),
                     qPrintable(failure->Message()));
            // In the timed-out case the watch must still have been asked, so the waiter did wait
            // before failing.
            QVERIFY(polls.load() > 0);
        }
    }

    void nativeStatementsSkipTheDialect()
    {
        DatabaseFixture f;
        auto db = f.open();
        // SQLite's own reading: '' stays an empty text and || of null is null.
        QCOMPARE(scalar(*db, u"select count(*) from dual where '' is null"_qs),
                 QVariant(qint64(1)));
        TSqlResult r;
        VERIFY_SQL(db->ExecuteNative(u"select '' is null, 'a' || NULL"_qs, {}, &r));
        QCOMPARE(r.Rows.value(0), (QVariantList{qint64(0), QVariant()}));
    }
};

OMBRIL_TEST(TestSqliteDatabase)
#include "tst_SqliteDatabase.moc"
