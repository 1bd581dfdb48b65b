// Round trip of a no-op server-method call over loopback, against a raw TCP
// ping-pong that moves the same number of bytes each way in the same run.
// The ratio is the cost of the protocol layer itself: encoding, filters,
// framing and decoding on both ends. Run by hand:
//   bench_wire_pingpong [calls]
#include "WireClientChannel.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"
#include "WireServerConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace
{

// A listener on its own thread that hands each accepted socket to a thread
// of its own, as the application server does.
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

TWireFilterSettings Filters(bool on)
{
    TWireFilterSettings s;
    if (on) {
        s.Cipher = true;
        s.CipherKey = QStringLiteral("ChaveDeBench-01");
        s.Compression = true;
    }
    return s;
}

TWireMethodCall NoOpCall()
{
    TWireMethodCall c;
    c.CallId = 1;
    c.Method = QStringLiteral("TdmConexaoServer.VerificaAtividadeCliente");
    return c;
}

qsizetype FrameSize(const TWireMessage &m, const TWireFilterSettings &f)
{
    return EncodeWireFrame(TWireFrameFilter(f).Pack(WireMessageCodec::Encode(m))).size();
}

double WireMicros(const TWireFilterSettings &filters, int calls)
{
    TBenchListener listener([filters](qintptr d) {
        try {
            TWireServerConnection conn(d, filters);
            conn.ReadHello(10000);
            conn.AnswerHello(true);
            conn.Serve([&](const TWireMessage &m) {
                const auto &call = std::get<TWireMethodCall>(m);
                conn.Send(TWireMethodAnswer{call.CallId, {}, false, {}});
            });
        } catch (const std::exception &e) {
            QTextStream(stderr) << "server: " << e.what() << "\n";
        }
    });
    TWireClientChannel channel;
    channel.Open(QStringLiteral("127.0.0.1"), listener.Port(),
                 {{QStringLiteral("Filters"), filters.ToFiltersText()}}, 10000);
    for (int i = 0; i < calls / 10; ++i)
        channel.Call(NoOpCall());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        channel.Call(NoOpCall());
    const double micros = double(timer.nsecsElapsed()) / 1000.0 / calls;
    channel.Close();
    return micros;
}

bool ReadExactly(QTcpSocket &s, qsizetype n)
{
    while (s.bytesAvailable() < n)
        if (!s.waitForReadyRead(10000))
            return false;
    s.read(n);
    return true;
}

bool WriteAll(QTcpSocket &s, const QByteArray &bytes)
{
    s.write(bytes);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(10000))
            return false;
    return true;
}

double RawMicros(qsizetype requestSize, qsizetype answerSize, int calls)
{
    TBenchListener listener([=](qintptr d) {
        QTcpSocket s;
        s.setSocketDescriptor(d);
        s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QByteArray answer(answerSize, 'a');
        while (ReadExactly(s, requestSize) && WriteAll(s, answer)) {
        }
    });
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, listener.Port());
    s.waitForConnected(10000);
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray request(requestSize, 'r');
    for (int i = 0; i < calls / 10; ++i)
        WriteAll(s, request), ReadExactly(s, answerSize);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        WriteAll(s, request);
        ReadExactly(s, answerSize);
    }
    const double micros = double(timer.nsecsElapsed()) / 1000.0 / calls;
    s.disconnectFromHost();
    return micros;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    QTextStream out(stdout);
    for (bool on : {true, false}) {
        const TWireFilterSettings filters = Filters(on);
        const qsizetype request = FrameSize(NoOpCall(), filters);
        const qsizetype answer = FrameSize(TWireMethodAnswer{1, {}, false, {}}, filters);
        const double raw = RawMicros(request, answer, calls);
        const double wire = WireMicros(filters, calls);
        out << (on ? "PC1 + zlib filters" : "no filters        ") << ": " << calls
            << " calls, frames " << request << "/" << answer << " bytes; wire "
            << QString::number(wire, 'f', 1) << " us/call, raw TCP " << QString::number(raw, 'f', 1)
            << " us/round trip, ratio " << QString::number(wire / raw, 'f', 2) << "\n";
        out.flush();
    }
    return 0;
}
