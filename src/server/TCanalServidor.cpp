#include "TCanalServidor.h"

#include "EServerError.h"
#include "SystemIdentity.h"
#include "TServerOptions.h"
#include "WireClientChannel.h"
#include "WireConnectionDefaults.h"

TCanalServidor::TCanalServidor(const QString &host, quint16 port, const TServerOptions &options,
                               int timeoutMs)
    : m_canal(std::make_unique<TWireClientChannel>())
{
    const TWireNameValueList params = {
        {QStringLiteral("DriverName"), QStringLiteral("DataSnap")},
        {QStringLiteral("HostName"), host},
        {QStringLiteral("Port"), QString::number(port)},
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {QStringLiteral("Filters"), TextoFiltrosConexao()},
        {QStringLiteral("DSAuthenticationUser"), options.AuthUser},
        {QStringLiteral("DSAuthenticationPassword"), options.AuthPassword},
        {QStringLiteral("client_computer"), ComputerName()},
        {QStringLiteral("client_program"), QStringLiteral("ombril-server")},
    };
    m_canal->SetCommunicationTimeout(timeoutMs);
    m_canal->Open(host, port, params, timeoutMs);
}

TCanalServidor::~TCanalServidor() = default;

QList<TWireValue> TCanalServidor::Chama(const QString &metodo, const QList<TWireParam> &params)
{
    TWireMethodCall call;
    call.Method = metodo;
    call.Params = params;
    const TWireMethodAnswer answer = m_canal->Call(std::move(call));
    if (answer.Failed)
        throw EServerError(answer.ErrorText);
    return answer.Values;
}

bool SeparaEnderecoServidor(const QString &endereco, QString &host, quint16 &porta)
{
    const qsizetype sep = endereco.lastIndexOf(u':');
    if (sep <= 0)
        return false;
    bool ok = false;
    const uint p = endereco.mid(sep + 1).toUInt(&ok);
    if (!ok || p == 0 || p > 65535)
        return false;
    host = endereco.left(sep).trimmed();
    porta = quint16(p);
    return !host.isEmpty();
}
