// The record picker's search on 50,000 rows, against the connection
// module's RetornaDataset of the same statement, in the same run: the
// picker runs the statement through the connection module's cdsAux and
// copies the result rows into its grid's rows. The server runs in-process
// over loopback with the filters of its settings. Prints medians and the
// ratio (picker / RetornaDataset). Run a Release build by hand:
//   bench_busca_um_registro [rows] [rounds]
#include "BuscaUmRegistro.h"
#include "ESqliteError.h"
#include "Exception.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

bool PreparaTabela(const QString &arquivo, int linhas)
{
    try {
        TSqliteDatabase db;
        db.Open(arquivo);
        db.ExecuteScript(QStringLiteral("CREATE TABLE T_BENCH_PICKER (CODIGO NUMBER(9) NOT NULL, "
                                        "DESCRICAO VARCHAR2(60), CIDADE VARCHAR2(30), "
                                        "CONSTRAINT PK_T_BENCH_PICKER PRIMARY KEY (CODIGO));"));
        db.ExecuteNative(QStringLiteral("BEGIN"));
        for (int i = 1; i <= linhas; ++i)
            db.ExecuteNative(QStringLiteral("INSERT INTO T_BENCH_PICKER VALUES (?, ?, ?)"),
                             {i, QStringLiteral("REGISTRO DE CONSULTA NUMERO %1").arg(i),
                              QStringLiteral("PORTO ALEGRE")});
        db.ExecuteNative(QStringLiteral("COMMIT"));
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? QByteArray(argv[1]).toInt() : 50000;
    const int rodadas = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    TServerOptions options = TServerOptions::FromSettings();
    options.DatabaseFile = dir.filePath(QStringLiteral("bench.db"));
    options.Port = 0;
    if (!PreparaTabela(options.DatabaseFile, linhas)) {
        out << "could not build the table\n";
        return 1;
    }
    TOmbrilServer server(options);
    QString error;
    if (!server.Start(&error)) {
        out << "server: " << error << "\n";
        return 1;
    }
    TAplicacao sessao;
    Aplicacao = &sessao;
    sessao.SetBancoDados(QStringLiteral("DATASNAP"));
    sessao.SetRedirecionador(QStringLiteral("N"));
    sessao.SetDataBase(QStringLiteral("127.0.0.1"));
    sessao.SetPorta(QString::number(server.Port()));
    TdmConexao dm;
    try {
        dm.AtribuiConexao();
    } catch (const std::exception &e) {
        out << "AtribuiConexao: " << TextoDoErro(e) << "\n";
        return 1;
    }

    TfrmBuscaUmRegistro picker;
    picker.LinhaSELECT = QStringLiteral("SELECT CODIGO, DESCRICAO, CIDADE FROM T_BENCH_PICKER");
    picker.CampoBUSCA = QStringLiteral("DESCRICAO");
    picker.LinhaORDEM = QStringLiteral(" ORDER BY CODIGO");
    picker.CriaCampos(QStringLiteral("CODIGO"), ftInteger, QStringLiteral("CODIGO"), 0);
    picker.CriaCampos(QStringLiteral("DESCRICAO"), ftString, QStringLiteral("DESCRICAO"), 60);
    picker.CriaCampos(QStringLiteral("CIDADE"), ftString, QStringLiteral("CIDADE"), 30);
    picker.CriaDataSet();
    picker.CriaIndice(QStringLiteral("CODIGO"));
    picker.show();
    picker.edtSeleciona->setText(QStringLiteral("REG"));
    const QString comando = QStringLiteral("SELECT CODIGO, DESCRICAO, CIDADE FROM T_BENCH_PICKER "
                                           "WHERE DESCRICAO LIKE 'REG%' ORDER BY CODIGO");

    std::vector<double> retorna, busca;
    int lidas = 0;
    QElapsedTimer t;
    for (int r = 0; r < rodadas; ++r) {
        TClientDataSet *cds = nullptr;
        t.start();
        if (!dm.RetornaDataset(cds, comando)) {
            out << "RetornaDataset: " << dm.GetMensagemErro() << "\n";
            return 1;
        }
        retorna.push_back(t.nsecsElapsed() / 1e6);
        std::unique_ptr<TClientDataSet> dados(cds);

        t.start();
        picker.SpdBuscaCliClick();
        busca.push_back(t.nsecsElapsed() / 1e6);
        lidas = picker.cdsConsRegistro.RecordCount();
    }
    const double rd = Mediana(retorna), bs = Mediana(busca);
    out << "rows " << lidas << "; RetornaDataset " << QString::number(rd, 'f', 1)
        << " ms; picker search " << QString::number(bs, 'f', 1) << " ms (ratio "
        << QString::number(bs / rd, 'f', 2) << "); medians of " << rodadas << "\n";
    picker.FinalizaSelecao();
    Aplicacao = nullptr;
    return 0;
}
