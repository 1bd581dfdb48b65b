#include "ConexaoTeste.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// A change log applied to the real server while the database refuses one
// row of it: by the dataset's own provider (ApplyUpdates) and by the
// connection module's ApplyUpdatesMem. Whatever happens, every insert is
// either in the table or still pending in the client, never both and never
// neither; a second apply once the refusal is gone writes each row once.

namespace
{

const char *const kSeed = R"(
CREATE TABLE T_APLICA (
    ID    NUMBER(5)   NOT NULL,
    NOME  VARCHAR2(20),
    CONSTRAINT PK_T_APLICA PRIMARY KEY (ID)
);
)";

// The database refuses the second of the three rows: ROLLBACK ends the
// whole transaction itself, ABORT undoes the statement alone.
QString Gatilho(const QString &forma)
{
    return QStringLiteral("CREATE TRIGGER TR_APLICA BEFORE INSERT ON T_APLICA WHEN NEW.ID = 2 "
                          "BEGIN SELECT RAISE(%1, 'linha 2 recusada'); END;")
        .arg(forma);
}

enum class Caminho { Provedor, Mem };

} // namespace

Q_DECLARE_METATYPE(Caminho)

class TestAplicaDesfeito : public QObject
{
    Q_OBJECT
    std::unique_ptr<TConexaoTeste> t;
    TdmConexao *dm = nullptr;

    int Linhas() { return dm->ExecutaSQLInteger("select count(*) from T_APLICA"); }

    // A dataset over T_APLICA with three inserts pending.
    std::unique_ptr<TClientDataSet> TresInclusoes(Caminho caminho)
    {
        std::unique_ptr<TClientDataSet> cds;
        if (caminho == Caminho::Provedor) {
            cds = std::make_unique<TClientDataSet>();
            cds->SetRemoteServer(dm->DSProviderdmConexao);
            cds->SetProviderName(QStringLiteral("dspAux"));
            cds->SetCommandText(QStringLiteral("select ID, NOME from T_APLICA"));
            cds->Open();
        } else {
            TClientDataSet *lido = nullptr;
            if (!dm->RetornaDataset(lido, QStringLiteral("select ID, NOME from T_APLICA")))
                return nullptr;
            cds.reset(lido);
        }
        for (int id = 1; id <= 3; ++id) {
            cds->Append();
            cds->FieldByName("ID")->SetAsInteger(id);
            cds->FieldByName("NOME")->SetAsString(QStringLiteral("linha %1").arg(id));
            cds->Post();
        }
        return cds;
    }

    void Aplica(Caminho caminho, TClientDataSet *cds, int limite)
    {
        if (caminho == Caminho::Provedor)
            cds->ApplyUpdates(limite);
        else
            dm->ApplyUpdatesMem(cds, QStringLiteral("T_APLICA"), limite, QStringLiteral("ID"));
    }

private slots:
    void init()
    {
        t = std::make_unique<TConexaoTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        dm = t->conexao.get();
    }
    void cleanup()
    {
        dm = nullptr;
        t.reset();
    }

    void refusedRowLeavesClientAndDatabaseInStep_data()
    {
        QTest::addColumn<Caminho>("caminho");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("gravadas");
        QTest::addColumn<int>("pendentes");
        // The database ended the transaction: nothing was written, so
        // nothing counts as saved, whatever the limit.
        for (const int limite : {0, 1, -1}) {
            QTest::addRow("provider, ROLLBACK, limit %d", limite)
                << Caminho::Provedor << "ROLLBACK" << limite << 0 << 3;
            QTest::addRow("ApplyUpdatesMem, ROLLBACK, limit %d", limite)
                << Caminho::Mem << "ROLLBACK" << limite << 0 << 3;
        }
        // One row refused alone: the provider keeps the others within its
        // limit; ApplyUpdatesMem answers one Boolean, so it keeps none.
        QTest::newRow("provider, ABORT, limit 0") << Caminho::Provedor << "ABORT" << 0 << 0 << 3;
        QTest::newRow("provider, ABORT, limit 1") << Caminho::Provedor << "ABORT" << 1 << 2 << 1;
        QTest::newRow("provider, ABORT, limit -1") << Caminho::Provedor << "ABORT" << -1 << 2 << 1;
        for (const int limite : {0, 1, -1})
            QTest::addRow("ApplyUpdatesMem, ABORT, limit %d", limite)
                << Caminho::Mem << "ABORT" << limite << 0 << 3;
    }
    void refusedRowLeavesClientAndDatabaseInStep()
    {
        QFETCH(Caminho, caminho);
        QFETCH(QString, forma);
        QFETCH(int, limite);
        QFETCH(int, gravadas);
        QFETCH(int, pendentes);
        QVERIFY(t->servidor->Seed(Gatilho(forma)));
        const std::unique_ptr<TClientDataSet> cds = TresInclusoes(caminho);
        QVERIFY(cds);

        Aplica(caminho, cds.get(), limite);
        QCOMPARE(Linhas(), gravadas);
        QCOMPARE(cds->ChangeCount(), pendentes);
        QVERIFY(!dm->EmTransacao());

        // Once the database accepts the row, the next apply writes what is
        // pending, each row once.
        QVERIFY(t->servidor->Seed(QStringLiteral("DROP TRIGGER TR_APLICA;")));
        Aplica(caminho, cds.get(), -1);
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Linhas(), 3);
        QCOMPARE(dm->ExecutaSQLString("select NOME from T_APLICA where ID = 2"),
                 QStringLiteral("linha 2"));
    }

    // Inside the session's transaction a ROLLBACK ends that transaction too:
    // the client is told that nothing stayed.
    void rollbackInsideTheSessionsTransaction()
    {
        QVERIFY(t->servidor->Seed(Gatilho(QStringLiteral("ROLLBACK"))));
        QVERIFY(dm->IniciaTransacao());
        const std::unique_ptr<TClientDataSet> cds = TresInclusoes(Caminho::Provedor);
        QVERIFY(cds);
        QCOMPARE(cds->ApplyUpdates(-1), 1);
        QCOMPARE(cds->ChangeCount(), 3);
        QVERIFY(!dm->EmTransacao());
        QCOMPARE(Linhas(), 0);
    }
};

OMBRIL_TEST(TestAplicaDesfeito)
#include "tst_AplicaDesfeito.moc"
