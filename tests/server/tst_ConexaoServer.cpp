/*
 * Tests for the server's connection-module methods, each run against a real SQLite database over a
 * real client connection. Before every test function and data row, init builds a fresh fixture,
 * seeds it with kSeed, starts the server and connects one channel, which is session 1. Calls go
 * either through Call and CallConexao or through hand-built TWireMethodCall values when a method
 * has Var or Out parameters. Results are checked two ways: through the session's own answers and
 * error text, and through a separate database connection from OpenDatabase that sees only
 * committed rows.
 */
#include "FusoDoTeste.h"
#include "RelogioParede.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "ServerLog.h"
#include "SqlFailure.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace
{

// T_TESTE starts with two rows, and tests rely on them: ID 1 has NOME 'Um' and VALOR 10.5, while
// ID 2 is all nulls. T_PAR, with a two-column key, starts empty. So Count() begins at 2 and
// T_PAR's count at 0 after every init.
const char *const kSeed = R"(
CREATE TABLE T_TESTE (
    ID     NUMBER(5)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    DATA   DATE,
    CONSTRAINT PK_T_TESTE PRIMARY KEY (ID)
);
CREATE TABLE T_PAR (
    A  NUMBER(5)   NOT NULL,
    B  VARCHAR2(5) NOT NULL,
    X  VARCHAR2(20),
    CONSTRAINT PK_T_PAR PRIMARY KEY (A, B)
);
INSERT INTO T_TESTE (ID, NOME, VALOR, DATA) VALUES (1, 'Um', 10.5, NULL);
INSERT INTO T_TESTE (ID, NOME, VALOR, DATA) VALUES (2, NULL, NULL, NULL);
)";

// Shorthand for the boolean wire values that many arguments and answers are compared against.
TWireValue True()
{
    return TWireValue::FromBoolean(true);
}
TWireValue False()
{
    return TWireValue::FromBoolean(false);
}

} // namespace

// Each method of the connection module's server class, on a real database
// through a real connection: its main path and its failure.
class TestConexaoServer : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;
    // Declared after m_fixture, but cleanup still resets it first, so the client side closes while
    // the server it talks to is alive.
    std::unique_ptr<TWireClientChannel> m_channel;

    // Sends a connection-module method by its bare name over the fixture's first channel; with no
    // inputs given, the call carries none.
    TWireMethodAnswer Call(const QString &method, const QList<TWireValue> &in = {})
    {
        return CallConexao(*m_channel, method, in);
    }
    // The session folders of SQL traces beside the database.
    QStringList TraceFolders() const
    {
        // Trace folders are looked for in the database file's own folder; only directories whose
        // names start with "monitor" count.
        const QDir dir(QFileInfo(m_fixture->DatabaseFile()).absolutePath());
        QStringList folders;
        for (const QString &name :
             dir.entryList({QStringLiteral("monitor*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            folders << dir.filePath(name);
        return folders;
    }
    // Who may do what with a file: owner, group and others.
    static QFile::Permissions Mode(const QString &path)
    {
        // QFileInfo also reports the ReadUser/WriteUser/ExeUser bits for the current user, so the
        // mask keeps only the nine owner, group and other bits. Comparisons with owner-only modes
        // then hold whoever runs the test.
        return QFileInfo(path).permissions() &
               (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                QFile::ExeOther);
    }
    // Built by hand because the second parameter is an Out stream. In the answer, Values[1] holds
    // the trace text and Values[2] the boolean result.
    static TWireMethodAnswer MostraMonitor(TWireClientChannel &channel, const QString &id)
    {
        TWireMethodCall call;
        call.Method = QStringLiteral("TdmConexaoServer.MostraMonitor");
        call.Params = {{TWireDirection::In, Text(id)},
                       {TWireDirection::Out, TWireValue::EmptyOf(TWireKind::Stream)}};
        return channel.Call(call);
    }
    // Opens a fresh connection on each call, so rows inside a session's open transaction are not
    // counted. The where text is appended after the trailing space, e.g. "where ID = 3".
    qint64 Count(const QString &where = QString())
    {
        auto db = m_fixture->OpenDatabase();
        return DbValue(*db, QStringLiteral("select count(*) from T_TESTE ") + where).toLongLong();
    }

private slots:
    // Qt Test runs this before every test function and every data row, so no test sees another's
    // rows, sessions or trace folders.
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Seed(QString::fromUtf8(kSeed)));
        QVERIFY(m_fixture->Start());
        m_channel = m_fixture->Connect();
    }
    // Channel first, then fixture: the server must outlive the connection so the session ends
    // normally.
    void cleanup()
    {
        m_channel.reset();
        m_fixture.reset();
    }

    // ConectaBanco takes one In boolean and four Var text slots. The answer echoes all five
    // parameters, filled by the server, followed by the result. CriadmServer is called first on
    // the same session.
    void conectaBancoAnswersTheVarSlots()
    {
        QVERIFY(!Call(QStringLiteral("CriadmServer")).Failed);
        TWireMethodCall call;
        call.Method = QStringLiteral("TdmConexaoServer.ConectaBanco");
        call.Params = {{TWireDirection::In, True()},
                       {TWireDirection::Var, Text(QString())},
                       {TWireDirection::Var, Text(QString())},
                       {TWireDirection::Var, Text(QString())},
                       {TWireDirection::Var, Text(QString())}};
        const TWireMethodAnswer a = m_channel->Call(call);
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QCOMPARE(a.Values.size(), 6); // five slots, then the result at 5
        // Slot 1 reports the name the client expects, slot 2 begins with the SQLite version text,
        // and slot 3 holds the database file's name without its folder.
        QCOMPARE(a.Values[1], Text(QStringLiteral("ORACLE")));
        QVERIFY(a.Values[2].AsText().startsWith(QStringLiteral("SQLite ")));
        QCOMPARE(a.Values[3], Text(QStringLiteral("ombril.db")));
        QCOMPARE(a.Values[4], Text(QString()));
        QCOMPARE(a.Values[5], True());
    }

    void atribuiConexaoAnswersEmptyText()
    {
        QCOMPARE(Result(Call(QStringLiteral("AtribuiConexao"))), Text(QString()));
    }

    // The database path goes through folders that do not exist, so opening it must fail, yet the
    // server still starts and serves calls.
    void databaseThatCannotOpenIsAFalseAnswer()
    {
        // A server over a file that cannot be opened still answers.
        TServerOptions o = m_fixture->Options();
        o.DatabaseFile = QDir(QFileInfo(m_fixture->DatabaseFile()).absolutePath())
                             .filePath(QStringLiteral("nao-existe/sub/ombril.db"));
        // Port 0 lets the system pick a free port; the real one is then read back from
        // server.Port().
        o.Port = 0;
        TOmbrilServer server(o);
        QVERIFY(server.Start());
        TWireClientChannel channel;
        TWireNameValueList params = m_fixture->HelloParams();
        channel.Open(QStringLiteral("127.0.0.1"), server.Port(), params, 5000);
        TWireMethodCall call;
        call.Method = QStringLiteral("TdmConexaoServer.ConectaBanco");
        call.Params = {{TWireDirection::In, True()},
                       {TWireDirection::Var, Text(QString())},
                       {TWireDirection::Var, Text(QString())},
                       {TWireDirection::Var, Text(QString())},
                       {TWireDirection::Var, Text(QString())}};
        const TWireMethodAnswer a = channel.Call(call);
        QVERIFY(!a.Failed);
        // The failure to open comes back as a false result with the reason in MensagemErro, not as
        // a failed call.
        QCOMPARE(a.Values.last(), False());
        QVERIFY(MensagemErro(channel).contains(QStringLiteral("Não foi possível abrir")));
        // With no database, a statement also gives false instead of failing the call.
        const TWireMethodAnswer dml = channel.Call(
            TServerFixture::MethodCall(QStringLiteral("TdmConexaoServer.ExecutaDML"),
                                       {Text(QStringLiteral("delete from T_TESTE")), False()}));
        QCOMPARE(Result(dml), False());
    }

    // The monitor folder does not exist, so turning the monitor on cannot create its trace. That
    // is a failed call whose text mentions "monitor", unlike the false answers of the database
    // methods.
    void monitorThatCannotBeWrittenIsAnError()
    {
        TServerOptions o = m_fixture->Options();
        o.MonitorFolder = QDir(QFileInfo(m_fixture->DatabaseFile()).absolutePath())
                              .filePath(QStringLiteral("nao-existe"));
        o.Port = 0;
        TOmbrilServer server(o);
        QVERIFY(server.Start());
        TWireClientChannel channel;
        channel.Open(QStringLiteral("127.0.0.1"), server.Port(), m_fixture->HelloParams(), 5000);
        const TWireMethodAnswer a =
            CallConexao(channel, QStringLiteral("HabilitaMonitor"), {True()});
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(QStringLiteral("monitor")), qPrintable(a.ErrorText));
        // Switching it off needs no file.
        QVERIFY(!CallConexao(channel, QStringLiteral("HabilitaMonitor"), {False()}).Failed);
    }

    // ExecutaDML answers true or false and keeps the database's reason for a false answer in
    // MensagemErro; the false second argument leaves the statement on the session's own
    // connection.
    void executaDmlRunsAndKeepsTheReason()
    {
        QCOMPARE(
            Result(Call(QStringLiteral("ExecutaDML"),
                        {Text(QStringLiteral("insert into T_TESTE (ID, NOME) values (3, 'Três')")),
                         False()})),
            True());
        // 'Três' is compared back through a second connection, so the non-ASCII text must survive
        // the wire and the database unchanged.
        QCOMPARE(Count(QStringLiteral("where ID = 3 and NOME = 'Três'")), 1);

        // ID 3 now exists, so the primary key refuses this insert and SQLite's message names the
        // UNIQUE constraint.
        QCOMPARE(
            Result(Call(QStringLiteral("ExecutaDML"),
                        {Text(QStringLiteral("insert into T_TESTE (ID) values (3)")), False()})),
            False());
        QVERIFY2(MensagemErro(*m_channel).contains(QStringLiteral("UNIQUE")),
                 qPrintable(MensagemErro(*m_channel)));

        // ExecutaDireto follows the same false-plus-reason rule; the misspelled verb gives
        // SQLite's "syntax error" text.
        QCOMPARE(Result(Call(QStringLiteral("ExecutaDireto"),
                             {Text(QStringLiteral("updat T_TESTE set NOME = 'x'"))})),
                 False());
        QVERIFY2(MensagemErro(*m_channel).contains(QStringLiteral("syntax error")),
                 qPrintable(MensagemErro(*m_channel)));
        QCOMPARE(Result(Call(QStringLiteral("ExecutaDireto"),
                             {Text(QStringLiteral("update T_TESTE set NOME = 'x' where ID = 2"))})),
                 True());
        // Only row 2 matches the where clause, so exactly one row holds 'x'.
        QCOMPARE(Count(QStringLiteral("where NOME = 'x'")), 1);
    }

    // The failure text names the missing table. SetMensagemErro then sets the whole text, not an
    // addition, so it compares equal to "guardado".
    void setMensagemErroReplacesTheText()
    {
        QCOMPARE(Result(Call(QStringLiteral("ExecutaDML"),
                             {Text(QStringLiteral("delete from NAO_EXISTE")), False()})),
                 False());
        QVERIFY(MensagemErro(*m_channel).contains(QStringLiteral("NAO_EXISTE")));
        QVERIFY(
            !Call(QStringLiteral("SetMensagemErro"), {Text(QStringLiteral("guardado"))}).Failed);
        QCOMPARE(MensagemErro(*m_channel), QStringLiteral("guardado"));
    }

    // Two statements in one call give false, and the count stays at the seeded 2. Not even the
    // first delete ran, so a call never runs part of a batch.
    void oneStatementPerCall()
    {
        QCOMPARE(
            Result(Call(QStringLiteral("ExecutaDML"),
                        {Text(QStringLiteral("delete from T_TESTE; delete from T_PAR")), False()})),
            False());
        QCOMPARE(Count(), 2);
    }

    // Each row gives a scalar method, a query and the exact wire value expected, including type:
    // Int32 for integer, Double for float, text for string. No row gives -1 for integer but 0 for
    // float and "" for text; a null gives 0, 0 and "". VALOR 10.5 read as integer gives 11, where
    // truncation would give 10. Numbers become text with a comma decimal ("10,5"), and the text
    // '2,25' reads back as 2.25. Dates become DD/MM/YYYY, with HH:MM:SS added when the time is not
    // midnight. DUAL and TO_DATE are accepted on this database.
    void scalars_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<TWireValue>("expected");
        // Short builders keep each data row on one line; T converts from UTF-8 so literals with
        // accents stay intact.
        const auto I = [](qint32 v) { return TWireValue::FromInt32(v); };
        const auto D = [](double v) { return TWireValue::FromDouble(v); };
        const auto T = [](const char *v) { return Text(QString::fromUtf8(v)); };
        QTest::newRow("integer") << "ExecutaSQLInteger"
                                 << "select ID from T_TESTE where ID = 2" << I(2);
        QTest::newRow("integer, no row") << "ExecutaSQLInteger"
                                         << "select ID from T_TESTE where ID = 99" << I(-1);
        QTest::newRow("integer, null") << "ExecutaSQLInteger"
                                       << "select VALOR from T_TESTE where ID = 2" << I(0);
        QTest::newRow("integer of a fraction rounds")
            << "ExecutaSQLInteger"
            << "select VALOR from T_TESTE where ID = 1" << I(11);
        QTest::newRow("integer of a count") << "ExecutaSQLInteger"
                                            << "select count(*) from T_TESTE" << I(2);
        QTest::newRow("text") << "ExecutaSQLString"
                              << "select NOME from T_TESTE where ID = 1" << T("Um");
        QTest::newRow("text, no row") << "ExecutaSQLString"
                                      << "select NOME from T_TESTE where ID = 99" << T("");
        QTest::newRow("text, null") << "ExecutaSQLString"
                                    << "select NOME from T_TESTE where ID = 2" << T("");
        QTest::newRow("text of a number") << "ExecutaSQLString"
                                          << "select VALOR from T_TESTE where ID = 1" << T("10,5");
        QTest::newRow("text of a whole number") << "ExecutaSQLString"
                                                << "select ID from T_TESTE where ID = 2" << T("2");
        QTest::newRow("text of a date")
            << "ExecutaSQLString"
            << "select TO_DATE('31/01/2024','DD/MM/YYYY') from DUAL" << T("31/01/2024");
        QTest::newRow("text of a date-time")
            << "ExecutaSQLString"
            << "select TO_DATE('31/01/2024 13:45:07','DD/MM/YYYY HH24:MI:SS') from DUAL"
            << T("31/01/2024 13:45:07");
        QTest::newRow("float") << "ExecutaSQLFloat"
                               << "select VALOR from T_TESTE where ID = 1" << D(10.5);
        QTest::newRow("float, no row") << "ExecutaSQLFloat"
                                       << "select VALOR from T_TESTE where ID = 99" << D(0);
        QTest::newRow("float, null") << "ExecutaSQLFloat"
                                     << "select VALOR from T_TESTE where ID = 2" << D(0);
        QTest::newRow("float of a text") << "ExecutaSQLFloat"
                                         << "select '2,25' from DUAL" << D(2.25);
        // Descending order puts ID 2 first, and only the first column of that first row is
        // answered.
        QTest::newRow("first column of the first row")
            << "ExecutaSQLInteger"
            << "select ID, NOME from T_TESTE order by ID desc" << I(2);
    }
    // A successful scalar call answers two values: the echoed SQL, then the result compared by
    // type and value.
    void scalars()
    {
        QFETCH(QString, method);
        QFETCH(QString, sql);
        QFETCH(TWireValue, expected);
        const TWireMethodAnswer a = Call(method, {Text(sql)});
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QCOMPARE(a.Values.size(), 2);
        QCOMPARE(a.Values.last(), expected);
    }

    // Each scalar method is run once per row against a table that does not exist.
    void scalarOfAFailedQueryIsAnError_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("text") << "ExecutaSQLString";
        QTest::newRow("integer") << "ExecutaSQLInteger";
        QTest::newRow("float") << "ExecutaSQLFloat";
    }
    // Unlike ExecutaDML, a scalar query that fails is a failed call, and MensagemErro holds the
    // same text the call's error carried.
    void scalarOfAFailedQueryIsAnError()
    {
        QFETCH(QString, method);
        const TWireMethodAnswer a =
            Call(method, {Text(QStringLiteral("select X from NAO_EXISTE"))});
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(QStringLiteral("NAO_EXISTE")), qPrintable(a.ErrorText));
        QCOMPARE(MensagemErro(*m_channel), a.ErrorText);
    }

    // The text 'abc' cannot become an integer; the call fails, and its message quotes the value.
    void integerOfANonNumberIsAnError()
    {
        const TWireMethodAnswer a = Call(QStringLiteral("ExecutaSQLInteger"),
                                         {Text(QStringLiteral("select 'abc' from DUAL"))});
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(QStringLiteral("abc")), qPrintable(a.ErrorText));
    }

    // EmTransacao reports whether the session has an open transaction. Rows written inside it are
    // visible to the session but not to Count's separate connection until the commit.
    void transactionCommitAndRollback()
    {
        QCOMPARE(Result(Call(QStringLiteral("EmTransacao"))), False());
        QCOMPARE(Result(Call(QStringLiteral("IniciaTransacao"))), True());
        QCOMPARE(Result(Call(QStringLiteral("EmTransacao"))), True());
        QVERIFY(Dml(*m_channel, QStringLiteral("insert into T_TESTE (ID) values (10)")));
        QCOMPARE(Count(QStringLiteral("where ID = 10")), 0); // not yet for others
        QCOMPARE(
            SqlInteger(*m_channel, QStringLiteral("select count(*) from T_TESTE where ID = 10")),
            1); // but for the session itself
        // After the commit the transaction is closed and the row is visible everywhere.
        QCOMPARE(Result(Call(QStringLiteral("ComitaTransacao"))), True());
        QCOMPARE(Result(Call(QStringLiteral("EmTransacao"))), False());
        QCOMPARE(Count(QStringLiteral("where ID = 10")), 1);

        // The delete inside a transaction is rolled back, so the count is 3: the two seeded rows
        // plus ID 10 committed above.
        QCOMPARE(Result(Call(QStringLiteral("IniciaTransacao"))), True());
        QVERIFY(Dml(*m_channel, QStringLiteral("delete from T_TESTE")));
        QCOMPARE(Result(Call(QStringLiteral("RollbackTransacao"))), True());
        QCOMPARE(Count(), 3);
    }

    // Committing or rolling back with no transaction open, and opening a second one, give false
    // with a reason; none of them is a failed call.
    void transactionMisuseIsAFalseAnswer()
    {
        QCOMPARE(Result(Call(QStringLiteral("ComitaTransacao"))), False());
        QVERIFY(MensagemErro(*m_channel).contains(QStringLiteral("Não há transação")));
        QCOMPARE(Result(Call(QStringLiteral("RollbackTransacao"))), False());
        QCOMPARE(Result(Call(QStringLiteral("IniciaTransacao"))), True());
        QCOMPARE(Result(Call(QStringLiteral("IniciaTransacao"))), False());
        QVERIFY(MensagemErro(*m_channel).contains(QStringLiteral("Já existe")));
        // The refused second IniciaTransacao leaves the first transaction open.
        QCOMPARE(Result(Call(QStringLiteral("EmTransacao"))), True());
    }

    // The duplicate insert fails but the transaction stays open, and the commit still keeps the
    // first insert of ID 20.
    void failedStatementLeavesTheTransactionOpen()
    {
        QCOMPARE(Result(Call(QStringLiteral("IniciaTransacao"))), True());
        QVERIFY(Dml(*m_channel, QStringLiteral("insert into T_TESTE (ID) values (20)")));
        QVERIFY(!Dml(*m_channel, QStringLiteral("insert into T_TESTE (ID) values (20)")));
        QCOMPARE(Result(Call(QStringLiteral("EmTransacao"))), True());
        QCOMPARE(Result(Call(QStringLiteral("ComitaTransacao"))), True());
        QCOMPARE(Count(QStringLiteral("where ID = 20")), 1);
    }

    // With the second argument true and no transaction open, the inserted row is visible from a
    // separate connection as soon as the call returns.
    void clonedConnectionCommitsOnItsOwn()
    {
        QCOMPARE(
            Result(Call(QStringLiteral("ExecutaDML"),
                        {Text(QStringLiteral("insert into T_TESTE (ID) values (30)")), True()})),
            True());
        QCOMPARE(Count(QStringLiteral("where ID = 30")), 1);
    }

    // RetornaIDSessaoUsuario answers a double, 0 while the session has no user row.
    // IncluiSessaoUsuario stores the user number and the given program name in GER_SESSAO_USUARIO.
    // After that, the ID is positive and is used to read the row back directly.
    void sessaoUsuario()
    {
        QCOMPARE(Result(Call(QStringLiteral("RetornaIDSessaoUsuario"))), TWireValue::FromDouble(0));
        QVERIFY(!Call(QStringLiteral("IncluiSessaoUsuario"),
                      {TWireValue::FromInt32(7), Text(QStringLiteral("ombril.exe"))})
                     .Failed);
        const double id = Result(Call(QStringLiteral("RetornaIDSessaoUsuario"))).AsDouble();
        QVERIFY(id > 0);
        auto db = m_fixture->OpenDatabase();
        const QString row = QStringLiteral("from GER_SESSAO_USUARIO where ID = %1").arg(qint64(id));
        QCOMPARE(DbValue(*db, QStringLiteral("select USUARIO ") + row), QVariant(qint64(7)));
        QCOMPARE(DbValue(*db, QStringLiteral("select NOME_APLICATIVO ") + row),
                 QVariant(QStringLiteral("ombril.exe")));
        // Valid for the configured period (30 minutes): the client counts a
        // user as signed in while less than 24 of them have passed.
        const QDateTime validade =
            DbValue(*db, QStringLiteral("select DTA_VALIDADE ") + row).toDateTime();
        // Lower bound 29 minutes, upper bound 30 minutes plus 5 seconds, leaving slack for the
        // time the calls take.
        QVERIFY(validade > QDateTime::currentDateTime().addSecs(29 * 60));
        QVERIFY(validade <= QDateTime::currentDateTime().addSecs(30 * 60 + 5));

        // The keep-alive renews it.
        VERIFY_SQL(db->Execute(QStringLiteral("update GER_SESSAO_USUARIO set DTA_VALIDADE = "
                                              "TO_DATE('01/01/2020','DD/MM/YYYY') where ID = ?"),
                               {qint64(id)}));
        QVERIFY(!Call(QStringLiteral("VerificaAtividadeCliente")).Failed);
        QVERIFY(DbValue(*db, QStringLiteral("select DTA_VALIDADE ") + row).toDateTime() >
                QDateTime::currentDateTime().addSecs(29 * 60));

        // Removing the row sets the session's ID back to 0. A second removal, and a keep-alive
        // with no row, both still succeed.
        QVERIFY(!Call(QStringLiteral("RemoveSessaoAtiva")).Failed);
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) ") + row), QVariant(qint64(0)));
        QCOMPARE(Result(Call(QStringLiteral("RetornaIDSessaoUsuario"))), TWireValue::FromDouble(0));
        QVERIFY(!Call(QStringLiteral("RemoveSessaoAtiva")).Failed); // nothing left to remove
        QVERIFY(!Call(QStringLiteral("VerificaAtividadeCliente")).Failed);
    }

    // The client counts a user as signed in by comparing the validity with
    // the server's wall clock, so the period is counted on that clock: when
    // summer time ends ten minutes after the sign-in, the row is still valid
    // for thirty minutes on the clock, not for thirty minus the hour given
    // back.
    void sessionValidityCountsOnTheWallClock_data()
    {
        // Both ways of writing the validity are checked: creating the row and renewing it.
        QTest::addColumn<QString>("chamada");
        QTest::newRow("sign-in") << "IncluiSessaoUsuario";
        QTest::newRow("keep-alive") << "VerificaAtividadeCliente";
    }
    void sessionValidityCountsOnTheWallClock()
    {
        QFETCH(QString, chamada);
        // Held for the whole function, so every clock reading below falls under the zone whose
        // summer time ends ten minutes ahead.
        const TFusoDoTeste fuso(FusoComFimDoVeraoEm(10 * 60));
        const QDateTime antes = QDateTime::currentDateTime();
        QVERIFY(!Call(QStringLiteral("IncluiSessaoUsuario"),
                      {TWireValue::FromInt32(7), Text(QStringLiteral("ombril.exe"))})
                     .Failed);
        const qint64 id = qint64(Result(Call(QStringLiteral("RetornaIDSessaoUsuario"))).AsDouble());
        auto db = m_fixture->OpenDatabase();
        // For the keep-alive row, the validity is pushed into the past first, so the date read
        // afterward comes from the renewal and not from the sign-in.
        if (chamada == u"VerificaAtividadeCliente") {
            VERIFY_SQL(
                db->Execute(QStringLiteral("update GER_SESSAO_USUARIO set DTA_VALIDADE = "
                                           "TO_DATE('01/01/2020','DD/MM/YYYY') where ID = ?"),
                            {id}));
            QVERIFY(!Call(chamada).Failed);
        }
        const QDateTime depois = QDateTime::currentDateTime();
        const QDateTime validade =
            DbValue(
                *db,
                QStringLiteral("select DTA_VALIDADE from GER_SESSAO_USUARIO where ID = %1").arg(id))
                .toDateTime();
        // Whole seconds are stored: a second either way of the readings.
        const qint64 deAntes = MilissegundosNoRelogio(antes, validade) / 1000;
        // The check passes when the validity lies at most 1801 seconds on the clock after the
        // earlier reading and at least 1799 after the later one.
        const qint64 ateDepois = MilissegundosNoRelogio(depois, validade) / 1000;
        QVERIFY2(
            deAntes <= 30 * 60 + 1 && ateDepois >= 30 * 60 - 1,
            qPrintable(antes.toString(Qt::ISODate) + u" -> "_qs + validade.toString(Qt::ISODate)));
    }

    // Closing the client is enough to remove the user row; the wait on LiveSessions lets the
    // server finish ending the session before the row is counted.
    void sessionRowEndsWithTheConnection()
    {
        QVERIFY(!Call(QStringLiteral("IncluiSessaoUsuario"),
                      {TWireValue::FromInt32(8), Text(QStringLiteral("ombril.exe"))})
                     .Failed);
        auto db = m_fixture->OpenDatabase();
        QCOMPARE(DbValue(*db, QStringLiteral(
                                  "select count(*) from GER_SESSAO_USUARIO where USUARIO = 8")),
                 QVariant(qint64(1)));
        m_channel->Close();
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 0; }));
        QCOMPARE(DbValue(*db, QStringLiteral(
                                  "select count(*) from GER_SESSAO_USUARIO where USUARIO = 8")),
                 QVariant(qint64(0)));
    }

    // The count is read right after Stop with no wait, so the row must already be removed when
    // Stop returns.
    void sessionRowEndsWhenTheServerStops()
    {
        // Stopping interrupts the sessions' statements; the user's session
        // row is still removed as each session ends.
        QVERIFY(!Call(QStringLiteral("IncluiSessaoUsuario"),
                      {TWireValue::FromInt32(8), Text(QStringLiteral("ombril.exe"))})
                     .Failed);
        auto db = m_fixture->OpenDatabase();
        const QString count =
            QStringLiteral("select count(*) from GER_SESSAO_USUARIO where USUARIO = 8");
        QCOMPARE(DbValue(*db, count), QVariant(qint64(1)));
        m_fixture->Stop();
        QCOMPARE(DbValue(*db, count), QVariant(qint64(0)));
    }

    // Only statements run while the monitor is on are written. The newline and repeated spaces of
    // the first update come out as single spaces after a " -  " prefix, and the 'fora' update
    // after switching off is absent.
    void monitorWritesTheSessionsStatements()
    {
        QVERIFY(!Call(QStringLiteral("HabilitaMonitor"), {True()}).Failed);
        QVERIFY(Dml(*m_channel,
                    QStringLiteral("update T_TESTE\n   set NOME = 'monitorado'  where ID = 2")));
        QVERIFY(!Call(QStringLiteral("HabilitaMonitor"), {False()}).Failed);
        QVERIFY(Dml(*m_channel, QStringLiteral("update T_TESTE set NOME = 'fora' where ID = 2")));

        // One folder of the session's own beside the database, with the
        // file of session 1 (the fixture's first connection) in it.
        const QStringList folders = TraceFolders();
        // Exactly one trace folder exists for this one session, and the file inside it is named
        // after session number 1.
        QCOMPARE(folders.size(), 1);
        QFile file(QDir(folders.first()).filePath(QStringLiteral("monitor_1.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(
                     QStringLiteral(" -  update T_TESTE set NOME = 'monitorado' where ID = 2")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("fora")));

        // Asking by the session's own number and by an empty ID return the same text as the file,
        // with a true result.
        for (const QString &id : {QStringLiteral("1"), QString()}) {
            const TWireMethodAnswer shown = MostraMonitor(*m_channel, id);
            QVERIFY2(!shown.Failed, qPrintable(shown.ErrorText));
            QCOMPARE(QString::fromUtf8(shown.Values[1].AsStream()), text);
            QCOMPARE(shown.Values[2], True());
        }
        // A path-like ID and an unknown number both fail with the same "não é desta sessão"
        // refusal.
        for (const QString &id : {QStringLiteral("../1"), QStringLiteral("42")}) {
            const TWireMethodAnswer other = MostraMonitor(*m_channel, id);
            QVERIFY(other.Failed);
            QVERIFY2(other.ErrorText.contains(QStringLiteral("não é desta sessão")),
                     qPrintable(other.ErrorText));
        }
    }

    // Two sessions trace at once. Each gets its own folder, and each can read only its own trace.
    void monitorAnswersOnlyTheCallersTrace()
    {
        auto second = m_fixture->Connect(); // session 2
        QVERIFY(!Call(QStringLiteral("HabilitaMonitor"), {True()}).Failed);
        QVERIFY(!CallConexao(*second, QStringLiteral("HabilitaMonitor"), {True()}).Failed);
        QVERIFY(Dml(*m_channel, QStringLiteral("update T_TESTE set NOME = 'da um' where ID = 1")));
        QVERIFY(Dml(*second, QStringLiteral("update T_TESTE set NOME = 'da dois' where ID = 2")));

        const QStringList folders = TraceFolders();
        QCOMPARE(folders.size(), 2);
        // Names no session can work out from another's or from its number.
        for (const QString &f : folders) {
            // Static, so the pattern is compiled once across loop passes. It requires "monitor-"
            // followed by exactly 32 lowercase hex digits.
            static const QRegularExpression random(QStringLiteral("^monitor-[0-9a-f]{32}$"));
            QVERIFY2(random.match(QFileInfo(f).fileName()).hasMatch(), qPrintable(f));
            // Folders are owner-only (read, write, search), so other local users cannot list them.
            QCOMPARE(Mode(f), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY(QFileInfo(folders[0]).fileName() != QFileInfo(folders[1]).fileName());

        const TWireMethodAnswer own = MostraMonitor(*m_channel, QString());
        QVERIFY2(!own.Failed, qPrintable(own.ErrorText));
        const QString ownText = QString::fromUtf8(own.Values[1].AsStream());
        QVERIFY(ownText.contains(QStringLiteral("da um")));
        QVERIFY(!ownText.contains(QStringLiteral("da dois")));
        // Session 2 may ask for its trace by its own number.
        const TWireMethodAnswer secondOwn = MostraMonitor(*second, QStringLiteral("2"));
        QVERIFY2(!secondOwn.Failed, qPrintable(secondOwn.ErrorText));
        QVERIFY(QString::fromUtf8(secondOwn.Values[1].AsStream()).contains(u"da dois"_qs));

        // Asking for the other session's trace by its number gets nothing
        // of it.
        const TWireMethodAnswer theirs = MostraMonitor(*m_channel, QStringLiteral("2"));
        QVERIFY(theirs.Failed);
        QVERIFY(!theirs.ErrorText.contains(QStringLiteral("da dois")));
        const TWireMethodAnswer mine = MostraMonitor(*second, QStringLiteral("1"));
        QVERIFY(mine.Failed);
        QVERIFY(!mine.ErrorText.contains(QStringLiteral("da um")));
    }

    void traceGoesWithItsSessionUnlessKept_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("default: removed") << false;
        QTest::newRow("operator keeps traces") << true;
    }
    // The server is stopped and restarted so the changed KeepTraces takes effect before a new
    // session traces anything.
    void traceGoesWithItsSessionUnlessKept()
    {
        QFETCH(bool, keep);
        m_channel.reset();
        m_fixture->Stop();
        // Assigning through Options() changes the fixture's own options, which the restart below
        // relies on.
        m_fixture->Options().KeepTraces = keep;
        QVERIFY(m_fixture->Start());
        m_channel = m_fixture->Connect();
        QVERIFY(!Call(QStringLiteral("HabilitaMonitor"), {True()}).Failed);
        QVERIFY(Dml(*m_channel, QStringLiteral("update T_TESTE set NOME = 'x' where ID = 1")));
        const QStringList folders = TraceFolders();
        QCOMPARE(folders.size(), 1);
        const QString file = QDir(folders.first()).filePath(QStringLiteral("monitor_1.txt"));
        // The trace file itself is owner read and write only.
        QCOMPARE(Mode(file), QFile::ReadOwner | QFile::WriteOwner);

        m_channel.reset(); // the client leaves
        // When traces are kept, the file survives the session's end, which is awaited through
        // LiveSessions. Otherwise the folder must disappear once the client has gone.
        if (keep) {
            QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 0; }));
            QVERIFY(QFile::exists(file));
        } else {
            QVERIFY(WaitFor([&] { return TraceFolders().isEmpty(); }));
        }
    }

    // Statements that name one of the secret columns reach neither the trace nor the server log
    // with their literal values. Every quoted and numeric literal becomes *****, not only the
    // secret ones.
    void monitorMasksSecretValues()
    {
        // Seeded into the already running database; the new table is used by this test alone.
        QVERIFY(m_fixture->Seed(QStringLiteral(
            "create table T_CRED (ID integer primary key, SENHA varchar(20), ACCESS_TOKEN "
            "varchar(20), CHAVE_PRIVADA varchar(20), NOME varchar(20))")));
        QVERIFY(!Call(QStringLiteral("HabilitaMonitor"), {True()}).Failed);
        QVERIFY(Dml(*m_channel,
                    QStringLiteral("insert into T_CRED (ID, SENHA, ACCESS_TOKEN, CHAVE_PRIVADA, "
                                   "NOME) values (1, 'seg-1', 'seg-2', 'seg-3', 'visivel')")));
        QVERIFY(Dml(*m_channel, QStringLiteral("update T_CRED set ACCESS_TOKEN = 'seg-4', "
                                               "NOME = 'aberto' where SENHA = 'seg-5'")));
        // No row matches 'seg-6', so the answer is empty text; the call only has to put the
        // statement in the trace.
        QCOMPARE(Result(Call(QStringLiteral("ExecutaSQLString"),
                             {Text(QStringLiteral(
                                 "select NOME from T_CRED where 'seg-6' = CHAVE_PRIVADA"))})),
                 Text(QString()));
        const TWireMethodAnswer shown = MostraMonitor(*m_channel, QString());
        QVERIFY2(!shown.Failed, qPrintable(shown.ErrorText));
        const QString text = QString::fromUtf8(shown.Values[1].AsStream());
        QVERIFY2(!text.contains(QStringLiteral("seg-")), qPrintable(text));
        // A statement that names a secret column keeps none of its literals.
        QVERIFY2(
            text.contains(QStringLiteral("values (*****, '*****', '*****', '*****', '*****')")),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("set ACCESS_TOKEN = '*****', NOME = '*****' where "
                                             "SENHA = '*****'")));
        QVERIFY(text.contains(QStringLiteral("where '*****' = CHAVE_PRIVADA")));
        // No server log line written so far may contain any seeded secret value.
        for (const QString &line : m_fixture->LogLines())
            QVERIFY2(!line.contains(QStringLiteral("seg-")), qPrintable(line));
        // A log line that quotes a call or a statement is masked the same way.
        ServerLog(QStringLiteral("sessão 1: TAplicacaoServer.SetSenhaGWM('seg-7') e "
                                 "update T_CRED set SENHA = 'seg-8'"));
        const QString logged = m_fixture->LogLines().last();
        QVERIFY2(logged.endsWith(QStringLiteral("sessão 1: TAplicacaoServer.SetSenhaGWM('*****') "
                                                "e update T_CRED set SENHA = '*****'")),
                 qPrintable(logged));
    }

    // GravaBanco takes one JSON text with the table name, an action and a list of rows. Table and
    // field names match regardless of case, and fields may come in any order. Row ID 1 exists and
    // is updated; ID 4 does not and is inserted. Dates are accepted as ISO date or date-time.
    void gravaBancoWritesRowsByName()
    {
        const QString json = QStringLiteral(
            R"({"tabela":"t_teste","acao":"A","dataset":[
                 {"VALOR": 7.25, "ID": 1, "NOME": "Um alterado", "DATA": "2024-01-31"},
                 {"nome": "Quatro", "id": 4, "data": "2024-02-29 13:45:07"}]})");
        const TWireMethodAnswer a = Call(QStringLiteral("GravaBanco"), {Text(json)});
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        auto db = m_fixture->OpenDatabase();
        QCOMPARE(DbValue(*db, QStringLiteral("select NOME from T_TESTE where ID = 1")),
                 QVariant(QStringLiteral("Um alterado")));
        QCOMPARE(DbValue(*db, QStringLiteral("select VALOR from T_TESTE where ID = 1")),
                 QVariant(7.25));
        QCOMPARE(DbValue(*db, QStringLiteral("select DATA from T_TESTE where ID = 1")),
                 QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))));
        QCOMPARE(DbValue(*db, QStringLiteral("select NOME from T_TESTE where ID = 4")),
                 QVariant(QStringLiteral("Quatro")));
        QCOMPARE(DbValue(*db, QStringLiteral("select TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS') from "
                                             "T_TESTE where ID = 4")),
                 QVariant(QStringLiteral("29/02/2024 13:45:07")));
        // The seeded two rows plus the new ID 4; the update added none.
        QCOMPARE(Count(), 3);
    }

    // Each call returns the error text, or an empty string on success, so a failure shows in the
    // comparison.
    void gravaBancoKeysAndDeletes()
    {
        const auto grava = [&](const QString &json) {
            const TWireMethodAnswer a = Call(QStringLiteral("GravaBanco"), {Text(json)});
            return a.Failed ? a.ErrorText : QString();
        };
        // The key list names the columns that find the row.
        QCOMPARE(grava(QStringLiteral(
                     R"({"tabela":"T_PAR","where":"A, B","dataset":[{"A":1,"B":"x","X":"um"}]})")),
                 QString());
        QCOMPARE(grava(QStringLiteral(
                     R"({"tabela":"T_PAR","where":"A B","dataset":[{"A":1,"B":"x","X":"dois"}]})")),
                 QString());
        auto db = m_fixture->OpenDatabase();
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from T_PAR")), QVariant(qint64(1)));
        QCOMPARE(DbValue(*db, QStringLiteral("select X from T_PAR")),
                 QVariant(QStringLiteral("dois")));
        // Without a key list the primary key does.
        QCOMPARE(
            grava(QStringLiteral(R"({"tabela":"T_PAR","dataset":[{"A":1,"B":"x","X":"três"}]})")),
            QString());
        QCOMPARE(DbValue(*db, QStringLiteral("select X from T_PAR")),
                 QVariant(QStringLiteral("três")));
        // "E" deletes the row found, and a row not found changes nothing.
        QCOMPARE(
            grava(QStringLiteral(R"({"tabela":"T_PAR","acao":"E","dataset":[{"A":1,"B":"y"}]})")),
            QString());
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from T_PAR")), QVariant(qint64(1)));
        QCOMPARE(
            grava(QStringLiteral(R"({"tabela":"T_PAR","acao":"E","dataset":[{"A":1,"B":"x"}]})")),
            QString());
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from T_PAR")), QVariant(qint64(0)));
    }

    // Each malformed message must fail with an error containing the given word. A table or field
    // name carrying SQL is refused as a name that does not exist.
    void gravaBancoRefusals_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << "{tabela"
                                  << "JSON";
        QTest::newRow("no table") << R"({"dataset":[]})"
                                  << "tabela";
        QTest::newRow("no rows") << R"({"tabela":"T_TESTE"})"
                                 << "dataset";
        QTest::newRow("unknown table") << R"({"tabela":"T_NADA","dataset":[{"ID":1}]})"
                                       << "T_NADA";
        QTest::newRow("table name with SQL")
            << R"({"tabela":"T_TESTE; drop table T_PAR","dataset":[{"ID":1}]})"
            << "não existe";
        QTest::newRow("unknown field, after a good row")
            << R"({"tabela":"T_TESTE","dataset":[{"ID":50},{"ID":51,"NADA":1}]})"
            << "NADA";
        QTest::newRow("field name with SQL")
            << R"({"tabela":"T_TESTE","dataset":[{"ID":52,"NOME = 'x' --":1}]})"
            << "não existe";
        QTest::newRow("date that is not one")
            << R"({"tabela":"T_TESTE","dataset":[{"ID":53,"DATA":"31/01/2024"}]})"
            << "data";
        QTest::newRow("row that is not an object")
            << R"({"tabela":"T_TESTE","dataset":[{"ID":54},7]})"
            << "objeto";
    }
    // After every refusal, T_TESTE still has its seeded 2 rows and T_PAR none. That holds even
    // when a good row (ID 50, 52, 53 or 54) came before the bad one, so a message is written
    // entirely or not at all.
    void gravaBancoRefusals()
    {
        QFETCH(QString, json);
        QFETCH(QString, reason);
        const TWireMethodAnswer a = Call(QStringLiteral("GravaBanco"), {Text(json)});
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(reason), qPrintable(a.ErrorText));
        // Nothing of the message stays, and the other table is whole.
        QCOMPARE(Count(), 2);
        auto db = m_fixture->OpenDatabase();
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from T_PAR")), QVariant(qint64(0)));
    }

    // Inside an open transaction, a failed message undoes only its own rows. ID 61 is dropped with
    // the message, while the earlier ID 60 and the later ID 63 remain, giving the session's count
    // of 2.
    void gravaBancoJoinsTheSessionsTransaction()
    {
        QCOMPARE(Result(Call(QStringLiteral("IniciaTransacao"))), True());
        QVERIFY(Dml(*m_channel, QStringLiteral("insert into T_TESTE (ID) values (60)")));
        // A failed message undoes only its own rows.
        QVERIFY(Call(QStringLiteral("GravaBanco"),
                     {Text(QStringLiteral(
                         R"({"tabela":"T_TESTE","dataset":[{"ID":61},{"ID":62,"X":0}]})"))})
                    .Failed);
        QVERIFY(!Call(QStringLiteral("GravaBanco"),
                      {Text(QStringLiteral(R"({"tabela":"T_TESTE","dataset":[{"ID":63}]})"))})
                     .Failed);
        QCOMPARE(
            SqlInteger(*m_channel, QStringLiteral("select count(*) from T_TESTE where ID >= 60")),
            2);
        // GravaBanco leaves the session's transaction open, and the rollback removes all three
        // rows, including those written through GravaBanco.
        QCOMPARE(Result(Call(QStringLiteral("EmTransacao"))), True());
        QCOMPARE(Result(Call(QStringLiteral("RollbackTransacao"))), True());
        QCOMPARE(Count(QStringLiteral("where ID >= 60")), 0);
    }
};

OMBRIL_TEST(TestConexaoServer)
#include "tst_ConexaoServer.moc"
