/*
 * Wraps one accepted socket in a blocking connection used from a single thread, and sends every
 * read and write through one TWireSocketIO, which holds the filters, frame limit, memory budget
 * and stall limits. All reads go through ReadSliced, which turns a stop request into "no message"
 * instead of an error. The expected order is ReadHello, then AnswerHello, which either closes the
 * connection or restores the full frame limit, and then ReadMessage or Serve, together with Send
 * and CallBack. RequestStop may run on another thread, and it shares only the stop flag and the
 * descriptor, under a mutex, with Close.
 */
#include "WireServerConnection.h"

#include "WireError.h"
#include "WireSocketIO.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace
{

// What a server connection reads from the socket at a time: bytes wait in
// the kernel, not in the process, until the frame assembler (which the
// memory budget covers) takes them.
constexpr qint64 ReadChunk = 64 * 1024;

} // namespace

TWireServerConnection::TWireServerConnection(qintptr socketDescriptor,
                                             const TWireFilterSettings &filters,
                                             qint64 maxFrameSize)
    : m_socket(std::make_unique<QTcpSocket>()), m_maxFrameSize(maxFrameSize)
{
    if (!m_socket->setSocketDescriptor(socketDescriptor))
        throw EWireError(
            TWireErrorKind::ConnectFailed,
            QStringLiteral("Conexão recebida inválida: %1").arg(m_socket->errorString()));
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setReadBufferSize(ReadChunk);
    // The descriptor is recorded only once the socket has taken it over, so RequestStop can never
    // shut down a descriptor this object does not hold.
    m_descriptor = socketDescriptor;
    // m_io is built on the socket that was just set up. m_socket is declared before m_io, so it is
    // destroyed after m_io.
    m_io = std::make_unique<TWireSocketIO>(*m_socket, maxFrameSize);
    m_io->SetFilters(filters);
}

void TWireServerConnection::SetMemoryBudget(TWireMemoryBudget *budget)
{
    m_io->SetMemoryBudget(budget);
}

void TWireServerConnection::SetSendStallMs(int ms)
{
    m_io->SetSendStallMs(ms);
}

void TWireServerConnection::SetReceiveStallMs(int ms)
{
    m_io->SetReceiveStallMs(ms);
}

void TWireServerConnection::EnableKeepAlive(int idleSeconds)
{
    const int fd = int(m_socket->socketDescriptor());
    const int on = 1;
    // For example, idleSeconds 60 gives an interval of 6 and 3 probes, so a dead peer is noticed
    // after about 78 s. idleSeconds 5 gives an interval of 0, which is raised to 1, and
    // idleSeconds 0 gives an idle time of 1.
    const int idle = qMax(1, idleSeconds);
    // Probes at a tenth of the idle time (at least a second apart); three
    // unanswered ones end the connection.
    const int interval = qMax(1, idle / 10);
    const int probes = 3;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

void TWireServerConnection::RequestStop()
{
    // The stop flag is set before the shutdown, so the reader that wakes with Closed already sees
    // it. The mutex stops Close from clearing the descriptor between the check and the shutdown.
    QMutexLocker lock(&m_descriptorMutex);
    m_stop.store(true);
    if (m_descriptor >= 0)
        ::shutdown(int(m_descriptor), SHUT_RDWR);
}

TWireServerConnection::~TWireServerConnection()
{
    Close();
}

QString TWireServerConnection::PeerAddress() const
{
    return m_socket->peerAddress().toString();
}

quint16 TWireServerConnection::PeerPort() const
{
    return m_socket->peerPort();
}

void TWireServerConnection::Close()
{
    {
        QMutexLocker lock(&m_descriptorMutex);
        // The descriptor is cleared before the socket is torn down, so a later RequestStop no
        // longer reaches a descriptor number that may be reused.
        m_descriptor = -1;
    }
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) {
        // A disconnect may finish at once; if not, Close waits up to a second and then aborts
        // whatever is left. Calling Close again does nothing, because the socket is already
        // unconnected.
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(1000);
        m_socket->abort();
    }
}

std::optional<TWireMessage> TWireServerConnection::ReadSliced(int timeoutMs)
{
    // A negative timeout becomes -1, which QDeadlineTimer treats as no deadline, so ReadSliced(-1)
    // waits until a message arrives, an error occurs or a stop is asked for.
    const QDeadlineTimer deadline(timeoutMs < 0 ? qint64(-1) : qint64(timeoutMs));
    if (m_stop.load())
        return std::nullopt;
    try {
        return m_io->TryReadMessage(deadline);
    } catch (const EWireError &e) {
        // A stop shuts the socket down under the read.
        if (m_stop.load() && e.Kind() == TWireErrorKind::Closed)
            return std::nullopt;
        throw;
    }
}

TWireHello TWireServerConnection::ReadHello(int timeoutMs)
{
    // With a hello limit of 4096 and a maximum of 1 MiB, the limit becomes 4096; a hello limit
    // above the maximum is capped to the maximum, and 0 leaves the limit unchanged.
    if (m_helloFrameSize > 0)
        m_io->SetMaxFrameSize(qMin(m_helloFrameSize, m_maxFrameSize));
    std::optional<TWireMessage> message = ReadSliced(timeoutMs);
    if (!message)
        throw EWireError(TWireErrorKind::Timeout,
                         QStringLiteral("O cliente não se apresentou a tempo."));
    if (auto *hello = std::get_if<TWireHello>(&*message))
        return std::move(*hello);
    throw EWireError(TWireErrorKind::Protocol,
                     QStringLiteral("O cliente começou com %1 em vez da apresentação.")
                         .arg(WireMessageName(*message)));
}

void TWireServerConnection::AnswerHello(bool accepted, const QString &text)
{
    Send(TWireHelloAnswer{accepted, text});
    if (!accepted)
        Close();
    else
        m_io->SetMaxFrameSize(m_maxFrameSize);
}

std::optional<TWireMessage> TWireServerConnection::ReadMessage(int timeoutMs)
{
    return ReadSliced(timeoutMs);
}

void TWireServerConnection::Serve(const TMessageHandler &handler)
{
    for (;;) {
        std::optional<TWireMessage> message;
        try {
            message = ReadSliced(-1);
        } catch (const EWireError &e) {
            if (e.Kind() == TWireErrorKind::Closed)
                return; // a client that goes away without goodbye
            throw;
        }
        // Because the read waits without a deadline, an empty result here can only come from a
        // stop.
        if (!message || std::holds_alternative<TWireClose>(*message))
            return;
        handler(*message);
    }
}

void TWireServerConnection::Send(const TWireMessage &message)
{
    m_io->WriteMessage(message, QDeadlineTimer(QDeadlineTimer::Forever));
}

TWireValue TWireServerConnection::CallBack(qint64 callId, qint32 callbackId,
                                           const TWireValue &argument)
{
    Send(TWireCallbackRequest{callId, callbackId, argument});
    // No deadline applies, since the client may take any time to answer; only a stop or the client
    // closing ends the wait.
    std::optional<TWireMessage> message = ReadSliced(-1);
    if (!message)
        throw EWireError(TWireErrorKind::Closed,
                         QStringLiteral("Conexão encerrada à espera do retorno de chamada."));
    if (auto *answer = std::get_if<TWireCallbackAnswer>(&*message)) {
        // Both ids must match the request exactly; an answer to any other callback is a protocol
        // error.
        if (answer->CallId != callId || answer->CallbackId != callbackId)
            throw EWireError(TWireErrorKind::Protocol,
                             QStringLiteral("Resposta a outro retorno de chamada (%1/%2) à espera "
                                            "de %3/%4.")
                                 .arg(answer->CallId)
                                 .arg(answer->CallbackId)
                                 .arg(callId)
                                 .arg(callbackId));
        if (answer->Failed)
            throw EWireError(TWireErrorKind::Remote, answer->ErrorText);
        return std::move(answer->Value);
    }
    if (std::holds_alternative<TWireClose>(*message))
        throw EWireError(TWireErrorKind::Closed,
                         QStringLiteral("O cliente encerrou a conexão durante o retorno de "
                                        "chamada."));
    throw EWireError(TWireErrorKind::Protocol,
                     QStringLiteral("O cliente enviou %1 à espera da resposta ao retorno de "
                                    "chamada.")
                         .arg(WireMessageName(*message)));
}

TWireFrameFilter TWireServerConnection::Filter() const
{
    // The filter is built from the current limit, so before an accepted AnswerHello it carries the
    // hello frame limit.
    return TWireFrameFilter(m_io->Filters(), m_io->MaxFrameSize());
}

void TWireServerConnection::SendFrame(const TWireFrame &frame, TWireMemoryBudget::TShare *sent)
{
    m_io->WriteFrame(frame, QDeadlineTimer(QDeadlineTimer::Forever), sent);
}
