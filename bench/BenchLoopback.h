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

inline bool ReadExactly(QTcpSocket &s, qsizetype n)
{
    while (s.bytesAvailable() < n)
        if (!s.waitForReadyRead(10000))
            return false;
    s.read(n);
    return true;
}

// Straight to the socket, as the program's own messages go, and through
// Qt's buffer for what the socket does not take at once.
inline bool WriteAll(QTcpSocket &s, const QByteArray &bytes)
{
    const qint64 sent = WireSendNow(s, bytes);
    if (sent < bytes.size())
        s.write(bytes.constData() + sent, bytes.size() - sent);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(10000))
            return false;
    return true;
}

inline double RawMicros(qsizetype requestSize, qsizetype answerSize, int calls)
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

} // namespace bench
