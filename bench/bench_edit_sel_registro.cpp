// The record lookup control on 50,000 rows of a key and a description,
// against the connection module's RetornaDataset of the same statement, in
// the same run: loading the rows into the control (through the server's
// "dspEditSelRegistro", then into its in-memory copy), and opening the
// finder on them (the finder's fields, columns and rows, and showing it).
// The server runs in-process over loopback with the filters of its
// settings. Prints medians and the ratios (control / RetornaDataset). Run a
// Release build by hand:
//   bench_edit_sel_registro [rows] [rounds]
#include "BenchSessao.h"
#include "EditSelRegistro.h"
#include "FindRegistro.h"
#include "UVariaveis.h"
#include "udmConexao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

const char *const kConsulta = "select CODIGO, DESCRICAO from T_BENCH_BUSCA order by CODIGO";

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

    bench::TBenchSessao ambiente([&](const QString &arquivo) {
        return bench::PreparaTabela(
            arquivo,
            QStringLiteral("CREATE TABLE T_BENCH_BUSCA (CODIGO NUMBER(9) NOT NULL, "
                           "DESCRICAO VARCHAR2(60), CONSTRAINT PK_T_BENCH_BUSCA "
                           "PRIMARY KEY (CODIGO));"),
            QStringLiteral("INSERT INTO T_BENCH_BUSCA VALUES (?, ?)"), linhas,
            [](int i) -> QVariantList {
                return {i, QStringLiteral("REGISTRO DE CONSULTA NUMERO %1").arg(i)};
            });
    });
    if (!ambiente.Erro().isEmpty()) {
        out << ambiente.Erro() << "\n";
        return 1;
    }
    TdmConexao &dm = *ambiente.Dm;
    TecnologiaPadrao = QStringLiteral("DATASNAP");
    ProviderConexaoPadrao = dm.DSProviderdmConexao;
    BancoDadosPadrao = QStringLiteral("ORACLE");

    TEditSelRegistro controle;
    controle.CommandText = QString::fromLatin1(kConsulta);
    controle.SetFieldIndex(QStringLiteral("CODIGO"));
    controle.SetFieldLabel(QStringLiteral("DESCRICAO"));
    controle.Columns().Add(QStringLiteral("Código"), 9, QString(), true);
    controle.Columns().Add(QStringLiteral("Descrição"), 40, QString(), false);
    controle.show();

    // The finder is closed as soon as it is up.
    QTimer fecha;
    QObject::connect(&fecha, &QTimer::timeout, [] {
        if (auto *f = qobject_cast<TfrmFindRegistro *>(QApplication::activeModalWidget()))
            f->reject();
    });
    fecha.start(0);

    std::vector<double> retorna, carga, finder;
    int lidas = 0;
    QElapsedTimer t;
    for (int r = 0; r < rodadas; ++r) {
        TClientDataSet *cds = nullptr;
        t.start();
        if (!dm.RetornaDataset(cds, QString::fromLatin1(kConsulta))) {
            out << "RetornaDataset: " << dm.GetMensagemErro() << "\n";
            return 1;
        }
        retorna.push_back(t.nsecsElapsed() / 1e6);
        std::unique_ptr<TClientDataSet> dados(cds);

        controle.Close();
        t.start();
        // Writing the key runs the change handling, which loads the rows.
        controle.SetText(QString::number(r + 1));
        carga.push_back(t.nsecsElapsed() / 1e6);
        lidas = controle.Registros()->RecordCount();

        t.start();
        controle.Botao()->click();
        finder.push_back(t.nsecsElapsed() / 1e6);
    }
    const double rd = bench::Mediana(retorna), cg = bench::Mediana(carga),
                 fd = bench::Mediana(finder);
    out << "rows " << lidas << "; RetornaDataset " << QString::number(rd, 'f', 1)
        << " ms; control load " << QString::number(cg, 'f', 1) << " ms (ratio "
        << QString::number(cg / rd, 'f', 2) << "); finder open " << QString::number(fd, 'f', 1)
        << " ms (ratio " << QString::number(fd / rd, 'f', 2) << "); medians of " << rodadas << "\n";
    TecnologiaPadrao.clear();
    ProviderConexaoPadrao = nullptr;
    return 0;
}
