#pragma once

#include "WireFilterSettings.h"
#include "WireFrame.h"
#include "WireFrameFilter.h"
#include "WireMemoryBudget.h"
#include "WireMessage.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class TWireSocketIO;

// The server's end of one client connection.
//
// Design: each client connection is served by a thread of its own (the
// session's thread, which also owns the session's database connection), and
// this object lives and is used on that thread only, with a blocking socket.
// A server method that calls the client back simply blocks its own thread in
// CallBack() until the client's answer arrives; no other session waits for
// it, and since client and server take turns on the connection (the client
// sends nothing but the callback's answer while its call waits) neither end
// can be left waiting for the other. A bad frame or message throws, the
// owner drops this connection, and every other connection goes on untouched.
// The thread must be a QThread (QThread::create will do): the socket needs
// the event dispatcher such a thread has, even though no loop runs on it.
//
// Use: ReadHello() and AnswerHello() once, then either pull messages with
// ReadMessage() or call Serve(), which hands each one to a handler on this
// thread; the handler answers a call with Send(), calling CallBack() first
// when it needs the client. Because the loop blocks, the handler is a plain
// function rather than a slot: an exception it throws (a failed CallBack,
// the client gone) leaves Serve() to the session's code like any other.
class TWireServerConnection
{
public:
    using TMessageHandler = std::function<void(const TWireMessage &message)>;

    // Takes over a socket accepted by a listener (QTcpServer's descriptor).
    // filters: the server's own configured filters, used from the first
    // frame on. Throws EWireError (ConnectFailed) on a bad descriptor.
    TWireServerConnection(qintptr socketDescriptor, const TWireFilterSettings &filters,
                          qint64 maxFrameSize = WireDefaultMaxFrameSize);
    ~TWireServerConnection();
    TWireServerConnection(const TWireServerConnection &) = delete;
    TWireServerConnection &operator=(const TWireServerConnection &) = delete;

    QString PeerAddress() const;
    quint16 PeerPort() const;

    // Limits for a server facing clients it does not know yet, set before
    // ReadHello(). The hello frame gets a small limit of its own (up to the
    // accepted hello, frames are held to it); frames read are charged to a
    // server-wide memory budget; a peer that takes no byte of an answer for
    // sendStallMs is dropped, and so is one that sends no byte more of a
    // frame it has begun for receiveStallMs (0: never).
    void SetHelloFrameSize(qint64 bytes) { m_helloFrameSize = bytes; }
    void SetMemoryBudget(TWireMemoryBudget *budget);
    void SetSendStallMs(int ms);
    void SetReceiveStallMs(int ms);
    // TCP keepalive: a peer whose machine is gone without closing the
    // connection is noticed after about idleSeconds plus a few probes.
    void EnableKeepAlive(int idleSeconds);

    // The client's hello. Throws EWireError: Timeout, Closed, BadFrame or
    // BadMessage (a client with another PC1 key lands here), Protocol when
    // the first message is something else.
    TWireHello ReadHello(int timeoutMs);
    // A refusal is sent and the connection then closed.
    void AnswerHello(bool accepted, const QString &text = QString());

    // The next message; no message when timeoutMs passes first or a stop
    // was asked for. Throws EWireError: Closed, BadFrame, BadMessage.
    std::optional<TWireMessage> ReadMessage(int timeoutMs);

    // Reads messages until the client says goodbye or goes away, or a stop
    // is asked for, handing each other message to handler. Returns normally
    // in those cases; throws EWireError on a bad frame or message, and lets
    // the handler's exceptions through.
    void Serve(const TMessageHandler &handler);

    void Send(const TWireMessage &message);

    // Runs the client's callback callbackId for the call callId and waits
    // for its answer, without limit (the user may be answering a dialog) but
    // ending on a stop request or when the client goes away. Throws
    // EWireError: Remote with the client's text when the callback failed,
    // Closed, Protocol when the client sends something else meanwhile.
    TWireValue CallBack(qint64 callId, qint32 callbackId, const TWireValue &argument);

    // Thread-safe: makes every blocking read or write of this connection
    // give up at once, so the session's thread can end. The socket is shut
    // down under the waiting thread, which wakes from its poll; no thread
    // ever wakes up on a timer to look for a stop.
    void RequestStop();
    bool StopRequested() const { return m_stop.load(); }

    void Close();

    // The filters of this connection, and the writing of a frame they
    // already made (see TWireFramePacker). SendFrame throws as Send does;
    // with `sent`, the share is given back the payload's bytes as the
    // socket takes them.
    TWireFrameFilter Filter() const;
    void SendFrame(const TWireFrame &frame, TWireMemoryBudget::TShare *sent = nullptr);

private:
    std::optional<TWireMessage> ReadSliced(int timeoutMs);

    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<TWireSocketIO> m_io;
    std::atomic<bool> m_stop{false};
    // The descriptor RequestStop() shuts down; -1 once Close() has begun,
    // so that a descriptor number reused elsewhere is never touched.
    QMutex m_descriptorMutex;
    qintptr m_descriptor = -1;
    qint64 m_maxFrameSize;
    qint64 m_helloFrameSize = 0; // 0: the frame limit
};
