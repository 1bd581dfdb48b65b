#pragma once

// Pieces the loopback benchmarks share: a listener that hands each socket to
// a thread of its own (as the application server does), the size of one
// filtered frame, and the raw TCP ping-pong every protocol figure is
// compared with.
#include "WireFrame.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"
#include "WireSocketIO.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace bench
{

class TBenchListener
{
public:
    using TServe = std::function<void(qintptr)>;

    explicit TBenchListener(TServe serve) : m_serve(std::move(serve))
    {
        std::promise<quint16> ready;
        auto port = ready.get_future();
        m_thread.reset(QThread::create([this, &ready] {
            TServer server(*this);
            server.listen(QHostAddress::LocalHost, 0);
            ready.set_value(server.serverPort());
            QEventLoop loop;
            loop.exec();
        }));
        m_thread->start();
        m_port = port.get();
    }
    ~TBenchListener()
    {
        m_thread->quit();
        m_thread->wait();
        for (auto &t : m_sessions)
            t->wait();
    }
    quint16 Port() const { return m_port; }

private:
    class TServer : public QTcpServer
    {
    public:
        explicit TServer(TBenchListener &owner) : m_owner(owner) {}

    protected:
        void incomingConnection(qintptr d) override
        {
            m_owner.m_sessions.emplace_back(QThread::create([this, d] { m_owner.m_serve(d); }));
            m_owner.m_sessions.back()->start();
        }

    private:
        TBenchListener &m_owner;
    };

    TServe m_serve;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    std::vector<std::unique_ptr<QThread>> m_sessions;
};

inline qsizetype FrameSize(const TWireMessage &m, const TWireFilterSettings &f)
{
    return EncodeWireFrame(TWireFrameFilter(f).Pack(WireMessageCodec::Encode(m))).size();
}

// How the raw ping-pong moves its bytes: as a plain Qt program does (write,
// waitForReadyRead, read), or straight on the descriptor (send; poll and
// recv), the least the kernel can be asked for, which the program's own
// socket code also does when Qt's buffers are empty.
enum class TRawIo { Qt, Descriptor };

inline bool ReadExactly(QTcpSocket &s, qsizetype n, TRawIo io)
{
    if (io == TRawIo::Qt) {
        while (s.bytesAvailable() < n)
            if (!s.waitForReadyRead(10000))
                return false;
        s.read(n);
        return true;
    }
    QByteArray buffer(n, Qt::Uninitialized);
    qsizetype got = 0;
    const int fd = int(s.socketDescriptor());
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        const ssize_t r = ::recv(fd, buffer.data() + got, size_t(n - got), MSG_DONTWAIT);
        if (r > 0)
            got += r;
        else if (!(r < 0 && (errno == EAGAIN || errno == EINTR)))
            return false;
    }
    return true;
}

inline bool WriteAll(QTcpSocket &s, const QByteArray &bytes, TRawIo io)
{
    const qint64 sent = io == TRawIo::Descriptor ? WireSendNow(s, bytes) : 0;
    if (sent < bytes.size())
        s.write(bytes.constData() + sent, bytes.size() - sent);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(10000))
            return false;
    return true;
}

// A raw TCP ping-pong kept open, so that its rounds can alternate with the
// rounds of what it is compared with: on a shared machine the load changes
// from one second to the next, and two figures taken one after the other
// would weigh that change rather than the protocol.
class TRawPingPong
{
public:
    TRawPingPong(qsizetype requestSize, qsizetype answerSize, TRawIo io)
        : m_listener([=](qintptr d) {
              QTcpSocket s;
              s.setSocketDescriptor(d);
              s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
              const QByteArray answer(answerSize, 'a');
              while (ReadExactly(s, requestSize, io) && WriteAll(s, answer, io)) {
              }
          }),
          m_request(requestSize, 'r'), m_answerSize(answerSize), m_io(io)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, m_listener.Port());
        m_socket.waitForConnected(10000);
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    ~TRawPingPong()
    {
        m_socket.disconnectFromHost();
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.waitForDisconnected(10000);
    }

    // Microseconds per round trip over `calls` round trips.
    double Micros(int calls)
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i) {
            WriteAll(m_socket, m_request, m_io);
            ReadExactly(m_socket, m_answerSize, m_io);
        }
        return double(timer.nsecsElapsed()) / 1000.0 / calls;
    }

private:
    TBenchListener m_listener;
    QTcpSocket m_socket;
    QByteArray m_request;
    qsizetype m_answerSize;
    TRawIo m_io;
};

struct TAlternated {
    double Measured = 0;      // median microseconds per call
    double RawQt = 0;         // median microseconds per raw round trip, each way
    double RawDescriptor = 0; // of moving the bytes (see TRawIo)
    double RatioQt = 0;       // median of the rounds' own ratios
    double RatioDescriptor = 0;
};

inline double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// `calls` calls of `measured` (which makes `n` calls and answers
// microseconds per call) against as many round trips of each raw
// ping-pong moving `request` and `answer` bytes, in `rounds` rounds after
// a warm-up of all three; the order changes every round, so that none
// always follows another's wake-ups.
inline TAlternated Alternate(const std::function<double(int)> &measured, qsizetype request,
                             qsizetype answer, int calls, int rounds = 21)
{
    TRawPingPong qt(request, answer, TRawIo::Qt);
    TRawPingPong descriptor(request, answer, TRawIo::Descriptor);
    const std::function<double(int)> runs[3] = {measured, [&](int n) { return qt.Micros(n); },
                                                [&](int n) { return descriptor.Micros(n); }};
    const int perRound = qMax(1, calls / rounds);
    for (const auto &run : runs)
        run(qMax(1, calls / 10));
    std::vector<double> times[3], ratiosQt, ratiosDescriptor;
    for (int r = 0; r < rounds; ++r) {
        double t[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (r + k) % 3;
            t[which] = runs[which](perRound);
        }
        for (int k = 0; k < 3; ++k)
            times[k].push_back(t[k]);
        ratiosQt.push_back(t[0] / t[1]);
        ratiosDescriptor.push_back(t[0] / t[2]);
    }
    return {MedianOf(times[0]), MedianOf(times[1]), MedianOf(times[2]), MedianOf(ratiosQt),
            MedianOf(ratiosDescriptor)};
}

// One line for the figures above: "<what> us/call; raw TCP ...".
inline QString AlternatedLine(const TAlternated &t, const QString &what)
{
    const auto f = [](double v) { return QString::number(v, 'f', 1); };
    const auto r = [](double v) { return QString::number(v, 'f', 2); };
    return QStringLiteral("%1 %2 us/call; raw TCP through Qt's socket %3 us/round trip, ratio %4; "
                          "raw TCP on the descriptor %5 us/round trip, ratio %6 (medians of "
                          "rounds taken in turn)")
        .arg(what, f(t.Measured), f(t.RawQt), r(t.RatioQt), f(t.RawDescriptor),
             r(t.RatioDescriptor));
}

} // namespace bench
