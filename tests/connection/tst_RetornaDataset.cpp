#include "ConexaoTeste.h"
#include "TAggregate.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// Queries into client datasets through the server's query provider, and the
// datasets that write their posts and deletes back to a table at once.

namespace
{

const char *const kSeed = R"(
CREATE TABLE T_CLIENTE (
    ID     NUMBER(5)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    CONSTRAINT PK_T_CLIENTE PRIMARY KEY (ID)
);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (1, 'Ana', 10.5);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (2, 'Bruno', 20);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (3, 'Carla', NULL);
CREATE TRIGGER T_CLIENTE_UPD BEFORE UPDATE ON T_CLIENTE WHEN NEW.NOME = 'PROIBIDO'
BEGIN
    SELECT RAISE(ABORT, 'nome proibido pelo banco');
END;
CREATE TRIGGER T_CLIENTE_DEL BEFORE DELETE ON T_CLIENTE WHEN OLD.ID = 2
BEGIN
    SELECT RAISE(ABORT, 'cliente 2 não pode sair');
END;
CREATE TABLE T_DOC (ID NUMBER(5) NOT NULL PRIMARY KEY, DOC VARCHAR2(100));
INSERT INTO T_DOC VALUES (1, '{"a":1}');
INSERT INTO T_DOC VALUES (2, '{"a":');
CREATE TABLE T_GRANDE (ID NUMBER(9) NOT NULL PRIMARY KEY, NOME VARCHAR2(40), DOC VARCHAR2(20));
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000)
INSERT INTO T_GRANDE
SELECT I, 'CLIENTE ' || I, CASE WHEN I = 15000 THEN '{"a":' ELSE '{"a":1}' END FROM N;
)";

// A row that fails while the server reads it, leaving the server's query
// dataset open.
const char *const kConsultaQueFalha = "select ID, json(DOC) from T_DOC order by ID";

} // namespace

class TestRetornaDataset : public QObject
{
    Q_OBJECT
    std::unique_ptr<TConexaoTeste> t;
    TdmConexao *dm = nullptr;

    QString Nome(int id)
    {
        return dm->ExecutaSQLString(
            QStringLiteral("select NOME from T_CLIENTE where ID = %1").arg(id));
    }
    int Clientes() { return dm->ExecutaSQLInteger("select count(*) from T_CLIENTE"); }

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

    void queryWithoutTableIsALocalCopy()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID, NOME, VALOR from T_CLIENTE order by ID"));
        std::unique_ptr<TClientDataSet> dados(cds);
        QCOMPARE(cds->parent(), dm);
        QVERIFY(cds->Active());
        QVERIFY(!dm->cdsConsulta->Active());
        QCOMPARE(cds->RecordCount(), 3);
        QCOMPARE(cds->FieldByName("NOME")->AsString(), QStringLiteral("Ana"));
        QCOMPARE(cds->FieldByName("VALOR")->AsFloat(), 10.5);
        cds->Last();
        QVERIFY(cds->FieldByName("VALOR")->IsNull());
        QCOMPARE(cds->Aggregates().Count(), 0);
        QVERIFY(!cds->AfterPost);
        QVERIFY(!cds->AfterDelete);
        QVERIFY(cds->AfterCancel);
        QVERIFY(cds->OnReconcileError);

        cds->First();
        cds->Edit();
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("Só aqui"));
        cds->Post();
        cds->Delete();
        QCOMPARE(Nome(1), QStringLiteral("Ana"));
        QCOMPARE(Clientes(), 3);
    }

    void keyWithoutTableIsALabelOnly()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID, NOME from T_CLIENTE", QString(), "ID"));
        std::unique_ptr<TClientDataSet> dados(cds);
        QCOMPARE(cds->Aggregates().Count(), 1);
        QCOMPARE(cds->Aggregates()[0]->AggregateName(), QStringLiteral("ID"));
        QVERIFY(!cds->Aggregates()[0]->Active());
        QVERIFY(!cds->Aggregates()[0]->Visible());
        QVERIFY(!cds->AfterPost);
        // The server was told the key fields of its query dataset.
        QVERIFY(cds->FieldByName("ID")->ProviderFlags() & pfInKey);
        QVERIFY(!(cds->FieldByName("NOME")->ProviderFlags() & pfInKey));
    }

    void tableDatasetWritesPostsAndDeletesBack()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID, NOME, VALOR from T_CLIENTE order by ID",
                                   "T_CLIENTE", "ID"));
        std::unique_ptr<TClientDataSet> dados(cds);
        QCOMPARE(cds->Aggregates().Count(), 2);
        QCOMPARE(cds->Aggregates()[0]->AggregateName(), QStringLiteral("T_CLIENTE"));
        QCOMPARE(cds->Aggregates()[1]->AggregateName(), QStringLiteral("ID"));

        cds->Edit();
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("Ana Maria"));
        cds->Post();
        QCOMPARE(Nome(1), QStringLiteral("Ana Maria"));
        QCOMPARE(cds->ChangeCount(), 0); // saved

        cds->Append();
        cds->FieldByName("ID")->SetAsInteger(4);
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("Davi"));
        cds->Post();
        QCOMPARE(Nome(4), QStringLiteral("Davi"));

        QVERIFY(cds->Locate("ID", 3));
        cds->Delete();
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_CLIENTE where ID = 3"), 0);
        QCOMPARE(Clientes(), 3);
    }

    void failedPostGoesBackToEditAndFailedDeleteComesBack()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID, NOME from T_CLIENTE order by ID", "T_CLIENTE"));
        std::unique_ptr<TClientDataSet> dados(cds);

        cds->Edit();
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("PROIBIDO"));
        cds->Post();
        QCOMPARE(cds->State(), dsEdit); // the user can correct the row
        QVERIFY(dm->GetMensagemErro().contains(QStringLiteral("nome proibido pelo banco")));
        QCOMPARE(Nome(1), QStringLiteral("Ana"));

        // Corrected, it goes through.
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("Ana Paula"));
        cds->Post();
        QCOMPARE(cds->State(), dsBrowse);
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Nome(1), QStringLiteral("Ana Paula"));

        // Refused again and given up: the cancel drops the pending change.
        cds->Edit();
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("PROIBIDO"));
        cds->Post();
        QCOMPARE(cds->State(), dsEdit);
        cds->Cancel();
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(cds->FieldByName("NOME")->AsString(), QStringLiteral("Ana Paula"));

        QVERIFY(cds->Locate("ID", 2));
        cds->Delete();
        QCOMPARE(cds->RecordCount(), 3); // the deleted row came back
        QVERIFY(cds->Locate("ID", 2));
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(Clientes(), 3);
    }

    void applyUpdatesMemWithoutChangesCallsNothing()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID, NOME from T_CLIENTE", "T_CLIENTE"));
        std::unique_ptr<TClientDataSet> dados(cds);
        // With the server gone, any call would raise.
        t->servidor->Stop();
        QVERIFY(dm->ApplyUpdatesMem(cds, "T_CLIENTE", 0, QString()));
        cds->Edit();
        cds->FieldByName("NOME")->SetAsString(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(std::exception, cds->Post());
    }

    void failingQueryKeepsItsText()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(!dm->RetornaDataset(cds, "select * from T_NAO_EXISTE"));
        QVERIFY(cds == nullptr);
        QVERIFY(dm->GetMensagemErro().contains(QLatin1String("T_NAO_EXISTE")));
        QVERIFY(!dm->cdsConsulta->Active());
    }

    // A statement that gives no rows is no dataset, nor is a write that
    // gives some (RETURNING): the server refuses it before it runs, so the
    // caller's false result means that nothing was written, and trying
    // again writes nothing either.
    void aWriteIsRefusedUnrun_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("exclusao");
        QTest::newRow("plain") << "update T_CLIENTE set VALOR = VALOR + 1, NOME = 'Outra' where "
                                  "ID = 1"
                               << "delete from T_CLIENTE where ID = 3";
        QTest::newRow("returning")
            << "update T_CLIENTE set VALOR = VALOR + 1, NOME = 'Outra' where ID = 1 returning VALOR"
            << "delete from T_CLIENTE where ID = 3 returning ID";
    }
    void aWriteIsRefusedUnrun()
    {
        QFETCH(QString, update);
        QFETCH(QString, exclusao);
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            TClientDataSet *cds = nullptr;
            QVERIFY(!dm->RetornaDataset(cds, update));
            QVERIFY(cds == nullptr);
            QVERIFY2(dm->GetMensagemErro().contains(QStringLiteral("não é uma consulta")),
                     qPrintable(dm->GetMensagemErro()));
            QVERIFY(!dm->cdsConsulta->Active());
            QCOMPARE(Nome(1), QStringLiteral("Ana"));
            QCOMPARE(dm->ExecutaSQLFloat("select VALOR from T_CLIENTE where ID = 1"), 10.5);
        }
        TClientDataSet *cds = nullptr;
        QVERIFY(!dm->RetornaDataset(cds, exclusao));
        QVERIFY(cds == nullptr);
        QCOMPARE(Clientes(), 3);
        // The next query runs.
        QVERIFY(dm->RetornaDataset(cds, "select ID from T_CLIENTE"));
        std::unique_ptr<TClientDataSet> dados(cds);
        QCOMPARE(cds->RecordCount(), 3);
    }

    void staleQueryDatasetIsRepairedByExactlyOneRetry()
    {
        TClientDataSet *cds = nullptr;
        // A row fails while the server reads it: its query dataset stays open.
        QVERIFY(!dm->RetornaDataset(cds, kConsultaQueFalha));
        const QString erroJson = dm->GetMensagemErro();
        QVERIFY2(erroJson.contains(QLatin1String("JSON"), Qt::CaseInsensitive),
                 qPrintable(erroJson));
        QVERIFY(!erroJson.toUpper().contains(QLatin1String("OPEN DATASET")));

        // The next query meets the open dataset, closes it and runs once
        // more; that run fails the same way, and there is no third.
        QVERIFY(!dm->RetornaDataset(cds, kConsultaQueFalha));
        QCOMPARE(dm->GetMensagemErro(), erroJson);

        // Stale again: a good query is repaired by the retry and succeeds.
        QVERIFY(
            dm->RetornaDataset(cds, "select ID, NOME from T_CLIENTE order by ID", QString(), "ID"));
        std::unique_ptr<TClientDataSet> dados(cds);
        QCOMPARE(cds->RecordCount(), 3);
        QVERIFY(cds->FieldByName("ID")->ProviderFlags() & pfInKey); // the key was sent again
        QVERIFY(!dm->cdsConsulta->Active());
    }

    // 20,000 rows come in many parts, decoded as they arrive: every row, in
    // order; a row that fails after parts went out (bad JSON on ID 15,000)
    // fails the whole query rather than giving the rows before it.
    void largeAnswerInParts()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY2(dm->RetornaDataset(cds, "select ID, NOME from T_GRANDE order by ID"),
                 qPrintable(dm->GetMensagemErro()));
        std::unique_ptr<TClientDataSet> dados(cds);
        QCOMPARE(cds->RecordCount(), 20000);
        QVERIFY(!dm->cdsConsulta->Active());
        int esperado = 1;
        for (cds->First(); !cds->Eof(); cds->Next(), ++esperado) {
            if (cds->FieldByName("ID")->AsInteger() != esperado ||
                cds->FieldByName("NOME")->AsString() != QStringLiteral("CLIENTE %1").arg(esperado))
                QFAIL(qPrintable(QStringLiteral("linha %1 fora de ordem ou errada").arg(esperado)));
        }
        QCOMPARE(esperado, 20001);

        cds = nullptr;
        QVERIFY(!dm->RetornaDataset(
            cds, "select ID, NOME from T_GRANDE where json(DOC) is not null order by ID"));
        QVERIFY(!cds);
        QVERIFY2(dm->GetMensagemErro().contains(QLatin1String("JSON"), Qt::CaseInsensitive),
                 qPrintable(dm->GetMensagemErro()));
    }

    void tableDatasetFreedByItsCallerLeavesTheModule()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID from T_CLIENTE"));
        QVERIFY(dm->children().contains(cds));
        std::unique_ptr<TClientDataSet> dados(cds);
        dados.reset(); // what the caller does when done
        // cdsConsulta, cdsAux, sdsTransacao, cdsTransacao and cdsServidores
        // remain.
        QCOMPARE(dm->findChildren<TClientDataSet *>().size(), 5);
    }
};

OMBRIL_TEST(TestRetornaDataset)
#include "tst_RetornaDataset.moc"
