#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TOmbrilServer.h"
#include "TestRegistry.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The built-in authentication pair keeps an application server on its own
// machine: beyond loopback it starts only with the installation's pair,
// and the refusal tells the operator what to set on the server and on
// every station.

namespace
{

// An installation pair longer than eight characters, used both in ServerOptions and in the quoted
// SenhaAutenticacao line of ombril.conf.
const QString kParInstalacao = QStringLiteral("Loja-Centro/2026;segredo longo");

// What the refusal must tell: the file, its section and both keys.
void ConfereOrientacao(const QString &texto)
{
    // Each fragment must appear literally, so a refusal that names the file but leaves out a key,
    // the section or the per-station advice fails here.
    for (const char *parte : {"ombril.conf", "[Conexao]", "UsuarioAutenticacao=",
                              "SenhaAutenticacao=", "ombril-server", "cada estação"})
        QVERIFY2(texto.contains(QString::fromUtf8(parte)),
                 qPrintable(
                     QStringLiteral("'%1' missing from: %2").arg(QString::fromUtf8(parte), texto)));
}

// Starts from the fixture's hello parameters for the port and overwrites only the two
// authentication entries, so every other connection parameter stays as the fixture builds it.
TWireNameValueList ComPar(quint16 port, const QString &usuario, const QString &senha)
{
    TWireNameValueList params = TServerFixture::HelloParamsFor(port);
    // Entries are bound by reference, so the assignments change the list that is returned; names
    // not matched are left untouched.
    for (auto &[nome, valor] : params) {
        if (nome == u"DSAuthenticationUser")
            valor = usuario;
        else if (nome == u"DSAuthenticationPassword")
            valor = senha;
    }
    return params;
}

} // namespace

class TestModoProtegido : public QObject
{
    Q_OBJECT
    QString m_program;

    // The program in a folder of the test's own, beside an "ombril.conf"
    // with `conf` in it: the program reads the file beside itself, and a
    // link to it (on the same file system) gets its own.
    QString ProgramaCom(const QTemporaryDir &pasta, const QString &conf)
    {
        // The copy keeps the program's own file name, so only the folder differs from the built
        // program.
        const QString programa = pasta.filePath(QFileInfo(m_program).fileName());
        // A hard link is tried first and needs the same file system; the callers therefore create
        // the folder inside the program's own folder. When linking fails the program is copied,
        // and if both fail the empty string tells the caller to stop.
        if (::link(QFile::encodeName(m_program).constData(),
                   QFile::encodeName(programa).constData()) != 0 &&
            !QFile::copy(m_program, programa))
            return QString();
        // Written after the program is in place; a failed open also yields the empty string. The
        // file closes when arquivo leaves scope, before the caller starts the program.
        QFile arquivo(pasta.filePath(QStringLiteral("ombril.conf")));
        if (!arquivo.open(QIODevice::WriteOnly))
            return QString();
        arquivo.write(conf.toUtf8());
        return programa;
    }

private slots:
    void initTestCase()
    {
        // The program this build made; its absence is a failure, not a reason to skip.
        m_program = QStringLiteral(OMBRIL_SERVER_PROGRAM);
        // QVERIFY2 in initTestCase fails the whole class, so no later slot runs against a missing
        // program.
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program + " is not built"));
    }

    void theBuiltInPairStaysOnTheMachine_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("escuta");
        // Rows marked false must fail Start and return guidance; rows marked true must start and
        // serve a station that holds the same pair.
        const QString padrao = QLatin1String(kSenhaAutenticacaoPadrao);
        QTest::newRow("loopback, built-in pair") << "127.0.0.1" << padrao << true;
        QTest::newRow("every IPv4 address, built-in pair") << "0.0.0.0" << padrao << false;
        QTest::newRow("every address, built-in pair") << "::" << padrao << false;
        QTest::newRow("every IPv4 address, installation pair")
            << "0.0.0.0" << kParInstalacao << true;
        // A password anyone guesses at once is no better than the built-in one.
        QTest::newRow("every IPv4 address, empty password") << "0.0.0.0"
                                                            << "" << false;
        // Passwords of one and seven characters are refused beyond loopback, while eight
        // characters is accepted: the boundary sits between 7 and 8.
        QTest::newRow("every IPv4 address, one character") << "0.0.0.0"
                                                           << "x" << false;
        QTest::newRow("every address, seven characters") << "::"
                                                         << "1234567" << false;
        QTest::newRow("every IPv4 address, eight characters") << "0.0.0.0"
                                                              << "12345678" << true;
        // On loopback even an empty password starts, so the length rule applies only to wider
        // listen addresses.
        QTest::newRow("loopback, empty password") << "127.0.0.1"
                                                  << "" << true;
    }

    void theBuiltInPairStaysOnTheMachine()
    {
        QFETCH(QString, endereco);
        QFETCH(QString, senha);
        QFETCH(bool, escuta);
        TServerFixture fixture;
        QVERIFY(fixture.Seed(QStringLiteral("select 1")));
        TServerOptions options = fixture.Options();
        // setAddress parses both the IPv4 text and "::", and fails the row if the text is not an
        // address.
        QVERIFY(options.ListenAddress.setAddress(endereco));
        options.AuthUser = QStringLiteral("LOJA");
        options.AuthPassword = senha;
        TOmbrilServer server(options);
        QString erro;
        const bool iniciou = server.Start(&erro);
        if (!escuta) {
            QVERIFY(!iniciou);
            ConfereOrientacao(erro);
            QVERIFY2(erro.contains(endereco), qPrintable(erro));
            return;
        }
        QVERIFY2(iniciou, qPrintable(erro));
        // Served on loopback to a station with the server's pair, and only
        // to one.
        TWireClientChannel canal;
        canal.Open(QStringLiteral("127.0.0.1"), server.Port(),
                   ComPar(server.Port(), QStringLiteral("LOJA"), senha), 10000);
        // A call that returns false for EmTransacao proves the session was actually served, not
        // merely connected.
        QCOMPARE(Result(CallConexao(canal, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
        // Only with the installation pair does a second station bring a different pair; with the
        // built-in one both pairs would be the same.
        if (senha == kParInstalacao) {
            try {
                TWireClientChannel outro;
                outro.Open(QStringLiteral("127.0.0.1"), server.Port(),
                           ComPar(server.Port(), QLatin1String(kUsuarioAutenticacaoPadrao),
                                  QLatin1String(kSenhaAutenticacaoPadrao)),
                           10000);
                // Reaching this line means Open accepted the built-in pair; a refusal instead
                // throws EWireError and jumps to the catch.
                QFAIL("a station with the built-in pair was served");
            } catch (const EWireError &e) {
                QCOMPARE(e.Kind(), TWireErrorKind::Refused);
            }
        }
    }

    // The program itself: started for the network with the built-in pair
    // it ends at once and says what to do; the redirection service, which
    // asks no pair, still starts.
    void theProgramRefusesToServeTheNetworkWithTheBuiltInPair()
    {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        QProcess servidor;
        servidor.setProgram(m_program);
        servidor.setArguments({QStringLiteral("--database"), pasta.filePath(QStringLiteral("a.db")),
                               QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--listen"), QStringLiteral("0.0.0.0")});
        servidor.start();
        QVERIFY(servidor.waitForStarted(10000));
        // Up to 90 seconds for the program to quit on its own; a timeout means it kept serving.
        QVERIFY2(servidor.waitForFinished(90000), "the server kept running");
        QCOMPARE(servidor.exitStatus(), QProcess::NormalExit);
        // A normal exit with a nonzero code separates a deliberate refusal from a crash.
        QVERIFY(servidor.exitCode() != 0);
        const QString saida = QString::fromUtf8(servidor.readAllStandardError());
        ConfereOrientacao(saida);
        // The program logs "escutando" when it listens, so its absence shows that no port was
        // opened before the refusal.
        QVERIFY2(!saida.contains(QStringLiteral("escutando")), qPrintable(saida));

        QProcess redirecionador;
        redirecionador.setProgram(m_program);
        // Same address and built-in pair, plus --redirector, with a separate database so the two
        // runs do not share a file.
        redirecionador.setArguments(
            {QStringLiteral("--database"), pasta.filePath(QStringLiteral("r.db")),
             QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"),
             QStringLiteral("0.0.0.0"), QStringLiteral("--redirector")});
        redirecionador.start();
        QVERIFY(redirecionador.waitForStarted(10000));
        static const QRegularExpression escutando(
            QStringLiteral("escutando em 0\\.0\\.0\\.0:\\d+"));
        QString log;
        QDeadlineTimer prazo(90000);
        // Reads standard error in 100 ms slices until the listening line appears, the process
        // exits, or 90 seconds pass, whichever comes first.
        while (!prazo.hasExpired() && !escutando.match(log).hasMatch() &&
               redirecionador.state() == QProcess::Running) {
            redirecionador.waitForReadyRead(100);
            log += QString::fromUtf8(redirecionador.readAllStandardError());
        }
        const bool escutou = escutando.match(log).hasMatch();
        // The process is stopped before the verdict, so a failing QVERIFY2 does not leave it
        // running.
        redirecionador.terminate();
        QVERIFY(redirecionador.waitForFinished(30000));
        QVERIFY2(escutou, qPrintable(log));
    }

    // An installation password in "ombril.conf" that is empty or short
    // keeps the program on the machine as the built-in one does, with the
    // same guidance; it ends at once.
    void theProgramRefusesTheNetworkWithAShortPassword_data()
    {
        QTest::addColumn<QString>("linha");
        // Both the bare and the quoted empty value must count as empty, and a quoted
        // seven-character value is still too short.
        QTest::newRow("empty") << "SenhaAutenticacao=";
        QTest::newRow("empty in quotes") << "SenhaAutenticacao=\"\"";
        QTest::newRow("one character") << "SenhaAutenticacao=x";
        QTest::newRow("seven characters") << "SenhaAutenticacao=\"1234567\"";
    }
    void theProgramRefusesTheNetworkWithAShortPassword()
    {
        QFETCH(QString, linha);
        // Created beside the program so the hard link in ProgramaCom stays on one file system.
        QTemporaryDir pasta(QFileInfo(m_program).absolutePath() +
                            QStringLiteral("/modo-protegido-XXXXXX"));
        QVERIFY(pasta.isValid());
        const QString programa = ProgramaCom(
            pasta, QStringLiteral("[Conexao]\nUsuarioAutenticacao=LOJA\n%1\n").arg(linha));
        QVERIFY(!programa.isEmpty());
        QProcess servidor;
        servidor.setProgram(programa);
        servidor.setArguments({QStringLiteral("--database"), pasta.filePath(QStringLiteral("a.db")),
                               QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--listen"), QStringLiteral("0.0.0.0")});
        servidor.start();
        QVERIFY(servidor.waitForStarted(10000));
        // It ends by itself, or says it listens (and is ended here).
        QString saida;
        QDeadlineTimer prazo(90000);
        // Stops on exit, on the listening line, or at the deadline; a program that listens is
        // caught here instead of hanging the test.
        while (!prazo.hasExpired() && servidor.state() == QProcess::Running &&
               !saida.contains(QStringLiteral("escutando"))) {
            servidor.waitForReadyRead(100);
            saida += QString::fromUtf8(servidor.readAllStandardError());
        }
        // Sampled before any kill, so a process ended here still counts as having kept running.
        const bool terminou = servidor.state() == QProcess::NotRunning;
        if (!terminou) {
            servidor.kill();
            servidor.waitForFinished(10000);
        }
        // Output written between the last read and the exit is collected so that the guidance
        // checks see all of it.
        saida += QString::fromUtf8(servidor.readAllStandardError());
        QVERIFY2(terminou, qPrintable(QStringLiteral("the server kept running: ") + saida));
        QCOMPARE(servidor.exitStatus(), QProcess::NormalExit);
        QVERIFY(servidor.exitCode() != 0);
        ConfereOrientacao(saida);
        QVERIFY2(saida.contains(QStringLiteral("0.0.0.0")), qPrintable(saida));
        QVERIFY2(!saida.contains(QStringLiteral("escutando")), qPrintable(saida));
    }

    // With the installation's pair in the "ombril.conf" beside it, the
    // program serves the network, to stations that hold the same pair.
    void theProgramServesTheNetworkWithTheInstallationPair()
    {
        // Same placement as above, so ProgramaCom can hard-link the program.
        QTemporaryDir pasta(QFileInfo(m_program).absolutePath() +
                            QStringLiteral("/modo-protegido-XXXXXX"));
        QVERIFY(pasta.isValid());
        const QString programa =
            ProgramaCom(pasta, QStringLiteral("[Conexao]\nUsuarioAutenticacao=LOJA\n"
                                              "SenhaAutenticacao=\"%1\"\n")
                                   .arg(kParInstalacao));
        QVERIFY(!programa.isEmpty());
        QProcess servidor;
        servidor.setProgram(programa);
        servidor.setArguments({QStringLiteral("--database"), pasta.filePath(QStringLiteral("a.db")),
                               QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--listen"), QStringLiteral("0.0.0.0")});
        servidor.start();
        QVERIFY(servidor.waitForStarted(10000));
        static const QRegularExpression escutando(
            QStringLiteral("escutando em 0\\.0\\.0\\.0:(\\d+)"));
        QString log;
        QDeadlineTimer prazo(90000);
        while (!prazo.hasExpired() && !escutando.match(log).hasMatch() &&
               servidor.state() == QProcess::Running) {
            servidor.waitForReadyRead(100);
            log += QString::fromUtf8(servidor.readAllStandardError());
        }
        const auto m = escutando.match(log);
        QVERIFY2(m.hasMatch(), qPrintable(log));
        // The port comes from capture group 1 of the listening line, since the program was given
        // --port 0 rather than a fixed port.
        const quint16 porta = quint16(m.captured(1).toUInt());
        bool servido = false;
        bool padraoRecusado = false;
        // Each check only records a flag, so both connection attempts run and the server is
        // terminated before any assertion can return early.
        try {
            TWireClientChannel canal;
            canal.Open(QStringLiteral("127.0.0.1"), porta,
                       ComPar(porta, QStringLiteral("LOJA"), kParInstalacao), 10000);
            servido = Result(CallConexao(canal, QStringLiteral("EmTransacao"))) ==
                      TWireValue::FromBoolean(false);
        } catch (const EWireError &e) {
            qWarning("installation pair not served: %s", qPrintable(e.Message()));
        }
        try {
            TWireClientChannel canal;
            // Uses the fixture's parameters unchanged; only a Refused error sets the flag, so
            // success or any other error kind leaves it false.
            canal.Open(QStringLiteral("127.0.0.1"), porta, TServerFixture::HelloParamsFor(porta),
                       10000);
        } catch (const EWireError &e) {
            padraoRecusado = e.Kind() == TWireErrorKind::Refused;
        }
        servidor.terminate();
        QVERIFY(servidor.waitForFinished(30000));
        QVERIFY(servido);
        QVERIFY(padraoRecusado);
    }
};

OMBRIL_TEST(TestModoProtegido)
#include "tst_ModoProtegido.moc"
