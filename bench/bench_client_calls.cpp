// The client's road to the application server, measured against what the
// same work costs without it, in the same run:
//  1. a no-op server method (VerificaAtividadeCliente of a session with no
//     user) through the connection module's proxy over loopback, against
//     two raw TCP ping-pongs that move the same number of bytes each way,
//     one through Qt's socket and one on the descriptor (TRawIo), in
//     rounds taken in turn;
//  2. TdmConexao::RetornaDataset of 100,000 rows of ten columns, against
//     stepping the same query in-process with the SQLite C API, and against
//     PostgreSQL fetching the same rows through libpq over loopback (a
//     throwaway cluster; skipped with a line saying why when PostgreSQL or
//     libpq is not installed). The client's heap for the dataset is given
//     as a multiple of the packet before the filters.
// The server runs in-process with the filters of its settings (PC1 and
// zlib). Run by hand:
//   bench_client_calls [calls] [rows] [rounds]
#include "BenchLoopback.h"
#include "BenchPostgres.h"
#include "BenchSessao.h"
#include "DataPacketCodec.h"
#include "ESqliteError.h"
#include "Exception.h"
#include "TClientDataSet.h"
#include "TDBXConnection.h"
#include "TDataSnapConnection.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TServerPacket.h"
#include "TSqliteDatabase.h"
#include "WireFrame.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <cstdlib>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <vector>

using namespace bench;

namespace
{

const char *const kConsulta = "select ID, EMPRESA, REVENDA, NOME, CIDADE, UF, VALOR, QUANTIDADE, "
                              "DATA, SITUACAO from T_BENCH order by ID";

// 100,000 rows of ten columns of the kinds a dealership's tables hold.
bool PreparaTabela(const QString &arquivo, int linhas)
{
    TSqliteDatabase db;
    try {
        db.Open(arquivo);
    } catch (const ESqliteError &) {
        return false;
    }
    QString script = QStringLiteral(
        "CREATE TABLE T_BENCH (ID NUMBER(9) NOT NULL, EMPRESA NUMBER(5), REVENDA NUMBER(5), "
        "NOME VARCHAR2(40), CIDADE VARCHAR2(30), UF VARCHAR2(2), VALOR NUMBER(15,2), "
        "QUANTIDADE NUMBER(9), DATA DATE, SITUACAO VARCHAR2(1), CONSTRAINT PK_T_BENCH PRIMARY "
        "KEY (ID));");
    try {
        db.ExecuteScript(script);
    } catch (const ESqliteError &) {
        return false;
    }
    sqlite3 *h = nullptr;
    if (sqlite3_open(arquivo.toUtf8().constData(), &h) != SQLITE_OK)
        return false;
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        h,
        "insert into T_BENCH values (?1, 1, ?2, 'CLIENTE ' || ?1, 'SAO PAULO', 'SP', "
        "?3, ?4, ?5, 'A')",
        -1, &st, nullptr);
    for (int i = 1; i <= linhas; ++i) {
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_int(st, 2, i % 7 + 1);
        sqlite3_bind_double(st, 3, (i % 100000) / 100.0);
        sqlite3_bind_int(st, 4, i % 500);
        sqlite3_bind_double(st, 5, 2460000.5 + i % 3650); // Julian day
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return true;
}

// The same query stepped in-process, each value read as its type.
double SqliteMillis(const QString &arquivo, int *linhas)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, kConsulta, -1, &st, nullptr);
    int n = 0;
    qint64 soma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 10; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                soma += sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                soma += qint64(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                soma += sqlite3_column_bytes(st, c);
                soma +=
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c))
                        .size();
                break;
            default:
                break;
            }
        }
        ++n;
    }
    sqlite3_finalize(st);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close(h);
    *linhas = soma > 0 ? n : 0;
    return ms;
}

#ifdef OMBRIL_BENCH_LIBPQ
// The same table in PostgreSQL, of the same rows.
bool PreparaPostgres(const TPostgresCluster &pg, int linhas, QString *why)
{
    const QByteArray script =
        QStringLiteral(
            "create table T_BENCH (ID integer not null primary key, EMPRESA integer, REVENDA "
            "integer, NOME varchar(40), CIDADE varchar(30), UF varchar(2), VALOR numeric(15,2), "
            "QUANTIDADE integer, DATA timestamp, SITUACAO varchar(1));"
            "insert into T_BENCH select i, 1, i %% 7 + 1, 'CLIENTE ' || i, 'SAO PAULO', 'SP', "
            "(i %% 100000) / 100.0, i %% 500, timestamp '2023-02-25' + (i %% 3650) * interval "
            "'1 day', 'A' from generate_series(1, %1) i;"
            "analyze T_BENCH;")
            .arg(linhas)
            .replace(QStringLiteral("%%"), QStringLiteral("%"))
            .toUtf8();
    return pg.Exec(script.constData(), why);
}

// The client's fetch: PQexec in text format, the whole result, every value
// converted as its column's type (numbers parsed, texts into QString, the
// timestamps into wall-clock milliseconds).
double PostgresMillis(PGconn *conn, int *linhas)
{
    QElapsedTimer timer;
    timer.start();
    PGresult *r = PQexec(conn, kConsulta);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        *linhas = 0;
        return 0;
    }
    const int n = PQntuples(r);
    const int cols = PQnfields(r);
    std::vector<Oid> types(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c)
        types[size_t(c)] = PQftype(r, c);
    qint64 soma = 0;
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, i, c))
                continue;
            const char *v = PQgetvalue(r, i, c);
            switch (types[size_t(c)]) {
            case 23: // int4
            case 20: // int8
                soma += std::strtoll(v, nullptr, 10);
                break;
            case 1700: // numeric
                soma += qint64(std::strtod(v, nullptr));
                break;
            case 1114: { // timestamp, "YYYY-MM-DD HH:MM:SS"
                const auto d = [v](int at, int len) {
                    int x = 0;
                    for (int k = 0; k < len; ++k)
                        x = x * 10 + (v[at + k] - '0');
                    return x;
                };
                const qint64 day = QDate(d(0, 4), d(5, 2), d(8, 2)).toJulianDay();
                soma += day * 86400000 + qint64(d(11, 2) * 3600 + d(14, 2) * 60 + d(17, 2)) * 1000;
                break;
            }
            default:
                soma += QString::fromUtf8(v, PQgetlength(r, i, c)).size();
                break;
            }
        }
    }
    PQclear(r);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *linhas = soma != 0 ? n : 0;
    return ms;
}
#endif

// The bytes the allocator has handed out and the resident set, to weigh
// what a dataset holds.
struct THeap {
    qint64 Allocated = 0;
    qint64 Rss = 0;
};

THeap Heap()
{
    THeap h;
    h.Allocated = qint64(mallinfo2().uordblks) + qint64(mallinfo2().hblkhd);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                h.Rss = line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return h;
}

} // namespace

int main(int argc, char **argv)
{
    // As the programs do: with TZ unset the C library reads the zone file
    // again for every local-time conversion.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
    const int rounds = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 5;
    QTextStream out(stdout);

    // Connected as the program connects: the session names the server and
    // AtribuiConexao opens the connection and the database.
    bench::TBenchSessao ambiente(
        [&](const QString &arquivo) { return PreparaTabela(arquivo, rows); });
    if (!ambiente.Erro().isEmpty()) {
        out << ambiente.Erro() << "\n";
        return 1;
    }
    const TServerOptions &options = ambiente.Options;
    TOmbrilServer &server = *ambiente.Server;
    TdmConexao &dm = *ambiente.Dm;

    // 1. No-op call through the proxy.
    TWireMethodCall call;
    call.CallId = 1;
    call.Method = QStringLiteral("TdmConexaoServer.VerificaAtividadeCliente");
    const qsizetype request = FrameSize(call, options.Filters);
    const qsizetype answer = FrameSize(TWireMethodAnswer{1, {}, false, {}}, options.Filters);
    const TAlternated noOp = Alternate(
        [&](int n) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < n; ++i)
                dm.xPbConexaoSC->VerificaAtividadeCliente();
            return double(timer.nsecsElapsed()) / 1000.0 / n;
        },
        request, answer, calls);
    out << "no-op call: " << calls << " calls, frames " << request << "/" << answer << " bytes; "
        << AlternatedLine(noOp, QStringLiteral("proxy")) << "\n";
    out.flush();

    // 2. A large query into a client dataset, the median of `rounds` runs
    // of each (this machine may be shared).
    TPostgresCluster pg;
    QString semPostgres;
    bool comPostgres = pg.Start(&semPostgres);
#ifdef OMBRIL_BENCH_LIBPQ
    if (comPostgres && !PreparaPostgres(pg, rows, &semPostgres))
        comPostgres = false;
#endif
    std::vector<double> sqliteRuns, retornaRuns, postgresRuns;
    int linhasSqlite = 0, linhasPostgres = 0;
    int linhas = 0, colunas = 0;
    qint64 heapDataset = 0, rssDataset = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        sqliteRuns.push_back(SqliteMillis(options.DatabaseFile, &linhasSqlite));
#ifdef OMBRIL_BENCH_LIBPQ
        if (comPostgres)
            postgresRuns.push_back(PostgresMillis(pg.Connection(), &linhasPostgres));
#endif
        const THeap antes = Heap();
        TClientDataSet *cds = nullptr;
        timer.start();
        const bool ok = dm.RetornaDataset(cds, QString::fromLatin1(kConsulta));
        retornaRuns.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!ok) {
            out << "RetornaDataset: " << dm.GetMensagemErro() << "\n";
            return 1;
        }
        std::unique_ptr<TClientDataSet> dados(cds);
        const THeap depois = Heap();
        heapDataset = depois.Allocated - antes.Allocated;
        rssDataset = depois.Rss - antes.Rss;
        linhas = dados->RecordCount();
        colunas = dados->FieldCount();
    }
    const double sqlite = MedianOf(sqliteRuns);
    const double retorna = MedianOf(retornaRuns);
    out << "RetornaDataset: " << linhas << " rows x " << colunas << " columns in "
        << QString::number(retorna, 'f', 1) << " ms; SQLite C API " << linhasSqlite << " rows in "
        << QString::number(sqlite, 'f', 1) << " ms, ratio "
        << QString::number(retorna / sqlite, 'f', 2) << " (medians of " << rounds << ")\n";
    if (comPostgres) {
        const double postgres = MedianOf(postgresRuns);
        out << "  PostgreSQL through libpq over loopback: " << linhasPostgres << " rows in "
            << QString::number(postgres, 'f', 1) << " ms; RetornaDataset/PostgreSQL ratio "
            << QString::number(retorna / postgres, 'f', 2) << "\n";
    } else {
        out << "  PostgreSQL comparison skipped: " << semPostgres << "\n";
    }
    pg.Stop();

    // Where the time goes, each stage alone: the server's query and packet;
    // the request with the parts of its packet taken as they come and left
    // undecoded (the server, the filters and the transfer, overlapped); the
    // filters on their own, out and back; the client's decoding of the
    // parts; the loads of the query dataset and of the copy it hands its
    // rows to.
    std::vector<double> consultaRuns, pedidoRuns, filtrosSaida, filtrosVolta, decodeRuns, cargaRuns;
    qsizetype pacoteBytes = 0, quadroBytes = 0;
    int partes = 0;
    TSqliteDatabase db;
    db.Open(options.DatabaseFile);
    const TWireFrameFilter filtro(options.Filters);
    for (int r = 0; r < rounds; ++r) {
        timer.restart();
        QByteArray inteiro;
        TServerPacket::Stream(db, QString::fromLatin1(kConsulta), {}, {}, inteiro);
        consultaRuns.push_back(double(timer.nsecsElapsed()) / 1e6);
        pacoteBytes = inteiro.size();

        TWireProviderRequest pedido;
        pedido.ServerClass = QStringLiteral("TdmConexaoServer");
        pedido.ProviderName = QStringLiteral("dspConsulta");
        pedido.CommandText = QString::fromLatin1(kConsulta);
        std::vector<TWirePacketPart> recebidas;
        timer.restart();
        const TWireProviderAnswer resposta = dm.SQLConnection->DBXConnection()->Call(
            pedido, [&](TWirePacketPart &parte) { recebidas.push_back(std::move(parte)); });
        pedidoRuns.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (resposta.Failed) {
            out << resposta.ErrorText << "\n";
            return 1;
        }
        partes = int(recebidas.size());

        std::vector<QByteArray> cargas;
        for (const TWirePacketPart &parte : recebidas)
            cargas.push_back(WireMessageCodec::Encode(parte));
        std::vector<TWireFrame> quadros;
        timer.restart();
        for (const QByteArray &carga : cargas)
            quadros.push_back(filtro.Pack(carga));
        filtrosSaida.push_back(double(timer.nsecsElapsed()) / 1e6);
        quadroBytes = 0;
        for (const TWireFrame &q : quadros)
            quadroBytes += WireFrameHeaderSize + q.Payload.size();
        timer.restart();
        for (const TWireFrame &q : quadros)
            filtro.Unpack(q);
        filtrosVolta.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        DataPacketCodec::TPartReader leitor;
        for (const TWirePacketPart &parte : recebidas) {
            if (!parte.Head.isEmpty())
                leitor.Head(parte.Head);
            leitor.Rows(parte.Rows, parte.RowCount);
        }
        TDataPacket pacote = leitor.TakeCompact();
        decodeRuns.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        {
            TClientDataSet a, b;
            a.SetData(std::move(pacote));
            b.SetData(a.TakeCompactData());
        }
        cargaRuns.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto ms = [&](const std::vector<double> &v) {
        return QString::number(MedianOf(v), 'f', 1) + QStringLiteral(" ms");
    };
    out << "  stages alone: server query and packet " << ms(consultaRuns)
        << "; request with the parts undecoded (server, filters, transfer) " << ms(pedidoRuns)
        << " in " << partes << " parts; filters out (deflate, PC1) " << ms(filtrosSaida)
        << ", back " << ms(filtrosVolta) << "; client decode of the parts " << ms(decodeRuns)
        << "; dataset loads " << ms(cargaRuns) << "\n";
    out << "  memory: packet " << pacoteBytes / 1024 << " KiB, " << quadroBytes / 1024
        << " KiB on the wire; the client's heap for the dataset " << heapDataset / 1024 << " KiB ("
        << QString::number(double(heapDataset) / double(pacoteBytes), 'f', 1)
        << "x the packet), resident growth " << rssDataset / 1024 << " KiB\n";
    server.Stop();
    return 0;
}
