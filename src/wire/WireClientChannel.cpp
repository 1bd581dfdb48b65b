/*
 * The client end of a wire connection. Open connects a TCP socket, sets up a TWireSocketIO with
 * the filters named by the "Filters" parameter, and sends a hello; the socket and io are kept only
 * when the server accepts. Each Call numbers its request with the next call id and runs Exchange,
 * which writes the request and reads until the matching answer, answering server callbacks and
 * passing streamed packet parts to a handler along the way. Apart from a Usage error while the io
 * is still present, every wire failure drops the connection, and the next CheckCanCall reports it
 * as lost. While a callback handler runs, m_callbackDepth is above zero, and both Open and every
 * Call refuse.
 */
#include "WireClientChannel.h"

#include "DataPacketCodec.h"
#include "Exception.h"
#include "WireError.h"
#include "WireSocketIO.h"

#include <QTcpSocket>

#include <exception>
#include <type_traits>

namespace
{

// Restores the depth counter however the handler leaves.
struct TDepthGuard {
    // A reference: the guard changes the channel's own counter and must not outlive it.
    int &depth;
    explicit TDepthGuard(int &d) : depth(d) { ++depth; }
    ~TDepthGuard() { --depth; }
};

} // namespace

// No socket exists until Open; the frame limit is handed to each TWireSocketIO that Open makes.
TWireClientChannel::TWireClientChannel(qint64 maxFrameSize) : m_maxFrameSize(maxFrameSize) {}

TWireClientChannel::~TWireClientChannel()
{
    Close();
}

// False before Open and after Close or Drop (no socket), and also once the socket has left the
// connected state, for example after it has seen the peer close.
bool TWireClientChannel::IsOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TWireClientChannel::Open(const QString &host, quint16 port, const TWireNameValueList &params,
                              int connectTimeoutMs)
{
    // Opening here would replace the connection whose server is waiting for the callback's answer.
    if (m_callbackDepth > 0)
        throw EWireError(TWireErrorKind::Usage,
                         QStringLiteral("Não é possível abrir a conexão durante um retorno de "
                                        "chamada do servidor."));
    // Any previous connection is closed first, so one channel holds at most one socket.
    Close();
    QString filtersText;
    // Only the first "Filters" parameter counts; with none, FromFiltersText gets an empty text.
    for (const auto &p : params)
        if (p.first == QLatin1String("Filters")) {
            filtersText = p.second;
            break;
        }
    const TWireFilterSettings filters = TWireFilterSettings::FromFiltersText(filtersText);

    // One deadline covers connecting, sending the hello and reading its answer; zero or less means
    // no limit (-1). With 5000 ms and 3000 spent connecting, the hello exchange has 2000 left.
    const QDeadlineTimer deadline(connectTimeoutMs > 0 ? qint64(connectTimeoutMs) : -1);
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(host, port);
    if (!socket->waitForConnected(connectTimeoutMs > 0 ? int(deadline.remainingTime()) : -1))
        throw EWireError(TWireErrorKind::ConnectFailed,
                         QStringLiteral("Não foi possível conectar a %1:%2: %3")
                             .arg(host)
                             .arg(port)
                             .arg(socket->errorString()));
    // Calls are small request-answer exchanges: send each frame at once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The io works on the socket by reference, so Close and Drop reset m_io before m_socket.
    auto io = std::make_unique<TWireSocketIO>(*socket, m_maxFrameSize);
    io->SetFilters(filters);

    try {
        // The hello carries every parameter, Filters included, and already passes through the
        // filters.
        io->WriteMessage(TWireHello{params}, deadline);
        const TWireMessage answer = io->ReadMessage(deadline);
        const auto *hello = std::get_if<TWireHelloAnswer>(&answer);
        if (!hello)
            throw EWireError(TWireErrorKind::Protocol,
                             QStringLiteral("O servidor respondeu à apresentação com %1.")
                                 .arg(WireMessageName(answer)));
        if (!hello->Accepted)
            throw EWireError(TWireErrorKind::Refused,
                             QStringLiteral("O servidor recusou a conexão: %1").arg(hello->Text));
    } catch (const EWireError &e) {
        // Socket and io are still locals here, so a failed hello leaves the channel without a
        // connection.
        socket->abort();
        switch (e.Kind()) {
        // A server with another key cannot read our hello and drops us;
        // one that answers with another key sends what we cannot read.
        case TWireErrorKind::Closed:
        case TWireErrorKind::BadFrame:
        case TWireErrorKind::BadMessage:
            throw EWireError(
                e.Kind(), QStringLiteral("A apresentação ao servidor falhou (verifique se a chave "
                                         "PC1 e os filtros são os mesmos nas duas pontas): %1")
                              .arg(e.Message()));
        // Other kinds, such as Refused and Protocol, pass on unchanged.
        default:
            throw;
        }
    }
    // Only an accepted hello makes the connection the channel's; call ids start again at 1 for
    // each connection.
    m_socket = std::move(socket);
    m_io = std::move(io);
    m_lastCallId = 0;
    m_lost = false;
}

void TWireClientChannel::Close()
{
    // Clearing the lost mark makes a later call report no connection rather than a lost one; Open
    // relies on this through its own Close.
    m_lost = false;
    if (!m_socket)
        return;
    // A close message is sent only on a live socket, with its own one-second deadline; a failed
    // write is ignored because the socket is aborted next either way.
    if (m_socket->state() == QAbstractSocket::ConnectedState && m_io) {
        try {
            m_io->WriteMessage(TWireClose{}, QDeadlineTimer(1000));
        } catch (const EWireError &) {
            // going away anyway
        }
        m_socket->disconnectFromHost();
    }
    m_socket->abort();
    m_io.reset();
    m_socket.reset();
}

void TWireClientChannel::Drop(const EWireError &error)
{
    // The mark is set only when a connection was in use, and it stays set until Close.
    m_lost = m_lost || m_io != nullptr;
    if (m_socket)
        m_socket->abort();
    m_io.reset();
    m_socket.reset();
    // Drop never returns: it always ends by throwing the error it was given.
    throw error;
}

void TWireClientChannel::CheckCanCall()
{
    if (!m_io)
        throw EWireError(TWireErrorKind::NotConnected,
                         m_lost
                             ? QStringLiteral("A conexão com o servidor de aplicação foi perdida.")
                             : QStringLiteral("Não há conexão com o servidor de aplicação."));
    // The server went away while the channel was idle and the socket has
    // seen it: the connection is lost as much as if a call had found out.
    if (!IsOpen())
        Drop(EWireError(TWireErrorKind::Closed, QStringLiteral("O servidor encerrou a conexão.")));
    // The server is waiting for this callback's answer and reads nothing
    // else until it comes; a call sent now would break the exchange.
    if (m_callbackDepth > 0)
        throw EWireError(TWireErrorKind::Usage,
                         QStringLiteral("Não é possível chamar o servidor durante um retorno de "
                                        "chamada do próprio servidor."));
}

// Ids grow by one per call on a connection: the first call after Open gets 1.
TWireMethodAnswer TWireClientChannel::Call(TWireMethodCall call)
{
    CheckCanCall();
    call.CallId = ++m_lastCallId;
    return Exchange<TWireMethodAnswer>(call, call.CallId);
}

TWireProviderAnswer TWireClientChannel::Call(TWireProviderRequest request)
{
    // The parts put together as they come: the packet of a streamed answer
    // is the same as the one a single frame would have carried.
    QByteArray head;
    qint64 rowCount = 0;
    QByteArray rows;
    // A part with a head starts the packet over and discards the rows gathered so far; parts
    // without a head add their rows and count.
    const TPartHandler join = [&](TWirePacketPart &part) {
        if (!part.Head.isEmpty()) {
            head = std::move(part.Head);
            rowCount = 0;
            rows.clear();
        }
        rowCount += part.RowCount;
        rows += DataPacketCodec::RowRunItems(part.Rows);
    };
    TWireProviderAnswer answer = Call(std::move(request), join);
    // A failed answer, or one with no streamed parts, keeps whatever DataPacket the answer itself
    // carried.
    if (!head.isEmpty() && !answer.Failed)
        answer.DataPacket = DataPacketCodec::Join(head, rowCount, rows);
    return answer;
}

TWireProviderAnswer TWireClientChannel::Call(TWireProviderRequest request,
                                             const TPartHandler &onPart)
{
    CheckCanCall();
    request.CallId = ++m_lastCallId;
    return Exchange<TWireProviderAnswer>(request, request.CallId, &onPart);
}

template <typename TAnswer>
TAnswer TWireClientChannel::Exchange(const TWireMessage &request, qint64 callId,
                                     const TPartHandler *onPart)
{
    // A failure of the part handler, kept until the run of parts is over.
    std::exception_ptr partFailure;
    // True once the first part of this call has arrived; from then on the answer must carry no
    // packet of its own.
    bool streamed = false;
    try {
        // A message over the frame limit is refused before anything is
        // written (Usage): the channel stays usable.
        m_io->WriteMessage(request, Deadline());
        for (;;) {
            // Each wait for the server gets the whole limit again: time
            // spent in a callback's dialog is the user's, not the server's.
            TWireMessage message = m_io->ReadMessage(Deadline());
            if (auto *answer = std::get_if<TAnswer>(&message)) {
                if (answer->CallId != callId)
                    throw EWireError(TWireErrorKind::Protocol,
                                     QStringLiteral("Resposta da chamada %1 recebida à espera da "
                                                    "chamada %2.")
                                         .arg(answer->CallId)
                                         .arg(callId));
                if constexpr (std::is_same_v<TAnswer, TWireProviderAnswer>) {
                    if (streamed && !answer->DataPacket.isEmpty())
                        throw EWireError(TWireErrorKind::Protocol,
                                         QStringLiteral("Resposta com pacote depois das partes "
                                                        "do pacote."));
                }
                // A handler's failure is thrown only after the final answer has been read, so the
                // connection stays in step with the server; the answer is discarded.
                if (partFailure)
                    std::rethrow_exception(partFailure);
                return std::move(*answer);
            }
            if (auto *part = std::get_if<TWirePacketPart>(&message)) {
                // Parts are accepted only for this call and only when a handler was given, and the
                // first part must carry the head.
                if (!onPart || part->CallId != callId || (!streamed && part->Head.isEmpty()))
                    throw EWireError(TWireErrorKind::Protocol,
                                     QStringLiteral("Parte de pacote fora de lugar (chamada %1) "
                                                    "à espera da chamada %2.")
                                         .arg(part->CallId)
                                         .arg(callId));
                streamed = true;
                // After a handler failure, later parts are still read but skipped.
                if (!partFailure) {
                    try {
                        (*onPart)(*part);
                    } catch (...) {
                        partFailure = std::current_exception();
                    }
                }
                continue;
            }
            if (const auto *callback = std::get_if<TWireCallbackRequest>(&message)) {
                if (callback->CallId != callId)
                    throw EWireError(TWireErrorKind::Protocol,
                                     QStringLiteral("Retorno de chamada da chamada %1 recebido à "
                                                    "espera da chamada %2.")
                                         .arg(callback->CallId)
                                         .arg(callId));
                // The callback handler runs while this exchange waits; its answer is written
                // before reading resumes.
                AnswerCallback(*callback);
                continue;
            }
            if (const auto *close = std::get_if<TWireClose>(&message))
                throw EWireError(
                    TWireErrorKind::Closed,
                    close->Reason.isEmpty()
                        ? QStringLiteral("O servidor encerrou a conexão.")
                        : QStringLiteral("O servidor encerrou a conexão: %1").arg(close->Reason));
            throw EWireError(TWireErrorKind::Protocol,
                             QStringLiteral("Mensagem inesperada do servidor: %1.")
                                 .arg(WireMessageName(message)));
        }
    } catch (const EWireError &e) {
        // Only a Usage error with the io still present leaves the channel open, such as an
        // oversized request refused before writing; all other errors go through Drop, which
        // rethrows.
        if (e.Kind() == TWireErrorKind::Usage && m_io)
            throw;
        Drop(e);
    }
}

void TWireClientChannel::AnswerCallback(const TWireCallbackRequest &request)
{
    TWireCallbackAnswer answer;
    answer.CallId = request.CallId;
    answer.CallbackId = request.CallbackId;
    // Without a handler the server still gets an answer, a failure, so that its wait ends.
    if (!m_callbackHandler) {
        answer.Failed = true;
        answer.ErrorText = QStringLiteral("O cliente não atende retornos de chamada.");
    } else {
        TDepthGuard guard(m_callbackDepth);
        try {
            answer.Value = m_callbackHandler(request.CallbackId, request.Argument);
        } catch (const std::exception &e) {
            answer.Failed = true;
            answer.ErrorText = TextoDoErro(e);
        } catch (...) {
            answer.Failed = true;
            answer.ErrorText = QStringLiteral("Erro desconhecido no retorno de chamada.");
        }
    }
    // The NotConnected thrown here reaches Exchange's catch, which drops whatever is left.
    if (!m_io) // the handler closed the channel
        throw EWireError(TWireErrorKind::NotConnected,
                         QStringLiteral("A conexão foi fechada durante o retorno de chamada."));
    try {
        m_io->WriteMessage(answer, Deadline());
    } catch (const EWireError &e) {
        if (e.Kind() != TWireErrorKind::Usage)
            throw;
        // The answer is over the frame limit: the server still waits for
        // one, so it gets the failure instead.
        answer.Value = TWireValue();
        answer.Failed = true;
        answer.ErrorText = e.Message();
        m_io->WriteMessage(answer, Deadline());
    }
}

QDeadlineTimer TWireClientChannel::Deadline() const
{
    // Each call starts a fresh timer; a timeout of zero or less waits without limit.
    return QDeadlineTimer(m_communicationTimeoutMs > 0 ? qint64(m_communicationTimeoutMs) : -1);
}
