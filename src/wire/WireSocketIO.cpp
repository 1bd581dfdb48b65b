#include "WireSocketIO.h"

#include "WireError.h"
#include "WireMessageCodec.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>

#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#endif

namespace
{

int WaitMs(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(qMin<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
}

[[noreturn]] void Closed(QTcpSocket &socket)
{
    const QString why = socket.error() == QAbstractSocket::RemoteHostClosedError ||
                                socket.error() == QAbstractSocket::UnknownSocketError
                            ? QStringLiteral("A conexão foi encerrada pelo outro lado.")
                            : QStringLiteral("A conexão foi perdida: %1").arg(socket.errorString());
    throw EWireError(TWireErrorKind::Closed, why);
}

[[maybe_unused]] bool PlainSocket(QTcpSocket &socket)
{
#ifdef Q_OS_UNIX
    // A subclass may transform what it reads and writes.
    return socket.metaObject() == &QTcpSocket::staticMetaObject;
#else
    Q_UNUSED(socket);
    return false;
#endif
}

} // namespace

qint64 WireSendNow(QTcpSocket &socket, const QByteArray &bytes)
{
    qint64 sent = 0;
#ifdef Q_OS_UNIX
    // Through Qt's buffer, every message would arm and disarm the socket's
    // notifier (each a wake-up of the thread's event dispatcher) and poll
    // before writing, three system calls more.
    if (socket.bytesToWrite() != 0 || !PlainSocket(socket))
        return 0;
    const qintptr fd = socket.socketDescriptor();
    while (fd >= 0 && sent < bytes.size()) {
        const ssize_t n =
            ::send(int(fd), bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (!(n < 0 && errno == EINTR))
            break;
    }
#else
    Q_UNUSED(socket);
    Q_UNUSED(bytes);
#endif
    return sent;
}

TWireSocketIO::TWireSocketIO(QTcpSocket &socket, qint64 maxFrameSize)
    : m_socket(socket), m_assembler(maxFrameSize), m_filter({}, maxFrameSize)
{
    m_sinceBytes.start();
}

void TWireSocketIO::SetFilters(const TWireFilterSettings &settings)
{
    m_filter = TWireFrameFilter(settings, m_assembler.MaxFrameSize());
}

void TWireSocketIO::SetMaxFrameSize(qint64 maxFrameSize)
{
    m_assembler.SetMaxFrameSize(maxFrameSize);
    m_filter = TWireFrameFilter(m_filter.Settings(), maxFrameSize);
}

void TWireSocketIO::SetMemoryBudget(TWireMemoryBudget *budget)
{
    m_assembler.SetBudgetShare(nullptr);
    m_share = budget ? std::make_unique<TWireMemoryBudget::TShare>(budget) : nullptr;
    m_assembler.SetBudgetShare(m_share.get());
}

void TWireSocketIO::WriteMessage(const TWireMessage &message, QDeadlineTimer deadline)
{
    WriteFrame(m_filter.Pack(WireMessageCodec::Encode(message)), deadline);
}

void TWireSocketIO::SendStalled() const
{
    throw EWireError(TWireErrorKind::Timeout,
                     QStringLiteral("Tempo esgotado ao enviar ao outro lado: nada foi "
                                    "recebido em %1 ms.")
                         .arg(m_sendStallMs));
}

void TWireSocketIO::ReceiveStalled() const
{
    const QString received = m_assembler.Expected() > 0
                                 ? QStringLiteral(" (%1 de %2 bytes recebidos)")
                                       .arg(m_assembler.Buffered())
                                       .arg(m_assembler.Expected())
                                 : QString();
    throw EWireError(TWireErrorKind::Timeout,
                     QStringLiteral("Tempo esgotado ao receber do outro lado: nada mais do quadro "
                                    "em curso chegou em %1 ms%2.")
                         .arg(m_receiveStallMs)
                         .arg(received));
}

void TWireSocketIO::WriteFrame(const TWireFrame &frame, QDeadlineTimer deadline,
                               TWireMemoryBudget::TShare *sent)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        Closed(m_socket);
    if (WriteDirect(frame, deadline, sent))
        return;
    const QByteArray bytes = EncodeWireFrame(frame);
    const qint64 now = WireSendNow(m_socket, bytes);
    if (now < bytes.size() &&
        m_socket.write(bytes.constData() + now, bytes.size() - now) != bytes.size() - now)
        Closed(m_socket);
    while (m_socket.bytesToWrite() > 0) {
        // Each wait ends as soon as some bytes go out, so the stall limit
        // measures a peer that takes nothing, not a long transfer.
        int waitMs = WaitMs(deadline);
        const bool stallFirst = m_sendStallMs > 0 && (waitMs < 0 || waitMs > m_sendStallMs);
        if (stallFirst)
            waitMs = m_sendStallMs;
        if (!m_socket.waitForBytesWritten(waitMs)) {
            if (m_socket.state() == QAbstractSocket::ConnectedState && stallFirst)
                SendStalled();
            if (m_socket.state() == QAbstractSocket::ConnectedState && deadline.hasExpired())
                throw EWireError(TWireErrorKind::Timeout,
                                 QStringLiteral("Tempo esgotado ao enviar ao outro lado."));
            Closed(m_socket);
        }
    }
    if (sent)
        sent->Release(frame.Payload.size());
}

bool TWireSocketIO::WriteDirect(const TWireFrame &frame, QDeadlineTimer deadline,
                                TWireMemoryBudget::TShare *sent)
{
#ifdef Q_OS_UNIX
    // Through Qt's buffer a frame the peer does not take at once would be
    // copied there whole, and made into one block with its header before
    // that: a large answer held three times over while it waits for a slow
    // or stalled reader. Here it goes from where it is, and only it.
    const qintptr fd = m_socket.socketDescriptor();
    if (fd < 0 || m_socket.bytesToWrite() != 0 || !PlainSocket(m_socket))
        return false;
    char header[WireFrameHeaderSize];
    qToBigEndian<quint32>(quint32(frame.Payload.size()), header);
    header[4] = char(frame.Flags);
    const qint64 total = WireFrameHeaderSize + frame.Payload.size();
    qint64 done = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (done < total) {
        iovec parts[2];
        int count = 0;
        if (done < WireFrameHeaderSize)
            parts[count++] = {header + done, size_t(WireFrameHeaderSize - done)};
        const qint64 payloadDone = qMax<qint64>(0, done - WireFrameHeaderSize);
        if (payloadDone < frame.Payload.size())
            parts[count++] = {const_cast<char *>(frame.Payload.constData()) + payloadDone,
                              size_t(frame.Payload.size() - payloadDone)};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = size_t(count);
        const ssize_t n = ::sendmsg(int(fd), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += n;
            if (sent)
                sent->Release(qMax<qint64>(0, done - WireFrameHeaderSize) - payloadDone);
            sinceProgress.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket is full: wait until it takes more, the peer has
            // taken nothing for the stall limit, or the deadline passes.
            int waitMs = WaitMs(deadline);
            bool stallFirst = false;
            if (m_sendStallMs > 0) {
                const qint64 left = m_sendStallMs - sinceProgress.elapsed();
                if (left <= 0)
                    SendStalled();
                if (waitMs < 0 || waitMs > left) {
                    waitMs = int(left);
                    stallFirst = true;
                }
            }
            pollfd p{int(fd), POLLOUT, 0};
            const int rc = ::poll(&p, 1, waitMs);
            if (rc == 0 && !stallFirst && deadline.hasExpired())
                throw EWireError(TWireErrorKind::Timeout,
                                 QStringLiteral("Tempo esgotado ao enviar ao outro lado."));
            continue; // ready, an error or a wait that ran out: looked at above
        }
        // The peer is gone, or the connection was shut down under the write
        // (a stop).
        const int error = n < 0 ? errno : EPIPE;
        throw EWireError(TWireErrorKind::Closed,
                         error == EPIPE || error == ECONNRESET
                             ? QStringLiteral("A conexão foi encerrada pelo outro lado.")
                             : QStringLiteral("A conexão foi perdida: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    return true;
#else
    Q_UNUSED(frame);
    Q_UNUSED(deadline);
    Q_UNUSED(sent);
    return false;
#endif
}

TWireSocketIO::TReceived TWireSocketIO::ReceiveNow(QDeadlineTimer deadline)
{
#ifdef Q_OS_UNIX
    // Qt's wait asks the socket how much it holds before every read, and
    // arms its notifier: a system call or more per message than a poll and a
    // receive straight into the frame buffer. Only with Qt's buffers empty,
    // so that no byte overtakes another, and only for a plain TCP socket.
    // The end of the stream and errors are left to Qt, which reads them
    // again and sets the socket's state and error from them.
    // Qt's wait also writes what waits in its buffer: with bytes there,
    // waiting here could leave the peer waiting for them.
    const qintptr fd = m_socket.socketDescriptor();
    if (fd < 0 || m_socket.bytesToWrite() != 0 || !PlainSocket(m_socket))
        return TReceived::AskQt;
    for (;;) {
        if (m_pollFirst) {
            // The last receive took all there was: wait before asking again.
            pollfd p{int(fd), POLLIN, 0};
            const int rc = ::poll(&p, 1, WaitMs(deadline));
            if (rc < 0 && errno == EINTR)
                continue;
            if (rc < 0)
                return TReceived::AskQt;
            if (rc == 0)
                return deadline.hasExpired() ? TReceived::TimedOut : TReceived::Nothing;
        }
        // Room for the rest of the frame under way and as much again as a
        // small message or a part of a larger one.
        constexpr qsizetype More = 16 * 1024;
        qsizetype room = 0;
        char *at = m_assembler.Space(More, &room);
        ssize_t n;
        do
            n = ::recv(int(fd), at, size_t(room), MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        m_assembler.Filled(n);
        if (n > 0) {
            m_pollFirst = n < room;
            return TReceived::Bytes;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_pollFirst = true;
            continue;
        }
        return TReceived::AskQt;
    }
#else
    Q_UNUSED(deadline);
    return TReceived::AskQt;
#endif
}

std::optional<TWireFrame> TWireSocketIO::TryReadFrame(QDeadlineTimer deadline)
{
    TWireFrame frame;
    for (;;) {
        if (m_assembler.Next(frame))
            return frame;
        if (m_socket.bytesAvailable() > 0) {
            m_assembler.Append(m_socket.read(m_socket.bytesAvailable()));
            m_sinceBytes.restart();
            continue;
        }
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            Closed(m_socket);
        // A frame under way holds its memory: it may wait for its next
        // bytes only so long, however long its reader would wait for a
        // message.
        QDeadlineTimer wait = deadline;
        bool stallFirst = false;
        if (m_receiveStallMs > 0 && m_assembler.Buffered() > 0) {
            const qint64 left = m_receiveStallMs - m_sinceBytes.elapsed();
            if (left <= 0)
                ReceiveStalled();
            if (deadline.isForever() || deadline.remainingTime() > left) {
                wait = QDeadlineTimer(left);
                stallFirst = true;
            }
        }
        switch (ReceiveNow(wait)) {
        case TReceived::Bytes:
            m_sinceBytes.restart();
            continue;
        case TReceived::Nothing:
            continue;
        case TReceived::TimedOut:
            if (stallFirst)
                continue; // looked at above
            return std::nullopt;
        case TReceived::AskQt:
            break;
        }
        if (!m_socket.waitForReadyRead(WaitMs(wait))) {
            if (m_socket.bytesAvailable() > 0)
                continue; // the last bytes came with the close
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                Closed(m_socket);
            const bool timedOut =
                m_socket.error() == QAbstractSocket::SocketTimeoutError || wait.hasExpired();
            if (timedOut && stallFirst)
                continue; // looked at above
            if (timedOut || deadline.hasExpired())
                return std::nullopt;
            Closed(m_socket);
        }
    }
}

std::optional<TWireMessage> TWireSocketIO::TryReadMessage(QDeadlineTimer deadline)
{
    std::optional<TWireFrame> frame = TryReadFrame(deadline);
    if (!frame)
        return std::nullopt;
    TWireMessage message =
        WireMessageCodec::Decode(m_filter.Unpack(std::move(*frame), m_share.get()));
    m_assembler.Release();
    return message;
}

TWireMessage TWireSocketIO::ReadMessage(QDeadlineTimer deadline)
{
    std::optional<TWireMessage> message = TryReadMessage(deadline);
    if (!message)
        throw EWireError(TWireErrorKind::Timeout,
                         QStringLiteral("Tempo esgotado à espera de resposta do outro lado."));
    return std::move(*message);
}
