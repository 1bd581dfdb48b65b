#pragma once

#include "ServerFixture.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"
#include "WireSocketIO.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

// A client made by hand on a plain socket, so that it can do what the real
// client never does: send nothing, send a frame and stop half-way, ask for
// an answer and never read it.
class TServerPeer
{
public:
    // receiveBuffer > 0: a small kernel buffer, so that an answer the peer
    // does not read backs up to the server at once. from: the loopback
    // address the peer comes from (127.0.0.2 is another client machine).
    explicit TServerPeer(quint16 port, int receiveBuffer = 0, quint32 from = INADDR_LOOPBACK)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (from != INADDR_LOOPBACK) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl(from);
            ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
        m_socket.setSocketDescriptor(fd);
        m_io.SetFilters(TWireFilterSettings::FromFiltersText(TextoFiltrosConexao()));
    }
    bool Ok() const { return m_ok; }
    QTcpSocket &Socket() { return m_socket; }
    TWireSocketIO &IO() { return m_io; }

    bool Hello(const TWireNameValueList &params)
    {
        m_io.WriteMessage(TWireHello{params}, QDeadlineTimer(5000));
        const TWireMessage answer = m_io.ReadMessage(QDeadlineTimer(10000));
        const auto *hello = std::get_if<TWireHelloAnswer>(&answer);
        return hello && hello->Accepted;
    }
    TWireMethodAnswer Call(const QString &method, const QList<TWireValue> &in = {})
    {
        TWireMethodCall call =
            TServerFixture::MethodCall(QStringLiteral("TdmConexaoServer.") + method, in);
        call.CallId = ++m_lastId;
        m_io.WriteMessage(call, QDeadlineTimer(5000));
        return std::get<TWireMethodAnswer>(m_io.ReadMessage(QDeadlineTimer(20000)));
    }
    bool Send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        while (m_socket.bytesToWrite() > 0)
            if (!m_socket.waitForBytesWritten(10000))
                return false;
        return true;
    }
    // Waits for the server to end the connection; the reason it gave (an
    // empty text when it gave none), or no value when it did not end it
    // within `ms`.
    std::optional<QString> EndedBy(int ms)
    {
        QString reason;
        const QDeadlineTimer deadline(ms);
        try {
            while (!deadline.hasExpired()) {
                const std::optional<TWireMessage> m = m_io.TryReadMessage(deadline);
                if (m && std::holds_alternative<TWireClose>(*m))
                    reason = std::get<TWireClose>(*m).Reason;
                if (m && std::holds_alternative<TWireHelloAnswer>(*m))
                    reason = std::get<TWireHelloAnswer>(*m).Text;
            }
        } catch (const EWireError &e) {
            if (e.Kind() == TWireErrorKind::Closed || e.Kind() == TWireErrorKind::BadFrame ||
                e.Kind() == TWireErrorKind::BadMessage)
                return reason;
            throw;
        }
        return std::nullopt;
    }

private:
    QTcpSocket m_socket;
    TWireSocketIO m_io{m_socket};
    bool m_ok = false;
    qint64 m_lastId = 0;
};
