// The record picker's search on 50,000 rows, against the connection
// module's RetornaDataset of the same statement, in the same run: the
// picker runs the statement through the connection module's cdsAux and
// copies the result rows into its grid's rows. The server runs in-process
// over loopback with the filters of its settings. Prints medians and the
// ratio (picker / RetornaDataset). Run a Release build by hand:
//   bench_busca_um_registro [rows] [rounds]
#include "BenchSessao.h"
#include "BuscaUmRegistro.h"
#include "udmConexao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? QByteArray(argv[1]).toInt() : 50000;
    const int rodadas = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;
    QTextStream out(stdout);

    bench::TBenchSessao ambiente([&](const QString &arquivo) {
        return bench::PreparaTabela(
            arquivo,
            QStringLiteral("CREATE TABLE T_BENCH_PICKER (CODIGO NUMBER(9) NOT NULL, "
                           "DESCRICAO VARCHAR2(60), CIDADE VARCHAR2(30), "
                           "CONSTRAINT PK_T_BENCH_PICKER PRIMARY KEY (CODIGO));"),
            QStringLiteral("INSERT INTO T_BENCH_PICKER VALUES (?, ?, ?)"), linhas,
            [](int i) -> QVariantList {
                return {i, QStringLiteral("REGISTRO DE CONSULTA NUMERO %1").arg(i),
                        QStringLiteral("PORTO ALEGRE")};
            });
    });
    if (!ambiente.Erro().isEmpty()) {
        out << ambiente.Erro() << "\n";
        return 1;
    }
    TdmConexao &dm = *ambiente.Dm;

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
    const double rd = bench::Mediana(retorna), bs = bench::Mediana(busca);
    out << "rows " << lidas << "; RetornaDataset " << QString::number(rd, 'f', 1)
        << " ms; picker search " << QString::number(bs, 'f', 1) << " ms (ratio "
        << QString::number(bs / rd, 'f', 2) << "); medians of " << rodadas << "\n";
    picker.FinalizaSelecao();
    return 0;
}
