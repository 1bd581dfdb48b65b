#include "WireSocketIO.h"

#include "WireError.h"
#include "WireMessageCodec.h"

#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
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

} // namespace

qint64 WireSendNow(QTcpSocket &socket, const QByteArray &bytes)
{
    qint64 sent = 0;
#ifdef Q_OS_UNIX
    // Through Qt's buffer, every message would arm and disarm the socket's
    // notifier (each a wake-up of the thread's event dispatcher) and poll
    // before writing, three system calls more. Only a plain TCP socket: a
    // subclass may transform what it writes.
    if (socket.bytesToWrite() != 0 || socket.metaObject() != &QTcpSocket::staticMetaObject)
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

void TWireSocketIO::WriteFrame(const TWireFrame &frame, QDeadlineTimer deadline)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        Closed(m_socket);
    const QByteArray bytes = EncodeWireFrame(frame);
    const qint64 sent = WireSendNow(m_socket, bytes);
    if (sent < bytes.size() &&
        m_socket.write(bytes.constData() + sent, bytes.size() - sent) != bytes.size() - sent)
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
                throw EWireError(TWireErrorKind::Timeout,
                                 QStringLiteral("Tempo esgotado ao enviar ao outro lado: nada foi "
                                                "recebido em %1 ms.")
                                     .arg(m_sendStallMs));
            if (m_socket.state() == QAbstractSocket::ConnectedState && deadline.hasExpired())
                throw EWireError(TWireErrorKind::Timeout,
                                 QStringLiteral("Tempo esgotado ao enviar ao outro lado."));
            Closed(m_socket);
        }
    }
}

std::optional<TWireFrame> TWireSocketIO::TryReadFrame(QDeadlineTimer deadline)
{
    TWireFrame frame;
    for (;;) {
        if (m_assembler.Next(frame))
            return frame;
        if (m_socket.bytesAvailable() > 0) {
            m_assembler.Append(m_socket.read(m_socket.bytesAvailable()));
            continue;
        }
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            Closed(m_socket);
        if (!m_socket.waitForReadyRead(WaitMs(deadline))) {
            if (m_socket.bytesAvailable() > 0)
                continue; // the last bytes came with the close
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                Closed(m_socket);
            if (m_socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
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
