#pragma once

#include "TServerOptions.h"
#include "WireMemoryBudget.h"
#include "WireMessage.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TSqliteDatabase;
class TFailedHelloThrottle;
class TGreetingSlots;
class TStatementWatch;
class TFailedPasswordThrottle;
class TServerModule;
class TServerModuleRegistry;
class TServerSqlTrace;
class TWireFramePacker;
class TWireServerConnection;
struct TWireFrame;

// One client connection, served on a thread of its own from accept to
// goodbye: it checks the hello, then answers calls and provider requests in
// the order they come, with its own database connection and one instance of
// each server class it is asked for. A failure of one call goes back to
// that client as the call's error; a broken stream ends this session only.
// When the session ends, a transaction it left open is rolled back.
//
// While it waits for its client the thread sleeps in the socket's poll and
// nothing else: a stop shuts the socket down under it. A client that sits
// with a transaction open longer than the idle limit, or takes nothing of
// an answer for the send limit, loses its session (and the transaction).
// While a call runs, its statements end soon after the client goes away,
// and are held to the statement and transaction limits (TStatementWatch).
//
// What the session holds for the answer under way, in whatever form, is
// charged to the server's answer budget before it is made: the rows read
// for it as they are copied out of SQLite, then the answer, its encoding
// and its frames, given back as the client takes them. An answer that does
// not fit waits for room and is then refused to its client, with the
// reason; the session goes on.
class TServerSession
{
public:
    // What the sessions of one server share; null members: none.
    struct TShared {
        TWireMemoryBudget *FrameBudget = nullptr;
        TFailedHelloThrottle *FailedHellos = nullptr;
        TGreetingSlots *GreetingSlots = nullptr;
        TFailedPasswordThrottle *FailedPasswords = nullptr;
        // Called on the session's thread after an idle session gave memory
        // back, so that the process can hand it to the system.
        std::function<void()> MemoryReleased;
        TWireMemoryBudget *AnswerBudget = nullptr;
    };

    TServerSession(int number, const TServerOptions &options,
                   const TServerModuleRegistry &registry);
    TServerSession(int number, const TServerOptions &options, const TServerModuleRegistry &registry,
                   TShared shared);
    ~TServerSession();
    TServerSession(const TServerSession &) = delete;
    TServerSession &operator=(const TServerSession &) = delete;

    // Serves the accepted socket until the client leaves or Stop() is
    // called; never throws.
    void Run(qintptr socketDescriptor);
    // Before Run(): the connection holds a place among those of `address`
    // not yet greeted (TShared::GreetingSlots), given back at its good
    // hello or its end.
    void HoldGreetingSlot(const QString &address) { m_greetingAddress = address; }
    // From any thread: the client's first message (its hello, good or
    // not) has come. A connection that never sends one is the first to go
    // when the server is full.
    bool HelloReceived() const { return m_helloReceived.load(std::memory_order_acquire); }
    // From any thread: makes Run() return soon; a statement the session is
    // running is interrupted.
    void Stop();

    int Number() const { return m_number; }
    const TServerOptions &Options() const { return m_options; }
    // The "client_" pairs of the hello (computer, user, address...).
    QString ClientValue(const QString &name) const { return m_client.value(name); }
    QString Describe() const;

    // The session's database connection, opened on first use. Throws
    // EServerError (ESqliteError) when the file cannot be opened.
    TSqliteDatabase &Database();
    bool DatabaseOpen() const;
    // Closes it (a transaction still open is rolled back).
    void CloseDatabase();
    // Another connection that runs the client's statements (outside the
    // session's transaction) is held to the same limits as the session's
    // own while it lives: a value within a frame, the statement limit, the
    // end of its client.
    void WatchConnection(TSqliteDatabase &other);

    // The session's SQL monitor (switched by the client; off at start).
    TServerSqlTrace &Trace() { return *m_trace; }

    // The instance of a server class this session already made, or null;
    // for a class that reads what another keeps for the session.
    TServerModule *ExistingModule(const QString &className) const;

    // A line of the server's log, marked with this session.
    void Log(const QString &text) const;

    // A part of the packet of the provider answer being made, sent ahead
    // of the answer (see TWirePacketPart). Throws EWireError: Usage when
    // the part is over the frame limit (nothing was sent), Closed when the
    // client is gone.
    void SendPacketPart(const TWirePacketPart &part);
    // The bytes a part's head and rows may take together so that its frame
    // stays within the frame limit.
    qsizetype PacketPartRoom() const;

    // The server's slow-down of failed password checks (the session's own
    // when the server shares none).
    TFailedPasswordThrottle &FailedPasswords();
    // Waits up to ms or until Stop(); false on a stop. Only this session's
    // thread waits: the others go on.
    bool WaitUnlessStopped(int ms);

private:
    // The hello, its check and its answer; false when the session ends
    // there.
    bool Greet(const QString &address);
    void ServeCalls();
    QString CheckHello(const TWireHello &hello);
    void Dispatch(const TWireMessage &message);
    TWireMethodAnswer RunMethod(const TWireMethodCall &call);
    TWireProviderAnswer RunProvider(const TWireProviderRequest &request);
    // The instance of the class for this session, made on first use; null
    // with `why` filled when the class is unknown or refused here.
    TServerModule *Module(const QString &className, QString &why);
    void SendAnswer(TWireMessage answer, qint64 callId, bool isMethod);
    // Makes the answer's share `bytes` large, waiting for room; false with
    // the reason its client is given when none came in time.
    bool ReserveAnswerMemory(qint64 bytes, QString *why);
    // Charges a row a statement is about to copy out (TSqliteDatabase's
    // row hook); raises ESqliteError when there is no room for it.
    void ChargeRow(qint64 bytes, int columns, bool streamed);
    // The rows a packet part carried have gone out with it.
    void ReleaseStreamedRows(qint64 count);
    // The call is over: nothing is held for its answer any more.
    void EndAnswer();
    // Writes the parts still being filtered, before the answer that closes
    // their run.
    void FlushPacketParts();
    void WriteFrames(const std::vector<TWireFrame> &frames);
    void EndModules();
    void ReleaseGreetingSlot();
    // Whether a table a traced statement writes holds a secret column.
    bool TabelaSecreta(const QString &tabela);
    // Ends the session for a limit of its statement watch: what it holds is
    // rolled back, and the client told why.
    void EndForLimit(const QString &why);

    // Guards m_connection and the setting of m_database against Stop()
    // from elsewhere.
    QMutex m_stopMutex;
    QWaitCondition m_stopCondition;
    bool m_stopRequested = false;
    std::atomic<bool> m_helloReceived{false};
    const int m_number;
    const TServerOptions &m_options;
    const TServerModuleRegistry &m_registry;
    const TShared m_shared;
    std::unique_ptr<TWireServerConnection> m_connection;
    QHash<QString, QString> m_client;
    bool m_authenticated = false;
    bool m_channelBroken = false;
    // The connection's cache was given back and no call came since.
    bool m_idleReleased = false;
    std::unique_ptr<TSqliteDatabase> m_database;
    std::unique_ptr<TServerSqlTrace> m_trace;
    QHash<QString, bool> m_tabelasSecretas; // by upper-case name
    quint64 m_tabelasSecretasGeracao = 0;
    std::unique_ptr<TStatementWatch> m_watch;
    QString m_greetingAddress; // while the connection holds a greeting place
    std::unique_ptr<TFailedPasswordThrottle> m_ownFailedPasswords;
    // The parts of the answer being made, filtered on a thread of their
    // own while the query goes on; none between calls.
    std::unique_ptr<TWireFramePacker> m_packer;
    // What the session holds for the answer under way (see the class
    // comment); empty between calls.
    TWireMemoryBudget::TShare m_answerShare;
    // Charged ahead for rows and not used yet, so that rows of a few bytes
    // do not each touch the count all sessions share.
    qint64 m_rowCredit = 0;
    // What each row read for the packet parts was charged, in order,
    // until the part that carries it has gone out.
    std::deque<qint64> m_streamedRows;
    // What each part handed to the packer was charged (its encoding and
    // the frame it becomes), in order, until its frame comes back.
    std::deque<qint64> m_partsPacking;
    // Stop() was called; read by waits that must not take m_stopMutex.
    std::atomic<bool> m_stopping{false};
    // Ordered by name so that the end of a session is the same every time.
    std::map<QString, std::unique_ptr<TServerModule>> m_modules;
};
