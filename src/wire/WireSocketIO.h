#pragma once

#include "WireFrameAssembler.h"
#include "WireFrameFilter.h"
#include "WireMemoryBudget.h"
#include "WireMessage.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <memory>
#include <optional>

class QByteArray;
class QTcpSocket;

// Sends what the socket takes at once straight to its descriptor, when
// nothing waits in Qt's buffer before it and it is a plain TCP socket;
// answers how many bytes went (0: none, Qt's write() is for all of them).
// A full socket or a failure leaves the rest to Qt, which then waits or
// reports it.
qint64 WireSendNow(QTcpSocket &socket, const QByteArray &bytes);

// Blocking message reads and writes on a connected socket, for a thread
// that runs no event loop while it waits: the client's UI thread inside a
// call, and a server session's own thread. Writes go out as one block per
// frame; reads gather bytes into the frame assembler until a whole frame is
// in, then take the filters off and decode. Bytes Qt has already buffered
// are taken first; after them a plain TCP socket is read straight from its
// descriptor.
//
// Any failure other than a plain timeout leaves the stream out of step (a
// frame half read, a refused header), so the owner must drop the connection
// after it.
class TWireSocketIO
{
public:
    TWireSocketIO(QTcpSocket &socket, qint64 maxFrameSize = WireDefaultMaxFrameSize);

    void SetFilters(const TWireFilterSettings &settings);
    const TWireFilterSettings &Filters() const { return m_filter.Settings(); }
    qint64 MaxFrameSize() const { return m_assembler.MaxFrameSize(); }
    // Applies to the frames read and written from now on.
    void SetMaxFrameSize(qint64 maxFrameSize);
    // Frames read from now on are charged to `budget` while they are
    // assembled and unfiltered (see TWireMemoryBudget); null: unbounded.
    void SetMemoryBudget(TWireMemoryBudget *budget);
    // A write gives up (Timeout) when the peer takes none of its bytes for
    // this long, whatever its own deadline; 0: only the deadline counts.
    void SetSendStallMs(int ms) { m_sendStallMs = ms; }
    // A read gives up (Timeout) when a frame has begun to arrive and no
    // byte more of it comes for this long, whatever its own deadline: what
    // the frame holds is then let go with the connection. 0: only the
    // deadline counts.
    void SetReceiveStallMs(int ms) { m_receiveStallMs = ms; }

    // Throws EWireError: Timeout, Closed, Usage (message over the limit).
    void WriteMessage(const TWireMessage &message, QDeadlineTimer deadline);
    // With `sent`, the share is given back the payload's bytes as the
    // socket takes them, so that it covers what the peer has yet to take.
    void WriteFrame(const TWireFrame &frame, QDeadlineTimer deadline,
                    TWireMemoryBudget::TShare *sent = nullptr);

    // Blocks until a whole message is in. Throws EWireError: Timeout at the
    // deadline, Closed when the peer goes away, BadFrame, BadMessage.
    TWireMessage ReadMessage(QDeadlineTimer deadline);
    // The same, but a deadline that passes with no whole frame in gives no
    // message instead of an exception; for loops that poll a stop flag.
    std::optional<TWireMessage> TryReadMessage(QDeadlineTimer deadline);
    std::optional<TWireFrame> TryReadFrame(QDeadlineTimer deadline);

private:
    enum class TReceived { Bytes, Nothing, TimedOut, AskQt };
    TReceived ReceiveNow(QDeadlineTimer deadline);
    // Writes header and payload straight from where they are to the
    // descriptor, waiting for the socket to take them; false when the
    // socket is not one this can be done on (nothing was written then).
    bool WriteDirect(const TWireFrame &frame, QDeadlineTimer deadline,
                     TWireMemoryBudget::TShare *sent);
    [[noreturn]] void SendStalled() const;
    [[noreturn]] void ReceiveStalled() const;

    QTcpSocket &m_socket;
    std::unique_ptr<TWireMemoryBudget::TShare> m_share;
    TWireFrameAssembler m_assembler;
    TWireFrameFilter m_filter;
    int m_sendStallMs = 0;
    int m_receiveStallMs = 0;
    QElapsedTimer m_sinceBytes; // since the last bytes read
    bool m_pollFirst = true;    // the socket was found empty last time
};
