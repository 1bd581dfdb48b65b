#include "DatabaseFixture.h"
#include "TMigracoes.h"
#include "TestRegistry.h"

#include <QDir>
#include <QTest>

#include <thread>
#include <vector>

namespace
{

const QString InsertHeader = QStringLiteral(
    "insert into FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, "
    "TIPO_TRANSACAO, CONTADOR, STATUS, TOT_SERVICOS) values (1, 1, %1, 'U', 'V1', 1, 'F', 10)");

qint64 count(SqliteDatabase &db, const QString &table)
{
    return scalar(db, u"select count(*) from "_qs + table).toLongLong();
}

} // namespace

// The connection itself: the file and its schema, sessions side by side,
// transactions, the busy timeout, parameters and result metadata.
Q_DECLARE_METATYPE(SqlType)

class TestSqliteDatabase : public QObject
{
    Q_OBJECT
private slots:
    void newFileGetsTheSchema()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(db->isOpen());
        const int final = TMigracoes::DoServidor().VersaoFinal();
        QVERIFY(final >= 2);
        QCOMPARE(db->schemaVersion(), final);
        const SqlResult v = query(
            *db,
            u"select VERSAO, ATUALIZADO from GER_DBVERSAO order by cast(VERSAO as integer)"_qs);
        QList<QVariantList> versoes;
        for (int n = 1; n <= final; ++n)
            versoes.append({QString::number(n), u"S"_qs});
        QCOMPARE(v.rows, versoes);
        QCOMPARE(query(*db, u"select PROXIMO_NUMERO from GER_NUMERADOR where TABELA = "
                            "'GER_LOG_CADASTROS' and NUMERADOR = 'LOG_CADASTROS'"_qs)
                     .rows.size(),
                 1);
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
        QCOMPARE(scalar(*db, u"PRAGMA journal_mode"_qs), QVariant(u"wal"_qs));
        QCOMPARE(scalar(*db, u"PRAGMA foreign_keys"_qs), QVariant(qint64(1)));
    }

    void sessionsOpeningANewFileTogether()
    {
        // Each session opens its own connection; the first to take the write
        // lock creates the schema and the others find it made.
        DatabaseFixture f;
        std::vector<std::unique_ptr<SqliteDatabase>> sessions(4);
        std::vector<std::thread> threads;
        for (auto &s : sessions)
            // A generous busy timeout: a loaded CI machine under the
            // sanitizers can take seconds to write the schema.
            threads.emplace_back([&s, &f] { s = f.open(60000); });
        for (std::thread &t : threads)
            t.join();
        for (const auto &s : sessions)
            QVERIFY2(s->isOpen(), qPrintable(s->lastError()));
        QCOMPARE(count(*sessions[0], u"GER_DBVERSAO"_qs), TMigracoes::DoServidor().VersaoFinal());
        QCOMPARE(count(*sessions[3], u"GER_NUMERADOR"_qs), 1);
    }

    void reopenKeepsDataAndSchema()
    {
        DatabaseFixture f;
        {
            auto db = f.open();
            QVERIFY(db->execute(InsertHeader.arg(7)));
        }
        auto db = f.open();
        QCOMPARE(count(*db, u"FAT_MOVIMENTO_CAPA"_qs), 1);
        QCOMPARE(count(*db, u"GER_DBVERSAO"_qs), TMigracoes::DoServidor().VersaoFinal());
        QCOMPARE(count(*db, u"GER_NUMERADOR"_qs), 1);
    }

    void openFailureIsExplained()
    {
        SqliteDatabase db;
        QVERIFY(!db.open(QDir::temp().filePath(u"nao/existe/ombril.db"_qs)));
        QVERIFY(!db.isOpen());
        QVERIFY2(db.lastError().startsWith(u"Não foi possível abrir o banco de dados"_qs),
                 qPrintable(db.lastError()));
        QVERIFY(!db.execute(u"select 1 from dual"_qs));
        QVERIFY(db.lastError().contains(u"não está aberto"_qs));
    }

    void foreignKeysAreEnforced()
    {
        DatabaseFixture f;
        auto db = f.open();
        const QString item = u"insert into FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, "
                             "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                             "ORDEM, ITEM_ESTOQUE) values (1, 1, 5, 'U', 'V1', 1, 1, 100)"_qs;
        QVERIFY(!db->execute(item));
        QVERIFY2(db->lastError().contains(u"FOREIGN KEY"_qs), qPrintable(db->lastError()));
        QVERIFY(db->execute(InsertHeader.arg(5)));
        QVERIFY2(db->execute(item), qPrintable(db->lastError()));
        QVERIFY(!db->execute(u"delete from FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 5"_qs));
    }

    void uncommittedRowsAreInvisibleToOtherSessions()
    {
        DatabaseFixture f;
        auto writer = f.open();
        auto reader = f.open();
        QVERIFY(writer->beginTransaction());
        QVERIFY(writer->execute(InsertHeader.arg(1)));
        QCOMPARE(count(*writer, u"FAT_MOVIMENTO_CAPA"_qs), 1);
        QCOMPARE(count(*reader, u"FAT_MOVIMENTO_CAPA"_qs), 0);
        QVERIFY(writer->commit());
        QCOMPARE(count(*reader, u"FAT_MOVIMENTO_CAPA"_qs), 1);

        QVERIFY(writer->beginTransaction());
        QVERIFY(writer->execute(InsertHeader.arg(2)));
        QVERIFY(writer->rollback());
        QCOMPARE(count(*reader, u"FAT_MOVIMENTO_CAPA"_qs), 1);
        QCOMPARE(count(*writer, u"FAT_MOVIMENTO_CAPA"_qs), 1);
    }

    void secondWriterGetsAClearErrorAfterTheTimeout()
    {
        DatabaseFixture f;
        auto first = f.open();
        auto second = f.open(50);
        QVERIFY(first->beginTransaction());
        QVERIFY(first->execute(InsertHeader.arg(1)));

        QVERIFY(!second->execute(InsertHeader.arg(2)));
        QVERIFY(second->lastErrorWasBusy());
        QVERIFY2(second->lastError().contains(u"bloqueado por outra sessão"_qs) &&
                     second->lastError().contains(u"50 ms"_qs),
                 qPrintable(second->lastError()));
        QVERIFY(!second->beginTransaction());
        QVERIFY(second->lastErrorWasBusy());
        QVERIFY(!second->inTransaction());
        // Reading is not held up by the writer.
        QCOMPARE(count(*second, u"FAT_MOVIMENTO_CAPA"_qs), 0);

        QVERIFY(first->commit());
        QVERIFY2(second->execute(InsertHeader.arg(2)), qPrintable(second->lastError()));
        QCOMPARE(count(*first, u"FAT_MOVIMENTO_CAPA"_qs), 2);
    }

    void closingRollsBackAnOpenTransaction()
    {
        DatabaseFixture f;
        auto other = f.open();
        {
            auto session = f.open();
            QVERIFY(session->beginTransaction());
            QVERIFY(session->execute(InsertHeader.arg(1)));
        }
        QCOMPARE(count(*other, u"FAT_MOVIMENTO_CAPA"_qs), 0);
        QVERIFY2(other->execute(InsertHeader.arg(1)), qPrintable(other->lastError()));
    }

    void transactionState()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(!db->inTransaction());
        QVERIFY(!db->commit());
        QVERIFY(db->lastError().contains(u"Não há transação aberta"_qs));
        QVERIFY(!db->rollback());
        QVERIFY(db->beginTransaction());
        QVERIFY(db->inTransaction());
        QVERIFY(!db->beginTransaction());
        QVERIFY(db->lastError().contains(u"Já existe uma transação"_qs));
        QVERIFY(db->inTransaction());
        QVERIFY(db->execute(InsertHeader.arg(1)));
        // A refused statement leaves the transaction and its earlier work.
        QVERIFY(!db->execute(InsertHeader.arg(1)));
        QVERIFY2(db->lastError().contains(u"UNIQUE"_qs), qPrintable(db->lastError()));
        QVERIFY(db->inTransaction());
        QVERIFY(db->commit());
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(*db, u"FAT_MOVIMENTO_CAPA"_qs), 1);
    }

    void parameters()
    {
        DatabaseFixture f;
        auto db = f.open();
        const QString insert = u"insert into GER_LOG_ERRO (USUARIO, DTA_ERRO, FORMULARIO, "
                               "EMESSAGE, EMPRESA, REVENDA) values (:USU, :DTA, :FORM, ?, ?, ?)"_qs;
        SqlResult r;
        QVERIFY2(db->execute(insert,
                             {7, QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7)),
                              u"Troca Número"_qs, QVariant(), qint64(1), 2.0},
                             &r),
                 qPrintable(db->lastError()));
        QCOMPARE(r.rowsAffected, 1);
        QCOMPARE(r.lastInsertId, 1);
        const SqlResult row = query(*db, u"select USUARIO, DTA_ERRO, FORMULARIO, EMESSAGE, "
                                         "EMPRESA, REVENDA from GER_LOG_ERRO"_qs);
        QCOMPARE(row.rows.size(), 1);
        QCOMPARE(row.rows[0],
                 (QVariantList{qint64(7), QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7)),
                               u"Troca Número"_qs, QVariant(), qint64(1), qint64(2)}));

        QVERIFY(!db->execute(insert, {1, 2}));
        QVERIFY2(db->lastError().contains(u"espera 6 parâmetro(s), mas 2"_qs),
                 qPrintable(db->lastError()));
    }

    void rowsAffected()
    {
        DatabaseFixture f;
        auto db = f.open();
        for (int n = 1; n <= 3; ++n)
            QVERIFY(db->execute(InsertHeader.arg(n)));
        SqlResult r;
        QVERIFY(db->execute(u"update FAT_MOVIMENTO_CAPA set CONTATO = 9 where NUMERO_NOTA_FISCAL "
                            "> 1"_qs,
                            {}, &r));
        QCOMPARE(r.rowsAffected, 2);
        QVERIFY(db->execute(u"update FAT_MOVIMENTO_CAPA set CONTATO = 9 where 1 = 0"_qs, {}, &r));
        QCOMPARE(r.rowsAffected, 0);
    }

    void columnMetadata()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(db->execute(InsertHeader.arg(1)));
        const SqlResult r =
            query(*db, u"select c.EMPRESA, c.SERIE_NOTA_FISCAL, c.STATUS, c.DTA_ENTRADA_SAIDA, "
                       "c.TOT_SERVICOS, c.CONTATO from FAT_MOVIMENTO_CAPA c"_qs);
        QCOMPARE(r.columns.size(), 6);
        struct Expect {
            const char *name;
            SqlType type;
            int size;
            int scale;
            bool key;
            bool notNull;
        };
        const Expect expected[] = {
            {"EMPRESA", SqlType::Integer, 5, 0, true, true},
            {"SERIE_NOTA_FISCAL", SqlType::Text, 10, 0, true, true},
            {"STATUS", SqlType::Text, 1, 0, false, true},
            {"DTA_ENTRADA_SAIDA", SqlType::DateTime, 0, 0, false, false},
            {"TOT_SERVICOS", SqlType::Real, 15, 2, false, false},
            {"CONTATO", SqlType::Integer, 10, 0, false, false},
        };
        for (int i = 0; i < 6; ++i) {
            const SqlColumn &c = r.columns[i];
            QCOMPARE(c.name, QString::fromLatin1(expected[i].name));
            QCOMPARE(c.type, expected[i].type);
            QCOMPARE(c.size, expected[i].size);
            QCOMPARE(c.scale, expected[i].scale);
            QCOMPARE(c.primaryKey, expected[i].key);
            QCOMPARE(c.notNull, expected[i].notNull);
            QCOMPARE(c.table, u"FAT_MOVIMENTO_CAPA"_qs);
        }
        QCOMPARE(r.columns[1].declaredType, u"VARCHAR2(10)"_qs);
        // A money column holding a whole number still comes out as a real number.
        QCOMPARE(r.rows[0][4].typeId(), QMetaType::Double);
        QCOMPARE(r.rows[0][4].toDouble(), 10.0);
        QCOMPARE(r.rows[0][5], QVariant());
    }

    void expressionTypesFollowTheValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<SqlType>("type");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("count") << "select count(*) from dual" << SqlType::Integer
                               << QVariantList{qint64(1)};
        QTest::newRow("decimal") << "select 1.5 from dual" << SqlType::Real << QVariantList{1.5};
        QTest::newRow("text") << "select 'a' from dual" << SqlType::Text << QVariantList{u"a"_qs};
        QTest::newRow("null") << "select NULL from dual" << SqlType::Text
                              << QVariantList{QVariant()};
        QTest::newRow("whole and decimal rows")
            << "select 1 from dual union all select 2.5 from dual" << SqlType::Real
            << QVariantList{1.0, 2.5};
        QTest::newRow("no rows, a number")
            << "select 1 + 1 from dual where 1 = 0" << SqlType::Real << QVariantList{};
    }
    void expressionTypesFollowTheValues()
    {
        QFETCH(QString, sql);
        QFETCH(SqlType, type);
        QFETCH(QVariantList, values);
        DatabaseFixture f;
        auto db = f.open();
        const SqlResult r = query(*db, sql);
        QCOMPARE(r.columns.size(), 1);
        QCOMPARE(r.columns[0].type, type);
        QVariantList actual;
        for (const QVariantList &row : r.rows) {
            if (row[0].isValid())
                QCOMPARE(row[0].typeId(), values.value(actual.size()).typeId());
            actual << row[0];
        }
        QCOMPARE(actual, values);
    }

    void declaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<SqlType>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("scale");
        QTest::newRow("NUMBER(5)") << "NUMBER(5)" << SqlType::Integer << 5 << 0;
        QTest::newRow("NUMBER(15,2)") << "NUMBER(15,2)" << SqlType::Real << 15 << 2;
        QTest::newRow("NUMBER(10, 0)") << "number(10, 0)" << SqlType::Integer << 10 << 0;
        QTest::newRow("NUMBER") << "NUMBER" << SqlType::Real << 0 << 0;
        QTest::newRow("VARCHAR2(60)") << "VARCHAR2(60)" << SqlType::Text << 60 << 0;
        QTest::newRow("CHAR(1)") << "CHAR(1)" << SqlType::Text << 1 << 0;
        QTest::newRow("DATE") << "DATE" << SqlType::DateTime << 0 << 0;
        QTest::newRow("TIMESTAMP") << "TIMESTAMP" << SqlType::DateTime << 0 << 0;
        QTest::newRow("INTEGER") << "INTEGER" << SqlType::Integer << 0 << 0;
        QTest::newRow("BLOB") << "BLOB" << SqlType::Blob << 0 << 0;
        QTest::newRow("CLOB") << "CLOB" << SqlType::Text << 0 << 0;
    }
    void declaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(SqlType, type);
        QFETCH(int, size);
        QFETCH(int, scale);
        int s = -1;
        int p = -1;
        QCOMPARE(SqliteDatabase::typeOfDeclared(declared, &s, &p), type);
        QCOMPARE(s, size);
        QCOMPARE(p, scale);
    }

    void errorsInClearWords()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(!db->execute(u"select * from NAO_EXISTE"_qs));
        QVERIFY2(db->lastError().contains(u"no such table: NAO_EXISTE"_qs),
                 qPrintable(db->lastError()));
        QVERIFY(db->lastErrorCode() > 0);
        QVERIFY(!db->lastErrorWasBusy());
        QVERIFY(!db->execute(u"   "_qs));
        QVERIFY(db->lastError().contains(u"vazia"_qs));
        QVERIFY(db->execute(u"select 1 from dual"_qs));
        QVERIFY(db->lastError().isEmpty());
        QCOMPARE(db->lastErrorCode(), 0);
    }

    void nativeStatementsSkipTheDialect()
    {
        DatabaseFixture f;
        auto db = f.open();
        // SQLite's own reading: '' stays an empty text and || of null is null.
        QCOMPARE(scalar(*db, u"select count(*) from dual where '' is null"_qs),
                 QVariant(qint64(1)));
        SqlResult r;
        QVERIFY(db->executeNative(u"select '' is null, 'a' || NULL"_qs, {}, &r));
        QCOMPARE(r.rows.value(0), (QVariantList{qint64(0), QVariant()}));
    }
};

OMBRIL_TEST(TestSqliteDatabase)
#include "tst_SqliteDatabase.moc"
