// Round trip of a no-op server-method call over loopback, against a raw TCP
// ping-pong that moves the same number of bytes each way in the same run.
// The ratio is the cost of the protocol layer itself: encoding, filters,
// framing and decoding on both ends. Run by hand:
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
