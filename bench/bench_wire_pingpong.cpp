// Round trip of a no-op server-method call over loopback, against raw TCP
// ping-pongs that move the same number of bytes each way, in rounds taken
// in turn (see Alternate): one through Qt's socket, one on the descriptor.
// Against the second, the ratio is the cost of the protocol layer itself:
// encoding, filters, framing and decoding on both ends. Run by hand:
//   bench_wire_pingpong [calls]
#include "BenchLoopback.h"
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

using namespace bench;

namespace
{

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

// A client channel to a server connection that answers every call at once.
class TWirePingPong
{
public:
    explicit TWirePingPong(const TWireFilterSettings &filters)
        : m_listener([filters](qintptr d) {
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
          })
    {
        m_channel.Open(QStringLiteral("127.0.0.1"), m_listener.Port(),
                       {{QStringLiteral("Filters"), filters.ToFiltersText()}}, 10000);
    }
    ~TWirePingPong() { m_channel.Close(); }

    double Micros(int calls)
    {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            m_channel.Call(NoOpCall());
        return double(timer.nsecsElapsed()) / 1000.0 / calls;
    }

private:
    TBenchListener m_listener;
    TWireClientChannel m_channel;
};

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
        TWirePingPong wire(filters);
        const TAlternated t =
            Alternate([&](int n) { return wire.Micros(n); }, request, answer, calls);
        out << (on ? "PC1 + zlib filters" : "no filters        ") << ": " << calls
            << " calls, frames " << request << "/" << answer << " bytes; "
            << AlternatedLine(t, QStringLiteral("wire")) << "\n";
        out.flush();
    }
    return 0;
}
