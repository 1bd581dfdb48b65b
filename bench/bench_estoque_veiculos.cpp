// The stock-at-a-date query of the vehicle stock report at two sizes in one
// run: 5,000 vehicles with 50,000 movements and ten times that. Each vehicle
// has ten movements (entries, sales, returns, adjustments) in two
// dealerships over two years; the query asks for the stock at a date in the
// middle. The text is the one the general-function module builds (through
// a client connected to the in-process application server, as a report
// gets it); it runs on each database through the server's dialect layer,
// stepping every row. Ten times the data should cost about ten times the
// time: a last-movement search that misses its index shows as a far larger
// ratio. Run by hand (Release build):
//   bench_estoque_veiculos [rounds]
#include "ESqliteError.h"
#include "Exception.h"
#include "TMessageDialogService.h"
#include "TMigracoes.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr int kMovimentosPorVeiculo = 10;
const char *const kTipos[] = {"E01", "S01", "D01", "A01"};

bool PreparaBanco(const QString &arquivo, int veiculos)
{
    try {
        TSqliteDatabase db;
        db.Open(arquivo);
        if (!TMigracoes::DoServidor().Aplica(db).Ok)
            return false;
        db.ExecuteNative(QStringLiteral("BEGIN"));
        db.ExecuteScript(QStringLiteral(
            "INSERT INTO GER_MARCA (MARCA) VALUES ('CITR');"
            "INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');"
            "INSERT INTO GER_REVENDA (EMPRESA, REVENDA, MARCA) VALUES (1, 1, 'CITR'), (1, 2, "
            "'CITR');"
            "INSERT INTO VEI_FAMILIA VALUES (1, 1, 'Familia', 'CITR');"
            "INSERT INTO VEI_MODELO VALUES (1, 'C3', 'Modelo', 1);"
            "INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES "
            "('E01', 'E', 'N'), ('S01', 'S', 'N'), ('D01', 'E', 'D'), ('A01', 'E', 'A');"));
        int nota = 0;
        const QDate inicio(2024, 1, 1);
        for (int v = 1; v <= veiculos; ++v) {
            const int revenda = 1 + v % 2;
            int primeiraNota = 0;
            for (int m = 0; m < kMovimentosPorVeiculo; ++m) {
                ++nota;
                if (m == 0)
                    primeiraNota = nota;
                // Entry first, then sales and returns in turn, with an
                // adjustment now and then; dates spread over two years.
                const char *tipo =
                    m == 0 ? kTipos[0] : (m % 4 == 3 ? kTipos[3] : kTipos[m % 2 ? 1 : 2]);
                const QDateTime data(inicio.addDays((v * 7 + m * 73) % 730), QTime(0, 0));
                db.ExecuteNative(
                    QStringLiteral(
                        "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, "
                        "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                        "STATUS, OPERACAO, MODALIDADE, DTA_ENTRADA_SAIDA, "
                        "DTA_PROCESSAMENTO) VALUES (1, ?, ?, '1', ?, 1, 'F', ?, 'N', ?, ?)"),
                    {revenda, nota, QString::fromLatin1(tipo), nota, data, data});
                db.ExecuteNative(
                    QStringLiteral(
                        "INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, "
                        "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                        "VEICULO, VAL_CUSTO, VAL_TOTAL, CODFISCAL_OPERACAO) "
                        "VALUES (1, ?, ?, '1', ?, 1, ?, ?, ?, 1102)"),
                    {revenda, nota, QString::fromLatin1(tipo), v, 30000 + v % 1000,
                     35000 + v % 1000});
            }
            db.ExecuteNative(
                QStringLiteral("INSERT INTO VEI_VEICULO (VEICULO, CHASSI, EMPRESA, REVENDA_ORIGEM, "
                               "MODELO, NOVO_USADO, SITUACAO, CATEGORIA_VEICULO, POSICAO_FISCAL, "
                               "DTA_ENTRADA, VAL_CUSTO_CONTABIL, EMPRESA_NFENTRADA, "
                               "REVENDA_NFENTRADA, NUMERO_NOTA_NFENTRADA, SERIE_NOTA_NFENTRADA, "
                               "TIPO_TRANSACAO_NFENTRADA, CONTADOR_NFENTRADA) VALUES "
                               "(?, ?, 1, ?, 'C3', ?, 1, 10, '87032100', ?, ?, 1, ?, ?, '1', "
                               "'E01', 1)"),
                {v, QStringLiteral("CH%1").arg(v), revenda, QString::fromLatin1(v % 3 ? "N" : "U"),
                 QDateTime(inicio, QTime(0, 0)), 30000 + v % 1000, revenda, primeiraNota});
        }
        db.ExecuteNative(QStringLiteral("COMMIT"));
        db.ExecuteNative(QStringLiteral("ANALYZE"));
        return true;
    } catch (const ESqliteError &) {
        return false;
    }
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the query `rodadas` times, stepping every row; the median in ms.
double Tempo(const QString &arquivo, const QString &sql, int rodadas, qsizetype &linhas)
{
    TSqliteDatabase db;
    db.Open(arquivo);
    std::vector<double> ms;
    for (int i = 0; i < rodadas; ++i) {
        TSqlResult r;
        QElapsedTimer t;
        t.start();
        db.Execute(sql, {}, &r);
        ms.push_back(t.nsecsElapsed() / 1e6);
        linhas = r.Rows.size();
    }
    return Mediana(ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rodadas = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString pequeno = dir.filePath(QStringLiteral("pequeno.db"));
    const QString grande = dir.filePath(QStringLiteral("grande.db"));
    if (!PreparaBanco(pequeno, 5000) || !PreparaBanco(grande, 50000)) {
        out << "could not build the databases\n";
        return 1;
    }

    // The module that builds the text needs a connected client.
    TServerOptions options = TServerOptions::FromSettings();
    options.DatabaseFile = dir.filePath(QStringLiteral("servidor.db"));
    options.Port = 0;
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
    auto funcoes = std::make_unique<TdmFuncoesGerais>();
    auto geralBD = std::make_unique<TdmGeralBD>();
    aplicacao->SetEmpresa(1);
    aplicacao->SetRevenda(1);

    const QString sql = funcoes->MontaSQL(
        1, QStringLiteral("1,2"), 0, 2, true, false, true, QDate(2025, 1, 1), QString(), QString(),
        QString(), QString(), true, true, false, QString(), QString(), QString(), false, QString(),
        false, false, QString(), QString());

    qsizetype linhasP = 0, linhasG = 0;
    const double p = Tempo(pequeno, sql, rodadas, linhasP);
    const double g = Tempo(grande, sql, rodadas, linhasG);
    out << "stock at a date, 5000 vehicles / 50000 movements: " << p << " ms (" << linhasP
        << " rows, median of " << rodadas << ")\n"
        << "stock at a date, 50000 vehicles / 500000 movements: " << g << " ms (" << linhasG
        << " rows)\n"
        << "growth for ten times the data: " << g / p << "x\n";

    geralBD.reset();
    funcoes.reset();
    geral.reset();
    dm.reset();
    Aplicacao = nullptr;
    return 0;
}
