/*
 * Tests what a server started from a per-test fixture leaves on disk and in its traces. It checks
 * that the database files and the trace folder are open to the server's user only, that traced
 * statements touching a secret column or a table holding one keep none of their literals, and that
 * certain statements are refused without ending the session. Each test starts the server, connects
 * a channel and calls HabilitaMonitor before running statements. TraceText then reads
 * monitor_1.txt from the single monitor-* folder beside the database. init gives every test
 * function and every data row a freshly seeded fixture, and cleanup drops it.
 */
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace
{

// T_CONTA carries SENHA_EMAIL, the column the masking rows expect hidden, while T_NOTA has no such
// column, so its update is the statement expected in the trace unchanged. Each table holds one row
// with ID 1, which the updates and the T_CONTA count in smallOpeningsRefused rely on.
const char *const kSeed = R"(
CREATE TABLE T_CONTA (
    ID          NUMBER(5) NOT NULL PRIMARY KEY,
    NOME        VARCHAR2(40),
    SENHA_EMAIL VARCHAR2(40)
);
INSERT INTO T_CONTA (ID, NOME) VALUES (1, 'Um');
CREATE TABLE T_NOTA (
    ID   NUMBER(5) NOT NULL PRIMARY KEY,
    NOME VARCHAR2(40)
);
INSERT INTO T_NOTA (ID, NOME) VALUES (1, 'Um');
)";

// Leading text of a refusal message: smallOpeningsRefused checks only that the reason starts with
// it, so the server's wording and this string must change together.
const QString kRecusada = QStringLiteral("Instrução recusada pelo servidor de aplicação");

// The permission bits of a file, or -1 when it is not there.
int Mode(const QString &path)
{
    struct stat st {
    };
    // Any stat failure, such as a missing file, yields -1, which never equals an expected mode, so
    // the QCOMPARE fails and shows -1.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file-type bits and keeps the permission, setuid, setgid and sticky bits;
    // a regular file with st_mode 0100600 gives 0600.
    return int(st.st_mode & 07777);
}

// Puts the process's file creation mask back.
class TUmaskGuard
{
public:
    // umask installs the new mask and returns the old one, which is kept so the destructor can put
    // it back when the guard leaves scope, including on an early return from a failed QVERIFY.
    explicit TUmaskGuard(mode_t mask) : m_saved(::umask(mask)) {}
    ~TUmaskGuard() { ::umask(m_saved); }
    // Copying is deleted so that the saved mask is restored exactly once.
    TUmaskGuard(const TUmaskGuard &) = delete;
    TUmaskGuard &operator=(const TUmaskGuard &) = delete;

private:
    mode_t m_saved;
};

} // namespace

// What the server leaves on disk and lets out: its database files and
// traces readable by its own user only, no secret in clear in a trace, and
// no statement that reads the server's memory or rebuilds its indexes.
class TestServerFilesAndTraces : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    QString Folder() const { return QFileInfo(m_fixture->DatabaseFile()).absolutePath(); }
    QString TraceText() const
    {
        // On anything but exactly one trace folder, or an unreadable file, a placeholder is
        // returned instead of failing. Callers' checks then fail with it as their message, because
        // a placeholder such as "<2 trace folders>" holds neither the table name nor "*****".
        const QStringList folders =
            QDir(Folder()).entryList({QStringLiteral("monitor-*")}, QDir::Dirs);
        if (folders.size() != 1)
            return QStringLiteral("<%1 trace folders>").arg(folders.size());
        QFile file(QDir(QDir(Folder()).filePath(folders.first()))
                       .filePath(QStringLiteral("monitor_1.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no trace file>");
        return QString::fromUtf8(file.readAll());
    }

private slots:
    // The server is not started here, so a test can still change Options or add seed data before
    // calling Start.
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
    }
    void cleanup() { m_fixture.reset(); }

    // A database the server makes, with its WAL and shared memory, is
    // readable and writable by the server's user only, whatever the
    // process's creation mask would let others have; so are the traces.
    void filesReadableByTheServerOnly()
    {
        // A 022 mask alone would give new files 0644, so finding 0600 below shows that the server
        // sets the modes itself.
        const TUmaskGuard mask(022);
        const QString file = QDir(Folder()).filePath(QStringLiteral("novo.db"));
        // The file must not exist beforehand, so that the server creates it under the mask set
        // above.
        QVERIFY(!QFile::exists(file));
        // Options are read at Start, so the path must be set before it.
        m_fixture->Options().DatabaseFile = file;
        QVERIFY(m_fixture->Start());
        auto channel = m_fixture->Connect();
        QVERIFY(!CallConexao(*channel, QStringLiteral("HabilitaMonitor"),
                             {TWireValue::FromBoolean(true)})
                     .Failed);
        // A statement makes the server use the database and write the trace, so the -wal, -shm and
        // trace files checked below are there.
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from DUAL")), 1);

        QCOMPARE(Mode(file), 0600);
        QCOMPARE(Mode(file + QStringLiteral("-wal")), 0600);
        QCOMPARE(Mode(file + QStringLiteral("-shm")), 0600);
        const QStringList folders =
            QDir(Folder()).entryList({QStringLiteral("monitor-*")}, QDir::Dirs);
        QCOMPARE(folders.size(), 1);
        const QString traceFolder = QDir(Folder()).filePath(folders.first());
        // The folder needs its execute bit for the owner to enter it, hence 0700 where the files
        // have 0600.
        QCOMPARE(Mode(traceFolder), 0700);
        QCOMPARE(Mode(QDir(traceFolder).filePath(QStringLiteral("monitor_1.txt"))), 0600);
    }

    // A traced statement that names a secret column, or writes a table
    // that holds one, keeps none of its literals, whatever form carries
    // the value (a positional INSERT names no column); one that does
    // neither is traced as it came.
    void secretStatementsTracedMasked_data()
    {
        // sql is run as is, hidden lists literals that must not appear anywhere in the trace, and
        // tabela is the table as written, which must appear so the statement is known to have been
        // traced.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("quoted column name")
            << "update T_CONTA set \"SENHA_EMAIL\" = 'segredo-um' where ID = 1"
            << QStringList{"segredo-um"} << QStringLiteral("T_CONTA");
        QTest::newRow("|| chain")
            << "update T_CONTA set SENHA_EMAIL = 'segredo' || '-dois' where ID = 1"
            << QStringList{"segredo", "-dois"} << QStringLiteral("T_CONTA");
        QTest::newRow("hex literal")
            << "update T_CONTA set SENHA_EMAIL = X'7365677265646F' where ID = 1"
            << QStringList{"7365677265646F"} << QStringLiteral("T_CONTA");
        QTest::newRow("char()") << "update T_CONTA set SENHA_EMAIL = char(115, 101, 103) "
                                   "where ID = 1"
                                << QStringList{"115", "101", "103"} << QStringLiteral("T_CONTA");
        QTest::newRow("row value")
            << "update T_CONTA set (NOME, SENHA_EMAIL) = ('nome', 'segredo-cinco') where ID = 1"
            << QStringList{"segredo-cinco"} << QStringLiteral("T_CONTA");
        QTest::newRow("insert ... select")
            << "insert into T_CONTA (ID, SENHA_EMAIL) select 2, 'segredo-seis' from DUAL"
            << QStringList{"segredo-seis"} << QStringLiteral("T_CONTA");
        QTest::newRow("function on both sides")
            << "update T_CONTA set NOME = 'x' where lower(SENHA_EMAIL) = lower('segredo-sete')"
            << QStringList{"segredo-sete"} << QStringLiteral("T_CONTA");
        // A positional INSERT names no column, so masking has to go by the table: every literal is
        // hidden, the name included.
        QTest::newRow("positional insert")
            << "insert into T_CONTA values (3, 'nome-oito', 'segredo-oito')"
            << QStringList{"nome-oito", "segredo-oito"} << QStringLiteral("T_CONTA");
        // The lower-case table still counts as the secret table, and tabela is lower case because
        // the trace keeps the statement's own spelling.
        QTest::newRow("positional insert ... select")
            << "insert into t_conta select 4, 'nome-nove', 'segredo-nove' from DUAL"
            << QStringList{"nome-nove", "segredo-nove"} << QStringLiteral("t_conta");
        QTest::newRow("quoted table name")
            << "insert into \"T_CONTA\" values (5, 'nome-dez', 'segredo-dez')"
            << QStringList{"nome-dez", "segredo-dez"} << QStringLiteral("\"T_CONTA\"");
        // SQLite reads [name] and `name` as quoted names too.
        QTest::newRow("bracketed table name")
            << "insert into [T_CONTA] values (6, 'nome-catorze', 'segredo-catorze')"
            << QStringList{"nome-catorze", "segredo-catorze"} << QStringLiteral("[T_CONTA]");
        QTest::newRow("bracketed table name after its schema")
            << "insert into main.[T_CONTA] values (7, 'nome-quinze', 'segredo-quinze')"
            << QStringList{"nome-quinze", "segredo-quinze"} << QStringLiteral("main.[T_CONTA]");
        QTest::newRow("backquoted table name")
            << "insert into `T_CONTA` select 8, 'nome-dezesseis', 'segredo-dezesseis' from DUAL"
            << QStringList{"nome-dezesseis", "segredo-dezesseis"} << QStringLiteral("`T_CONTA`");
        QTest::newRow("backquoted table name after its schema")
            << "update `main`.`T_CONTA` set NOME = 'nome-dezessete' where ID = 1"
            << QStringList{"nome-dezessete"} << QStringLiteral("`main`.`T_CONTA`");
        // SQLite reads a text in a table's place as the table's name.
        QTest::newRow("table named by a text")
            << "insert into 'T_CONTA' values (9, 'nome-vinte', 'segredo-vinte')"
            << QStringList{"nome-vinte", "segredo-vinte"} << QStringLiteral("'T_CONTA'");
        QTest::newRow("table named by a text after its schema")
            << "update main.'T_CONTA' set NOME = 'nome-vinte-e-um' where ID = 1"
            << QStringList{"nome-vinte-e-um"} << QStringLiteral("main.'T_CONTA'");
        QTest::newRow("table and schema named by texts")
            << "insert into 'main'.'T_CONTA' select 10, 'nome-vinte-e-dois', "
               "'segredo-vinte-e-dois' from DUAL"
            << QStringList{"nome-vinte-e-dois", "segredo-vinte-e-dois"}
            << QStringLiteral("'main'.'T_CONTA'");
        // Even a statement that writes only NOME is masked, because the table it writes holds a
        // secret column.
        QTest::newRow("another column of the table")
            << "update T_CONTA set NOME = 'nome-onze' where ID = 1" << QStringList{"nome-onze"}
            << QStringLiteral("T_CONTA");
        // Refused by the server, traced all the same.
        QTest::newRow("positional insert into the password history")
            << "insert into GER_USUARIO_HISTORICO values (2, SYSDATE, 'segredo-doze')"
            << QStringList{"segredo-doze"} << QStringLiteral("GER_USUARIO_HISTORICO");
        // Here the user-name literal is expected hidden as well as the password.
        QTest::newRow("positional insert into the users")
            << "insert into GER_USUARIO values (2, 'EVA', 'Eva', 'segredo-treze')"
            << QStringList{"segredo-treze", "EVA"} << QStringLiteral("GER_USUARIO");
        QTest::newRow("positional insert into the bracketed password history")
            << "insert into [GER_USUARIO_HISTORICO] values (1, sysdate, 'segredo-dezoito')"
            << QStringList{"segredo-dezoito"} << QStringLiteral("[GER_USUARIO_HISTORICO]");
        QTest::newRow("positional insert into the backquoted users")
            << "insert into main.`GER_USUARIO` values (3, 'LIA', 'Lia', 'segredo-dezenove')"
            << QStringList{"segredo-dezenove", "LIA"} << QStringLiteral("main.`GER_USUARIO`");
        QTest::newRow("positional insert into the password history named by a text")
            << "insert into 'GER_USUARIO_HISTORICO' values (1, sysdate, 'segredo-vinte-e-tres')"
            << QStringList{"segredo-vinte-e-tres"} << QStringLiteral("'GER_USUARIO_HISTORICO'");
        QTest::newRow("positional insert into the users named by a text after its schema")
            << "insert into main.'GER_USUARIO' values (4, 'RUI', 'Rui', 'segredo-vinte-e-quatro')"
            << QStringList{"segredo-vinte-e-quatro", "RUI"} << QStringLiteral("main.'GER_USUARIO'");
        // A text a function takes after a FROM is a value, not a name.
        QTest::newRow("a text after a FROM inside a call")
            << "update T_NOTA set NOME = trim(from 'segredo-vinte-e-cinco') where SENHA_EMAIL = 1"
            << QStringList{"segredo-vinte-e-cinco"} << QStringLiteral("T_NOTA");
    }
    // ExecutaDML's answer is ignored because rows that are refused are traced all the same. The
    // T_NOTA update that follows must appear word for word, which shows that masking is limited to
    // statements that call for it.
    void secretStatementsTracedMasked()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, hidden);
        QFETCH(QString, tabela);
        QVERIFY(m_fixture->Start());
        auto channel = m_fixture->Connect();
        QVERIFY(!CallConexao(*channel, QStringLiteral("HabilitaMonitor"),
                             {TWireValue::FromBoolean(true)})
                     .Failed);
        CallConexao(*channel, QStringLiteral("ExecutaDML"),
                    {Text(sql), TWireValue::FromBoolean(false)});
        QVERIFY(Dml(*channel, QStringLiteral("update T_NOTA set NOME = 'visivel' where ID = 1")));

        const QString text = TraceText();
        // "*****" is the marker that stands in for a masked literal.
        QVERIFY2(text.contains(tabela) && text.contains(QStringLiteral("*****")), qPrintable(text));
        for (const QString &secret : hidden)
            QVERIFY2(!text.contains(secret), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("update T_NOTA set NOME = 'visivel' where ID = 1")),
                 qPrintable(text));
    }

    // A positional INSERT into a quoted table name that the server runs
    // (the dealership's mail password in its place among the table's
    // columns) is traced with none of its literals.
    void aPositionalInsertOfAMailPasswordTracedMasked_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("bracketed") << "[GER_REVENDA]";
        // SQLite reads a text in a table's place as the table's name.
        QTest::newRow("a text") << "'GER_REVENDA'";
        QTest::newRow("a text after its schema") << "main.'GER_REVENDA'";
    }
    // Builds a positional INSERT with one value for every GER_REVENDA column in cid order, putting
    // known literals in the mail user and mail password columns. The server must run it, and it
    // must be traced with none of those literals.
    void aPositionalInsertOfAMailPasswordTracedMasked()
    {
        QFETCH(QString, tabela);
        QVERIFY(m_fixture->Seed(
            QStringLiteral("INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');")));
        QStringList valores;
        {
            // The database is opened directly before the server starts, and the inner block closes
            // it before Start.
            auto db = m_fixture->OpenDatabase();
            TSqlResult colunas;
            db->ExecuteNative(QStringLiteral("select name, \"notnull\", dflt_value from "
                                             "pragma_table_info('GER_REVENDA') order by cid"),
                              {}, &colunas);
            for (const QVariantList &c : colunas.Rows) {
                const QString nome = c.value(0).toString().toUpper();
                if (nome == u"EMPRESA")
                    valores << QStringLiteral("1");
                else if (nome == u"REVENDA")
                    valores << QStringLiteral("41");
                else if (nome == u"NFE_SENHA_EMAIL")
                    valores << QStringLiteral("'correio-secreto'");
                else if (nome == u"NFE_USUARIO_EMAIL")
                    valores << QStringLiteral("'loja41@exemplo'");
                else if (c.value(1).toInt() != 0 && !c.value(2).isNull())
                    valores << c.value(2).toString();
                else
                    valores << QStringLiteral("null");
            }
        }
        // Without the password column, the checks on the trace below would pass with no secret
        // ever sent.
        QVERIFY(valores.contains(QStringLiteral("'correio-secreto'")));
        QVERIFY(m_fixture->Start());
        auto channel = m_fixture->Connect();
        QVERIFY(!CallConexao(*channel, QStringLiteral("HabilitaMonitor"),
                             {TWireValue::FromBoolean(true)})
                     .Failed);
        // Unlike the refused rows, this insert must succeed; on failure the server's error text is
        // shown.
        QVERIFY2(Dml(*channel, QStringLiteral("insert into %1 values (%2)")
                                   .arg(tabela, valores.join(QStringLiteral(", ")))),
                 qPrintable(MensagemErro(*channel)));
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from GER_REVENDA where "
                                                     "REVENDA = 41")),
                 1);

        const QString text = TraceText();
        // The first two values, whatever columns they fill, must appear masked, so numeric
        // literals are hidden too and not only texts.
        QVERIFY2(text.contains(QStringLiteral("insert into %1 values (*****, *****, ").arg(tabela)),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("correio-secreto")), qPrintable(text));
        // The mail user's literal must be hidden as well as the password.
        QVERIFY2(!text.contains(QStringLiteral("loja41")), qPrintable(text));
    }

    // Statements a client has no use for and that reach too far: refused
    // with the reason, and the session goes on.
    void smallOpeningsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("tokenizer address") << "select fts3_tokenizer('simple') from DUAL";
        QTest::newRow("tokenizer address, hex") << "select hex(fts3_tokenizer('porter'))";
        QTest::newRow("reindex") << "reindex";
        QTest::newRow("reindex a table") << "reindex T_CONTA";
    }
    // A refused statement makes ExecutaDML answer false and leaves a reason starting with
    // kRecusada. The count on T_CONTA, which still returns the one seeded row, shows the session
    // goes on after the refusal.
    void smallOpeningsRefused()
    {
        QFETCH(QString, sql);
        QVERIFY(m_fixture->Start());
        auto channel = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("ExecutaDML"),
                                    {Text(sql), TWireValue::FromBoolean(false)})),
                 TWireValue::FromBoolean(false));
        const QString reason = MensagemErro(*channel);
        QVERIFY2(reason.startsWith(kRecusada), qPrintable(reason));
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_CONTA")), 1);
    }
};

OMBRIL_TEST(TestServerFilesAndTraces)
#include "tst_ServerFilesAndTraces.moc"
