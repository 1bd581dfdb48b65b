// Data packet codec speed: encodes and decodes a packet of 100,000 rows of
// ten columns and compares with a bare QCborStreamReader pass over the same
// bytes (every item visited, texts decoded, as a reader must at least do).
// Prints rows per second; best of several runs. Run a Release build.

#include "DataPacketCodec.h"
#include "TClientDataSet.h"

#include <QCborStreamReader>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace
{

constexpr int kRows = 100000;
constexpr int kRuns = 7;

TDataPacket MakePacket()
{
    TDataPacket p;
    auto field = [&p](const char *name, TFieldType type, int size = 0) {
        TDataPacket::Field f;
        f.Name = QString::fromLatin1(name);
        f.DataType = type;
        f.Size = size;
        p.Fields << f;
    };
    field("EMPRESA", ftInteger);
    field("ITEM_ESTOQUE", ftLargeint);
    field("DES_ITEM", ftString, 60);
    field("UF", ftString, 2);
    field("QUANTIDADE", ftFloat);
    field("PRECO", ftFMTBcd, 2);
    field("DTA_CADASTRO", ftDate);
    field("DTA_ALTERACAO", ftTimeStamp);
    field("ATIVO", ftBoolean);
    field("OBSERVACAO", ftMemo);
    const QDate base(2020, 1, 1);
    p.Rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        TDataPacket::Row r;
        r.Values = {
            QVariant(1 + i % 7),
            QVariant(qlonglong(1000000000LL + i)),
            QVariant(QStringLiteral("PASTILHA DE FREIO DIANTEIRA %1 ORIGINAL").arg(i)),
            QVariant(QStringLiteral("SP")),
            QVariant(double(i % 1000) / 4.0),
            QVariant::fromValue(TBcd::FromMantissa(12345 + i, 2)),
            QVariant(base.addDays(i % 1500)),
            QVariant(QDateTime(base.addDays(i % 1500), QTime(8, 30).addSecs(i % 36000))),
            QVariant(i % 3 != 0),
            i % 2 ? QVariant() : QVariant(QStringLiteral("conferido no recebimento")),
        };
        p.Rows.push_back(std::move(r));
    }
    return p;
}

// Visits every item; texts and byte strings are read out.
void Walk(QCborStreamReader &r)
{
    while (r.hasNext()) {
        switch (r.type()) {
        case QCborStreamReader::Array:
        case QCborStreamReader::Map:
            r.enterContainer();
            Walk(r);
            r.leaveContainer();
            break;
        case QCborStreamReader::String: {
            auto c = r.readString();
            while (c.status == QCborStreamReader::Ok)
                c = r.readString();
            break;
        }
        case QCborStreamReader::ByteArray: {
            auto c = r.readByteArray();
            while (c.status == QCborStreamReader::Ok)
                c = r.readByteArray();
            break;
        }
        default:
            r.next();
            break;
        }
    }
}

// Best time of `run`; `reset` (untimed) frees the previous run's result so
// that its destruction is not counted.
double BestMs(const std::function<void()> &run, const std::function<void()> &reset = {})
{
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        if (reset)
            reset();
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void Report(const char *what, double ms)
{
    std::printf("%-34s %9.1f ms %12.0f rows/s\n", what, ms, kRows / (ms / 1000.0));
}

} // namespace

int main(int argc, char **argv)
{
    // Without TZ, glibc re-reads /etc/localtime for every local-time
    // conversion, which makes each QDateTime built from a packet cost ~2 us;
    // naming the same zone file once removes that (pass TZ to measure
    // otherwise).
    const bool tzWasSet = !qEnvironmentVariableIsEmpty("TZ");
    if (!tzWasSet)
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    const TDataPacket packet = MakePacket();
    QByteArray bytes;
    const double enc =
        BestMs([&] { bytes = DataPacketCodec::Encode(packet); }, [&] { bytes = QByteArray(); });
    TDataPacket decoded;
    const double dec =
        BestMs([&] { decoded = DataPacketCodec::Decode(bytes); }, [&] { decoded = TDataPacket(); });
    const double bare = BestMs([&] {
        QCborStreamReader r(bytes);
        Walk(r);
    });
    const double skip = BestMs([&] {
        QCborStreamReader r(bytes);
        r.next(); // skips the whole packet, checking its structure
    });
    TClientDataSet cds;
    const double load = BestMs([&] { cds.SetData(decoded); }, [&] { cds.Close(); });
    TDataPacket back;
    const double data = BestMs([&] { back = cds.Data(); }, [&] { back = TDataPacket(); });

    std::printf("TZ %s\n", tzWasSet ? "as given" : "set to :/etc/localtime by the benchmark");
    std::printf("packet: %d rows x %d columns, %lld bytes (%.1f bytes/row)\n", kRows,
                int(packet.Fields.size()), qlonglong(bytes.size()), double(bytes.size()) / kRows);
    Report("encode", enc);
    Report("decode", dec);
    Report("bare QCborStreamReader pass", bare);
    Report("QCborStreamReader skip (next())", skip);
    Report("load into TClientDataSet", load);
    Report("TClientDataSet::Data()", data);
    std::printf("decode / bare reader pass: %.2fx\n", dec / bare);
    std::printf("encode / bare reader pass: %.2fx\n", enc / bare);
    return decoded.Rows.size() == size_t(kRows) && back.Rows.size() == size_t(kRows) ? 0 : 1;
}
