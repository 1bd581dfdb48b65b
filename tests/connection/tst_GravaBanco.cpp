#include "ConexaoTeste.h"
#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "SQLDataSetVorn.h"
#include "SettingsGuard.h"
#include "TBcd.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TField.h"
#include "TSQLDataSet.h"
#include "TestRegistry.h"

#include <QTest>

#include <optional>

// Rows written from a table-change message, a column filled from a query,
// statements with typed parameters, and the provider connection those go
// through, on a real server.

namespace
{

const char *const kSeed = R"(
CREATE TABLE T_CLIENTE (
    ID     NUMBER(5)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    OBS    VARCHAR2(200),
    CONSTRAINT PK_T_CLIENTE PRIMARY KEY (ID)
);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (1, 'Ana', 10.5);
INSERT INTO T_CLIENTE (ID, NOME, VALOR) VALUES (2, 'Bruno', 20);
CREATE TABLE T_ITEM (CLIENTE NUMBER(5) NOT NULL, SEQ NUMBER(5) NOT NULL, DESCR VARCHAR2(40),
    CONSTRAINT PK_T_ITEM PRIMARY KEY (CLIENTE, SEQ));
INSERT INTO T_ITEM VALUES (1, 1, 'Vela');
INSERT INTO T_ITEM VALUES (1, 2, 'Filtro');
INSERT INTO T_ITEM VALUES (2, 1, 'Óleo');
CREATE TABLE T_AGENDA (DIA DATE NOT NULL, SALA NUMBER(3) NOT NULL, ASSUNTO VARCHAR2(40),
    CONSTRAINT PK_T_AGENDA PRIMARY KEY (DIA, SALA));
INSERT INTO T_AGENDA VALUES (2460374.5, 1, 'Revisão');
)";

} // namespace

class TestGravaBanco : public QObject
{
    Q_OBJECT
    std::unique_ptr<TConexaoTeste> t;
    TdmConexao *dm = nullptr;

    // A dataset the caller gives GravaBanco: it reaches the module's server
    // class, and each post or delete goes to the database at once.
    std::unique_ptr<TClientDataSet> Destino()
    {
        auto cds = std::make_unique<TClientDataSet>();
        cds->SetRemoteServer(dm->DSProviderdmConexao);
        cds->SetProviderName(QStringLiteral("dspAux"));
        TdmConexao *m = dm;
        cds->AfterPost = [m](TDataSet *d) { m->cdsPadraoAfterPost(d); };
        cds->AfterDelete = [m](TDataSet *d) { m->cdsPadraoAfterPost(d); };
        return cds;
    }
    QString Texto(const QString &sql) { return dm->ExecutaSQLString(sql); }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        configuracoes.emplace();
        t = std::make_unique<TConexaoTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        dm = t->conexao.get();
    }
    void cleanup()
    {
        dm = nullptr;
        t.reset();
        configuracoes.reset();
    }

    void gravaBancoCopiesFieldsByName()
    {
        // The message's columns come in another order than the table's.
        auto destino = Destino();
        dm->GravaBanco(QStringLiteral(R"({"tabela":"T_CLIENTE","where":"ID","acao":"A",
                 "dataset":[{"NOME":"Ana Lúcia","VALOR":11.25,"ID":1}]})"),
                       destino.get());
        QCOMPARE(destino->CommandText(), QStringLiteral("select * from T_CLIENTE where  ID = :ID"));
        QCOMPARE(Texto("select NOME from T_CLIENTE where ID = 1"), QStringLiteral("Ana L?cia"));
        QCOMPARE(dm->ExecutaSQLFloat("select VALOR from T_CLIENTE where ID = 1"), 11.25);

        // A key that finds nothing appends the row.
        dm->GravaBanco(QStringLiteral(R"({"tabela":"T_CLIENTE","where":"ID",
                 "dataset":[{"OBS":"novo","ID":7,"NOME":"Gil"}]})"),
                       destino.get());
        QCOMPARE(Texto("select NOME || '/' || OBS from T_CLIENTE where ID = 7"),
                 QStringLiteral("Gil/novo"));
    }

    void gravaBancoTakesThePrimaryKeyWhenNoneIsGiven()
    {
        auto destino = Destino();
        dm->GravaBanco(QStringLiteral(R"({"tabela":"T_ITEM","acao":"A",
                 "dataset":[{"CLIENTE":1,"SEQ":2,"DESCR":"Filtro de ar"}]})"),
                       destino.get());
        QCOMPARE(destino->CommandText(),
                 QStringLiteral("select * from T_ITEM where  CLIENTE = :CLIENTE and SEQ = :SEQ"));
        QCOMPARE(Texto("select DESCR from T_ITEM where CLIENTE = 1 and SEQ = 2"),
                 QStringLiteral("Filtro de ar"));
        QCOMPARE(Texto("select DESCR from T_ITEM where CLIENTE = 1 and SEQ = 1"),
                 QStringLiteral("Vela"));
    }

    void gravaBancoReadsKeyDatesWithoutTouchingTheProcessFormat()
    {
        auto destino = Destino();
        dm->GravaBanco(QStringLiteral(R"({"tabela":"T_AGENDA","where":"DIA,SALA","acao":"A",
                 "dataset":[{"DIA":"2024-03-05","SALA":1,"ASSUNTO":"Entrega"}]})"),
                       destino.get());
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_AGENDA"), 1);
        QCOMPARE(Texto("select ASSUNTO from T_AGENDA where SALA = 1"), QStringLiteral("Entrega"));
        QCOMPARE(FormatSettings().ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(FormatSettings().DateSeparator, QChar(u'/'));
    }

    void gravaBancoDeletes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("restam");
        QTest::newRow("linha existente") << 2 << 1;
        QTest::newRow("nenhuma linha: nada muda") << 9 << 2;
    }
    void gravaBancoDeletes()
    {
        QFETCH(int, id);
        QFETCH(int, restam);
        auto destino = Destino();
        dm->GravaBanco(QStringLiteral(R"({"tabela":"T_CLIENTE","where":"ID","acao":"E",
                 "dataset":[{"ID":%1}]})")
                           .arg(id),
                       destino.get());
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_CLIENTE"), restam);
    }

    // A user's row written back whole carries its number and login with
    // the values they hold: no move, the row is written, whichever road
    // the message takes. A number that would move stays refused.
    void gravaBancoWritesAUserRowCarryingItsOwnKey_data()
    {
        QTest::addColumn<bool>("peloDataset");
        QTest::newRow("through the caller's dataset") << true;
        QTest::newRow("through the server") << false;
    }
    void gravaBancoWritesAUserRowCarryingItsOwnKey()
    {
        QFETCH(bool, peloDataset);
        QVERIFY(t->servidor->Seed(QStringLiteral(
            "INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME) VALUES (2, 'BIA', 'Bia')")));
        const QString json = QStringLiteral(R"({"tabela":"GER_USUARIO","acao":"A",
                 "dataset":[{"USUARIO":2,"LOGIN":"BIA","NOME":"Bia Nova","INTERVALO_MSG":3}]})");
        auto destino = Destino();
        if (peloDataset)
            dm->GravaBanco(json, destino.get());
        else
            dm->GravaBanco(json);
        QCOMPARE(Texto("select NOME || '/' || INTERVALO_MSG from GER_USUARIO where USUARIO = 2"),
                 QStringLiteral("Bia Nova/3"));

        bool recusada = false;
        try {
            dm->GravaBanco(QStringLiteral(R"({"tabela":"GER_USUARIO","where":"LOGIN","acao":"A",
                     "dataset":[{"USUARIO":9,"LOGIN":"BIA","NOME":"Outra"}]})"));
        } catch (const std::exception &e) {
            recusada = TextoDoErro(e).contains(QStringLiteral("USUARIO e LOGIN de GER_USUARIO"));
            QVERIFY2(recusada, qPrintable(TextoDoErro(e)));
        }
        QVERIFY(recusada);
        QCOMPARE(Texto("select USUARIO || '/' || NOME from GER_USUARIO where LOGIN = 'BIA'"),
                 QStringLiteral("2/Bia Nova"));
    }

    // A message without rows changes nothing and succeeds: the caller's
    // dataset keeps its command, and the server takes no write lock (here
    // another session holds it).
    void gravaBancoWithoutRowsChangesNothing()
    {
        const QString json = QStringLiteral(R"({"tabela":"T_CLIENTE","where":"ID","dataset":[]})");
        auto destino = Destino();
        destino->SetCommandText(QStringLiteral("select * from T_CLIENTE where ID = 2"));
        destino->Open();
        dm->GravaBanco(json, destino.get());
        QVERIFY(destino->Active());
        QCOMPARE(destino->CommandText(), QStringLiteral("select * from T_CLIENTE where ID = 2"));
        QCOMPARE(destino->FieldByName("NOME")->AsString(), QStringLiteral("Bruno"));

        const std::unique_ptr<TdmConexao> outra = t->NovaConexao();
        QVERIFY(outra);
        QVERIFY(outra->IniciaTransacao());
        QVERIFY(outra->ExecutaDML(QStringLiteral("update T_CLIENTE set OBS = 'x' where ID = 1")));
        dm->GravaBanco(json);
        QVERIFY(outra->RollbackTransacao());
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_CLIENTE"), 2);
    }

    // Both ends read the "where" list with one rule: commas and blanks
    // separate, quotes keep a name whole, case does not count; nothing
    // else separates. The row (1, 2) exists: a list naming both key
    // columns finds and changes it; a list that names neither finds
    // nothing, and the insert it falls back to is refused by the key.
    void keyListsReadAlikeOnBothEnds_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("commas") << "SEQ,CLIENTE"
                                << "Novo";
        QTest::newRow("blanks") << "CLIENTE  SEQ"
                                << "Novo";
        QTest::newRow("lower case, blanks around") << " cliente , seq "
                                                   << "Novo";
        QTest::newRow("quoted") << R"(\"CLIENTE\",\" SEQ\")"
                                << "Novo";
        QTest::newRow("semicolon is no separator") << "CLIENTE;SEQ"
                                                   << "Filtro";
    }
    void keyListsReadAlikeOnBothEnds()
    {
        QFETCH(QString, where);
        QFETCH(QString, descricao);
        const QString json = QStringLiteral(R"({"tabela":"T_ITEM","where":"%1","acao":"A",
                 "dataset":[{"CLIENTE":1,"SEQ":2,"DESCR":"Novo"}]})")
                                 .arg(where);
        const QString sql =
            QStringLiteral("select DESCR from T_ITEM where CLIENTE = 1 and SEQ = 2");

        auto destino = Destino();
        try {
            dm->GravaBanco(json, destino.get());
        } catch (const std::exception &) {
            // a refused insert: the table tells what stayed
        }
        QCOMPARE(Texto(sql), descricao);
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_ITEM"), 3);

        QVERIFY(dm->ExecutaDML(
            QStringLiteral("update T_ITEM set DESCR = 'Filtro' where CLIENTE = 1 and SEQ = 2")));
        try {
            dm->GravaBanco(json);
        } catch (const std::exception &) {
            // as above
        }
        QCOMPARE(Texto(sql), descricao);
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_ITEM"), 3);
    }

    void gravaBancoRefusesANameThatIsNoIdentifier()
    {
        auto destino = Destino();
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError,
            dm->GravaBanco(QStringLiteral(R"({"tabela":"T_CLIENTE; delete from T_ITEM",
                 "where":"ID","dataset":[{"ID":1}]})"),
                           destino.get()));
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_ITEM"), 3);
    }

    void povoaColunaDatasetJoinsTheAnswers()
    {
        TClientDataSet *cds = nullptr;
        QVERIFY(dm->RetornaDataset(cds, "select ID, OBS from T_CLIENTE order by ID"));
        std::unique_ptr<TClientDataSet> clientes(cds);
        QVERIFY(dm->PovoaColunaDataset(
            cds, "OBS", "select DESCR from T_ITEM where CLIENTE = :ID order by SEQ", " | "));
        cds->First();
        QCOMPARE(cds->FieldByName("OBS")->AsString(), QStringLiteral("Vela | Filtro"));
        cds->Next();
        QCOMPARE(cds->FieldByName("OBS")->AsString(), QStringLiteral("Óleo"));

        QVERIFY(!dm->PovoaColunaDataset(cds, "OBS", "select X from T_NADA where ID = :ID", ","));
        QVERIFY(dm->GetMensagemErro().contains(QLatin1String("T_NADA")));
        QVERIFY(!dm->PovoaColunaDataset(cds, "NAO_HA", "select DESCR from T_ITEM", ","));
        QVERIFY(!dm->GetMensagemErro().isEmpty());
    }

    void executaDMLParamRunsWithTypedValues()
    {
        TSQLDataSet sds;
        sds.SetCommandText(
            "update T_CLIENTE set NOME = :NOME, VALOR = :VALOR, OBS = :OBS where ID = :ID");
        sds.Params().ParamByName("NOME")->SetAsString(QStringLiteral("Bruno D'Ávila"));
        sds.Params().ParamByName("VALOR")->SetAsFMTBCD(TBcd::FromString(u"1234.56"));
        sds.Params().ParamByName("OBS")->SetDataType(ftString); // null
        sds.Params().ParamByName("ID")->SetAsInteger(2);
        QVERIFY(dm->ExecutaDMLParam(&sds));
        QCOMPARE(Texto("select NOME from T_CLIENTE where ID = 2"), QStringLiteral("Bruno D'Ávila"));
        QCOMPARE(dm->ExecutaSQLFloat("select VALOR from T_CLIENTE where ID = 2"), 1234.56);
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_CLIENTE where OBS is null"), 2);

        // More parameters than the statement has.
        TSQLDataSet mais;
        mais.SetParamCheck(false);
        mais.SetCommandText("delete from T_CLIENTE where ID = :ID");
        mais.Params().Add("ID")->SetAsInteger(1);
        mais.Params().Add("SOBRA")->SetAsInteger(1);
        QVERIFY(!dm->ExecutaDMLParam(&mais));
        QVERIFY(dm->GetMensagemErro().contains(QLatin1String("SOBRA")));

        TSQLDataSet ruim;
        ruim.SetCommandText("delete from T_NADA where ID = :ID");
        ruim.Params().ParamByName("ID")->SetAsInteger(1);
        QVERIFY(!dm->ExecutaDMLParam(&ruim));
        QVERIFY(dm->GetMensagemErro().contains(QLatin1String("T_NADA")));
        QCOMPARE(dm->ExecutaSQLInteger("select count(*) from T_CLIENTE"), 2);
    }

    void executaDMLParamThroughTheProxyByJson()
    {
        TSQLDataSet sds;
        sds.SetCommandText("update T_CLIENTE set NOME = :NOME where ID = :ID");
        sds.Params().ParamByName("NOME")->SetAsString(QStringLiteral("Pelo JSON"));
        sds.Params().ParamByName("ID")->SetAsInteger(1);
        TSQLDataSet *volta = &sds;
        QVERIFY(dm->xPbConexaoSC->ExecutaDMLParam(volta));
        QCOMPARE(Texto("select NOME from T_CLIENTE where ID = 1"), QStringLiteral("Pelo JSON"));
        QCOMPARE(sds.CommandText(),
                 QStringLiteral("update T_CLIENTE set NOME = :NOME where ID = :ID"));
    }

    void providerConnectionParamsAndExecute()
    {
        TClientDataSet cds;
        cds.SetRemoteServer(dm->DSProviderdmConexao);
        cds.SetProviderName(QStringLiteral("dspExecutaDMLParamDS"));
        cds.SetCommandText(QStringLiteral("update T_CLIENTE set NOME = :NOME where ID = :ID"));
        cds.FetchParams();
        QCOMPARE(cds.Params().Count(), 2);
        QCOMPARE(cds.Params()[0]->Name(), QStringLiteral("NOME"));
        cds.Params()[0]->SetAsString(QStringLiteral("Executado"));
        cds.Params()[1]->SetAsInteger(2);
        cds.Execute();
        QCOMPARE(Texto("select NOME from T_CLIENTE where ID = 2"), QStringLiteral("Executado"));

        cds.SetCommandText(QStringLiteral("update T_NADA set X = 1"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, cds.Execute());

        // A provider connection without an open connection refuses at once.
        TDSProviderConnection solto;
        solto.SetServerClassName(QStringLiteral("TdmConexaoServer"));
        QVERIFY(!solto.Connected());
        TParams p;
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError,
            solto.AS_GetRecords(QStringLiteral("dspAux"), QStringLiteral("select 1 from DUAL"), p));
    }

    void refreshOfAServerStatementDatasetDropsPendingChanges()
    {
        TSQLDataSetVorn *sds = dm->sdsTransacao;
        sds->SetCommandText("select ID, NOME from T_CLIENTE order by ID");
        sds->Open();
        sds->Edit();
        sds->FieldByName("NOME")->SetAsString(QStringLiteral("pendente"));
        sds->Post();
        QCOMPARE(sds->ChangeCount(), 1);
        dm->ExecutaDML("update T_CLIENTE set NOME = 'Ana Beatriz' where ID = 1");
        sds->Refresh();
        QCOMPARE(sds->ChangeCount(), 0);
        sds->First();
        QCOMPARE(sds->FieldByName("NOME")->AsString(), QStringLiteral("Ana Beatriz"));
    }
};

OMBRIL_TEST(TestGravaBanco)
#include "tst_GravaBanco.moc"
