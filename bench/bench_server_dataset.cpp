// A query of 100,000 rows of ten columns read through the application
// server, against stepping the same query in-process with the SQLite C API,
// in the same run. Through the server means: the provider request of the
// client's query dataset ("dspConsulta") over loopback with the configured
// filters (PC1 and compression), the server running the query and encoding
// the data packet, the client decoding it into rows; the client's own
// RetornaDataset on top of that is measured by bench_client_calls. Run by
// hand:
//   bench_server_dataset [rows] [rounds]
#include "DataPacketCodec.h"
#include "ESqliteError.h"
#include "ServerLog.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TServerPacket.h"
#include "TSqliteDatabase.h"
#include "WireClientChannel.h"
#include "WireConnectionDefaults.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace
{

// Fills a temporary SQLite file with rows of ten columns, starts TOmbrilServer on it at a free
// port with the connection's filters and sign-in pair, and opens a client channel to that server.
// Each round first times stepping the query in-process with the SQLite C API, then times a
// provider request for dspConsulta including decoding the packet; the medians and their ratio are
// printed. A second loop times the same road in separate stages, with the server's packet code run
// directly on the file: streaming the query into a packet, packing it through the frame filter,
// unpacking it, and decoding message and packet. Every stage adds to checksum, which is printed,
// so that no result goes unused.
bool Fill(const QString &file, int rows)
{
    try {
        TSqliteDatabase db;
        db.Open(file);
        db.ExecuteScript(QStringLiteral(
            "CREATE TABLE T_BENCH (ID NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(40), "
            "CIDADE VARCHAR2(30), UF CHAR(2), VALOR NUMBER(15,2), DESCONTO NUMBER(15,2), "
            "DTA_EMISSAO DATE, DTA_VENCIMENTO DATE, QUANTIDADE NUMBER(10), SITUACAO CHAR(1))"));
        // One transaction around all inserts, so SQLite commits once rather than once per row.
        db.ExecuteNative(QStringLiteral("BEGIN"));
        for (int i = 1; i <= rows; ++i) {
            // The issue day cycles through 700 days by i % 700 and the due date is 30 days later;
            // VALOR is (i % 100000) / 100 + 10, so i = 12345 gives 133.45, DESCONTO is i % 50 and
            // QUANTIDADE i % 17.
            const QDateTime emissao(QDate(2024, 1, 1).addDays(i % 700), QTime(0, 0));
            db.ExecuteNative(QStringLiteral("INSERT INTO T_BENCH VALUES (?,?,?,?,?,?,?,?,?,?)"),
                             {i, QStringLiteral("CLIENTE NUMERO %1").arg(i),
                              QStringLiteral("PORTO ALEGRE"), QStringLiteral("RS"),
                              double(i % 100000) / 100.0 + 10, double(i % 50), emissao,
                              emissao.addDays(30), i % 17, QStringLiteral("F")});
        }
        db.ExecuteNative(QStringLiteral("COMMIT"));
        return true;
    } catch (const ESqliteError &) {
        return false;
    }
}

// Steps every row and reads every column, as a reader of the rows must.
qint64 StepInProcess(const QString &file, qint64 &checksum)
{
    sqlite3 *db = nullptr;
    // Opening comes before the timer starts and closing after it is read, so only prepare, step
    // and column reads are counted.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM T_BENCH", -1, &s, nullptr);
    qint64 n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < 10; ++c) {
            // Integers add their value, floats add their truncated value (133.45 adds 133) and
            // text adds its byte length; other types add nothing.
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                checksum += sqlite3_column_int64(s, c);
                break;
            case SQLITE_FLOAT:
                checksum += qint64(sqlite3_column_double(s, c));
                break;
            case SQLITE_TEXT:
                checksum += sqlite3_column_bytes(s, c);
                break;
            default:
                break;
            }
        }
        ++n;
    }
    sqlite3_finalize(s);
    // The value is in nanoseconds; main divides it by 1e6 for the printed milliseconds.
    const qint64 ms = t.nsecsElapsed();
    sqlite3_close(db);
    // Adding the row count makes the checksum also depend on how many rows were stepped.
    checksum += n;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // As the server's main does (see there): without TZ every date value
    // costs a file-system call, on both ends. Run with TZ set to anything
    // but empty to measure another setting.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    QTextStream out(stdout);
    // Server log lines are dropped, so the output holds only the figures.
    SetServerLogSink([](const QString &) {});

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    if (!Fill(file, rows)) {
        out << "could not fill the database\n";
        return 1;
    }

    TServerOptions options;
    options.DatabaseFile = file;
    // Port 0 leaves the choice of port to the server; the client then connects to server.Port().
    options.Port = 0;
    // Built from the same filter text the channel sends, so both ends pack and unpack frames
    // alike.
    options.Filters = TWireFilterSettings::FromFiltersText(TextoFiltrosConexao());
    options.AuthUser = QLatin1String(kUsuarioAutenticacaoPadrao);
    options.AuthPassword = QLatin1String(kSenhaAutenticacaoPadrao);
    TOmbrilServer server(options);
    QString error;
    if (!server.Start(&error)) {
        out << error << '\n';
        return 1;
    }
    TWireClientChannel channel;
    channel.Open(QStringLiteral("127.0.0.1"), server.Port(),
                 {{QStringLiteral("Filters"), TextoFiltrosConexao()},
                  {QStringLiteral("DSAuthenticationUser"), options.AuthUser},
                  {QStringLiteral("DSAuthenticationPassword"), options.AuthPassword},
                  {QStringLiteral("util_redireciona"), QStringLiteral("Não")}},
                 10000);

    std::vector<qint64> direct, remote;
    qint64 checksum = 0;
    qsizetype packetBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        direct.push_back(StepInProcess(file, checksum));

        QElapsedTimer t;
        t.start();
        TWireProviderRequest request;
        request.ServerClass = QStringLiteral("TdmConexaoServer");
        request.ProviderName = QStringLiteral("dspConsulta");
        request.CommandText = QStringLiteral("select * from T_BENCH");
        const TWireProviderAnswer answer = channel.Call(request);
        if (answer.Failed) {
            out << answer.ErrorText << '\n';
            return 1;
        }
        // Decoding is inside the timed span, so the remote figure includes turning the packet into
        // rows on the client.
        const TDataPacket packet = DataPacketCodec::Decode(answer.DataPacket);
        remote.push_back(t.nsecsElapsed());
        packetBytes = answer.DataPacket.size();
        checksum += qint64(packet.Rows.size());
    }
    std::sort(direct.begin(), direct.end());
    std::sort(remote.begin(), remote.end());
    // Median of the sorted runs, the upper middle one when the count is even.
    const double d = direct[direct.size() / 2] / 1e6;
    const double s = remote[remote.size() / 2] / 1e6;
    out << rows << " rows x 10 columns, median of " << rounds << " rounds\n"
        << "  in-process SQLite step:   " << QString::number(d, 'f', 1) << " ms\n"
        << "  through the server:       " << QString::number(s, 'f', 1) << " ms (packet "
        << packetBytes / 1024 << " KiB before filters)\n"
        << "  ratio:                    " << QString::number(s / d, 'f', 2) << "x\n"
        << "  (checksum " << checksum << ")\n";
    // The same road in stages, each alone, to tell where the time goes.
    std::vector<qint64> query, pack, unpack, decode;
    TSqliteDatabase db;
    db.Open(file);
    // Built from the server's own filter settings, so Pack and Unpack take the same path as the
    // loopback call, only without the socket.
    const TWireFrameFilter filter(options.Filters);
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QByteArray bytes;
        TServerPacket::Stream(db, QStringLiteral("select * from T_BENCH"), {}, {}, bytes);
        query.push_back(t.nsecsElapsed());
        TWireProviderAnswer answer;
        answer.DataPacket = bytes;
        // Encoding the message falls between the query timer and the restart, so no stage counts
        // it.
        const QByteArray payload = WireMessageCodec::Encode(answer);
        t.restart();
        const TWireFrame frame = filter.Pack(payload);
        pack.push_back(t.nsecsElapsed());
        t.restart();
        const QByteArray back = filter.Unpack(frame);
        unpack.push_back(t.nsecsElapsed());
        t.restart();
        const TDataPacket packet = DataPacketCodec::Decode(
            std::get<TWireProviderAnswer>(WireMessageCodec::Decode(back)).DataPacket);
        decode.push_back(t.nsecsElapsed());
        // Adding the frame's payload size keeps the packing result in use.
        checksum += qint64(packet.Rows.size()) + frame.Payload.size();
    }
    const auto median = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return QString::number(v[v.size() / 2] / 1e6, 'f', 1);
    };
    out << "  stages alone: query and packet on the server " << median(query)
        << " ms; compress and encipher " << median(pack) << " ms; decipher and inflate "
        << median(unpack) << " ms; client decode " << median(decode) << " ms\n";
    // The channel is closed before the server stops.
    channel.Close();
    server.Stop();
    return 0;
}
