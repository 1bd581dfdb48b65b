#pragma once

#include "WireMessage.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class TDBXCallback;
class TDBXCommand;
class TWireClientChannel;

// The session with the application server that commands run on: one
// channel, the callbacks handed to the server on it, and the factory of
// server-method commands. The connection component keeps one for its whole
// life and opens and closes it with itself, so that proxies made on it stay
// valid across a reconnection.
class TDBXConnection
{
public:
    TDBXConnection();
    ~TDBXConnection();
    TDBXConnection(const TDBXConnection &) = delete;
    TDBXConnection &operator=(const TDBXConnection &) = delete;

    // Throws EWireError when the server cannot be reached or refuses the
    // parameters. communicationTimeoutMs limits the wait for each answer
    // (0: no limit).
    void Open(const QString &host, quint16 port, const TWireNameValueList &params,
              int connectTimeoutMs, int communicationTimeoutMs);
    void Close();
    bool IsOpen() const;

    std::unique_ptr<TDBXCommand> CreateCommand();

    // The id under which the server knows the callback on this connection,
    // assigned on first use. The connection does not own the callback; one
    // that is destroyed answers the server with a failure.
    qint32 CallbackId(TDBXCallback *callback);

    // Channel failures throw EWireError; once one has dropped the
    // connection, its text and that of every later call tell the user the
    // connection was lost and the program must be started again. The
    // server's own failures come back in the answer. `secretSlots` holds
    // the ordinals whose values the trace writes as "*****" (slots of
    // parameters with secret names).
    TWireMethodAnswer Call(TWireMethodCall call, const QList<int> &secretSlots = {});
    TWireProviderAnswer Call(TWireProviderRequest request);
    // A provider request whose streamed packet goes to onPart part by part
    // (see TWireClientChannel).
    TWireProviderAnswer Call(TWireProviderRequest request,
                             const std::function<void(TWirePacketPart &part)> &onPart);

    // Told a line for each opening, call and provider request (see
    // DBXTraceText); an empty handler traces nothing. An SQL monitor
    // attaches here.
    using TTraceHandler = std::function<void(const QString &line)>;
    void SetTraceHandler(TTraceHandler handler) { m_trace = std::move(handler); }

private:
    // Runs `call` on the channel; a failure that leaves the connection lost
    // reaches the caller telling the user so.
    template <typename TAnswer, typename TCall> TAnswer OnChannel(TCall &&call);
    TWireValue RunCallback(qint32 callbackId, const TWireValue &argument);

    std::unique_ptr<TWireClientChannel> m_channel;
    QHash<qint32, QPointer<TDBXCallback>> m_callbacks;
    qint32 m_lastCallbackId = 0;
    TTraceHandler m_trace;
};
