#include "DescriptorLimit.h"
#include "EServerError.h"
#include "ESqliteError.h"
#include "IdiomaPrograma.h"
#include "LocalTimeZone.h"
#include "ServerLog.h"
#include "TBancoRedirecionador.h"
#include "TCanalServidor.h"
#include "TDemoData.h"
#include "TEstadoServidor.h"
#include "TOmbrilServer.h"
#include "TRegistroRedirecionador.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "TdmRedirecionaDatasnap.h"
#include "WireError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <memory>

#include <csignal>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// SIGTERM and SIGINT end the event loop through a socket pair: the handler
// only writes a byte, the loop does the rest.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &b, 1);
}

int Fail(const QString &text)
{
    QTextStream(stderr) << "ombril-server: " << text << '\n';
    return 1;
}

// The command line's options; the rest of the settings come from
// "ombril.conf".
struct TCommandLine {
    TCommandLine()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Servidor de aplicação do Ombril: atende o programa cliente sobre um banco "
            "SQLite. Chave PC1, usuário e senha de autenticação, tempo de espera de "
            "bloqueio e tamanho máximo de quadro vêm de \"ombril.conf\" ao lado do "
            "programa."));
        parser.addHelpOption();
        parser.addOptions({database, port, listen, demo, redirector, redirectorAddress});
    }

    QCommandLineParser parser;
    const QCommandLineOption database{QStringLiteral("database"),
                                      QStringLiteral("Arquivo do banco (criado quando novo)."),
                                      QStringLiteral("arquivo")};
    const QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Porta TCP."),
                                  QStringLiteral("porta")};
    const QCommandLineOption listen{QStringLiteral("listen"),
                                    QStringLiteral("Endereço de escuta (padrão 127.0.0.1)."),
                                    QStringLiteral("endereço"), QStringLiteral("127.0.0.1")};
    const QCommandLineOption demo{
        QStringLiteral("demo"),
        QStringLiteral("Preenche dados de demonstração num banco sem notas (usuários ADMIN, "
                       "FATURISTA e GERENTE, senha %1).")
            .arg(QLatin1String(TDemoData::SenhaDemo))};
    const QCommandLineOption redirector{
        QStringLiteral("redirector"),
        QStringLiteral("Atende como serviço de redirecionamento: o banco guarda só a lista dos "
                       "servidores de aplicação registrados.")};
    const QCommandLineOption redirectorAddress{
        QStringLiteral("redirector-address"),
        QStringLiteral("Registra este servidor de aplicação no serviço de redirecionamento "
                       "desse endereço."),
        QStringLiteral("host:porta")};
};

// What the server is started as: an application server (registered with a
// redirection service when `redirectorHost` is set) or the service itself.
struct TStartOptions {
    TServerOptions server;
    bool redirector = false;
    QString redirectorHost;
    quint16 redirectorPort = 0;
};

// Reads the command line over the settings file; false with the reason in
// `error` when the two cannot be used together.
bool ReadOptions(const TCommandLine &cl, TStartOptions &start, QString *error)
{
    const QCommandLineParser &parser = cl.parser;
    if (!parser.isSet(cl.database) || !parser.isSet(cl.port)) {
        *error = QStringLiteral("informe --database e --port (veja --help).");
        return false;
    }
    start.redirector = parser.isSet(cl.redirector);
    if (start.redirector && (parser.isSet(cl.demo) || parser.isSet(cl.redirectorAddress))) {
        *error = QStringLiteral("--redirector não se combina com --demo nem com "
                                "--redirector-address.");
        return false;
    }
    if (parser.isSet(cl.redirectorAddress) &&
        !SeparaEnderecoServidor(parser.value(cl.redirectorAddress), start.redirectorHost,
                                start.redirectorPort)) {
        *error = QStringLiteral("endereço do serviço de redirecionamento inválido: %1")
                     .arg(parser.value(cl.redirectorAddress));
        return false;
    }

    TServerOptions &options = start.server;
    try {
        options = TServerOptions::FromSettings();
    } catch (const EWireError &e) {
        *error = QStringLiteral("configuração inválida: %1").arg(e.Message());
        return false;
    }
    options.DatabaseFile = parser.value(cl.database);
    bool ok = false;
    const uint port = parser.value(cl.port).toUInt(&ok);
    if (!ok || port > 65535) {
        *error = QStringLiteral("porta inválida: %1").arg(parser.value(cl.port));
        return false;
    }
    options.Port = quint16(port);
    if (!options.ListenAddress.setAddress(parser.value(cl.listen))) {
        *error = QStringLiteral("endereço de escuta inválido: %1").arg(parser.value(cl.listen));
        return false;
    }
    options.Demo = parser.isSet(cl.demo);
    return true;
}

// Opens the database file before the first client, so that a file that
// cannot be used is told at once. An application server's file gets its
// schema (and the demonstration data when asked); the redirection
// service's file holds its server list only.
bool PrepareDatabase(const TStartOptions &start, QString *error)
{
    const TServerOptions &options = start.server;
    if (start.redirector) {
        try {
            TBancoRedirecionador banco(options.DatabaseFile, options.BusyTimeoutMs);
        } catch (const EServerError &e) {
            *error = e.Message();
            return false;
        }
        return true;
    }
    TSqliteDatabase db;
    TSqliteDatabase::Options o;
    o.BusyTimeoutMs = options.BusyTimeoutMs;
    try {
        db.Open(options.DatabaseFile, o);
    } catch (const ESqliteError &e) {
        *error = e.Message();
        return false;
    }
    if (options.Demo) {
        QString demoError;
        if (!TDemoData::Fill(db, &demoError)) {
            *error = QStringLiteral("dados de demonstração: %1").arg(demoError);
            return false;
        }
    }
    return true;
}

// Routes SIGTERM and SIGINT to the end of the event loop; null when the
// socket pair cannot be made.
std::unique_ptr<QSocketNotifier> QuitOnSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
    QSocketNotifier *n = notifier.get();
    QObject::connect(n, &QSocketNotifier::activated, &app, [n, &app] {
        n->setEnabled(false);
        char b = 0;
        [[maybe_unused]] const ssize_t r = ::read(g_signalPipe[1], &b, 1);
        ServerLog(QStringLiteral("sinal de término recebido."));
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return notifier;
}

// The modules the server offers: the redirection service's, or an
// application server's, which answers the service's state queries when it
// registers with one.
TServerModuleRegistry Modules(const TStartOptions &start)
{
    TServerModuleRegistry registry =
        start.redirector ? ServicoRedirecionamento() : TServerModuleRegistry::ApplicationServer();
    if (!start.redirectorHost.isEmpty())
        registry.Add(QStringLiteral("TEstadoServidor"), true,
                     [](TServerSession &s) { return std::make_unique<TEstadoServidor>(s); });
    return registry;
}

// Registers the serving server with the redirection service; a service not
// reached yet is tried again by `novaTentativa` until it answers.
std::unique_ptr<TRegistroRedirecionador> Register(const TStartOptions &start, quint16 serverPort,
                                                  QTimer &novaTentativa, QCoreApplication &app)
{
    auto registro = std::make_unique<TRegistroRedirecionador>(
        start.redirectorHost, start.redirectorPort,
        TRegistroRedirecionador::HostAnunciado(start.server.ListenAddress), serverPort,
        start.server);
    TRegistroRedirecionador *r = registro.get();
    novaTentativa.setInterval(TRegistroRedirecionador::EsperaMs);
    QObject::connect(&novaTentativa, &QTimer::timeout, &app, [r, &novaTentativa] {
        if (r->Registra())
            novaTentativa.stop();
    });
    if (!r->Registra())
        novaTentativa.start();
    return registro;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Large blocks (the values and answers of big queries) come straight
    // from the system and go back to it when freed. Left to itself, glibc
    // raises this threshold after such a block is freed and keeps the next
    // ones in its per-thread heaps, where they stay in the process's memory
    // long after the answers have gone.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    // Every date the server reads or writes goes through the C library's
    // local time.
    NameLocalTimeZone();
    QCoreApplication app(argc, argv);
    // The application object took the C library's locale from the
    // environment; numbers are written and read in the C form whatever it is.
    MantemNumerosDoC();
    QCoreApplication::setApplicationName(QStringLiteral("ombril-server"));

    TCommandLine commandLine;
    commandLine.parser.process(app);
    TStartOptions start;
    QString error;
    if (!ReadOptions(commandLine, start, &error) || !PrepareDatabase(start, &error))
        return Fail(error);

    const std::unique_ptr<QSocketNotifier> signalNotifier = QuitOnSignals(app);
    if (!signalNotifier)
        return Fail(QStringLiteral("não foi possível preparar o tratamento de sinais."));

    // Before the first connection: the connection limit is worked out
    // from the descriptors the process may open.
    ServerLog(RaiseDescriptorLimit());

    TOmbrilServer server(start.server, Modules(start));
    if (!server.Start(&error))
        return Fail(error);

    // Registered once it serves.
    std::unique_ptr<TRegistroRedirecionador> registro;
    QTimer novaTentativa;
    if (!start.redirectorHost.isEmpty())
        registro = Register(start, server.Port(), novaTentativa, app);

    const int rc = app.exec();
    novaTentativa.stop();
    if (registro)
        registro->Desregistra();
    server.Stop();
    return rc;
}
