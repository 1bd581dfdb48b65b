/*
 * Runs the server program as child processes to test the redirection service end to end. One
 * process started with --redirector keeps the registry, two application servers register with it,
 * and a client session set up for redirection connects through it. TProcessoServidor starts a
 * process, learns its port by polling its log file for the listening line, and stops it in order
 * or kills it. For every case, init builds a fresh temporary directory, settings file, service and
 * pair of servers, and cleanup tears them down. The cases edit the registry table directly to
 * steer the client's choice, then check ports, databases, log lines and the number of list
 * reloads.
 */
#include "AplicacaoGuard.h"
#include "BancoModelo.h"
#include "EConexaoServidor.h"
#include "OmbrilSettings.h"
#include "SettingsGuard.h"
#include "SqlFailure.h"
#include "TBancoRedirecionador.h"
#include "TDBXCommand.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TSqlResult.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "WireConnectionDefaults.h"
#include "udmConexao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <optional>

namespace
{

// One ombril-server run as a child process, its log going to a file so
// that the test can read it at any time without the pipe filling up.
class TProcessoServidor
{
public:
    // Standard output is discarded and standard error is written to the log file; the listening
    // line and every later check are read from that file.
    TProcessoServidor(const QString &programa, const QString &log) : m_log(log)
    {
        m_processo.setProgram(programa);
        m_processo.setStandardOutputFile(QProcess::nullDevice());
        m_processo.setStandardErrorFile(log);
    }
    // Kills rather than stops, so a process that a case left running never outlives its object.
    ~TProcessoServidor() { Mata(); }

    // The port it listens on once it says so; 0 when it does not start.
    quint16 Inicia(const QStringList &argumentos)
    {
        m_processo.setArguments(argumentos);
        m_processo.start();
        if (!m_processo.waitForStarted(10000))
            return 0;
        // With port 0 on the command line the system picks the port, and the capture group reads
        // the real one from the log. The whole log is reread every 20 ms for up to 30 s, and the
        // loop stops early if the process has ended.
        static const QRegularExpression escutando(QStringLiteral("escutando em [0-9.]+:(\\d+)"));
        const QDeadlineTimer prazo(30000);
        while (!prazo.hasExpired()) {
            const auto m = escutando.match(Log());
            if (m.hasMatch()) {
                m_porta = quint16(m.captured(1).toUInt());
                return m_porta;
            }
            if (m_processo.state() == QProcess::NotRunning)
                break;
            QThread::msleep(20);
        }
        // On failure the whole log is printed so that the reason the server did not start shows in
        // the test output.
        qWarning("%s", qPrintable(Log()));
        return 0;
    }

    // An orderly end (SIGTERM).
    bool Para()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return true;
        m_processo.terminate();
        // Returns false if the process has not ended within 20 s; it then keeps running until Mata
        // or the destructor.
        return m_processo.waitForFinished(20000);
    }
    // Gone at once, with nothing said to anyone.
    void Mata()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        // Unlike Para, this gives the server no chance to tell the registry it stopped, so its row
        // stays as it was.
        m_processo.kill();
        m_processo.waitForFinished(20000);
    }

    QString Log() const
    {
        // The file is opened on every call so that lines the running process wrote since the last
        // call are seen; a file that cannot be opened gives empty text.
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    quint16 Porta() const { return m_porta; }

private:
    QProcess m_processo;
    QString m_log;
    // Stays 0 until Inicia finds the listening line.
    quint16 m_porta = 0;
};

} // namespace

// The redirection service with real application servers, each a process of
// its own: registration, the choice of the least loaded active server,
// servers that refuse, inactive lists and the three reloads.
class TestRedirecionador : public QObject
{
    Q_OBJECT

    QString m_programa;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Emplaced in init just before the settings file is switched, and reset in cleanup before the
    // directory holding that file is removed.
    std::optional<TSettingsGuard> m_configuracoes;
    std::unique_ptr<TProcessoServidor> m_redirecionador;
    std::unique_ptr<TProcessoServidor> m_a;
    std::unique_ptr<TProcessoServidor> m_b;
    std::unique_ptr<TAplicacao> m_aplicacao;
    std::unique_ptr<TAplicacaoGuard> m_guarda;
    // Milliseconds the client waits before asking for a reload; the timing checks compare elapsed
    // time with multiples of it.
    int m_espera = 30;

    QString Arquivo(const QString &nome) const { return m_dir->filePath(nome); }

    // Each call returns a new handle on the service's registry file, owned by the caller and
    // released when its statement or scope ends.
    std::unique_ptr<TBancoRedirecionador> BancoRedirecionador() const
    {
        return std::make_unique<TBancoRedirecionador>(Arquivo(QStringLiteral("redireciona.db")),
                                                      5000);
    }

    void Executa(const QString &sql)
    {
        auto banco = BancoRedirecionador();
        VERIFY_SQL(banco->Banco().Execute(sql));
    }

    // Waits until `n` servers of the list are active.
    bool EsperaAtivos(int n)
    {
        const QDeadlineTimer prazo(30000);
        while (!prazo.hasExpired()) {
            int ativos = 0;
            // Counts only rows with status A; waiting for an exact count also makes it possible to
            // wait for zero after the servers stop.
            for (const TServidorRegistrado &s : BancoRedirecionador()->Servidores())
                if (s.Status == QLatin1String("A"))
                    ++ativos;
            if (ativos == n)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    int Recargas() const
    {
        // Counts the service log's lines reporting an updated server list, which is the number of
        // reloads since the service started.
        return int(m_redirecionador->Log().count(QStringLiteral("lista de servidores atualizada")));
    }

    std::unique_ptr<TProcessoServidor> NovoServidor(const QString &nome)
    {
        auto s =
            std::make_unique<TProcessoServidor>(m_programa, Arquivo(nome + QStringLiteral(".log")));
        // Starts on an already migrated copy: migrating a new file in each
        // server of each case made this class the slowest of the suite.
        CopiaBancoModeloSeNovo(Arquivo(nome + QStringLiteral(".db")));
        // The server listens on a system-chosen port and is given the service's address so it
        // registers itself, so the service must already be running. The port Inicia returns is not
        // checked here; init checks Porta afterwards.
        s->Inicia({QStringLiteral("--database"), Arquivo(nome + QStringLiteral(".db")),
                   QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--redirector-address"),
                   QStringLiteral("127.0.0.1:%1").arg(m_redirecionador->Porta())});
        return s;
    }

    // The session of a program configured for the redirection service.
    void ConfiguraSessao()
    {
        m_aplicacao = std::make_unique<TAplicacao>();
        m_guarda = std::make_unique<TAplicacaoGuard>(m_aplicacao.get());
        Aplicacao->SetBancoDados(QStringLiteral("DATASNAP"));
        Aplicacao->SetRedirecionador(QStringLiteral("S"));
        Aplicacao->SetDataBase(QStringLiteral("127.0.0.1"));
        Aplicacao->SetPorta(QString::number(m_redirecionador->Porta()));
        // The registered servers all carry the program name AUXILIAR, which is what the rows are
        // matched on; the PRINCIPAL entry points at port 1.
        Aplicacao->lstServers.Add(QStringLiteral("PRINCIPAL:127.0.0.1:1"));
        Aplicacao->lstServers.Add(
            QStringLiteral("AUXILIAR:127.0.0.1:%1").arg(m_redirecionador->Porta()));
    }

private slots:
    void initTestCase()
    {
        // The program this build made; its absence is a failure, not a reason to skip.
        m_programa = QStringLiteral(OMBRIL_SERVER_PROGRAM);
        QVERIFY2(QFileInfo(m_programa).isExecutable(), qPrintable(m_programa + " is not built"));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The client's waits before a reload, short for the test.
        {
            QFile conf(Arquivo(QStringLiteral("ombril.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            // Written before the settings guard and the switch to this file, so the short wait is
            // in force for every client of the case.
            conf.write(
                QStringLiteral("[Conexao]\nEsperaRedirecionamentoMs=%1\n").arg(m_espera).toUtf8());
        }
        m_configuracoes.emplace();
        SetOmbrilSettingsFile(Arquivo(QStringLiteral("ombril.conf")));

        m_redirecionador = std::make_unique<TProcessoServidor>(
            m_programa, Arquivo(QStringLiteral("redireciona.log")));
        // The service starts on its own registry database, and its port must be known before
        // NovoServidor builds the address the servers register with.
        QVERIFY(m_redirecionador->Inicia({QStringLiteral("--database"),
                                          Arquivo(QStringLiteral("redireciona.db")),
                                          QStringLiteral("--port"), QStringLiteral("0"),
                                          QStringLiteral("--redirector")}) != 0);
        m_a = NovoServidor(QStringLiteral("a"));
        m_b = NovoServidor(QStringLiteral("b"));
        QVERIFY(m_a->Porta() != 0 && m_b->Porta() != 0);
        // No case starts until both servers are listed as active; if that never happens, the
        // service's log is shown.
        QVERIFY2(EsperaAtivos(2), qPrintable(m_redirecionador->Log()));
        ConfiguraSessao();
    }

    void cleanup()
    {
        // The client goes first, then the servers, then the service, then the settings; the
        // directory holding every log and database is removed last.
        m_guarda.reset();
        m_aplicacao.reset();
        m_a.reset();
        m_b.reset();
        m_redirecionador.reset();
        m_configuracoes.reset();
        m_dir.reset();
    }

    void serversRegisterAndSayWhenTheyStop()
    {
        // Both rows must name AUXILIAR on the loopback address with status A, memory figures in
        // range and a recent update time. Ports are compared after sorting because the row order
        // is not fixed.
        const QList<TServidorRegistrado> lista = BancoRedirecionador()->Servidores();
        QCOMPARE(lista.size(), 2);
        QStringList portas;
        for (const TServidorRegistrado &s : lista) {
            QCOMPARE(s.Programa, QStringLiteral("AUXILIAR"));
            QCOMPARE(s.Host, QStringLiteral("127.0.0.1"));
            QCOMPARE(s.Status, QStringLiteral("A"));
            QVERIFY(s.MemPrograma > 0);
            QVERIFY(s.MemUso > 0 && s.MemUso <= 100);
            QVERIFY(qAbs(s.Atualizacao.secsTo(QDateTime::currentDateTime())) < 120);
            portas << s.Porta;
        }
        portas.sort();
        QStringList esperadas{QString::number(m_a->Porta()), QString::number(m_b->Porta())};
        esperadas.sort();
        QCOMPARE(portas, esperadas);

        // After an orderly stop only A's row turns to I, while B's stays A.
        QVERIFY(m_a->Para());
        for (const TServidorRegistrado &s : BancoRedirecionador()->Servidores())
            QCOMPARE(s.Status, s.Porta == QString::number(m_a->Porta()) ? QStringLiteral("I")
                                                                        : QStringLiteral("A"));
    }

    void leastLoadedActiveServerChosen_data()
    {
        QTest::addColumn<double>("usoA");
        QTest::addColumn<int>("programaA");
        QTest::addColumn<double>("usoB");
        QTest::addColumn<int>("programaB");
        QTest::addColumn<QString>("escolhido");
        // Lower memory use wins even against a far larger program (30.5 against 40.0). On equal
        // use the smaller program decides, in either direction, as the last two rows show.
        QTest::newRow("less memory in use") << 40.0 << 100 << 30.5 << 900000 << "b";
        QTest::newRow("same use, smaller program") << 30.0 << 2000 << 30.0 << 1000 << "b";
        QTest::newRow("the other way round") << 30.0 << 1000 << 30.0 << 2000 << "a";
    }
    void leastLoadedActiveServerChosen()
    {
        QFETCH(double, usoA);
        QFETCH(int, programaA);
        QFETCH(double, usoB);
        QFETCH(int, programaB);
        QFETCH(QString, escolhido);
        // Writes the load figures straight into the registry row found by the server's port.
        const auto carga = [this](TProcessoServidor &s, double uso, int programa) {
            Executa(QStringLiteral("UPDATE REDIRECIONA_SERVIDOR SET MEM_USAGE = %1, "
                                   "MEM_PROGRAM = %2 WHERE PORT = '%3'")
                        .arg(uso)
                        .arg(programa)
                        .arg(s.Porta()));
        };
        carga(*m_a, usoA, programaA);
        carga(*m_b, usoB, programaB);

        TdmConexao dm;
        // Asks the service for a server and connects to it. The checks below show it leaves the
        // chosen server's port, database and database kind in the global application settings.
        dm.AtribuiConexao();
        TProcessoServidor &alvo = escolhido == QLatin1String("a") ? *m_a : *m_b;
        TProcessoServidor &outro = escolhido == QLatin1String("a") ? *m_b : *m_a;
        QVERIFY(dm.SQLConnection->Connected());
        QCOMPARE(Aplicacao->Porta(), QString::number(alvo.Porta()));
        // The database that server opened.
        QCOMPARE(Aplicacao->DataBase(), escolhido + QStringLiteral(".db"));
        QCOMPARE(Aplicacao->BancoDados(), QStringLiteral("ORACLE"));
        QVERIFY(!dm.xPbRedirecionaDatasnapSC);
        // The chosen server was told the client came through the service and
        // checked the authentication pair; the other was not reached.
        QVERIFY2(alvo.Log().contains(QStringLiteral("redirecionada Sim")), qPrintable(alvo.Log()));
        QVERIFY(!alvo.Log().contains(QStringLiteral("sem autenticação")));
        QVERIFY(!outro.Log().contains(QStringLiteral("redirecionada")));
        // The connection must carry a ConnectTimeout of 20000, and a first-try connection must not
        // have reloaded the list.
        QCOMPARE(dm.SQLConnection->Params().Values(QStringLiteral("ConnectTimeout")),
                 QStringLiteral("20000"));
        QCOMPARE(Recargas(), 0);
    }

    void aServerThatRefusesIsSkipped()
    {
        // A is gone without a word: its row still says it serves, with the
        // least memory of all.
        m_a->Mata();
        // A keeps its A status but gets usage 1, so it ranks first; the client must fail to reach
        // it and fall back to B without any reload.
        Executa(QStringLiteral("UPDATE REDIRECIONA_SERVIDOR SET MEM_USAGE = 1 WHERE PORT = '%1'")
                    .arg(m_a->Porta()));
        TdmConexao dm;
        dm.AtribuiConexao();
        QCOMPARE(Aplicacao->Porta(), QString::number(m_b->Porta()));
        QCOMPARE(Aplicacao->DataBase(), QStringLiteral("b.db"));
        QCOMPARE(Recargas(), 0);
    }

    void inactiveListWaitsAndReloads()
    {
        // Both serve, but the list says neither does: the client waits, the
        // service asks them again, and the reloaded list gives one.
        Executa(QStringLiteral("UPDATE REDIRECIONA_SERVIDOR SET STATUS = 'I'"));
        TdmConexao dm;
        QElapsedTimer relogio;
        relogio.start();
        dm.AtribuiConexao();
        // At least one wait of m_espera must pass before the single reload.
        QVERIFY(relogio.elapsed() >= m_espera);
        // The reload finds both servers alive, so one reload is enough and either server may be
        // chosen.
        QCOMPARE(Recargas(), 1);
        QVERIFY(dm.SQLConnection->Connected());
        const QString porta = Aplicacao->Porta();
        QVERIFY(porta == QString::number(m_a->Porta()) || porta == QString::number(m_b->Porta()));
    }

    void givesUpAfterThreeReloads_data()
    {
        QTest::addColumn<bool>("ordeiro");
        // Stopped in order: the list says "I" from the start.
        QTest::newRow("stopped") << true;
        // Killed: the list still says "A", every server refuses, and the
        // refreshed list then says "I"; both retries count alike.
        QTest::newRow("killed") << false;
    }
    void givesUpAfterThreeReloads()
    {
        QFETCH(bool, ordeiro);
        if (ordeiro) {
            QVERIFY(m_a->Para());
            QVERIFY(m_b->Para());
            QVERIFY(EsperaAtivos(0));
        } else {
            m_a->Mata();
            m_b->Mata();
        }
        TdmConexao dm;
        QElapsedTimer relogio;
        relogio.start();
        try {
            // QFAIL is reached only if AtribuiConexao returns normally instead of throwing.
            dm.AtribuiConexao();
            QFAIL("connected with no server running");
        } catch (const EConexaoServidor &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("3 recargas")), qPrintable(e.Message()));
        }
        // Both ways of stopping give three reloads and at least three waits before the error.
        QCOMPARE(Recargas(), 3);
        QVERIFY(relogio.elapsed() >= 3 * m_espera);
        // After the failure neither the connection nor either flag may be left set.
        QVERIFY(!dm.SQLConnection->Connected());
        QVERIFY(!dm.xPbRedirecionaDatasnapSC);
        QVERIFY(!dm.xPbConexaoSC);
    }

    void anEmptyListIsAClearError()
    {
        Executa(QStringLiteral("DELETE FROM REDIRECIONA_SERVIDOR"));
        TdmConexao dm;
        try {
            dm.AtribuiConexao();
            QFAIL("connected with an empty list");
        } catch (const EConexaoServidor &e) {
            QCOMPARE(e.Message(), QStringLiteral("O serviço de redirecionamento não informou "
                                                 "nenhum servidor de aplicação."));
        }
        // An empty list fails at once: no wait and no reload happen.
        QCOMPARE(Recargas(), 0);
        QVERIFY(!dm.SQLConnection->Connected());
    }

    void otherProgramsRowsAreNotUsed()
    {
        // Servers of another program of the suite are not this program's.
        Executa(QStringLiteral("UPDATE REDIRECIONA_SERVIDOR SET PROGRAM = 'OUTRO'"));
        TdmConexao dm;
        // Rows of program OUTRO are ignored, so the client finds no server and throws, and neither
        // server sees a redirected connection.
        QVERIFY_THROWS_EXCEPTION(EConexaoServidor, dm.AtribuiConexao());
        QVERIFY(!m_a->Log().contains(QStringLiteral("redirecionada")));
        QVERIFY(!m_b->Log().contains(QStringLiteral("redirecionada")));
    }

    void noOneButAnAuthenticatedServerRegisters()
    {
        // A client that knows the service's address but not the pair.
        TDataSnapConnection c;
        c.Params().Add(QStringLiteral("HostName=127.0.0.1"));
        c.Params().Add(QStringLiteral("Port=%1").arg(m_redirecionador->Porta()));
        c.Params().Add(QStringLiteral("Filters=") + TextoFiltrosConexao());
        c.Open();
        auto cmd = c.DBXConnection()->CreateCommand();
        cmd->SetCommandType(TDBXCommandTypes::DSServerMethod);
        cmd->SetText(QStringLiteral("TRegistroServidores.Registra"));
        cmd->Prepare({{TDBXParameterDirection::In, TWireKind::Text},
                      {TDBXParameterDirection::In, TWireKind::Text},
                      {TDBXParameterDirection::In, TWireKind::Text},
                      {TDBXParameterDirection::In, TWireKind::Text},
                      {TDBXParameterDirection::In, TWireKind::Double},
                      {TDBXParameterDirection::In, TWireKind::Int64}});
        cmd->Parameters(0)->SetWideString(QStringLiteral("AUXILIAR"));
        cmd->Parameters(1)->SetWideString(QStringLiteral("127.0.0.1"));
        cmd->Parameters(2)->SetWideString(QStringLiteral("4444"));
        cmd->Parameters(3)->SetWideString(QStringLiteral("A"));
        cmd->Parameters(4)->SetDouble(0);
        // The call must be refused, and the registry must still hold only the two servers from
        // init.
        QVERIFY_THROWS_EXCEPTION(TDBXError, cmd->ExecuteUpdate());
        QCOMPARE(BancoRedirecionador()->Servidores().size(), 2);
    }
};

OMBRIL_TEST(TestRedirecionador)

// The command line of the two new ways to run the server.
class TestRedirecionadorLinhaComando : public QObject
{
    Q_OBJECT
    QString m_programa;
    // One directory for all cases of the class; each case uses its own file names in it.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The program this build made; its absence is a failure, not a reason to skip.
        m_programa = QStringLiteral(OMBRIL_SERVER_PROGRAM);
        QVERIFY2(QFileInfo(m_programa).isExecutable(), qPrintable(m_programa + " is not built"));
        QVERIFY(m_dir.isValid());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        // Each row gives extra arguments and a text the error output must contain: --redirector
        // refuses --demo and --redirector-address, and an address needs a port in range, 70000
        // being above 65535.
        QTest::newRow("service with demo data")
            << QStringList{"--redirector", "--demo"} << "--redirector não se combina";
        QTest::newRow("service registering with a service")
            << QStringList{"--redirector", "--redirector-address", "127.0.0.1:211"}
            << "--redirector não se combina";
        QTest::newRow("address without a port")
            << QStringList{"--redirector-address", "127.0.0.1"}
            << "endereço do serviço de redirecionamento inválido";
        QTest::newRow("address with a bad port")
            << QStringList{"--redirector-address", "127.0.0.1:70000"}
            << "endereço do serviço de redirecionamento inválido";
    }
    void refusals()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(m_programa,
                QStringList{QStringLiteral("--database"), m_dir.filePath(QStringLiteral("x.db")),
                            QStringLiteral("--port"), QStringLiteral("0")} +
                    argumentos);
        // The server must end by itself within 20 s with exit code 1 and give its reason on
        // standard error.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 1);
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
    }

    void aServiceNotThereYetIsRegisteredWithLater()
    {
        // The application server starts first; the service comes later on
        // the address it was given.
        QTcpServer reserva;
        // Listening on port 0 and closing at once yields a free port number for the service
        // started later.
        QVERIFY(reserva.listen(QHostAddress::LocalHost, 0));
        const quint16 portaServico = reserva.serverPort();
        reserva.close();

        TProcessoServidor app(m_programa, m_dir.filePath(QStringLiteral("app.log")));
        QVERIFY(app.Inicia({QStringLiteral("--database"), m_dir.filePath(QStringLiteral("app.db")),
                            QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--redirector-address"),
                            QStringLiteral("127.0.0.1:%1").arg(portaServico)}) != 0);
        // The server must report the service out of reach while the service does not yet exist.
        QTRY_VERIFY_WITH_TIMEOUT(app.Log().contains(QStringLiteral("fora de alcance")), 20000);

        TProcessoServidor servico(m_programa, m_dir.filePath(QStringLiteral("servico.log")));
        QVERIFY(
            servico.Inicia({QStringLiteral("--database"),
                            m_dir.filePath(QStringLiteral("servico.db")), QStringLiteral("--port"),
                            QString::number(portaServico), QStringLiteral("--redirector")}) != 0);
        // The server keeps trying and registers once the service is up; the registry then holds
        // only this server, active, with its real port.
        QTRY_VERIFY_WITH_TIMEOUT(app.Log().contains(QStringLiteral("registrado no serviço")),
                                 30000);
        TBancoRedirecionador banco(m_dir.filePath(QStringLiteral("servico.db")), 5000);
        const QList<TServidorRegistrado> lista = banco.Servidores();
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.first().Porta, QString::number(app.Porta()));
        QCOMPARE(lista.first().Status, QStringLiteral("A"));
    }
};

OMBRIL_TEST(TestRedirecionadorLinhaComando)
#include "tst_Redirecionador.moc"
