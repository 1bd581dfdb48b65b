#include "ConexaoTeste.h"
#include "TestRegistry.h"

// A statement a foreign key refuses, sent through the connection module to a
// real server: the error text the session keeps names the table and the
// columns whose reference is missing, and the refusal leaves the session's
// transaction and its limits as they were.

namespace
{

const char *const kSeed = R"(
CREATE TABLE T_TIPO (
    TIPO  VARCHAR2(5)  NOT NULL,
    CONSTRAINT PK_T_TIPO PRIMARY KEY (TIPO)
);
CREATE TABLE T_PAI (
    A  NUMBER(5)    NOT NULL,
    B  VARCHAR2(5)  NOT NULL,
    CONSTRAINT PK_T_PAI PRIMARY KEY (A, B)
);
CREATE TABLE T_FILHO (
    ID    NUMBER(5)  NOT NULL,
    A     NUMBER(5),
    B     VARCHAR2(5),
    TIPO  VARCHAR2(5),
    CONSTRAINT PK_T_FILHO PRIMARY KEY (ID),
    CONSTRAINT FK_T_FILHO_PAI FOREIGN KEY (A, B) REFERENCES T_PAI (A, B),
    CONSTRAINT FK_T_FILHO_TIPO FOREIGN KEY (TIPO) REFERENCES T_TIPO
);
INSERT INTO T_TIPO (TIPO) VALUES ('X');
INSERT INTO T_PAI (A, B) VALUES (1, 'a');
INSERT INTO T_PAI (A, B) VALUES (2, 'b');
INSERT INTO T_FILHO (ID, A, B, TIPO) VALUES (1, 1, 'a', 'X');
-- A row that broke its type's key before any statement of the test: no
-- statement of the test is to blame for it.
PRAGMA foreign_keys = OFF;
INSERT INTO T_FILHO (ID, A, B, TIPO) VALUES (9, 2, 'b', 'W');
PRAGMA foreign_keys = ON;
)";

const QString kFalhou = QStringLiteral("FOREIGN KEY constraint failed: ");
const QString kPai =
    QStringLiteral("T_FILHO (A, B) não encontra a linha a que se refere em T_PAI (A, B)");
const QString kTipo =
    QStringLiteral("T_FILHO (TIPO) não encontra a linha a que se refere em T_TIPO (TIPO)");

} // namespace

class TestChaveEstrangeira : public QObject
{
    Q_OBJECT
    std::unique_ptr<TConexaoTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TConexaoTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
    }
    void cleanup() { t.reset(); }

    void theRefusalNamesTheMissingReference_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("emTransacao");
        QTest::newRow("insert without its parent")
            << "insert into T_FILHO (ID, A, B, TIPO) values (2, 3, 'c', 'X')" << kFalhou + kPai
            << false;
        QTest::newRow("insert without its parent, in a transaction")
            << "insert into T_FILHO (ID, A, B, TIPO) values (2, 3, 'c', 'X')" << kFalhou + kPai
            << true;
        // A key that names no columns refers to the primary key.
        QTest::newRow("update to a missing type")
            << "update T_FILHO set TIPO = 'Y' where ID = 1" << kFalhou + kTipo << true;
        QTest::newRow("both keys at once")
            << "update T_FILHO set TIPO = 'Y', B = 'q' where ID = 1"
            << kFalhou + kPai + QStringLiteral("; ") + kTipo << false;
        // The parent taken away or rekeyed from under its child.
        QTest::newRow("parent deleted")
            << "delete from T_PAI where A = 1" << kFalhou + kPai << true;
        QTest::newRow("parent rekeyed")
            << "update T_PAI set B = 'z' where A = 1" << kFalhou + kPai << false;
    }
    void theRefusalNamesTheMissingReference()
    {
        QFETCH(QString, sql);
        QFETCH(QString, mensagem);
        QFETCH(bool, emTransacao);
        TdmConexao *c = t->conexao.get();
        if (emTransacao) {
            QVERIFY(c->IniciaTransacao());
            QVERIFY(c->ExecutaDML(QStringLiteral("insert into T_TIPO (TIPO) values ('Z')")));
        }

        QVERIFY(!c->ExecutaDML(sql));
        QCOMPARE(c->GetMensagemErro(), mensagem);

        // Nothing of the statement stays, the transaction goes on as it was,
        // and the session's limits hold again.
        QCOMPARE(c->EmTransacao(), emTransacao);
        QCOMPARE(c->ExecutaSQLInteger(QStringLiteral("select count(*) from T_TIPO")),
                 emTransacao ? 2 : 1);
        QCOMPARE(
            c->ExecutaSQLString(QStringLiteral("select A || B || TIPO from T_FILHO where ID = 1")),
            QStringLiteral("1aX"));
        QCOMPARE(c->ExecutaSQLInteger(QStringLiteral("select count(*) from T_PAI")), 2);
        QCOMPARE(c->ExecutaSQLInteger(QStringLiteral("select count(*) from T_FILHO")), 2);
        QVERIFY(!c->ExecutaDML(QStringLiteral("PRAGMA defer_foreign_keys = ON")));
        QVERIFY(c->GetMensagemErro().contains(QStringLiteral("PRAGMA defer_foreign_keys")));
        // Still checked at once.
        QVERIFY(!c->ExecutaDML(QStringLiteral("update T_FILHO set TIPO = 'Q' where ID = 1")));
        if (emTransacao) {
            QVERIFY(c->ComitaTransacao());
            QCOMPARE(c->ExecutaSQLInteger(QStringLiteral("select count(*) from T_TIPO")), 2);
        }
    }
};

OMBRIL_TEST(TestChaveEstrangeira)
#include "tst_ChaveEstrangeira.moc"
