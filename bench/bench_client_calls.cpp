// The client's road to the application server, measured against what the
// same work costs without it, in the same run:
//  1. a no-op server method (VerificaAtividadeCliente of a session with no
//     user) through the connection module's proxy over loopback, against a
//     raw TCP ping-pong that moves the same number of bytes each way;
//  2. TdmConexao::RetornaDataset of 100,000 rows of ten columns, against
//     stepping the same query in-process with the SQLite C API.
// The server runs in-process with the filters of its settings (PC1 and
// zlib). Run by hand:
//   bench_client_calls [calls] [rows]
#include "BenchLoopback.h"
#include "DataPacketCodec.h"
#include "SqliteDatabase.h"
#include "TDBXConnection.h"
#include "TDataSnapConnection.h"
#include "TClientDataSet.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "WireFrame.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sqlite3.h>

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
    SqliteDatabase db;
    if (!db.open(arquivo))
        return false;
    QString script = QStringLiteral(
        "CREATE TABLE T_BENCH (ID NUMBER(9) NOT NULL, EMPRESA NUMBER(5), REVENDA NUMBER(5), "
        "NOME VARCHAR2(40), CIDADE VARCHAR2(30), UF VARCHAR2(2), VALOR NUMBER(15,2), "
        "QUANTIDADE NUMBER(9), DATA DATE, SITUACAO VARCHAR2(1), CONSTRAINT PK_T_BENCH PRIMARY "
        "KEY (ID));");
    if (!db.executeScript(script))
        return false;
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
    QTextStream out(stdout);

    QTemporaryDir dir;
    TServerOptions options = TServerOptions::FromSettings();
    options.DatabaseFile = dir.filePath(QStringLiteral("bench.db"));
    options.Port = 0;
    if (!PreparaTabela(options.DatabaseFile, rows)) {
        out << "could not build the table\n";
        return 1;
    }
    TOmbrilServer server(options);
    QString error;
    if (!server.Start(&error)) {
        out << "server: " << error << "\n";
        return 1;
    }

    TdmConexao dm;
    dm.ConectaServidor(QStringLiteral("127.0.0.1"), QString::number(server.Port()));
    dm.xPbConexaoSC->CriadmServer();
    QString banco, driver, base, espelho;
    if (!dm.ConectaBanco(true, banco, driver, base, espelho)) {
        out << "ConectaBanco: " << dm.GetMensagemErro() << "\n";
        return 1;
    }

    // 1. No-op call through the proxy.
    TWireMethodCall call;
    call.CallId = 1;
    call.Method = QStringLiteral("TdmConexaoServer.VerificaAtividadeCliente");
    const qsizetype request = FrameSize(call, options.Filters);
    const qsizetype answer = FrameSize(TWireMethodAnswer{1, {}, false, {}}, options.Filters);
    const double raw = RawMicros(request, answer, calls);
    for (int i = 0; i < calls / 10; ++i)
        dm.xPbConexaoSC->VerificaAtividadeCliente();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        dm.xPbConexaoSC->VerificaAtividadeCliente();
    const double proxy = double(timer.nsecsElapsed()) / 1000.0 / calls;
    out << "no-op call: " << calls << " calls, frames " << request << "/" << answer
        << " bytes; proxy " << QString::number(proxy, 'f', 1) << " us/call, raw TCP "
        << QString::number(raw, 'f', 1) << " us/round trip, ratio "
        << QString::number(proxy / raw, 'f', 2) << "\n";
    out.flush();

    // 2. A large query into a client dataset.
    int linhasSqlite = 0;
    const double sqlite = SqliteMillis(options.DatabaseFile, &linhasSqlite);
    TClientDataSet *cds = nullptr;
    timer.restart();
    const bool ok = dm.RetornaDataset(cds, QString::fromLatin1(kConsulta));
    const double retorna = double(timer.nsecsElapsed()) / 1e6;
    if (!ok) {
        out << "RetornaDataset: " << dm.GetMensagemErro() << "\n";
        return 1;
    }
    std::unique_ptr<TClientDataSet> dados(cds);
    out << "RetornaDataset: " << dados->RecordCount() << " rows x " << dados->FieldCount()
        << " columns in " << QString::number(retorna, 'f', 1) << " ms; SQLite C API "
        << linhasSqlite << " rows in " << QString::number(sqlite, 'f', 1) << " ms, ratio "
        << QString::number(retorna / sqlite, 'f', 2) << "\n";
    dados.reset();

    // Where the time goes: the provider request alone (the server's query
    // and packet, the transfer with its filters), the client's decoding of
    // the packet, and the two loads of the client datasets.
    TWireProviderRequest pedido;
    pedido.ServerClass = QStringLiteral("TdmConexaoServer");
    pedido.ProviderName = QStringLiteral("dspConsulta");
    pedido.CommandText = QString::fromLatin1(kConsulta);
    timer.restart();
    const TWireProviderAnswer resposta = dm.SQLConnection->DBXConnection()->Call(pedido);
    const double pedidoMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    TDataPacket pacote = DataPacketCodec::Decode(resposta.DataPacket);
    const double decodeMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    TClientDataSet a, b;
    a.SetData(std::move(pacote));
    b.SetData(a.Data());
    const double cargaMs = double(timer.nsecsElapsed()) / 1e6;
    out << "  of which: provider request (server and transfer) "
        << QString::number(pedidoMs, 'f', 1) << " ms for " << resposta.DataPacket.size()
        << " packet bytes; client decode " << QString::number(decodeMs, 'f', 1)
        << " ms; dataset loads and copy " << QString::number(cargaMs, 'f', 1) << " ms\n";
    server.Stop();
    return 0;
}
