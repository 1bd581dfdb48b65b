// The invoice key change as the user runs it, against the same work without
// the program: an invoice with 200 items and 200 free-text lines, a vehicle,
// a service and a row in every table that refers to an invoice, moved to a
// new number by the screen's "Executar" (every query and statement a call
// to the in-process application server over loopback, with its audit
// record), against replaying the very statements the server ran for it
// (read back from the server's SQL trace) on a copy of the same database,
// in-process, in one transaction, two ways: on SQLite alone, each statement
// as translated from the dialect (before the clock) prepared and run, and
// through the server's database layer, which translates and keeps what it
// translated and prepared. All commit. Reports the medians, and the median
// of each round's ratio of the screen to each.
//
// Every thread of the benchmark runs on the CPU it started on. A change is
// some 300 round trips between the screen and its session's thread, and on
// a virtual machine waking a thread on another CPU costs tens of
// microseconds that change with the host's load from one run to the next
// (the ratio went from 1.4 to 1.9 between two runs of one binary): on one
// CPU the figure is the program's own work, and holds still. "--spread"
// leaves the threads where the system puts them. Run by hand (Release
// build):
//   bench_troca_nota [rounds] [--spread]
#include "Exception.h"
#include "OracleDialect.h"
#include "TMessageDialogService.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "Unit1.h"
#include "prxOmbril.h"
#include "udmConexao.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr int kItens = 200;

const char *const kReferencias[][2] = {{"VWB_PEDIDO_RECEBIDO", "PEDIDO"},
                                       {"VEI_RETORNO", "RETORNO"},
                                       {"OFI_FICHA_LOCACAO", "FICHA_LOCACAO"},
                                       {"LOC_CONTRATO_MOVIMENTO", "CONTRATO, SEQUENCIA"},
                                       {"CMC_MOVIMENTO_REQUISICAO", "REQUISICAO"},
                                       {"VWB_PEDIDO_TERCEIRO", "PEDIDO"},
                                       {"VWB_PEDIDO_PENDENTE", "PEDIDO"},
                                       {"FAT_MOVIMENTO_NFE", "CHAVE_ACESSO"},
                                       {"FAT_MOVIMENTO_NFE_HISTORICO", "SEQUENCIA"},
                                       {"FAT_NFE_EVENTO", "SEQUENCIA_EVENTO"},
                                       {"FAT_MOVIMENTO_IMPOSTOS", "IMPOSTO"},
                                       {"GMA_RELACAO_PEDIDO_NOTA", "PEDIDO"},
                                       {"GMA_RELACAO_SOLICITACAO_NOTA", "SOLICITACAO"},
                                       {"FAT_NOTAS_VENDEDOR", "VENDEDOR"},
                                       {"OFI_FICHA_MOVIMENTO", "FICHA, SEQUENCIA"},
                                       {"VWB_PEDIDO", "PEDIDO"},
                                       {"VEI_FICHA_INDIVIDUAL_VEICULO", "FICHA"},
                                       {"VWB_VENDA_NORMAL_NF", "PEDIDO"},
                                       {"VEI_NOTA_FRETE", "NOTA_FRETE"},
                                       {"FCA_NFSE", "NUMERO_NFSE"},
                                       {"FAT_PARAMETROS_IMPORTACAO_XML", "IMPORTACAO"},
                                       {"TOY_RECEBIMENTO_NFE", "RECEBIMENTO"},
                                       {"JUN_MOVIMENTO_ESTOQUE", "MOVIMENTO"},
                                       {"SIS_LOG_DETALHADO", "LOG_DETALHADO"},
                                       {"PEC_MOV_GEST_DESCARTE", "MOVIMENTO"}};

bool PreparaBanco(const QString &arquivo)
{
    TSqliteDatabase db;
    db.Open(arquivo);
    const QString k = QStringLiteral("100, '1', 'V21', 1");
    QString s = QStringLiteral("BEGIN;\n");
    s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                        "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, CONTATO, "
                        "OPERACAO, MODALIDADE, DTA_DOCUMENTO, TOT_SERVICOS) VALUES (1, 1, %1, 'F', "
                        "501, 1, 5102, 'VN', julianday('2026-01-05 10:30:15'), 350.75);\n")
             .arg(k);
    for (int i = 1; i <= kItens; ++i)
        s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                            "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, "
                            "QUANTIDADE, PRECO_UNITARIO) VALUES (1, 1, %1, %2, %3, 1.5, 33.3333);\n"
                            "INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, "
                            "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                            "ORDEM, CODIGO_ITEM, DESCRICAO, QUANTIDADE, PRECO_UNITARIO) VALUES (1, "
                            "1, %1, %2, 'ACS-%2', 'Acessorio, linha %2', 1, 120);\n")
                 .arg(k)
                 .arg(i)
                 .arg(1000 + i);
    s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                        "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, VEICULO, VAL_CUSTO, "
                        "VAL_VENDA) VALUES (1, 1, %1, 7001, 82000, 95500);\n"
                        "INSERT INTO FAT_MOVIMENTO_SERVICO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                        "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, SERVICO, DESCRICAO, "
                        "VAL_SERVICO) VALUES (1, 1, %1, 1, 31, 'Revisao', 350.75);\n")
             .arg(k);
    for (const auto &r : kReferencias) {
        const int colunas = QString::fromLatin1(r[1]).count(u',') + 1;
        QStringList valores(colunas, QStringLiteral("1"));
        s += QStringLiteral("INSERT INTO %1 (EMPRESA, REVENDA, %2, NUMERO_NOTA_FISCAL, "
                            "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR) VALUES (1, 1, %3, %4);\n")
                 .arg(QLatin1String(r[0]), QLatin1String(r[1]), valores.join(u','), k);
    }
    s += QStringLiteral("INSERT INTO VEI_PEDIDO (EMPRESA, REVENDA, PEDIDO, REVENDA_NOTA_FISCAL, "
                        "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR) VALUES "
                        "(1, 1, 1, 1, %1);\n"
                        "INSERT INTO VEI_VEICULO (VEICULO, EMPRESA_NFSAIDA, REVENDA_NFSAIDA, "
                        "NUMERO_NOTA_NFSAIDA, SERIE_NOTA_FISCAL_NFSAIDA, TIPO_TRANSACAO_NFSAIDA, "
                        "CONTADOR_NFSAIDA) VALUES (7001, 1, 1, %1);\nCOMMIT;\n")
             .arg(k);
    db.ExecuteScript(s);
    return true;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread starts: they all inherit it.
    bool espalhadas = false;
    QList<QByteArray> argumentos;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--spread")
            espalhadas = true;
        else
            argumentos << QByteArray(argv[i]);
    }
    const int cpu = sched_getcpu();
    if (!espalhadas && cpu >= 0) {
        cpu_set_t uma;
        CPU_ZERO(&uma);
        CPU_SET(cpu, &uma);
        if (sched_setaffinity(0, sizeof uma, &uma) != 0)
            espalhadas = true;
    }
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each change takes a few milliseconds on a shared machine: enough
    // rounds that the medians, and their ratio, hold still between runs.
    const int rodadas = !argumentos.isEmpty() ? qMax(1, argumentos.first().toInt()) : 41;
    QTextStream out(stdout);
    if (espalhadas)
        out << "threads where the system puts them\n";
    else
        out << "every thread on CPU " << cpu << "\n";

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.db"));
    if (!PreparaBanco(base)) {
        out << "could not build the database\n";
        return 1;
    }
    TServerOptions options = TServerOptions::FromSettings();
    options.DatabaseFile = dir.filePath(QStringLiteral("servidor.db"));
    options.Port = 0;
    options.MonitorFolder = dir.filePath(QStringLiteral("monitor"));
    options.KeepTraces = true;
    QDir().mkpath(options.MonitorFolder);
    QFile::copy(base, options.DatabaseFile);
    TOmbrilServer server(options);
    QString error;
    if (!server.Start(&error)) {
        out << "server: " << error << "\n";
        return 1;
    }

    TMessageDialogService::ScopedResponder responde([](const TMessageDialog &) { return mrOk; });
    auto aplicacao = std::make_unique<TAplicacao>();
    Aplicacao = aplicacao.get();
    auto dm = std::make_unique<TdmConexao>();
    // Connects as the program does: the session names the server and
    // AtribuiConexao opens the connection, the server module and the database.
    aplicacao->SetBancoDados(QStringLiteral("DATASNAP"));
    aplicacao->SetRedirecionador(QStringLiteral("N"));
    aplicacao->SetDataBase(QStringLiteral("127.0.0.1"));
    aplicacao->SetPorta(QString::number(server.Port()));
    try {
        dm->AtribuiConexao();
    } catch (const Exception &e) {
        out << "AtribuiConexao: " << e.Message() << "\n";
        return 1;
    }
    auto geral = std::make_unique<TdmGeral>();
    auto geralBD = std::make_unique<TdmGeralBD>();
    if (!geral->ConexaoOK()) {
        out << "ConexaoOK failed\n";
        return 1;
    }
    aplicacao->SetUsuario(1);
    aplicacao->SetEmpresa(1);
    aplicacao->SetRevenda(1);

    auto tela = std::make_unique<TForm1>();
    tela->edtEmpresa->setText(QStringLiteral("1"));
    tela->edtRevenda->setText(QStringLiteral("1"));
    tela->edtSerie->setText(QStringLiteral("1"));
    tela->edtTransacao->setText(QStringLiteral("V21"));
    tela->edtContador->setText(QStringLiteral("1"));
    // Number `de` to number `para`, timed.
    const auto troca = [&](int de, int para) {
        tela->edtNota->setText(QString::number(de));
        tela->edtNovaNota->setText(QString::number(para));
        tela->edtNovaSerie->clear();
        tela->edtNovaTransacao->clear();
        tela->edtNovoContador->clear();
        QElapsedTimer t;
        t.start();
        tela->btnGerarClick();
        const double ms = t.nsecsElapsed() / 1e6;
        if (tela->Erro) {
            out << "the key change failed\n";
            std::exit(1);
        }
        return ms;
    };

    // The first change, traced: its statements are the direct run's.
    dm->HabilitaMonitor(true);
    troca(100, 101);
    dm->HabilitaMonitor(false);
    QStringList comandos;
    int comParametros = 0;
    {
        QDirIterator it(options.MonitorFolder, {QStringLiteral("monitor_*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext()) {
            out << "no SQL trace\n";
            return 1;
        }
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        bool dentro = false;
        for (const QString &linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString sql = linha.mid(linha.indexOf(QStringLiteral(" -  ")) + 4);
            if (sql == QLatin1String("BEGIN TRANSACTION")) {
                dentro = true;
                continue;
            }
            if (sql == QLatin1String("COMMIT"))
                break;
            // The numbering's statements carry their values as parameters,
            // which the trace does not show: they are left out of the
            // direct run (and counted).
            if (dentro && sql.contains(u'?'))
                ++comParametros;
            else if (dentro)
                comandos << sql;
        }
    }

    // The direct run's statements as SQLite runs them: translated from the
    // dialect before any clock starts, against the same schema.
    QList<QByteArray> traduzidos;
    {
        TSqliteDatabase db;
        db.Open(base);
        const OracleDialect::Catalog catalogo = db.Catalog();
        for (const QString &sql : comandos)
            traduzidos << OracleDialect::translate(sql, catalogo).sql.toUtf8();
    }
    // A fresh copy of the database before the change, its pages on disk
    // before the clock starts: a direct run's commit then writes what it
    // changed, as the server's does, and not the whole file.
    const auto copiaDaBase = [&](int r, const char *lado) {
        const QString copia =
            dir.filePath(QStringLiteral("%1%2.db").arg(QLatin1String(lado)).arg(r));
        QFile::copy(base, copia);
        QFile f(copia);
        if (f.open(QIODevice::ReadWrite))
            ::fsync(f.handle());
        return copia;
    };

    std::vector<double> tela_ms, sqlite_ms, camada_ms, razao_camada, razao_sqlite;
    // The first rounds of every side warm caches and are not counted.
    constexpr int aquecimento = 4;
    for (int r = 0; r < rodadas + aquecimento; ++r) {
        // A new number every round: no statement text of one round comes
        // back in another, as when a user renumbers one invoice after
        // another.
        const double tela_r = troca(101 + r, 102 + r);

        // SQLite alone: each statement prepared, stepped and finalized, in
        // one transaction, on a connection set up as the server's (its
        // functions and DUAL).
        double sqlite_r;
        {
            TSqliteDatabase db;
            db.Open(copiaDaBase(r, "sqlite"));
            sqlite3 *h = db.Handle();
            QElapsedTimer t;
            t.start();
            sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const QByteArray &sql : traduzidos) {
                sqlite3_stmt *stmt = nullptr;
                if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &stmt, nullptr) !=
                    SQLITE_OK) {
                    out << "direct statement failed: " << sqlite3_errmsg(h) << "\n";
                    return 1;
                }
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                }
                sqlite3_finalize(stmt);
            }
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite_r = t.nsecsElapsed() / 1e6;
        }

        // The server's database layer in this process: the dialect and
        // what it keeps, without the client, the wire and the column checks.
        double camada_r;
        {
            TSqliteDatabase db;
            db.Open(copiaDaBase(r, "camada"));
            QElapsedTimer t;
            t.start();
            db.BeginTransaction();
            for (const QString &sql : comandos) {
                TSqlResult resultado;
                db.Execute(sql, {}, &resultado);
            }
            db.Commit();
            camada_r = t.nsecsElapsed() / 1e6;
        }
        if (r >= aquecimento) {
            tela_ms.push_back(tela_r);
            sqlite_ms.push_back(sqlite_r);
            camada_ms.push_back(camada_r);
            // Each round's own ratio: its three runs come within a few
            // milliseconds of each other, under the same load.
            razao_camada.push_back(tela_r / camada_r);
            razao_sqlite.push_back(tela_r / sqlite_r);
        }
    }
    const double mt = Mediana(tela_ms), ms = Mediana(sqlite_ms), mc = Mediana(camada_ms);
    out << "statements per change: " << comandos.size() << " replayed, " << comParametros
        << " with parameters (numbering) not replayed\n"
        << "screen over the server: " << mt << " ms (median of " << rodadas << ")\n"
        << "same statements on SQLite, each prepared and run: " << ms << " ms\n"
        << "same statements through the server's database layer in-process: " << mc << " ms\n"
        << "ratio (screen / the server's database layer): " << Mediana(razao_camada)
        << " (median of the rounds' own ratios)\n"
        << "ratio (screen / SQLite alone): " << Mediana(razao_sqlite) << "\n";
    tela.reset();
    geralBD.reset();
    geral.reset();
    dm.reset();
    Aplicacao = nullptr;
    return 0;
}
