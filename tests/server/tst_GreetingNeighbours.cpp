#include "ServerCalls.h"
#include "ServerFixture.h"
#include "ServerPeer.h"
#include "TestRegistry.h"
#include "WireError.h"

#include <QElapsedTimer>
#include <QTest>

namespace
{

// Another client machine on the loopback network.
constexpr quint32 kOtherAddress = (127u << 24) | 2u;

// The loopback address 127.0.0.n.
constexpr quint32 Loopback(quint32 n)
{
    return (127u << 24) | n;
}

TWireNameValueList WrongPassword(TWireNameValueList params)
{
    for (auto &p : params)
        if (p.first == QLatin1String("DSAuthenticationPassword"))
            p.second = QStringLiteral("palpite");
    return params;
}

} // namespace

// What one address may take from the clients of another, or from a good
// client of its own: sockets that never greet hold only a few places, and
// failed hellos never delay a good one.
class TestGreetingNeighbours : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    QString Log() const { return m_fixture->LogLines().join(u'\n'); }
    // A client from `from` greets and is answered.
    bool Served(quint32 from)
    {
        try {
            TServerPeer peer(m_fixture->Port(), 0, from);
            if (!peer.Ok() || !peer.Hello(m_fixture->HelloParams()))
                return false;
            const TWireMethodAnswer a = peer.Call(QStringLiteral("EmTransacao"));
            return !a.Failed && a.Values.last() == TWireValue::FromBoolean(false);
        } catch (const EWireError &e) {
            qWarning("client not served: %s", qPrintable(e.Message()));
            return false;
        }
    }

private slots:
    void init() { m_fixture = std::make_unique<TServerFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Sockets that never greet, more than the server has places for, all
    // from one address: past its few places that address is refused at
    // once, and a client from another address is served throughout.
    void idleSocketsTakeOnlyTheirAddressPlaces()
    {
        m_fixture->Options().MaxConnections = 24;
        m_fixture->Options().PendingGreetingsPerAddress = 6;
        m_fixture->Options().HelloTimeoutMs = 60000;
        QVERIFY(m_fixture->Start());

        std::vector<std::unique_ptr<TServerPeer>> idle;
        for (int i = 0; i < 40; ++i)
            idle.push_back(std::make_unique<TServerPeer>(m_fixture->Port()));
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 6; }));
        QCOMPARE(m_fixture->Server().GreetingSlots().Held(QStringLiteral("127.0.0.1")), 6);
        // The ones past the places were ended at once, with the reason.
        const std::optional<QString> reason = idle.back()->EndedBy(5000);
        QVERIFY(reason.has_value());
        QVERIFY2(reason->contains(QStringLiteral("conexões sem apresentação")),
                 qPrintable(*reason));

        for (int round = 0; round < 3; ++round)
            QVERIFY2(Served(kOtherAddress), qPrintable(Log()));
        // The idle ones still hold their places; a good client of theirs
        // waits for one to be freed.
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 6; }));
        idle.front().reset();
        QVERIFY(WaitFor([&] {
            return m_fixture->Server().GreetingSlots().Held(QStringLiteral("127.0.0.1")) == 5;
        }));
        QVERIFY(Served(INADDR_LOOPBACK));
    }

    // Sockets that never greet, from many addresses, each within its own
    // places, fill every place the server has: a new connection takes the
    // place of the oldest of them, so a good client from any address is
    // served at once. Clients that have spoken keep their places: those
    // signed in, and a failed hello waiting for its answer.
    void silentSocketsMakeRoomForAGoodClient()
    {
        m_fixture->Options().MaxConnections = 24;
        m_fixture->Options().PendingGreetingsPerAddress = 4;
        m_fixture->Options().HelloTimeoutMs = 60000;
        m_fixture->Options().FailedHelloDelayMs = 30000;
        m_fixture->Options().FailedHelloMaxDelayMs = 60000;
        QVERIFY(m_fixture->Start());
        const quint16 port = m_fixture->Port();

        TServerPeer signedIn(port, 0, Loopback(200));
        QVERIFY(signedIn.Hello(m_fixture->HelloParams()));
        // A failed hello, the first of its address too, waits for its
        // answer.
        const TWireNameValueList wrong = WrongPassword(m_fixture->HelloParams());
        TServerPeer guesser(port, 0, Loopback(201));
        guesser.IO().WriteMessage(TWireHello{wrong}, QDeadlineTimer(5000));
        QVERIFY2(WaitFor([&] { return Log().contains(QStringLiteral("1 falha(s) de")); }),
                 qPrintable(Log()));

        // Four from each of eight addresses: ten more than the 22 places left.
        std::vector<std::unique_ptr<TServerPeer>> silent;
        for (quint32 address = 10; address < 18; ++address)
            for (int i = 0; i < 4; ++i) {
                silent.push_back(std::make_unique<TServerPeer>(port, 0, Loopback(address)));
                QVERIFY(silent.back()->Ok());
            }
        QVERIFY2(WaitFor([&] { return m_fixture->Server().LiveSessions() == 24; }),
                 qPrintable(QString::number(m_fixture->Server().LiveSessions())));
        // The oldest silent ones went, without a word; the newest stay.
        for (size_t i = 0; i < 10; ++i) {
            const std::optional<QString> reason = silent[i]->EndedBy(5000);
            QVERIFY2(reason.has_value(), qPrintable(QString::number(i)));
        }
        QVERIFY(!silent.back()->EndedBy(100).has_value());

        // Good clients from addresses of their own, and from one whose
        // silent sockets were dropped, are served at once, one after the
        // other, with the house full all the while.
        for (const quint32 from : {INADDR_LOOPBACK, Loopback(99), Loopback(10)}) {
            QElapsedTimer timer;
            timer.start();
            QVERIFY2(Served(from), qPrintable(Log()));
            qInfo("good client from 127.0.0.%u served in %lld ms with the house full", from & 0xffu,
                  timer.elapsed());
            QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 23; }));
            // A new silent one fills the place again.
            silent.push_back(std::make_unique<TServerPeer>(port, 0, Loopback(20)));
            QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 24; }));
        }
        QVERIFY2(Log().contains(QStringLiteral("a mais antiga sem apresentação encerrada")),
                 qPrintable(Log()));
        // Those that spoke are still there: the signed-in client is served,
        // and the failed hello still waits for its answer.
        const TWireMethodAnswer a = signedIn.Call(QStringLiteral("EmTransacao"));
        QVERIFY(!a.Failed);
        QCOMPARE(a.Values.last(), TWireValue::FromBoolean(false));
        QVERIFY(!guesser.EndedBy(100).has_value());
    }

    // During a brute force from one address, a good client of that address
    // is answered at once; the failed hellos still wait for their answers,
    // longer with each failure, and no more of them than the address's
    // places wait at once.
    void goodHelloAnsweredAtOnceDuringABruteForce()
    {
        m_fixture->Options().FailedHelloDelayMs = 20000;
        m_fixture->Options().FailedHelloMaxDelayMs = 60000;
        m_fixture->Options().PendingGreetingsPerAddress = 8;
        QVERIFY(m_fixture->Start());
        const TWireNameValueList wrong = WrongPassword(m_fixture->HelloParams());

        // Every failure waits, the first one included.
        std::vector<std::unique_ptr<TServerPeer>> guesses;
        for (int i = 0; i < 5; ++i) {
            guesses.push_back(std::make_unique<TServerPeer>(m_fixture->Port()));
            guesses.back()->IO().WriteMessage(TWireHello{wrong}, QDeadlineTimer(5000));
        }
        QVERIFY2(WaitFor([&] { return Log().contains(QStringLiteral("5 falha(s) de")); }),
                 qPrintable(Log()));

        // A good hello from the same address is answered well before the
        // first of those waits is over.
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(Served(INADDR_LOOPBACK), qPrintable(Log()));
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        // The guesses are still unanswered.
        QVERIFY(!guesses.front()->EndedBy(200).has_value());

        // A guesser that gives up keeps its place until its wait is over:
        // with every place of the address taken, more are refused unread.
        guesses.front().reset();
        for (int i = 0; i < 3; ++i) {
            guesses.push_back(std::make_unique<TServerPeer>(m_fixture->Port()));
            guesses.back()->IO().WriteMessage(TWireHello{wrong}, QDeadlineTimer(5000));
        }
        QVERIFY2(WaitFor([&] { return Log().contains(QStringLiteral("8 falha(s) de")); }),
                 qPrintable(Log()));
        QCOMPARE(m_fixture->Server().GreetingSlots().Held(QStringLiteral("127.0.0.1")), 8);
        TServerPeer refused(m_fixture->Port());
        const std::optional<QString> reason = refused.EndedBy(5000);
        QVERIFY(reason.has_value());
        QVERIFY2(reason->contains(QStringLiteral("conexões sem apresentação")),
                 qPrintable(*reason));
        // Another address is not held up by any of it.
        QVERIFY(Served(kOtherAddress));
    }

    // A good hello does not start an address's count of failures again: a
    // guesser that shares its address with good clients, or greets well
    // itself between its guesses, still waits longer with each guess.
    void goodHellosDoNotStartTheCountAgain()
    {
        m_fixture->Options().FailedHelloDelayMs = 100;
        m_fixture->Options().FailedHelloMaxDelayMs = 1600;
        QVERIFY(m_fixture->Start());
        const TWireNameValueList wrong = WrongPassword(m_fixture->HelloParams());
        const quint32 from = Loopback(3);
        for (int i = 1; i <= 4; ++i) {
            TServerPeer guess(m_fixture->Port(), 0, from);
            guess.IO().WriteMessage(TWireHello{wrong}, QDeadlineTimer(5000));
            QVERIFY(guess.EndedBy(10000).has_value());
            QVERIFY2(Served(from), qPrintable(Log()));
            const QString line =
                QStringLiteral("%1 falha(s) de 127.0.0.3 sem pausa de 15 minutos; resposta "
                               "retardada em %2 ms")
                    .arg(i)
                    .arg(100 << (i - 1));
            QVERIFY2(Log().contains(line), qPrintable(Log()));
        }
    }
};

OMBRIL_TEST(TestGreetingNeighbours)
#include "tst_GreetingNeighbours.moc"
