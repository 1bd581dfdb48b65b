/*
 * Each test slot gets a fresh TConexaoTeste whose database holds only the two seeded T_CLIENTE
 * rows. dm borrows that fixture's module, and the fixture still owns it. Most slots call the
 * module's methods and check the results with count and select queries through the same module. A
 * second session comes from NovaConexao to compare isolation. Stopping the fixture's server shows
 * how channel failure surfaces. The last slots drive TSQLDataSetVorn, both through the server
 * session and on a local SQLite file.
 */
#include "ConexaoTeste.h"
#include "EDatabaseError.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TestRegistry.h"
#include "WireError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Statements, scalar queries, transactions and the session's error text of
// the connection module, on a real server over a real database.

namespace
{

// Seeds two rows whose VALOR sum is 10.5 + 20 = 30.5, so every slot starts with a count of 2 and
// can derive later totals from these values.
const char *const kSeed = R"(
CREATE TABLE T_CLIENTE (
    ID     NUMBER(5)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    OBS    CLOB,
    CONSTRAINT PK_T_CLIENTE PRIMARY KEY (ID)
);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (1, 'Ana', 10.5);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (2, 'Bruno', 20);
)";

} // namespace

class TestdmConexaoTransacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TConexaoTeste> t;
    // Points into t->conexao and owns nothing; it is only valid between init and cleanup.
    TdmConexao *dm = nullptr;

    // Counts the rows of T_CLIENTE through the given module, which is 2 right after seeding.
    int Clientes(TdmConexao *c) { return c->ExecutaSQLInteger("select count(*) from T_CLIENTE"); }

private slots:
    // Builds a new fixture per slot so inserts, deletes and open transactions from one slot never
    // reach the next.
    void init()
    {
        t = std::make_unique<TConexaoTeste>();
        // If seeding fails, QVERIFY returns here and dm stays null, so the slot is skipped rather
        // than run on a half-built database.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        dm = t->conexao.get();
    }
    void cleanup()
    {
        // Cleared before the reset because the module dm points to is destroyed together with t.
        dm = nullptr;
        t.reset();
    }

    void conectaBancoFillsItsVarSlots()
    {
        // banco starts as "x" so the comparison below proves ConectaBanco overwrites it rather
        // than leaving the caller's value.
        QString banco = QStringLiteral("x"), driver, base, espelho;
        QVERIFY(dm->ConectaBanco(true, banco, driver, base, espelho));
        // The server runs the client's statements in the Oracle dialect.
        QCOMPARE(banco, QStringLiteral("ORACLE"));
        QVERIFY(!driver.isEmpty());
        QVERIFY(!base.isEmpty());
        QCOMPARE(dmConexao, dm); // the first module is the global one
    }

    // The statement doubles the quote inside 'Cé''u', and reading the name back gives Cé'u. The
    // sum 37.75 is 10.5 + 20 + 7.25 over the three rows.
    void statementsAndScalarQueries()
    {
        QVERIFY(
            dm->ExecutaDML("insert into T_CLIENTE (ID, NOME, VALOR) values (3, 'Cé''u', 7.25)"));
        QCOMPARE(Clientes(dm), 3);
        QCOMPARE(dm->ExecutaSQLString("select NOME from T_CLIENTE where ID = 3"),
                 QStringLiteral("Cé'u"));
        QCOMPARE(dm->ExecutaSQLFloat("select sum(VALOR) from T_CLIENTE"), 37.75);
        QVERIFY(dm->ExecutaDireto("update T_CLIENTE set VALOR = 0 where ID = 3"));
        QCOMPARE(dm->ExecutaSQLFloat("select VALOR from T_CLIENTE where ID = 3"), 0.0);
        // No row.
        QCOMPARE(dm->ExecutaSQLInteger("select ID from T_CLIENTE where ID = 99"), -1);
        QCOMPARE(dm->ExecutaSQLString("select NOME from T_CLIENTE where ID = 99"), QString());
    }

    // ExecutaDML reports a database refusal by returning false. The refusal's text stays readable
    // until another failure or SetMensagemErro replaces it.
    void serverSideFalseLeavesItsTextForGetMensagemErro()
    {
        QVERIFY(!dm->ExecutaDML("insert into T_NAO_EXISTE (A) values (1)"));
        const QString erro = dm->GetMensagemErro();
        QVERIFY2(erro.contains(QLatin1String("T_NAO_EXISTE"), Qt::CaseInsensitive),
                 qPrintable(erro));
        // A key violation is the database's refusal too.
        QVERIFY(!dm->ExecutaDML("insert into T_CLIENTE (ID, NOME) values (1, 'Outra')"));
        // The key-violation text differs from the missing-table text, so each failure replaces the
        // stored message rather than appending to it.
        QVERIFY(dm->GetMensagemErro() != erro);
        // SetMensagemErro replaces the text.
        dm->SetMensagemErro(QStringLiteral("texto do cliente"));
        QCOMPARE(dm->GetMensagemErro(), QStringLiteral("texto do cliente"));
    }

    // Inside the transaction, inserting ID 10 and deleting ID 1 keeps the count at 2. After the
    // rollback only ID 1 of the pair exists again, so the filtered count is 1.
    void rollbackUndoesAndCommitKeeps()
    {
        QVERIFY(!dm->EmTransacao());
        QVERIFY(dm->IniciaTransacao());
        QVERIFY(dm->EmTransacao());
        QVERIFY(dm->ExecutaDML("insert into T_CLIENTE (ID, NOME) values (10, 'Dez')"));
        QVERIFY(dm->ExecutaDML("delete from T_CLIENTE where ID = 1"));
        QCOMPARE(Clientes(dm), 2);
        QVERIFY(dm->RollbackTransacao());
        QVERIFY(!dm->EmTransacao());
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_CLIENTE where ID in (1, 10)"), 1);
        QCOMPARE(dm->ExecutaSQLString("select NOME from T_CLIENTE where ID = 1"),
                 QStringLiteral("Ana"));

        QVERIFY(dm->IniciaTransacao());
        QVERIFY(dm->ExecutaDML("insert into T_CLIENTE (ID, NOME) values (11, 'Onze')"));
        // After the commit no transaction is open, and the row for ID 11 is still visible in
        // autocommit mode.
        QVERIFY(dm->ComitaTransacao());
        QVERIFY(!dm->EmTransacao());
        QCOMPARE(dm->ExecutaSQLString("select NOME from T_CLIENTE where ID = 11"),
                 QStringLiteral("Onze"));
    }

    void twoSessionsKeepSeparateTransactionsAndErrorTexts()
    {
        // NovaConexao opens an independent session on the same database, which the caller owns.
        std::unique_ptr<TdmConexao> outra = t->NovaConexao();
        QVERIFY(outra);
        QCOMPARE(dmConexao, dm); // a second module does not take the global

        QVERIFY(dm->IniciaTransacao());
        QVERIFY(dm->ExecutaDML("update T_CLIENTE set NOME = 'Mudado' where ID = 2"));
        QVERIFY(dm->EmTransacao());
        QVERIFY(!outra->EmTransacao());
        // The other session reads the committed row, not the pending change.
        QCOMPARE(outra->ExecutaSQLString("select NOME from T_CLIENTE where ID = 2"),
                 QStringLiteral("Bruno"));

        // Each session keeps its own error text, so a failure in one does not overwrite the
        // message read from the other.
        QVERIFY(!dm->ExecutaDML("insert into T_A (X) values (1)"));
        QVERIFY(!outra->ExecutaDML("insert into T_B (X) values (1)"));
        QVERIFY(dm->GetMensagemErro().contains(QLatin1String("T_A")));
        QVERIFY(outra->GetMensagemErro().contains(QLatin1String("T_B")));
        QVERIFY(!outra->GetMensagemErro().contains(QLatin1String("T_A")));

        // Only after the commit does the other session see the changed name.
        QVERIFY(dm->ComitaTransacao());
        QCOMPARE(outra->ExecutaSQLString("select NOME from T_CLIENTE where ID = 2"),
                 QStringLiteral("Mudado"));
    }

    void tratarTransacao_data()
    {
        QTest::addColumn<bool>("abreAntes");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("emTransacao");
        QTest::addColumn<bool>("abertaDepois");
        QTest::addColumn<int>("clientesDepois"); // after a row was inserted in between

        // Starting: the insert that follows belongs to the new transaction,
        // which the test leaves open.
        QTest::newRow("I inicia") << false << "I" << false << true << 3;
        QTest::newRow("I já em transação") << false << "I" << true << false << 3;
        QTest::newRow("C comita") << true << "C" << false << false << 3;
        QTest::newRow("C já em transação não faz nada") << true << "C" << true << true << 3;
        QTest::newRow("R desfaz") << true << "R" << false << false << 2;
        QTest::newRow("R já em transação não faz nada") << true << "R" << true << true << 3;
        QTest::newRow("outra letra") << true << "X" << false << true << 3;
        QTest::newRow("minúscula") << true << "c" << false << true << 3;
    }
    void tratarTransacao()
    {
        QFETCH(bool, abreAntes);
        QFETCH(QString, tipo);
        QFETCH(bool, emTransacao);
        QFETCH(bool, abertaDepois);
        QFETCH(int, clientesDepois);

        // Where the insert goes depends on the row. For closing letters it runs inside the
        // already-open transaction, and for "I" it runs after TratarTransacao, so the count shows
        // whether the letter committed, rolled back or began.
        if (abreAntes) {
            QVERIFY(dm->IniciaTransacao());
            QVERIFY(dm->ExecutaDML("insert into T_CLIENTE (ID) values (50)"));
            dm->TratarTransacao(tipo, emTransacao);
        } else {
            dm->TratarTransacao(tipo, emTransacao);
            QVERIFY(dm->ExecutaDML("insert into T_CLIENTE (ID) values (50)"));
        }
        QCOMPARE(dm->EmTransacao(), abertaDepois);
        QCOMPARE(Clientes(dm), clientesDepois);
    }

    void channelFailureRaisesAnException()
    {
        // With the server stopped, the failure comes from the channel rather than the database. So
        // it arrives as an EWireError instead of a false return.
        t->servidor->Stop();
        bool lancou = false;
        try {
            dm->ExecutaDML("delete from T_CLIENTE");
        } catch (const EWireError &) {
            lancou = true;
        }
        QVERIFY(lancou);
        // After the channel failure the connection reports itself closed, and even reading the
        // error text throws.
        QVERIFY(!dm->SQLConnection->Connected());
        QVERIFY_THROWS_EXCEPTION(EWireError, dm->GetMensagemErro());
    }

    void methodTheServerDoesNotServeRaisesAndKeepsTheCommand()
    {
        // The server cannot hand a connection object to a client.
        try {
            // The first call checks that the TDBXError carries a message. The second shows the
            // same command object raises again instead of being left unusable.
            dm->xPbConexaoSC->SQLConnection();
            QFAIL("no exception");
        } catch (const TDBXError &e) {
            QVERIFY(!e.Message().isEmpty());
        }
        QVERIFY_THROWS_EXCEPTION(TDBXError, dm->xPbConexaoSC->SQLConnection());
        QVERIFY(dm->ExecutaDML("delete from T_CLIENTE where ID = 2")); // the session goes on
    }

    void userSessionRowCarriesTheProgramFileName()
    {
        // Adds a GER_SESSAO_USUARIO row for user 5. The returned id is a double and is cast to
        // qint64 so that arg prints it without a fractional part.
        dm->IncluiSessaoUsuario(5);
        const double id = dm->RetornaIDSessaoUsuario();
        QVERIFY(id > 0);
        const QString sql =
            QStringLiteral("select NOME_APLICATIVO from GER_SESSAO_USUARIO where ID = %1 and "
                           "USUARIO = 5")
                .arg(qint64(id));
        // The file name of the running program, without its folder.
        QCOMPARE(dm->ExecutaSQLString(sql),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // Removing the active session deletes that row, so the count by id drops to 0.
        dm->RemoveSessaoAtiva();
        QCOMPARE(dm->ExecutaSQLInteger(
                     QStringLiteral("select count(*) from GER_SESSAO_USUARIO where ID = %1")
                         .arg(qint64(id))),
                 0);
    }

    void monitorTraceComesBackAsAStream()
    {
        // The monitor has to be enabled before the update for the update's text to appear in the
        // trace read afterwards.
        dm->HabilitaMonitor(true);
        QVERIFY(dm->ExecutaDML("update T_CLIENTE set VALOR = 99 where ID = 1"));
        QIODevice *trace = nullptr;
        QVERIFY(dm->xPbConexaoSC->MostraMonitor(QStringLiteral("1"), trace));
        QVERIFY(trace);
        // QPointer tracks the first stream so the second MostraMonitor call can be shown to delete
        // it.
        QPointer<QIODevice> guardado = trace;
        const QByteArray bytes = trace->readAll();
        QVERIFY2(bytes.contains("VALOR = 99"), bytes.constData());
        // The stream belongs to the command until the method runs again.
        QVERIFY(dm->xPbConexaoSC->MostraMonitor(QStringLiteral("1"), trace));
        QVERIFY(guardado.isNull());
        dm->HabilitaMonitor(false);
    }

    void largeValuesCrossCompressedAndEnciphered()
    {
        // Well above the compression threshold, in both directions.
        QString grande;
        // Each piece is 12 or 13 characters long, so 20000 pieces give at least 240000 characters,
        // beyond the 200000 checked next.
        for (int i = 0; i < 20000; ++i)
            grande += QStringLiteral("linha %1 ção;").arg(i % 37);
        QVERIFY(grande.size() > 200000);
        // A text column without a declared length: the server keeps
        // VARCHAR2 columns within theirs.
        QVERIFY(dm->ExecutaDML(QStringLiteral("update T_CLIENTE set OBS = ") + QuotedStr(grande) +
                               QStringLiteral(" where ID = 1")));
        QCOMPARE(dm->ExecutaSQLString("select OBS from T_CLIENTE where ID = 1"), grande);
    }

    void sqlDataSetVornExecutesOnTheServer()
    {
        // A new dataset reports tClientServer. Only after it is bound to the session's connection
        // and switched to tDataSnap do its statements go through the server.
        TSQLDataSetVorn sds;
        QCOMPARE(sds.Tecnologia(), tClientServer); // a new one runs direct until bound
        sds.SetSQLConnection(dm->SQLConnection);
        sds.SetTecnologia(tDataSnap);

        sds.SetCommandText("insert into T_CLIENTE (ID, NOME) values (20, 'Vinte')");
        QVERIFY(sds.ExecSQL());
        sds.SetCommandText("insert into T_CLIENTE (ID, NOME) values (21, 'Vinte e um')");
        QVERIFY(sds.ExecSQL()); // a second execution makes a proxy of its own again
        QCOMPARE(Clientes(dm), 4);

        // It belongs to the session's open transaction.
        QVERIFY(dm->IniciaTransacao());
        sds.SetCommandText("delete from T_CLIENTE where ID = 20");
        QVERIFY(sds.ExecSQL());
        QVERIFY(dm->RollbackTransacao());
        QCOMPARE(Clientes(dm), 4);

        // ID 1 already exists, so the key violation raises EDatabaseError, and its message equals
        // the session's stored error text.
        sds.SetCommandText("insert into T_CLIENTE (ID) values (1)");
        QString texto;
        try {
            sds.ExecSQL();
            QFAIL("no exception");
        } catch (const EDatabaseError &e) {
            texto = e.Message();
        }
        QVERIFY(!texto.isEmpty());
        QCOMPARE(texto, dm->GetMensagemErro());
    }

    // All three attempts raise TDBXError: first with no connection, then with a module's
    // connection that is closed, and finally after that module's destruction has cleared the
    // dataset's pointer. The unchanged count of 2 shows no delete reached the server.
    void sqlDataSetVornWithoutAnOpenConnectionRaises()
    {
        TSQLDataSetVorn sds;
        sds.SetTecnologia(tDataSnap);
        sds.SetCommandText("delete from T_CLIENTE");
        QVERIFY_THROWS_EXCEPTION(TDBXError, sds.ExecSQL()); // no connection at all
        {
            TdmConexao fechado;
            sds.SetSQLConnection(fechado.SQLConnection);
            QVERIFY_THROWS_EXCEPTION(TDBXError, sds.ExecSQL()); // not open
        }
        // The connection went away with its module.
        QVERIFY(sds.SQLConnection() == nullptr);
        QVERIFY_THROWS_EXCEPTION(TDBXError, sds.ExecSQL());
        QCOMPARE(Clientes(dm), 2);
    }

    // Runs on a SQLite file in a temporary folder, so the dataset works without any server.
    void sqlDataSetVornRunsOnADirectConnection()
    {
        QTemporaryDir dir;
        TSQLiteConnection direta;
        direta.SetDatabase(dir.filePath(QStringLiteral("direta.db")));
        direta.Open();
        direta.ExecuteDirect(QStringLiteral("create table T (A integer primary key, B text)"));

        TSQLDataSetVorn sds;
        sds.SetSQLConnection(&direta);
        sds.SetCommandText("insert into T (A, B) values (1, 'um')");
        QVERIFY(sds.ExecSQL(true));
        sds.SetCommandText("insert into T (A, B) values (2, 'dois')");
        QVERIFY(sds.ExecSQL());
        // Rewriting every row reports 2 affected rows, proving both inserts ran.
        QCOMPARE(direta.Execute(QStringLiteral("update T set B = B"), nullptr), 2);

        // The database's refusal passes unchanged, and the statement dataset
        // of the execution is gone either way.
        bool lancou = false;
        try {
            // Repeats the insert of A = 2, which breaks the primary key. The SQLite message naming
            // UNIQUE comes through unchanged.
            sds.ExecSQL();
        } catch (const EDatabaseError &e) {
            lancou = e.Message().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
        }
        QVERIFY(lancou);
        QVERIFY(sds.findChildren<TSQLDataSet *>().isEmpty());
    }
};

OMBRIL_TEST(TestdmConexaoTransacao)
#include "tst_dmConexaoTransacao.moc"
