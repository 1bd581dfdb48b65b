/*
 * Tests TdmConexao with no server behind it. It covers the defaults set by the constructor, the
 * server-list dataset's fields and index order, and how a named data module is bound to its
 * provider. It also covers the memory limit and timer rules, how the SQL monitor drops, normalises
 * and masks trace lines and mirrors them to a file, and AtribuiConexao and statement calls that
 * fail before any connection exists. Each test gets a fresh TAplicacao wrapped by TAplicacaoGuard
 * and configures it through Aplicacao. Cleanup releases the guard before the application. Operacao
 * wraps one call on the module so that a data row can carry the operation under test.
 */
#include "AplicacaoGuard.h"
#include "EConexaoServidor.h"
#include "EDatabaseError.h"
#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TSQLMonitor.h"
#include "TTimer.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "WireConnectionDefaults.h"
#include "udmConexao.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <memory>

using Operacao = std::function<void(TdmConexao &)>;
// Lets std::function values be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Operacao)

// The connection module without a server: what its creation sets up, the
// binding of data modules, the timers' rules, the SQL trace and the
// connection failures that need no server.
class TestConectaModulo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TAplicacao> m_aplicacao;
    // Created after m_aplicacao and reset before it, so the guard never outlives the application
    // it wraps.
    std::unique_ptr<TAplicacaoGuard> m_guarda;

    // A port on loopback where nothing listens.
    static quint16 PortaFechada()
    {
        // Listening on port 0 makes the system pick an unused port. Closing the listener right
        // away leaves that port with nothing listening on it.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        const quint16 p = s.serverPort();
        s.close();
        return p;
    }

private slots:
    void init()
    {
        m_aplicacao = std::make_unique<TAplicacao>();
        m_guarda = std::make_unique<TAplicacaoGuard>(m_aplicacao.get());
    }
    void cleanup()
    {
        m_guarda.reset();
        m_aplicacao.reset();
    }

    // After construction, tmrDatasnap has a 60000 ms interval and is off until something enables
    // it, while tmrMemoria has a 150000 ms interval and is already running.
    void creationSetsUpComponents()
    {
        TdmConexao dm;
        QCOMPARE(dm.tmrDatasnap->Interval(), 60000);
        QVERIFY(!dm.tmrDatasnap->Enabled());
        QCOMPARE(dm.tmrMemoria->Interval(), 150000);
        QVERIFY(dm.tmrMemoria->Enabled());
        // The monitor starts inactive but is already attached to the module's own connection.
        QVERIFY(!dm.SQLMonitor1->Active());
        QCOMPARE(dm.SQLMonitor1->SQLConnection(), dm.SQLConnection);
        QCOMPARE(dm.tmrDatasnap->parent(), &dm);
        QCOMPARE(dm.tmrDatasnap->objectName(), QStringLiteral("tmrDatasnap"));

        // The defaults of the module's own settings.
        const TStringList &p = dm.SQLConnection->Params();
        QCOMPARE(p.Values(QStringLiteral("HostName")), QStringLiteral("localhost"));
        // The port default before any configuration is applied.
        QCOMPARE(p.Values(QStringLiteral("Port")), QStringLiteral("221"));
        // The two filters in their order, with the compiled-in key.
        QCOMPARE(p.Values(QStringLiteral("Filters")),
                 QStringLiteral(R"({"PC1":{"Key":"Ombr1l#Pc1-K3y!"},)"
                                R"("ZLibCompression":{"CompressMoreThan":"1024"}})"));
        QCOMPARE(dm.SQLConnection->DriverName(), QStringLiteral("DataSnap"));

        // Every client dataset of the module points at the module's own provider, including
        // sdsTransacao, which is checked through an upcast.
        for (TClientDataSet *cds : {dm.cdsConsulta, dm.cdsAux, dm.cdsTransacao,
                                    static_cast<TClientDataSet *>(dm.sdsTransacao)})
            QCOMPARE(cds->RemoteServer(), dm.DSProviderdmConexao);
        QCOMPARE(dm.sdsTransacao->SQLConnection(), dm.SQLConnection);
        QCOMPARE(dm.sdsTransacao->Tecnologia(), tDataSnap);
    }

    // The server list is active from construction, with seven fields in a fixed order and the
    // IDX_MEMORIA index.
    void serverListFieldsAndOrder()
    {
        TdmConexao dm;
        TClientDataSet *c = dm.cdsServidores;
        QVERIFY(c->Active());
        QCOMPARE(c->FieldNames(), (QStringList{"PROGRAM", "HOSTNAME", "PORT", "STATUS", "MEM_USAGE",
                                               "MEM_PROGRAM", "LAST_UPDATE"}));
        QCOMPARE(c->FieldByName(QStringLiteral("PROGRAM"))->Size(), 30);
        QCOMPARE(c->FieldByName(QStringLiteral("HOSTNAME"))->Size(), 100);
        QCOMPARE(c->FieldByName(QStringLiteral("PORT"))->Size(), 10);
        QCOMPARE(c->FieldByName(QStringLiteral("STATUS"))->Size(), 1);
        QCOMPARE(c->FieldByName(QStringLiteral("MEM_USAGE"))->DataType(), ftFloat);
        QCOMPARE(c->FieldByName(QStringLiteral("MEM_PROGRAM"))->DataType(), ftInteger);
        QCOMPARE(c->FieldByName(QStringLiteral("LAST_UPDATE"))->DataType(), ftDateTime);
        QCOMPARE(c->IndexName(), QStringLiteral("IDX_MEMORIA"));

        struct Linha {
            const char *porta, *status;
            double uso;
            int programa;
        };
        // The expected order traced through the index: status A sorts before I, so port 3 comes
        // last. Among the A rows, memory use 20 (port 4) comes before 50.5. The two rows at 50.5
        // are separated by program memory, 200 (port 2) before 300 (port 1). This gives 4, 2, 1,
        // 3.
        for (const Linha &l : {Linha{"1", "A", 50.5, 300}, Linha{"2", "A", 50.5, 200},
                               Linha{"3", "I", 10, 100}, Linha{"4", "A", 20, 900}}) {
            c->Append();
            c->FieldByName(QStringLiteral("PROGRAM"))->SetAsString(QStringLiteral("AUXILIAR"));
            c->FieldByName(QStringLiteral("PORT"))->SetAsString(QLatin1String(l.porta));
            c->FieldByName(QStringLiteral("STATUS"))->SetAsString(QLatin1String(l.status));
            c->FieldByName(QStringLiteral("MEM_USAGE"))->SetAsFloat(l.uso);
            c->FieldByName(QStringLiteral("MEM_PROGRAM"))->SetAsInteger(l.programa);
            c->Post();
        }
        // Status first, then memory use, then program memory, all rising.
        QStringList ordem;
        for (c->First(); !c->Eof(); c->Next())
            ordem << c->FieldByName(QStringLiteral("PORT"))->AsString();
        QCOMPARE(ordem, (QStringList{"4", "2", "1", "3"}));
    }

    // VinculaModulo binds only the datasets that are direct children of the module. A
    // TSQLDataSetVorn also receives the module's SQL connection and tDataSnap. A dataset under a
    // nested object keeps no provider.
    void bindingOfAnotherModule()
    {
        TdmConexao dm;
        QObject modulo;
        modulo.setObjectName(QStringLiteral("dmGeral"));
        auto *cds = new TClientDataSet(&modulo);
        auto *sds = new TSQLDataSetVorn(&modulo);
        QObject interno(&modulo);
        auto *neto = new TClientDataSet(&interno);

        // ProviderDoModulo maps a module's object name to the provider for that module. An unknown
        // name or an empty name gives nullptr.
        TDSProviderConnection *provider = dm.ProviderDoModulo(modulo.objectName());
        QCOMPARE(provider, dm.DSProviderdmGeral);
        dm.VinculaModulo(&modulo, provider);
        QCOMPARE(cds->RemoteServer(), dm.DSProviderdmGeral);
        QCOMPARE(sds->RemoteServer(), dm.DSProviderdmGeral);
        QCOMPARE(sds->SQLConnection(), dm.SQLConnection);
        QCOMPARE(sds->Tecnologia(), tDataSnap);
        QCOMPARE(neto->RemoteServer(), nullptr); // only the module's own datasets

        QCOMPARE(dm.ProviderDoModulo(QStringLiteral("dmFuncoesGerais")),
                 dm.DSProviderdmFuncoesGerais);
        QCOMPARE(dm.ProviderDoModulo(QStringLiteral("Aplicacao")), dm.DSProviderAplicacao);
        QCOMPARE(dm.ProviderDoModulo(QStringLiteral("dmNaoExiste")), nullptr);
        QCOMPARE(dm.ProviderDoModulo(QString()), nullptr);
        QCOMPARE(dm.DSProviderdmGeralBD->ServerClassName(), QStringLiteral("TdmGeralBDServer"));
        QCOMPARE(dm.DSProviderRedireciona->ServerClassName(),
                 QStringLiteral("TdmRedirecionaDatasnap"));
    }

    // Memory is freed only above the limit: 120001 KB does it, while exactly 120000 KB does not.
    void memoryLimit_data()
    {
        QTest::addColumn<int>("kb");
        QTest::addColumn<bool>("libera");
        QTest::newRow("below") << 119999 << false;
        QTest::newRow("exactly the limit") << 120000 << false;
        QTest::newRow("above") << 120001 << true;
    }
    void memoryLimit()
    {
        QFETCH(int, kb);
        QFETCH(bool, libera);
        QCOMPARE(TdmConexao::ExcedeLimiteMemoria(kb), libera);
    }

    // Calling the handler directly shows that it leaves the memory timer enabled, so the timer
    // keeps firing.
    void memoryTimerComesBackOn()
    {
        TdmConexao dm;
        dm.tmrMemoriaTimer(dm.tmrMemoria);
        QVERIFY(dm.tmrMemoria->Enabled());
    }

    // An empty expected value means the line is dropped. Driver lines are dropped even when they
    // start with blanks, and "DB2" counts as a driver line only when " -" follows it. Runs of
    // blanks collapse to one space, the ends are trimmed, and a password value is replaced by
    // '*****'.
    void traceLinesKeptOrDropped_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("gravada"); // empty: dropped
        QTest::newRow("driver line OCI") << "OCIStmtExecute"
                                         << "";
        QTest::newRow("driver line INTER") << "INTERBASE - isc_attach"
                                           << "";
        QTest::newRow("driver line OLEDB") << "  OLEDB  x"
                                           << "";
        QTest::newRow("driver line DB2") << "DB2 - x"
                                         << "";
        QTest::newRow("DB2 without the hyphen is kept") << "DB2x"
                                                        << "DB2x";
        QTest::newRow("blanks collapsed and trimmed") << "  select   *    from  DUAL  "
                                                      << "select * from DUAL";
        QTest::newRow("odd runs of blanks") << "a     b"
                                            << "a b";
        QTest::newRow("password masked") << "update U set SENHA = 'x'"
                                         << "update U set SENHA = '*****'";
    }
    void traceLinesKeptOrDropped()
    {
        QFETCH(QString, linha);
        QFETCH(QString, gravada);
        // Removes any old monitor file first, so its content can only be this module's lines.
        const QString arquivo = TdmConexao::ArquivoMonitor();
        QFile::remove(arquivo);
        {
            TdmConexao dm;
            dm.SQLMonitor1->SetActive(true);
            // A first line that is always kept means a dropped line leaves the count at 1, with
            // "primeira linha" still the last entry.
            dm.SQLMonitor1->AddTrace(QStringLiteral("primeira linha"));
            dm.SQLMonitor1->AddTrace(linha);
            const TStringList &lista = dm.SQLMonitor1->TraceList();
            // Each stored line is a timestamp, then " -  " with two spaces, then the line as
            // recorded.
            static const QRegularExpression carimbo(
                QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} -  (.*)$"));
            QCOMPARE(lista.Count(), gravada.isEmpty() ? 1 : 2);
            const auto m = carimbo.match(lista[lista.Count() - 1]);
            QVERIFY2(m.hasMatch(), qPrintable(lista[lista.Count() - 1]));
            QCOMPARE(m.captured(1), gravada.isEmpty() ? QStringLiteral("primeira linha") : gravada);

            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString conteudo = QString::fromUtf8(f.readAll());
            // The file holds exactly the list's text, so the monitor writes every kept line
            // through to the file.
            QCOMPARE(conteudo, lista.Text());
        }
        // Runs after the module has been destroyed, so nothing writes to the file after it is
        // removed.
        QFile::remove(arquivo);
    }

    void inactiveMonitorTracesNothing()
    {
        TdmConexao dm;
        dm.SQLMonitor1->AddTrace(QStringLiteral("select 1"));
        QCOMPARE(dm.SQLMonitor1->TraceList().Count(), 0);
    }

    // A database kind other than DATASNAP is stored trimmed, but AtribuiConexao then opens
    // nothing, keeps the default port and creates no proxy.
    void otherDatabaseKindOpensNothing()
    {
        TdmConexao dm;
        Aplicacao->SetBancoDados(QStringLiteral("  SQLSERVER "));
        dm.AtribuiConexao();
        QVERIFY(!dm.SQLConnection->Connected());
        QCOMPARE(Aplicacao->BancoDados(), QStringLiteral("SQLSERVER"));
        QCOMPARE(dm.SQLConnection->Params().Values(QStringLiteral("Port")), QStringLiteral("221"));
        QVERIFY(!dm.xPbConexaoSC);
    }

    // With Redirecionador "S", AtribuiConexao looks in lstServers for entries named "AUXILIAR".
    // Neither "PRINCIPAL" nor the lower-case "auxiliar" qualifies, so it fails with the fixed
    // message without ever connecting to the listener.
    void redirectionWithoutAServiceEntryFails()
    {
        // A listener the loop must never try: its entry is not "AUXILIAR".
        QTcpServer naoAuxiliar;
        QVERIFY(naoAuxiliar.listen(QHostAddress::LocalHost, 0));
        TdmConexao dm;
        Aplicacao->SetBancoDados(QStringLiteral("DATASNAP"));
        Aplicacao->SetRedirecionador(QStringLiteral("S"));
        Aplicacao->lstServers.Add(
            QStringLiteral("PRINCIPAL:127.0.0.1:%1").arg(naoAuxiliar.serverPort()));
        Aplicacao->lstServers.Add(
            QStringLiteral("auxiliar:127.0.0.1:%1").arg(naoAuxiliar.serverPort()));
        try {
            dm.AtribuiConexao();
            QFAIL("connected without a redirection service");
        } catch (const EConexaoServidor &e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("Erro ao conectar o serviço de redirecionamento!"));
        }
        QVERIFY(!naoAuxiliar.hasPendingConnections());
        // Waits another 100 ms so that a late connection attempt would still be caught.
        QVERIFY(!naoAuxiliar.waitForNewConnection(100));
        QVERIFY(!dm.SQLConnection->Connected());
    }

    // Both AUXILIAR entries point at closed ports, so every attempt fails and AtribuiConexao
    // throws. The parameters left behind belong to the last service tried: 5000 ms timeouts, no
    // authentication user and no util_redireciona.
    void redirectionServicesThatDoNotAnswerFail()
    {
        TdmConexao dm;
        Aplicacao->SetBancoDados(QStringLiteral("DATASNAP"));
        Aplicacao->SetRedirecionador(QStringLiteral("S"));
        Aplicacao->lstServers.Add(QStringLiteral("AUXILIAR:127.0.0.1:%1").arg(PortaFechada()));
        Aplicacao->lstServers.Add(QStringLiteral("AUXILIAR:127.0.0.1:%1").arg(PortaFechada()));
        QVERIFY_THROWS_EXCEPTION(EConexaoServidor, dm.AtribuiConexao());
        QVERIFY(!dm.SQLConnection->Connected());
        // The last service tried, with the parameters of a service.
        const TStringList &p = dm.SQLConnection->Params();
        QCOMPARE(p.Values(QStringLiteral("ConnectTimeout")), QStringLiteral("5000"));
        QCOMPARE(p.Values(QStringLiteral("CommunicationTimeout")), QStringLiteral("5000"));
        QCOMPARE(p.IndexOfName(QStringLiteral("DSAuthenticationUser")), -1);
        QCOMPARE(p.IndexOfName(QStringLiteral("util_redireciona")), -1);
    }

    // Before the module is connected there is no server module to send a
    // statement to: each operation raises a clear error (not a crash).
    void statementsBeforeConnectingRaise_data()
    {
        // Each row holds one module operation that needs a server.
        QTest::addColumn<Operacao>("operacao");
        QTest::newRow("RetornaDataset") << Operacao([](TdmConexao &dm) {
            TClientDataSet *cds = nullptr;
            dm.RetornaDataset(cds, QStringLiteral("select 1 from DUAL"));
        });
        QTest::newRow("RetornaDataset with key") << Operacao([](TdmConexao &dm) {
            TClientDataSet *cds = nullptr;
            dm.RetornaDataset(cds, QStringLiteral("select ID from T"), QStringLiteral("T"),
                              QStringLiteral("ID"));
        });
        QTest::newRow("ExecutaDML")
            << Operacao([](TdmConexao &dm) { dm.ExecutaDML(QStringLiteral("delete from T")); });
        QTest::newRow("ExecutaDireto")
            << Operacao([](TdmConexao &dm) { dm.ExecutaDireto(QStringLiteral("delete from T")); });
        QTest::newRow("ExecutaSQLString") << Operacao(
            [](TdmConexao &dm) { dm.ExecutaSQLString(QStringLiteral("select 'a' from DUAL")); });
        QTest::newRow("ExecutaSQLInteger") << Operacao(
            [](TdmConexao &dm) { dm.ExecutaSQLInteger(QStringLiteral("select 1 from DUAL")); });
        QTest::newRow("ExecutaSQLFloat") << Operacao(
            [](TdmConexao &dm) { dm.ExecutaSQLFloat(QStringLiteral("select 1 from DUAL")); });
        QTest::newRow("IniciaTransacao") << Operacao([](TdmConexao &dm) { dm.IniciaTransacao(); });
        QTest::newRow("ComitaTransacao") << Operacao([](TdmConexao &dm) { dm.ComitaTransacao(); });
        QTest::newRow("RollbackTransacao")
            << Operacao([](TdmConexao &dm) { dm.RollbackTransacao(); });
        QTest::newRow("EmTransacao") << Operacao([](TdmConexao &dm) { dm.EmTransacao(); });
        QTest::newRow("TratarTransacao")
            << Operacao([](TdmConexao &dm) { dm.TratarTransacao(QStringLiteral("I"), false); });
        QTest::newRow("GetMensagemErro") << Operacao([](TdmConexao &dm) { dm.GetMensagemErro(); });
        QTest::newRow("SetMensagemErro")
            << Operacao([](TdmConexao &dm) { dm.SetMensagemErro(QStringLiteral("x")); });
        QTest::newRow("FechaSds") << Operacao(
            [](TdmConexao &dm) { dm.FechaSds(QStringLiteral("sdsConsulta")); });
        QTest::newRow("HabilitaMonitor")
            << Operacao([](TdmConexao &dm) { dm.HabilitaMonitor(true); });
        QTest::newRow("IncluiSessaoUsuario")
            << Operacao([](TdmConexao &dm) { dm.IncluiSessaoUsuario(7); });
        QTest::newRow("RemoveSessaoAtiva")
            << Operacao([](TdmConexao &dm) { dm.RemoveSessaoAtiva(); });
        QTest::newRow("RetornaIDSessaoUsuario")
            << Operacao([](TdmConexao &dm) { dm.RetornaIDSessaoUsuario(); });
        QTest::newRow("GravaBanco") << Operacao([](TdmConexao &dm) {
            dm.GravaBanco(QStringLiteral(R"({"tabela":"T","dataset":[]})"));
        });
        // Builds a one-row in-memory dataset so that ApplyUpdatesMem has a change to send; the
        // call must still raise.
        QTest::newRow("ApplyUpdatesMem") << Operacao([](TdmConexao &dm) {
            TClientDataSet cds;
            cds.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
            cds.CreateDataSet();
            cds.Append();
            cds.FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
            cds.Post();
            dm.ApplyUpdatesMem(&cds, QStringLiteral("T"), 0, QStringLiteral("ID"));
        });
        QTest::newRow("ConectaBanco") << Operacao([](TdmConexao &dm) {
            QString banco, driver, base, espelho;
            dm.ConectaBanco(true, banco, driver, base, espelho);
        });
    }
    // Every operation must throw EDatabaseError with the no-connection text. A fresh module is
    // made for each row, so no earlier call can affect the result.
    void statementsBeforeConnectingRaise()
    {
        QFETCH(Operacao, operacao);
        TdmConexao dm;
        try {
            operacao(dm);
            QFAIL("the operation did not raise");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("Não há conexão com o servidor")),
                     qPrintable(e.Message()));
        }
    }
};

OMBRIL_TEST(TestConectaModulo)
#include "tst_ConectaModulo.moc"
