#pragma once

#include "WireError.h"
#include "WireFrame.h"
#include "WireMessage.h"

#include <QDeadlineTimer>

#include <QString>

#include <functional>
#include <memory>

class QTcpSocket;
class TWireSocketIO;

// The client's end of a connection to the application server. Calls are
// synchronous on the caller's thread: a call writes its request and blocks
// in the socket until the answer comes, running no event loop meanwhile.
// While it waits, the server may send callback requests; each one runs the
// callback handler on the calling thread (which may open a dialog and run
// its own event loop), its answer goes back, and the wait goes on.
//
// Channel failures (no connection, timeout, the server gone, a bad frame)
// throw EWireError and close the channel, since the stream can no longer be
// trusted to be in step; failures the server reports come back in the
// answer and leave the channel open.
class TWireClientChannel
{
public:
    // Runs callback CallbackId with the server's argument and gives the
    // answer; an exception it throws is sent back to the server as a
    // failed callback.
    using TCallbackHandler =
        std::function<TWireValue(qint32 callbackId, const TWireValue &argument)>;

    explicit TWireClientChannel(qint64 maxFrameSize = WireDefaultMaxFrameSize);
    ~TWireClientChannel();
    TWireClientChannel(const TWireClientChannel &) = delete;
    TWireClientChannel &operator=(const TWireClientChannel &) = delete;

    // Connects to host:port and says hello with the connection parameters.
    // The filters of the "Filters" parameter (none when it is absent) apply
    // to every frame from the hello on. connectTimeoutMs bounds the TCP
    // connection and the hello together. Throws EWireError: ConnectFailed,
    // Timeout, Closed, Refused (with the server's text), Usage (bad filter
    // text).
    void Open(const QString &host, quint16 port, const TWireNameValueList &params,
              int connectTimeoutMs);
    // Says goodbye when connected and drops the connection. Never throws.
    void Close();
    bool IsOpen() const;
    // The connection was open and a failure dropped it (the server went
    // away, a time-out, a frame out of step), rather than Close(): every
    // call fails until Open() succeeds again.
    bool Lost() const { return m_lost; }

    // Limit on the wait for each answer; 0 or less waits without limit
    // (the default: a server method may take as long as it needs).
    void SetCommunicationTimeout(int ms) { m_communicationTimeoutMs = ms; }
    int CommunicationTimeout() const { return m_communicationTimeoutMs; }

    void SetCallbackHandler(TCallbackHandler handler) { m_callbackHandler = std::move(handler); }

    // Runs on each part of a packet that streams ahead of a provider
    // answer (see TWirePacketPart), in order, as it arrives.
    using TPartHandler = std::function<void(TWirePacketPart &part)>;

    // The channel numbers the call itself (CallId is overwritten). A packet
    // that streams comes back whole in the answer.
    TWireMethodAnswer Call(TWireMethodCall call);
    TWireProviderAnswer Call(TWireProviderRequest request);
    // The same, with the parts of a streamed packet handed to onPart as
    // they arrive; the answer then comes without the packet. An exception
    // onPart throws is kept while the rest of the run is read and skipped,
    // so that the channel stays in step, and then thrown.
    TWireProviderAnswer Call(TWireProviderRequest request, const TPartHandler &onPart);

private:
    template <typename TAnswer>
    TAnswer Exchange(const TWireMessage &request, qint64 callId,
                     const TPartHandler *onPart = nullptr);
    void AnswerCallback(const TWireCallbackRequest &request);
    [[noreturn]] void Drop(const EWireError &error);
    QDeadlineTimer Deadline() const;
    void CheckCanCall();

    qint64 m_maxFrameSize;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<TWireSocketIO> m_io;
    TCallbackHandler m_callbackHandler;
    int m_communicationTimeoutMs = 0;
    qint64 m_lastCallId = 0;
    int m_callbackDepth = 0;
    bool m_lost = false;
};
