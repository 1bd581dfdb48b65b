#include "WireServerConnection.h"

#include "WireError.h"
#include "WireSocketIO.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace
{

// How often a blocked read looks at the stop flag.
constexpr int StopCheckMs = 100;

} // namespace

TWireServerConnection::TWireServerConnection(qintptr socketDescriptor,
                                             const TWireFilterSettings &filters,
                                             qint64 maxFrameSize)
    : m_socket(std::make_unique<QTcpSocket>())
{
    if (!m_socket->setSocketDescriptor(socketDescriptor))
        throw EWireError(
            TWireErrorKind::ConnectFailed,
            QStringLiteral("Conexão recebida inválida: %1").arg(m_socket->errorString()));
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_io = std::make_unique<TWireSocketIO>(*m_socket, maxFrameSize);
    m_io->SetFilters(filters);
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
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(1000);
        m_socket->abort();
    }
}

std::optional<TWireMessage> TWireServerConnection::ReadSliced(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs < 0 ? qint64(-1) : qint64(timeoutMs));
    for (;;) {
        if (m_stop.load())
            return std::nullopt;
        QDeadlineTimer slice(StopCheckMs);
        if (!deadline.isForever() && deadline.deadlineNSecs() < slice.deadlineNSecs())
            slice = deadline;
        if (auto message = m_io->TryReadMessage(slice))
            return message;
        if (deadline.hasExpired())
            return std::nullopt;
    }
}

TWireHello TWireServerConnection::ReadHello(int timeoutMs)
{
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
    std::optional<TWireMessage> message = ReadSliced(-1);
    if (!message)
        throw EWireError(TWireErrorKind::Closed,
                         QStringLiteral("Conexão encerrada à espera do retorno de chamada."));
    if (auto *answer = std::get_if<TWireCallbackAnswer>(&*message)) {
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
    return TWireFrameFilter(m_io->Filters(), m_io->MaxFrameSize());
}

void TWireServerConnection::SendFrame(const TWireFrame &frame)
{
    m_io->WriteFrame(frame, QDeadlineTimer(QDeadlineTimer::Forever));
}
