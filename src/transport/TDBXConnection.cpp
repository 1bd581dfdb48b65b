/*
 * Runs the application server session over one TWireClientChannel. Each opening, call and provider
 * request is first offered to the trace handler, then run through OnChannel so that a lost
 * connection is reported in the user's terms. Callbacks get integer ids in m_callbacks. When the
 * server calls one, the channel hands it to RunCallback, which converts the argument to JSON, runs
 * the callback and returns its JSON answer.
 */
#include "TDBXConnection.h"

#include "DBXTraceText.h"
#include "JsonValueText.h"
#include "TDBXCallback.h"
#include "TDBXCommand.h"
#include "TDBXError.h"
#include "WireClientChannel.h"
#include "WireError.h"

#include <stdexcept>

namespace
{

// What the user is told once the connection is gone: the program does not
// connect again by itself, and every action would fail in the same way.
const char *const kConexaoPerdida =
    "A conexão com o servidor de aplicação foi perdida. Feche o programa e inicie-o novamente.";

} // namespace

template <typename TAnswer, typename TCall> TAnswer TDBXConnection::OnChannel(TCall &&call)
{
    try {
        return call();
    } catch (const EWireError &e) {
        // A failure that left the connection up is rethrown unchanged.
        if (!m_channel->Lost())
            throw;
        // The failure that dropped the connection says what happened; the
        // calls after it only that there is none.
        const QString texto = QString::fromUtf8(kConexaoPerdida);
        // The error's kind is kept so callers can still tell failures apart. A NotConnected
        // failure gets only the lost-connection text; any other gets that text, a blank line and
        // the channel's message.
        throw EWireError(e.Kind(), e.Kind() == TWireErrorKind::NotConnected
                                       ? texto
                                       : texto + QStringLiteral("\r\n\r\n") + e.Message());
    }
}

TDBXConnection::TDBXConnection() : m_channel(std::make_unique<TWireClientChannel>())
{
    // The handler captures this; the channel is owned by the connection and is destroyed with it.
    m_channel->SetCallbackHandler(
        [this](qint32 id, const TWireValue &argument) { return RunCallback(id, argument); });
}

TDBXConnection::~TDBXConnection() = default;

void TDBXConnection::Open(const QString &host, quint16 port, const TWireNameValueList &params,
                          int connectTimeoutMs, int communicationTimeoutMs)
{
    // Closing first lets the same channel be reopened, and the timeout is set before the attempt.
    // The trace line is written before opening, so a failed attempt is traced too.
    m_channel->Close();
    m_channel->SetCommunicationTimeout(communicationTimeoutMs);
    if (m_trace)
        m_trace(TraceTextOfOpen(host, port, params));
    m_channel->Open(host, port, params, connectTimeoutMs);
}

void TDBXConnection::Close()
{
    m_channel->Close();
}

bool TDBXConnection::IsOpen() const
{
    return m_channel->IsOpen();
}

std::unique_ptr<TDBXCommand> TDBXConnection::CreateCommand()
{
    return std::unique_ptr<TDBXCommand>(new TDBXCommand(this));
}

qint32 TDBXConnection::CallbackId(TDBXCallback *callback)
{
    if (!callback)
        throw TDBXError(QStringLiteral("Retorno de chamada não informado."));
    // A callback already registered keeps its id. A destroyed one leaves a null entry that never
    // matches. Ids only grow from 1, so none is reused.
    for (auto it = m_callbacks.cbegin(); it != m_callbacks.cend(); ++it)
        if (it.value() == callback)
            return it.key();
    const qint32 id = ++m_lastCallbackId;
    m_callbacks.insert(id, callback);
    return id;
}

TWireMethodAnswer TDBXConnection::Call(TWireMethodCall call, const QList<int> &secretSlots)
{
    // The call is traced before it is sent, so a call the channel fails still appears in the
    // trace.
    if (m_trace)
        m_trace(TraceTextOfCall(call, secretSlots));
    return OnChannel<TWireMethodAnswer>([&] { return m_channel->Call(std::move(call)); });
}

TWireProviderAnswer TDBXConnection::Call(TWireProviderRequest request)
{
    if (m_trace)
        m_trace(TraceTextOfRequest(request));
    return OnChannel<TWireProviderAnswer>([&] { return m_channel->Call(std::move(request)); });
}

TWireProviderAnswer TDBXConnection::Call(TWireProviderRequest request,
                                         const std::function<void(TWirePacketPart &part)> &onPart)
{
    if (m_trace)
        m_trace(TraceTextOfRequest(request));
    return OnChannel<TWireProviderAnswer>(
        [&] { return m_channel->Call(std::move(request), onPart); });
}

// Runs on the thread whose call is waiting; the callback may open a dialog.
TWireValue TDBXConnection::RunCallback(qint32 callbackId, const TWireValue &argument)
{
    // An unknown id and a destroyed callback both come out null here, and the server's callback
    // fails.
    const QPointer<TDBXCallback> callback = m_callbacks.value(callbackId);
    if (!callback)
        throw TDBXError(
            QStringLiteral("Retorno de chamada %1 inexistente no cliente.").arg(callbackId));

    QJsonValue arg;
    switch (argument.Kind()) {
    case TWireKind::Null:
        arg = QJsonValue(QJsonValue::Null);
        break;
    case TWireKind::JsonValue:
        arg = JsonValueFromText(argument.AsJsonValue());
        break;
    case TWireKind::Text:
        arg = argument.AsText();
        break;
    case TWireKind::Boolean:
        arg = argument.AsBoolean();
        break;
    case TWireKind::Int32:
        arg = argument.AsInt32();
        break;
    case TWireKind::Int64:
        arg = argument.AsInt64();
        break;
    case TWireKind::Double:
        arg = argument.AsDouble();
        break;
    // Date-times, data packets, streams and callback ids cannot be passed to a callback.
    default:
        throw TDBXError(QStringLiteral("Argumento de retorno de chamada de tipo %1 não suportado.")
                            .arg(WireKindName(argument.Kind())));
    }
    // Whatever the callback returns travels back as JSON text.
    return TWireValue::FromJsonValue(JsonValueToText(callback->Execute(arg)));
}
