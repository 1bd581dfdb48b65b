#include "AplicacaoGuard.h"
#include "EConexaoServidor.h"
#include "ServerFixture.h"
#include "TDataSnapConnection.h"
#include "TSQLMonitor.h"
#include "TStringList.h"
#include "TTimer.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "WireConnectionDefaults.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>

#include <memory>

// The connection module against a real application server reached
// directly: the connection parameters, what the connection writes into the
// session, a second call that changes nothing, a server that cannot open
// its database, and the SQL trace.
class TestConectaServidor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TServerFixture> m_servidor;
    std::unique_ptr<TAplicacao> m_aplicacao;
    std::unique_ptr<TAplicacaoGuard> m_guarda;

    // Redirecionador "N" asks for a direct connection to the host and port set here.
    void ConfiguraSessao(const QString &bancoDados = QStringLiteral("DATASNAP"))
    {
        Aplicacao->SetBancoDados(bancoDados);
        Aplicacao->SetRedirecionador(QStringLiteral("N"));
        Aplicacao->SetDataBase(QStringLiteral("127.0.0.1"));
        Aplicacao->SetPorta(QString::number(m_servidor->Port()));
    }

    // Counts the handshake lines the server accepted; used to show that a second call opens no new
    // session.
    int SessoesAceitas() const
    {
        int n = 0;
        for (const QString &l : m_servidor->LogLines())
            if (l.contains(QStringLiteral("apresentação aceita")))
                ++n;
        return n;
    }

private slots:
    void init()
    {
        m_servidor = std::make_unique<TServerFixture>();
        QVERIFY(m_servidor->Valid());
        m_aplicacao = std::make_unique<TAplicacao>();
        m_guarda = std::make_unique<TAplicacaoGuard>(m_aplicacao.get());
    }
    void cleanup()
    {
        m_guarda.reset();
        m_aplicacao.reset();
        m_servidor.reset();
    }

    void directConnectionWithItsParameters()
    {
        // The database user set on the server must come back into the session as UsuarioOracle.
        m_servidor->Options().DatabaseUser = QStringLiteral("USUARIO_TESTE");
        QVERIFY(m_servidor->Start());
        // The kind as the configuration may write it, blanks around.
        ConfiguraSessao(QStringLiteral(" DATASNAP  "));
        TdmConexao dm;
        dm.AtribuiConexao();
        QVERIFY(dm.SQLConnection->Connected());

        const TStringList &p = dm.SQLConnection->Params();
        QStringList nomes;
        for (int i = 0; i < p.Count(); ++i)
            nomes << p.Names(i);
        // All sixteen parameter names, in the exact order the connection writes them.
        QCOMPARE(nomes,
                 (QStringList{"DriverName", "HostName", "Port", "CommunicationProtocol", "Filters",
                              "BufferKBSize", "ConnectTimeout", "DSAuthenticationUser",
                              "DSAuthenticationPassword", "client_computer", "client_currentuser",
                              "client_ip", "client_horaconexao", "client_datacompila",
                              "client_program", "util_redireciona"}));
        QCOMPARE(p.Values(QStringLiteral("DriverName")), QStringLiteral("DataSnap"));
        QCOMPARE(p.Values(QStringLiteral("HostName")), QStringLiteral("127.0.0.1"));
        QCOMPARE(p.Values(QStringLiteral("Port")), QString::number(m_servidor->Port()));
        QCOMPARE(p.Values(QStringLiteral("CommunicationProtocol")), QStringLiteral("tcp/ip"));
        // The two filters in their order, with the compiled-in key.
        QCOMPARE(p.Values(QStringLiteral("Filters")),
                 QStringLiteral(R"({"PC1":{"Key":"Ombr1l#Pc1-K3y!"},)"
                                R"("ZLibCompression":{"CompressMoreThan":"1024"}})"));
        QCOMPARE(p.Values(QStringLiteral("BufferKBSize")), QStringLiteral("32"));
        QCOMPARE(p.Values(QStringLiteral("ConnectTimeout")), QStringLiteral("60000"));
        QCOMPARE(p.Values(QStringLiteral("DSAuthenticationUser")), QStringLiteral("VORN"));
        QCOMPARE(p.Values(QStringLiteral("DSAuthenticationPassword")),
                 SenhaAutenticacaoConfigurada());
        // The host name is cut to at most 128 characters.
        QCOMPARE(p.Values(QStringLiteral("client_computer")),
                 QSysInfo::machineHostName().left(128));
        // Compared with USER only when that variable is set; otherwise the value only has to be
        // non-empty.
        const QString usuario = qEnvironmentVariable("USER");
        if (!usuario.isEmpty())
            QCOMPARE(p.Values(QStringLiteral("client_currentuser")), usuario);
        QVERIFY(!p.Values(QStringLiteral("client_currentuser")).isEmpty());
        // client_ip may be empty. When it is set, it must be a non-loopback IPv4 address of this
        // host.
        const QString ip = p.Values(QStringLiteral("client_ip"));
        if (!ip.isEmpty()) {
            const QHostAddress a(ip);
            QCOMPARE(a.protocol(), QAbstractSocket::IPv4Protocol);
            QVERIFY(!a.isLoopback());
            QVERIFY(QNetworkInterface::allAddresses().contains(a));
        }
        static const QRegularExpression hora(
            QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}$"));
        QVERIFY2(hora.match(p.Values(QStringLiteral("client_horaconexao"))).hasMatch(),
                 qPrintable(p.Values(QStringLiteral("client_horaconexao"))));
        QCOMPARE(p.Values(QStringLiteral("client_datacompila")),
                 QStringLiteral("28/03/2026 - 04:17"));
        QCOMPARE(p.Values(QStringLiteral("client_program")), QStringLiteral("OMBRIL_01.01"));
        QCOMPARE(p.Values(QStringLiteral("util_redireciona")), QStringLiteral("Não"));

        // What the server made of them.
        const QString log = m_servidor->LogLines().join(u'\n');
        QVERIFY2(log.contains(QStringLiteral("programa OMBRIL_01.01")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("redirecionada Não")));
        QVERIFY(!log.contains(QStringLiteral("sem autenticação")));

        // What the connection wrote into the session.
        QCOMPARE(Aplicacao->BancoDados(), QStringLiteral("ORACLE"));
        QCOMPARE(Aplicacao->DataBase(), QStringLiteral("ombril.db"));
        QVERIFY(Aplicacao->DriverBanco().startsWith(QStringLiteral("SQLite")));
        QCOMPARE(Aplicacao->Espelhado(), QString());
        QCOMPARE(Aplicacao->UsuarioOracle(), QStringLiteral("USUARIO_TESTE"));
        QCOMPARE(Aplicacao->Porta(), QString::number(m_servidor->Port()));
        QVERIFY(dm.xPbConexaoSC);
        QVERIFY(Aplicacao->xPbAplicacaoSC);
        // The session's server module and database are ready for statements.
        QCOMPARE(dm.ExecutaSQLInteger(QStringLiteral("select 7 from DUAL")), 7);
    }

    // Takes a snapshot after the first connection, then overwrites session values that a
    // reconnection would write. The second call must keep those values, the same proxy and the
    // same parameters, and open no new session.
    void aSecondCallChangesNothing()
    {
        QVERIFY(m_servidor->Start());
        ConfiguraSessao();
        TdmConexao dm;
        dm.AtribuiConexao();
        const int sessoes = SessoesAceitas();
        auto *proxy = dm.xPbConexaoSC.get();
        const QString params = dm.SQLConnection->Params().Text();
        // Values a second connection would overwrite.
        Aplicacao->SetBancoDados(QStringLiteral("DATASNAP"));
        Aplicacao->SetDataBase(QStringLiteral("127.0.0.1"));
        Aplicacao->SetUsuarioOracle(QStringLiteral("NINGUEM"));
        dm.AtribuiConexao();
        QCOMPARE(Aplicacao->BancoDados(), QStringLiteral("DATASNAP"));
        QCOMPARE(Aplicacao->DataBase(), QStringLiteral("127.0.0.1"));
        QCOMPARE(Aplicacao->UsuarioOracle(), QStringLiteral("NINGUEM"));
        QCOMPARE(dm.xPbConexaoSC.get(), proxy);
        QCOMPARE(dm.SQLConnection->Params().Text(), params);
        QCOMPARE(SessoesAceitas(), sessoes);
        QVERIFY(dm.SQLConnection->Connected());
    }

    // After the file is removed and rewritten as 4096 'x' bytes, the server cannot open its
    // database. The error text must be the server's own text for the session, the connection stays
    // open, and the kind stays DATASNAP.
    void aServerThatCannotOpenItsDatabaseRaisesItsText()
    {
        QVERIFY(m_servidor->Start());
        // The file the server serves is no database any more.
        for (const char *sufixo : {"", "-wal", "-shm"})
            QFile::remove(m_servidor->DatabaseFile() + QLatin1String(sufixo));
        {
            QFile f(m_servidor->DatabaseFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        ConfiguraSessao();
        TdmConexao dm;
        QString mensagem;
        try {
            dm.AtribuiConexao();
            QFAIL("connected to a server without a database");
        } catch (const EConexaoServidor &e) {
            mensagem = e.Message();
        }
        QVERIFY2(mensagem.contains(QStringLiteral("Não foi possível abrir o banco de dados")),
                 qPrintable(mensagem));
        // The text is the one the server keeps for the session.
        QCOMPARE(mensagem, dm.GetMensagemErro());
        // Left as the failing step left it; the kind still the configured one.
        QVERIFY(dm.SQLConnection->Connected());
        QCOMPARE(Aplicacao->BancoDados(), QStringLiteral("DATASNAP"));
    }

    // Connecting to a stopped server throws, leaving the module unconnected and without a proxy.
    void aServerThatIsNotThereRaises()
    {
        QVERIFY(m_servidor->Start());
        ConfiguraSessao();
        m_servidor->Stop();
        TdmConexao dm;
        QVERIFY_THROWS_EXCEPTION(std::exception, dm.AtribuiConexao());
        QVERIFY(!dm.SQLConnection->Connected());
        QVERIFY(!dm.xPbConexaoSC);
    }

    // Each tmrDatasnap tick calls VerificaAtividadeCliente on the server. A 10 ms interval lets
    // two traced calls appear within the 10 s wait.
    void keepAliveReachesTheServer()
    {
        QVERIFY(m_servidor->Start());
        ConfiguraSessao();
        TdmConexao dm;
        dm.AtribuiConexao();
        dm.SQLMonitor1->SetActive(true);
        // As the general data module switches it on, ticking fast here.
        dm.tmrDatasnap->SetInterval(10);
        dm.tmrDatasnap->SetEnabled(true);
        const auto chamadas = [&] {
            int n = 0;
            for (const QString &l : dm.SQLMonitor1->TraceList())
                if (l.endsWith(QStringLiteral("TdmConexaoServer.VerificaAtividadeCliente()")))
                    ++n;
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(chamadas() >= 2, 10000);
        dm.tmrDatasnap->SetEnabled(false);
        dm.SQLMonitor1->SetActive(false);
        // Removes the monitor file this test wrote.
        QFile::remove(TdmConexao::ArquivoMonitor());
    }

    void languageSetOnReopeningOnSqlServerOnly_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("envia");
        QTest::newRow("SQLSERVER") << "SQLSERVER" << true;
        QTest::newRow("ORACLE") << "ORACLE" << false;
    }
    // Changes the kind after connecting so that only the reopening decides. Only SQLSERVER makes
    // the reopening send SET LANGUAGE.
    void languageSetOnReopeningOnSqlServerOnly()
    {
        QFETCH(QString, banco);
        QFETCH(bool, envia);
        QVERIFY(m_servidor->Start());
        ConfiguraSessao();
        TdmConexao dm;
        dm.AtribuiConexao();
        Aplicacao->SetBancoDados(banco);
        dm.SQLMonitor1->SetActive(true);
        // Closing and reopening with the monitor on puts the reopening's calls into the trace.
        dm.SQLConnection->Close();
        dm.SQLConnection->Open();
        const QString traco = dm.SQLMonitor1->TraceList().Text();
        dm.SQLMonitor1->SetActive(false);
        QFile::remove(TdmConexao::ArquivoMonitor());
        QCOMPARE(traco.contains(QStringLiteral(
                     "TdmConexaoServer.ExecutaDML('SET LANGUAGE ''Brazilian''', False)")),
                 envia);
        // Whatever the server made of it, the connection is usable.
        QCOMPARE(dm.ExecutaSQLInteger(QStringLiteral("select 3 from DUAL")), 3);
    }

    // Seeds the table before Start. The monitor goes on before connecting so the opening is
    // traced, and goes off before the delete, which must therefore be absent from the trace.
    void traceHoldsNoSecret()
    {
        QVERIFY(m_servidor->Seed(QStringLiteral(
            "create table SENHAS_TESTE (USUARIO integer primary key, SENHA varchar(20))")));
        QVERIFY(m_servidor->Start());
        const QString arquivo = TdmConexao::ArquivoMonitor();
        QFile::remove(arquivo);
        {
            ConfiguraSessao();
            TdmConexao dm;
            dm.SQLMonitor1->SetActive(true);
            dm.AtribuiConexao();
            QVERIFY(dm.ExecutaDML(QStringLiteral(
                "insert into SENHAS_TESTE (USUARIO, SENHA) values (1, 'segredo-um')")));
            QVERIFY(dm.ExecutaDML(QStringLiteral(
                "update SENHAS_TESTE set SENHA = 'segredo-dois' where USUARIO = 1")));
            QCOMPARE(dm.ExecutaSQLString(
                         QStringLiteral("select SENHA from SENHAS_TESTE where USUARIO = 1")),
                     QStringLiteral("segredo-dois"));
            dm.SQLMonitor1->SetActive(false);
            QVERIFY(dm.ExecutaDML(QStringLiteral("delete from SENHAS_TESTE")));
        }
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString traco = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(arquivo);

        // Every line split on CRLF must start with the timestamp prefix followed by non-blank
        // text.
        const QStringList linhas = traco.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        static const QRegularExpression carimbo(
            QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} -  \\S"));
        for (const QString &l : linhas)
            QVERIFY2(carimbo.match(l).hasMatch(), qPrintable(l));
        // The opening, the server module, the three statements; nothing after
        // the monitor went off.
        QVERIFY(traco.contains(QStringLiteral("Conectar 127.0.0.1:")));
        // Inside the traced call the SQL quotes are doubled, and the inserted password value is
        // masked.
        QVERIFY(traco.contains(QStringLiteral("TdmConexaoServer.ExecutaDML('insert into "
                                              "SENHAS_TESTE (USUARIO, SENHA) values (1, "
                                              "''*****'')', False)")));
        QVERIFY(traco.contains(QStringLiteral("set SENHA = ''*****''")));
        QVERIFY(traco.contains(QStringLiteral("TdmConexaoServer.ExecutaSQLString(")));
        QVERIFY(!traco.contains(QStringLiteral("delete from SENHAS_TESTE")));
        // No secret at all.
        QVERIFY(!traco.contains(QStringLiteral("segredo")));
        QVERIFY(!traco.contains(SenhaAutenticacaoConfigurada()));
        QVERIFY(!traco.contains(ChavePC1Configurada()));
        // The authentication password parameter appears in the trace only in masked form.
        QVERIFY(traco.contains(QStringLiteral("DSAuthenticationPassword=*****")));
    }

    void secretSettersMaskedInTheMonitorFile_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<bool>("secreto");
        QTest::newRow("certificate password") << "SetPasswordCertificado" << true;
        QTest::newRow("private key") << "SetsPbChavePrivada" << true;
        QTest::newRow("GWM password") << "SetSenhaGWM" << true;
        QTest::newRow("EIS password") << "SetSenhaEIS" << true;
        QTest::newRow("database password") << "SetSenhadoBanco" << true;
        QTest::newRow("user's password") << "SetsPbSenhaUsuario" << true;
        QTest::newRow("public key") << "SetspbChavePublica" << false;
        QTest::newRow("user name") << "SetNomeUsuario" << false;
    }
    void secretSettersMaskedInTheMonitorFile()
    {
        QFETCH(QString, setter);
        QFETCH(bool, secreto);
        using TSetter = void (TAplicacaoServerClient::*)(const QString &);
        // Maps each row's name to its setter, so one test body can call any of them.
        const QHash<QString, TSetter> setters = {
            {QStringLiteral("SetPasswordCertificado"),
             &TAplicacaoServerClient::SetPasswordCertificado},
            {QStringLiteral("SetsPbChavePrivada"), &TAplicacaoServerClient::SetsPbChavePrivada},
            {QStringLiteral("SetSenhaGWM"), &TAplicacaoServerClient::SetSenhaGWM},
            {QStringLiteral("SetSenhaEIS"), &TAplicacaoServerClient::SetSenhaEIS},
            {QStringLiteral("SetSenhadoBanco"), &TAplicacaoServerClient::SetSenhadoBanco},
            {QStringLiteral("SetsPbSenhaUsuario"), &TAplicacaoServerClient::SetsPbSenhaUsuario},
            {QStringLiteral("SetspbChavePublica"), &TAplicacaoServerClient::SetspbChavePublica},
            {QStringLiteral("SetNomeUsuario"), &TAplicacaoServerClient::SetNomeUsuario}};
        QVERIFY(m_servidor->Start());
        const QString arquivo = TdmConexao::ArquivoMonitor();
        QFile::remove(arquivo);
        // Adding the setter name makes each row's value distinct and easy to search for in the
        // file.
        const QString valor = QStringLiteral("valor-") + setter;
        {
            ConfiguraSessao();
            TdmConexao dm;
            dm.SQLMonitor1->SetActive(true);
            dm.AtribuiConexao();
            // A server proxy on the module's DBX connection, so its calls pass through the
            // module's monitor.
            TAplicacaoServerClient proxy(dm.SQLConnection->DBXConnection());
            (proxy.*setters.value(setter))(valor);
            dm.SQLMonitor1->SetActive(false);
        }
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString traco = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(arquivo);
        // The traced call as it must appear, with the argument masked only for secret setters.
        const QString chamada = QStringLiteral("TAplicacaoServer.%1('%2')")
                                    .arg(setter, secreto ? QStringLiteral("*****") : valor);
        QVERIFY2(traco.contains(chamada), qPrintable(traco));
        // The raw value appears in the file exactly when the setter is not secret.
        QCOMPARE(traco.contains(valor), !secreto);
    }
};

OMBRIL_TEST(TestConectaServidor)
#include "tst_ConectaServidor.moc"
