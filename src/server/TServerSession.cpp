#include "TServerSession.h"

#include "EServerError.h"
#include "ESqliteError.h"
#include "MascaraSegredos.h"
#include "ServerLog.h"
#include "TDeclaredTypes.h"
#include "TFailedHelloThrottle.h"
#include "TFailedPasswordThrottle.h"
#include "TGreetingSlots.h"
#include "TServerCall.h"
#include "TServerCatalog.h"
#include "TServerModule.h"
#include "TServerModuleRegistry.h"
#include "TServerProvider.h"
#include "TServerSqlTrace.h"
#include "TSessionConfinement.h"
#include "TSqliteDatabase.h"
#include "TStatementWatch.h"
#include "ThreadCache.h"
#include "WireError.h"
#include "WireFrameFilter.h"
#include "WireFramePacker.h"
#include "WireMessageCodec.h"
#include "WireServerConnection.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>

namespace
{

const QString kUserParam = QStringLiteral("DSAuthenticationUser");
const QString kPasswordParam = QStringLiteral("DSAuthenticationPassword");
const QString kRedirectParam = QStringLiteral("util_redireciona");

// Compares without stopping at the first difference, so that the time an
// answer takes tells nothing about how much of a guess was right.
bool SameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned diff = unsigned(x.size() ^ y.size());
    const qsizetype n = qMax(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned cx = i < x.size() ? quint8(x[i]) : 0u;
        const unsigned cy = i < y.size() ? quint8(y[i]) : 0u;
        diff |= cx ^ cy;
    }
    return diff == 0;
}

bool ConnectionLost(TWireErrorKind kind)
{
    return kind == TWireErrorKind::Closed || kind == TWireErrorKind::Timeout ||
           kind == TWireErrorKind::NotConnected;
}

} // namespace

TServerSession::TServerSession(int number, const TServerOptions &options,
                               const TServerModuleRegistry &registry)
    : TServerSession(number, options, registry, TShared())
{
}

TServerSession::TServerSession(int number, const TServerOptions &options,
                               const TServerModuleRegistry &registry, TShared shared)
    : m_number(number), m_options(options), m_registry(registry), m_shared(shared),
      m_trace(std::make_unique<TServerSqlTrace>(number, options.EffectiveMonitorFolder(),
                                                options.KeepTraces)),
      m_watch(
          std::make_unique<TStatementWatch>(options.StatementLimitMs, options.TransactionLimitMs)),
      m_answerShare(shared.AnswerBudget)
{
    m_trace->SetTabelaSecreta([this](const QString &tabela) { return TabelaSecreta(tabela); });
}

bool TServerSession::TabelaSecreta(const QString &tabela)
{
    // The answers hold while no connection of the process changes the
    // schema.
    const quint64 geracao = TSqliteDatabase::SchemaGeneration();
    if (geracao != m_tabelasSecretasGeracao) {
        m_tabelasSecretas.clear();
        m_tabelasSecretasGeracao = geracao;
    }
    const QString chave = tabela.toUpper();
    if (const auto sabida = m_tabelasSecretas.constFind(chave);
        sabida != m_tabelasSecretas.constEnd())
        return *sabida;
    // A catalog that cannot be read hides the statement's values.
    bool secreta = true;
    try {
        const std::optional<TCatalogTable> t = TServerCatalog::FindTable(Database(), tabela);
        secreta = t && std::any_of(t->Columns.begin(), t->Columns.end(),
                                   [](const TCatalogColumn &c) { return NomeSecreto(c.Name); });
    } catch (const std::exception &) {
        return true;
    }
    m_tabelasSecretas.insert(chave, secreta);
    return secreta;
}

TServerSession::~TServerSession()
{
    // What the session owes as it ends runs whether or not its client is
    // still there.
    m_watch->Detach();
    EndModules();
    CloseDatabase();
    ReleaseGreetingSlot();
}

void TServerSession::ReleaseGreetingSlot()
{
    if (m_greetingAddress.isNull())
        return;
    if (m_shared.GreetingSlots)
        m_shared.GreetingSlots->Release(m_greetingAddress);
    m_greetingAddress = QString();
}

void TServerSession::Log(const QString &text) const
{
    ServerLog(QStringLiteral("sessão %1: %2").arg(m_number).arg(text));
}

QString TServerSession::Describe() const
{
    QStringList parts;
    const auto add = [&](const char *label, const char *key) {
        const QString v = m_client.value(QLatin1String(key));
        if (!v.isEmpty())
            parts << QStringLiteral("%1 %2").arg(QString::fromUtf8(label), v);
    };
    add("computador", "client_computer");
    add("usuário", "client_currentuser");
    add("ip", "client_ip");
    add("programa", "client_program");
    add("redirecionada", "util_redireciona");
    return parts.join(QStringLiteral(", "));
}

void TServerSession::Stop()
{
    QMutexLocker lock(&m_stopMutex);
    m_stopRequested = true;
    m_stopping.store(true);
    m_stopCondition.wakeAll();
    // An answer waiting for room gives up.
    if (m_shared.AnswerBudget)
        m_shared.AnswerBudget->WakeWaiters();
    if (m_connection)
        m_connection->RequestStop();
    // A statement of the session's may run for long: it ends now, and its
    // transaction is rolled back.
    if (m_database)
        m_database->Interrupt();
}

TFailedPasswordThrottle &TServerSession::FailedPasswords()
{
    if (m_shared.FailedPasswords)
        return *m_shared.FailedPasswords;
    if (!m_ownFailedPasswords)
        m_ownFailedPasswords = std::make_unique<TFailedPasswordThrottle>();
    return *m_ownFailedPasswords;
}

bool TServerSession::WaitUnlessStopped(int ms)
{
    const QDeadlineTimer deadline(ms);
    QMutexLocker lock(&m_stopMutex);
    while (!m_stopRequested && !deadline.hasExpired())
        m_stopCondition.wait(&m_stopMutex, deadline);
    return !m_stopRequested;
}

TSqliteDatabase &TServerSession::Database()
{
    if (!m_database) {
        auto db = std::make_unique<TSqliteDatabase>();
        TSqliteDatabase::Options o;
        o.BusyTimeoutMs = m_options.BusyTimeoutMs;
        // A query that meets SQLite's heap full waits for room as an
        // answer waits for the answers' memory.
        o.HeapWaitMs = m_options.AnswerMemoryWaitMs;
        db->Open(m_options.DatabaseFile, o);
        QString why;
        if (!TDeclaredTypes::Apply(*db, &why) || !TSessionConfinement::Apply(*db, &why))
            throw EServerError(why);
        // One value no larger than a frame can carry: a statement that
        // would make a larger one fails at once, before it takes the memory.
        m_watch->Attach(*db, PacketPartRoom());
        db->SetRowHook([this](qint64 bytes, int columns, bool streamed) {
            ChargeRow(bytes, columns, streamed);
        });
        // What the set-up read of the catalog stays out of the cache.
        db->ReleaseMemory();
        QMutexLocker lock(&m_stopMutex);
        if (m_stopRequested)
            db->Interrupt();
        m_database = std::move(db);
    }
    return *m_database;
}

bool TServerSession::DatabaseOpen() const
{
    return m_database != nullptr;
}

void TServerSession::WatchConnection(TSqliteDatabase &other)
{
    m_watch->Watch(other, PacketPartRoom());
    other.SetRowHook(
        [this](qint64 bytes, int columns, bool streamed) { ChargeRow(bytes, columns, streamed); });
}

void TServerSession::CloseDatabase()
{
    if (!m_database)
        return;
    if (m_database->InTransaction())
        Log(QStringLiteral("transação aberta desfeita ao fechar a conexão com o banco."));
    m_watch->Detach();
    std::unique_ptr<TSqliteDatabase> closing;
    {
        QMutexLocker lock(&m_stopMutex); // Stop() may be interrupting it
        closing = std::move(m_database);
    }
    closing->Close();
}

void TServerSession::EndModules()
{
    for (auto &[name, module] : m_modules) {
        try {
            module->SessionEnding();
        } catch (const std::exception &e) {
            Log(QStringLiteral("%1 ao encerrar: %2").arg(name, QString::fromUtf8(e.what())));
        }
    }
    m_modules.clear();
}

void TServerSession::Run(qintptr socketDescriptor)
{
    try {
        {
            auto connection = std::make_unique<TWireServerConnection>(
                socketDescriptor, m_options.Filters,
                m_options.MaxFrameSize > 0 ? m_options.MaxFrameSize : WireDefaultMaxFrameSize);
            connection->SetHelloFrameSize(m_options.HelloFrameSize);
            connection->SetMemoryBudget(m_shared.FrameBudget);
            connection->SetSendStallMs(m_options.SendStallMs);
            connection->SetReceiveStallMs(m_options.ReceiveStallMs);
            connection->EnableKeepAlive(m_options.KeepAliveSeconds);
            QMutexLocker lock(&m_stopMutex);
            m_connection = std::move(connection);
            if (m_stopRequested)
                return;
        }
        m_watch->SetSocket(int(socketDescriptor));
        const QString address = m_connection->PeerAddress();
        Log(QStringLiteral("conexão de %1:%2.").arg(address).arg(m_connection->PeerPort()));
        if (Greet(address))
            ServeCalls();
    } catch (const EWireError &e) {
        if (ConnectionLost(e.Kind())) {
            Log(QStringLiteral("conexão perdida: %1").arg(e.Message()));
            if (const QString why = m_watch->EndReason(); !why.isEmpty())
                Log(why);
        } else {
            // The stream can no longer be trusted; say why before dropping
            // it, in case the client can still read.
            Log(QStringLiteral("conexão encerrada por erro: %1").arg(e.Message()));
            if (m_connection && !m_channelBroken) {
                try {
                    m_connection->Send(TWireClose{e.Message()});
                } catch (const EWireError &) {
                    // nothing more to tell a client that cannot be reached
                }
            }
        }
    } catch (const std::exception &e) {
        Log(QStringLiteral("erro interno: %1").arg(QString::fromUtf8(e.what())));
    }
    // What the session owes as it ends runs whether or not its client is
    // still there.
    m_watch->Detach();
    EndModules();
    CloseDatabase();
    ReleaseGreetingSlot();
    // The session's SQL trace ends with it (the object may outlive it).
    m_trace->End();
    // The socket goes with its thread, and with it what it buffered.
    std::unique_ptr<TWireServerConnection> connection;
    {
        QMutexLocker lock(&m_stopMutex);
        connection = std::move(m_connection);
    }
    m_watch->SetSocket(-1);
    if (connection)
        connection->Close();
}

bool TServerSession::Greet(const QString &address)
{
    // A good hello is answered at once, whatever fails beside it from the
    // same address. A failed one, the first included, is answered only
    // after a wait that grows with the failures from its address (good
    // hellos between them do not start the count again);
    // meanwhile it keeps its place among the address's connections not yet
    // greeted, also when its client gives up, so that an address gets no
    // more answers than it has places in one wait. False when a stop came
    // during the wait.
    TFailedHelloThrottle *throttle = m_shared.FailedHellos;
    const auto failed = [&](const QString &why) {
        m_helloReceived.store(true, std::memory_order_release);
        const int failures = throttle ? throttle->Failed(address) : 0;
        const int wait = throttle ? throttle->Delay(failures) : 0;
        Log(QStringLiteral("apresentação recusada: %1 (%2 falha(s) de %3 sem pausa de 15 minutos; "
                           "resposta retardada em %4 ms).")
                .arg(why)
                .arg(failures)
                .arg(address)
                .arg(wait));
        return wait <= 0 || WaitUnlessStopped(wait);
    };

    TWireHello hello;
    try {
        hello = m_connection->ReadHello(m_options.HelloTimeoutMs);
        m_helloReceived.store(true, std::memory_order_release);
    } catch (const EWireError &e) {
        // A stream that is not a hello under our filters: a client with
        // another key, or a guess at it.
        if (!ConnectionLost(e.Kind()))
            failed(e.Message());
        throw;
    }
    const QString refusal = CheckHello(hello);
    if (!refusal.isEmpty()) {
        if (failed(refusal))
            m_connection->AnswerHello(false, refusal);
        return false;
    }
    ReleaseGreetingSlot();
    m_connection->AnswerHello(true);
    Log(QStringLiteral("apresentação aceita%1 (%2).")
            .arg(m_authenticated ? QString() : QStringLiteral(" sem autenticação"), Describe()));
    return true;
}

void TServerSession::ServeCalls()
{
    for (;;) {
        if (const QString why = m_watch->EndReason(); !why.isEmpty()) {
            EndForLimit(why);
            return;
        }
        // A session holding the write lock has time limits: its client may
        // be frozen, or keep calling, with every other writer waiting on it.
        const qint64 transactionLeft = m_watch->TransactionMsLeft();
        if (transactionLeft == 0) {
            EndForLimit(m_watch->TransactionLimitText());
            return;
        }
        const bool holdsTransaction =
            m_options.IdleTransactionMs > 0 && m_database && m_database->InTransaction();
        int timeoutMs = holdsTransaction ? m_options.IdleTransactionMs : -1;
        const bool untilTransactionLimit =
            transactionLeft > 0 && (timeoutMs < 0 || transactionLeft < timeoutMs);
        if (untilTransactionLimit)
            timeoutMs = int(transactionLeft);
        // Idle outside a transaction, the session gives back its
        // connection's cache after a while without calls, and after a
        // longer while the connection itself.
        enum class TIdleStep { None, Release, Close } idleStep = TIdleStep::None;
        if (m_database && !m_database->InTransaction()) {
            const int release = m_options.IdleReleaseMs;
            const int close = m_options.IdleCloseMs;
            int wait = -1;
            if (!m_idleReleased && release > 0 && (close <= 0 || release < close)) {
                wait = release;
                idleStep = TIdleStep::Release;
            } else if (close > 0) {
                wait = m_idleReleased ? qMax(0, close - release) : close;
                idleStep = TIdleStep::Close;
            }
            if (idleStep != TIdleStep::None && timeoutMs >= 0 && timeoutMs <= wait)
                idleStep = TIdleStep::None;
            else if (idleStep != TIdleStep::None)
                timeoutMs = wait;
        }
        std::optional<TWireMessage> message;
        try {
            message = m_connection->ReadMessage(timeoutMs);
        } catch (const EWireError &e) {
            if (e.Kind() != TWireErrorKind::Closed)
                throw;
            Log(QStringLiteral("cliente saiu sem se despedir."));
            return;
        }
        if (!message) {
            if (m_connection->StopRequested()) {
                Log(QStringLiteral("sessão encerrada: o servidor está parando."));
                return;
            }
            if (idleStep != TIdleStep::None) {
                if (idleStep == TIdleStep::Release)
                    m_database->ReleaseMemory();
                else
                    CloseDatabase();
                WireFilterReleaseThreadMemory();
                GiveBackThreadCache();
                m_idleReleased = true;
                if (m_shared.MemoryReleased)
                    m_shared.MemoryReleased();
                continue;
            }
            if (untilTransactionLimit)
                continue; // the limit is looked at again above
            EndForLimit(QStringLiteral("Transação aberta sem atividade do cliente por %1 ms: "
                                       "desfeita e sessão encerrada.")
                            .arg(m_options.IdleTransactionMs));
            return;
        }
        if (std::holds_alternative<TWireClose>(*message)) {
            Log(QStringLiteral("cliente saiu."));
            return;
        }
        m_idleReleased = false;
        m_watch->CallStarting();
        Dispatch(*message);
        EndAnswer();
        m_watch->CallEnded();
    }
}

void TServerSession::EndForLimit(const QString &why)
{
    Log(why);
    CloseDatabase();
    try {
        m_connection->Send(TWireClose{why});
    } catch (const EWireError &) {
        // a frozen or vanished client may not take even this
    }
}

QString TServerSession::CheckHello(const TWireHello &hello)
{
    for (const auto &[name, value] : hello.Params)
        if (name.startsWith(QLatin1String("client_")) || name == kRedirectParam)
            m_client.insert(name, value);

    try {
        if (!(TWireFilterSettings::FromFiltersText(hello.Value(QStringLiteral("Filters"))) ==
              m_options.Filters))
            return QStringLiteral("Os filtros da conexão não conferem com os do servidor.");
    } catch (const EWireError &e) {
        return e.Message();
    }

    const QString user = hello.Value(kUserParam);
    const QString password = hello.Value(kPasswordParam);
    if (user.isNull() && password.isNull()) {
        // Only a connection to the redirection service comes without the
        // pair, and it never states "util_redireciona".
        if (hello.Value(kRedirectParam).isNull() && m_registry.ServesUnauthenticated())
            return QString();
        return QStringLiteral("A conexão não informou o usuário e a senha de autenticação do "
                              "servidor de aplicação.");
    }
    // Both compared in full whatever the first gives.
    const bool userOk = SameSecret(user, m_options.AuthUser);
    const bool passwordOk = SameSecret(password, m_options.AuthPassword);
    if (!(userOk && passwordOk))
        return QStringLiteral("Usuário ou senha de autenticação do servidor de aplicação "
                              "inválidos.");
    m_authenticated = true;
    return QString();
}

void TServerSession::Dispatch(const TWireMessage &message)
{
    if (const auto *call = std::get_if<TWireMethodCall>(&message)) {
        SendAnswer(RunMethod(*call), call->CallId, true);
        return;
    }
    if (const auto *request = std::get_if<TWireProviderRequest>(&message)) {
        SendAnswer(RunProvider(*request), request->CallId, false);
        return;
    }
    throw EWireError(TWireErrorKind::Protocol,
                     QStringLiteral("Mensagem fora de lugar: %1 (o servidor espera chamadas).")
                         .arg(WireMessageName(message)));
}

namespace
{

// The most a payload of `bytes` takes once filtered: compression never
// makes it much larger, and the cipher works in place.
qint64 FrameBound(qint64 bytes)
{
    return bytes + bytes / 64 + 64;
}

// What one row costs once copied out of SQLite. A row streamed into packet
// parts is held in its run and once more in its part. A row read into a
// result takes twice its UTF-8 bytes as UTF-16 text, with some bookkeeping
// for each value, and is held once more in what the server makes of the
// result to send it on (a data packet, or its encoding).
qint64 RowCost(qint64 bytes, int columns, bool streamed)
{
    const qint64 once = 2 * bytes + 32 * qint64(columns) + 32;
    return streamed ? once : 2 * once;
}

// Rows are charged ahead in steps of this much.
constexpr qint64 RowCreditStep = 64 * 1024;

QString Megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

} // namespace

bool TServerSession::ReserveAnswerMemory(qint64 bytes, QString *why)
{
    const qint64 growth = bytes - m_answerShare.Size();
    const TWireMemoryBudget::TWait wait = m_answerShare.ResizeWithin(
        bytes, QDeadlineTimer(m_options.AnswerMemoryWaitMs), [this] { return m_stopping.load(); });
    switch (wait) {
    case TWireMemoryBudget::TWait::Taken:
        return true;
    case TWireMemoryBudget::TWait::TooLarge:
        *why = QStringLiteral("Resposta recusada: ela precisaria de %1 MB da memória reservada às "
                              "respostas a caminho dos clientes, mais do que essa memória (%2 MB "
                              "para todas as conexões) comporta.")
                   .arg(Megabytes(bytes), Megabytes(m_answerShare.Limit()));
        break;
    case TWireMemoryBudget::TWait::TimedOut:
        *why = QStringLiteral("Resposta recusada: a memória reservada às respostas a caminho dos "
                              "clientes (%1 MB para todas as conexões) não teve lugar para mais "
                              "%2 MB em %3 s; tente novamente mais tarde.")
                   .arg(Megabytes(m_answerShare.Limit()), Megabytes(growth))
                   .arg(m_options.AnswerMemoryWaitMs / 1000.0);
        break;
    case TWireMemoryBudget::TWait::Stopped:
        *why = QStringLiteral("Resposta recusada: o servidor está parando.");
        break;
    }
    return false;
}

void TServerSession::ChargeRow(qint64 bytes, int columns, bool streamed)
{
    const qint64 cost = RowCost(bytes, columns, streamed);
    if (cost > m_rowCredit) {
        const qint64 more = qMax(cost - m_rowCredit, RowCreditStep);
        QString why;
        if (!ReserveAnswerMemory(m_answerShare.Size() + more, &why))
            throw ESqliteError(why);
        m_rowCredit += more;
    }
    m_rowCredit -= cost;
    if (streamed)
        m_streamedRows.push_back(cost);
}

void TServerSession::ReleaseStreamedRows(qint64 count)
{
    qint64 released = 0;
    for (; count > 0 && !m_streamedRows.empty(); --count) {
        released += m_streamedRows.front();
        m_streamedRows.pop_front();
    }
    m_answerShare.Release(released);
}

void TServerSession::EndAnswer()
{
    m_rowCredit = 0;
    m_streamedRows.clear();
    m_partsPacking.clear();
    m_answerShare.Resize(0);
}

void TServerSession::SendAnswer(TWireMessage answer, qint64 callId, bool isMethod)
{
    FlushPacketParts();
    // The call's own work is done and what it read is gone with it: the
    // answer now holds what is left. It needs room for itself (a text as
    // UTF-16 takes up to twice its encoding) beside its encoding, then for
    // the encoding beside the frame made of it.
    m_rowCredit = 0;
    m_streamedRows.clear();
    const TWireFrameFilter filter = m_connection->Filter();
    const qint64 encoded = WireMessageCodec::EncodedSize(answer);
    QString refusal;
    if (encoded > filter.MaxFrameSize())
        refusal = QStringLiteral("Mensagem de %1 bytes excede o limite de %2 bytes do canal.")
                      .arg(encoded)
                      .arg(filter.MaxFrameSize());
    else
        ReserveAnswerMemory(encoded + qMax(2 * encoded, FrameBound(encoded)), &refusal);
    TWireFrame frame;
    if (refusal.isEmpty()) {
        QByteArray payload = WireMessageCodec::Encode(answer);
        answer = TWireMessage();
        m_answerShare.Resize(payload.size() + FrameBound(payload.size()));
        try {
            frame = filter.Pack(std::move(payload));
        } catch (const EWireError &e) {
            if (e.Kind() != TWireErrorKind::Usage)
                throw;
            refusal = e.Message();
        }
    }
    if (!refusal.isEmpty()) {
        // Nothing was written, the client still waits for this call's
        // answer, so it gets the reason instead.
        answer = TWireMessage();
        m_answerShare.Resize(0);
        Log(refusal);
        if (isMethod)
            m_connection->Send(TWireMethodAnswer{callId, {}, true, refusal});
        else
            m_connection->Send(TWireProviderAnswer{callId, true, refusal, {}, {}, {}});
        return;
    }
    m_answerShare.Resize(frame.Payload.size());
    m_connection->SendFrame(frame, &m_answerShare);
}

void TServerSession::SendPacketPart(const TWirePacketPart &part)
{
    // Room for the part's encoding and the frame made of it, beside the
    // rows it carries (charged as they were read).
    const qint64 encoded = WireMessageCodec::EncodedSize(part);
    const qint64 need = encoded + FrameBound(encoded);
    QString why;
    if (!ReserveAnswerMemory(m_answerShare.Size() + need, &why))
        throw EServerError(why);
    // A part over the limit is refused here, before anything is written.
    if (!m_packer)
        m_packer = std::make_unique<TWireFramePacker>(m_connection->Filter());
    try {
        m_packer->Give(WireMessageCodec::Encode(part));
    } catch (...) {
        m_answerShare.Release(need);
        throw;
    }
    m_partsPacking.push_back(need);
    // Write what is ready; wait for the filters only when they fall a few
    // parts behind, which bounds what the session holds.
    WriteFrames(m_packer->Take(4));
    ReleaseStreamedRows(part.RowCount);
}

void TServerSession::WriteFrames(const std::vector<TWireFrame> &frames)
{
    try {
        for (const TWireFrame &frame : frames) {
            // The part's encoding is gone; its frame is what is left.
            if (!m_partsPacking.empty()) {
                m_answerShare.Release(m_partsPacking.front() - frame.Payload.size());
                m_partsPacking.pop_front();
            }
            m_connection->SendFrame(frame, &m_answerShare);
        }
    } catch (const EWireError &) {
        // A frame half written leaves the stream out of step.
        m_channelBroken = true;
        throw;
    }
}

void TServerSession::FlushPacketParts()
{
    if (!m_packer)
        return;
    const std::unique_ptr<TWireFramePacker> packer = std::move(m_packer);
    WriteFrames(packer->Take(0));
}

qsizetype TServerSession::PacketPartRoom() const
{
    const qint64 limit =
        m_options.MaxFrameSize > 0 ? m_options.MaxFrameSize : WireDefaultMaxFrameSize;
    // The message around the rows takes a few dozen bytes, and compression
    // may add a little to what does not compress.
    return qsizetype(qMax<qint64>(limit - limit / 64 - 128, 1));
}

TServerModule *TServerSession::Module(const QString &className, QString &why)
{
    const TServerModuleRegistry::TEntry *entry = m_registry.Find(className);
    if (!entry) {
        why =
            QStringLiteral("Classe desconhecida no servidor de aplicação: \"%1\".").arg(className);
        return nullptr;
    }
    if (entry->RequiresAuthentication && !m_authenticated) {
        why = QStringLiteral("A conexão não se autenticou: o servidor de aplicação não atende "
                             "\"%1\" nela.")
                  .arg(className);
        return nullptr;
    }
    auto it = m_modules.find(className);
    if (it == m_modules.end())
        it = m_modules.emplace(className, entry->Make(*this)).first;
    return it->second.get();
}

TServerModule *TServerSession::ExistingModule(const QString &className) const
{
    const auto it = m_modules.find(className);
    return it == m_modules.end() ? nullptr : it->second.get();
}

TWireMethodAnswer TServerSession::RunMethod(const TWireMethodCall &call)
{
    const auto fail = [&](const QString &text) {
        Log(QStringLiteral("%1: %2").arg(call.Method, text));
        return TWireMethodAnswer{call.CallId, {}, true, text};
    };
    const qsizetype dot = call.Method.indexOf(u'.');
    if (dot <= 0 || dot == call.Method.size() - 1)
        return fail(QStringLiteral("Nome de método inválido: \"%1\" (esperado \"Classe.Método\").")
                        .arg(call.Method));
    QString why;
    TServerModule *module = Module(call.Method.left(dot), why);
    if (!module)
        return fail(why);
    const TServerMethod *method = module->FindMethod(call.Method.mid(dot + 1));
    if (!method)
        return fail(QStringLiteral("Método desconhecido no servidor de aplicação: \"%1\".")
                        .arg(call.Method));
    const QString slotError = method->CheckSlots(call);
    if (!slotError.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(call.Method, slotError));

    TServerCall serverCall(call, *method,
                           [this](qint64 callId, qint32 callbackId, const TWireValue &argument) {
                               try {
                                   return m_connection->CallBack(callId, callbackId, argument);
                               } catch (const EWireError &e) {
                                   // A failed callback leaves the stream in
                                   // step; anything else does not.
                                   if (e.Kind() != TWireErrorKind::Remote)
                                       m_channelBroken = true;
                                   throw;
                               }
                           });
    try {
        method->Run(serverCall);
        return serverCall.Answer();
    } catch (const EServerError &e) {
        return fail(e.Message());
    } catch (const EWireError &e) {
        if (m_channelBroken)
            throw;
        return fail(e.Message());
    } catch (const std::exception &e) {
        return fail(
            QStringLiteral("Erro interno do servidor: %1").arg(QString::fromUtf8(e.what())));
    }
}

TWireProviderAnswer TServerSession::RunProvider(const TWireProviderRequest &request)
{
    const auto fail = [&](const QString &text) {
        Log(QStringLiteral("%1.%2: %3").arg(request.ServerClass, request.ProviderName, text));
        TWireProviderAnswer answer;
        answer.CallId = request.CallId;
        answer.Failed = true;
        answer.ErrorText = text;
        return answer;
    };
    QString why;
    TServerModule *module = Module(request.ServerClass, why);
    if (!module)
        return fail(why);
    TServerProvider *provider = module->FindProvider(request.ProviderName);
    if (!provider)
        return fail(QStringLiteral("Provedor desconhecido em %1: \"%2\".")
                        .arg(request.ServerClass, request.ProviderName));
    try {
        TWireProviderAnswer answer = provider->Handle(request);
        answer.CallId = request.CallId;
        return answer;
    } catch (const EServerError &e) {
        return fail(e.Message());
    } catch (const EWireError &e) {
        if (m_channelBroken)
            throw;
        return fail(e.Message());
    } catch (const std::exception &e) {
        return fail(
            QStringLiteral("Erro interno do servidor: %1").arg(QString::fromUtf8(e.what())));
    }
}
