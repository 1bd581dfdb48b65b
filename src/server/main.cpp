#include "DescriptorLimit.h"
#include "EServerError.h"
#include "LocalTimeZone.h"
#include "ServerLog.h"
#include "SqliteDatabase.h"
#include "TBancoRedirecionador.h"
#include "TCanalServidor.h"
#include "TDemoData.h"
#include "TEstadoServidor.h"
#include "TOmbrilServer.h"
#include "TRegistroRedirecionador.h"
#include "TServerOptions.h"
#include "TdmRedirecionaDatasnap.h"
#include "WireError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <memory>

#include <csignal>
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

} // namespace

int main(int argc, char **argv)
{
    // Every date the server reads or writes goes through the C library's
    // local time.
    NameLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ombril-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Servidor de aplicação do Ombril: atende o programa cliente sobre um banco "
                       "SQLite. Chave PC1, usuário e senha de autenticação, tempo de espera de "
                       "bloqueio e tamanho máximo de quadro vêm de \"ombril.conf\" ao lado do "
                       "programa."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(
        QStringLiteral("database"), QStringLiteral("Arquivo do banco (criado quando novo)."),
        QStringLiteral("arquivo"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Porta TCP."),
                                        QStringLiteral("porta"));
    const QCommandLineOption listenOption(QStringLiteral("listen"),
                                          QStringLiteral("Endereço de escuta (padrão 127.0.0.1)."),
                                          QStringLiteral("endereço"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Preenche dados de demonstração num banco sem notas (usuários ADMIN, "
                       "FATURISTA e GERENTE, senha %1).")
            .arg(QLatin1String(TDemoData::SenhaDemo)));
    const QCommandLineOption redirectorOption(
        QStringLiteral("redirector"),
        QStringLiteral("Atende como serviço de redirecionamento: o banco guarda só a lista dos "
                       "servidores de aplicação registrados."));
    const QCommandLineOption redirectorAddressOption(
        QStringLiteral("redirector-address"),
        QStringLiteral("Registra este servidor de aplicação no serviço de redirecionamento "
                       "desse endereço."),
        QStringLiteral("host:porta"));
    parser.addOptions({databaseOption, portOption, listenOption, demoOption, redirectorOption,
                       redirectorAddressOption});
    parser.process(app);

    if (!parser.isSet(databaseOption) || !parser.isSet(portOption))
        return Fail(QStringLiteral("informe --database e --port (veja --help)."));
    const bool redirector = parser.isSet(redirectorOption);
    if (redirector && (parser.isSet(demoOption) || parser.isSet(redirectorAddressOption)))
        return Fail(QStringLiteral("--redirector não se combina com --demo nem com "
                                   "--redirector-address."));
    QString redirectorHost;
    quint16 redirectorPort = 0;
    if (parser.isSet(redirectorAddressOption) &&
        !SeparaEnderecoServidor(parser.value(redirectorAddressOption), redirectorHost,
                                redirectorPort))
        return Fail(QStringLiteral("endereço do serviço de redirecionamento inválido: %1")
                        .arg(parser.value(redirectorAddressOption)));

    TServerOptions options;
    try {
        options = TServerOptions::FromSettings();
    } catch (const EWireError &e) {
        return Fail(QStringLiteral("configuração inválida: %1").arg(e.Message()));
    }
    options.DatabaseFile = parser.value(databaseOption);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return Fail(QStringLiteral("porta inválida: %1").arg(parser.value(portOption)));
    options.Port = quint16(port);
    if (!options.ListenAddress.setAddress(parser.value(listenOption)))
        return Fail(
            QStringLiteral("endereço de escuta inválido: %1").arg(parser.value(listenOption)));
    options.Demo = parser.isSet(demoOption);

    if (redirector) {
        // The service's file holds its server list only.
        try {
            TBancoRedirecionador banco(options.DatabaseFile, options.BusyTimeoutMs);
        } catch (const EServerError &e) {
            return Fail(e.Message());
        }
    } else {
        // Creates the schema in a new file, and says at once when the file
        // cannot be used, rather than at the first client.
        SqliteDatabase db;
        SqliteDatabase::Options o;
        o.busyTimeoutMs = options.BusyTimeoutMs;
        if (!db.open(options.DatabaseFile, o))
            return Fail(db.lastError());
        if (options.Demo) {
            QString error;
            if (!TDemoData::Fill(db, &error))
                return Fail(QStringLiteral("dados de demonstração: %1").arg(error));
        }
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return Fail(QStringLiteral("não foi possível preparar o tratamento de sinais."));
    QSocketNotifier notifier(g_signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        notifier.setEnabled(false);
        char b = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &b, 1);
        ServerLog(QStringLiteral("sinal de término recebido."));
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // Before the first connection: the connection limit is worked out
    // from the descriptors the process may open.
    ServerLog(RaiseDescriptorLimit());

    TServerModuleRegistry registry =
        redirector ? ServicoRedirecionamento() : TServerModuleRegistry::ApplicationServer();
    if (!redirectorHost.isEmpty())
        registry.Add(QStringLiteral("TEstadoServidor"), true,
                     [](TServerSession &s) { return std::make_unique<TEstadoServidor>(s); });
    TOmbrilServer server(options, std::move(registry));
    QString error;
    if (!server.Start(&error))
        return Fail(error);

    // Registered once it serves; a service not reached yet is tried again
    // until it answers.
    std::unique_ptr<TRegistroRedirecionador> registro;
    QTimer novaTentativa;
    if (!redirectorHost.isEmpty()) {
        registro = std::make_unique<TRegistroRedirecionador>(
            redirectorHost, redirectorPort,
            TRegistroRedirecionador::HostAnunciado(options.ListenAddress), server.Port(), options);
        novaTentativa.setInterval(TRegistroRedirecionador::EsperaMs);
        QObject::connect(&novaTentativa, &QTimer::timeout, &app, [&] {
            if (registro->Registra())
                novaTentativa.stop();
        });
        if (!registro->Registra())
            novaTentativa.start();
    }

    const int rc = app.exec();
    novaTentativa.stop();
    if (registro)
        registro->Desregistra();
    server.Stop();
    return rc;
}
