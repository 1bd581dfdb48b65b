// The record lookup control on 50,000 rows of a key and a description,
// against the connection module's RetornaDataset of the same statement, in
// the same run: loading the rows into the control (through the server's
// "dspEditSelRegistro", then into its in-memory copy), and opening the
// finder on them (the finder's fields, columns and rows, and showing it).
// The server runs in-process over loopback with the filters of its
// settings. Prints medians and the ratios (control / RetornaDataset). Run a
// Release build by hand:
//   bench_edit_sel_registro [rows] [rounds]
#include "ESqliteError.h"
#include "EditSelRegistro.h"
#include "Exception.h"
#include "FindRegistro.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "UVariaveis.h"
#include "udmConexao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

const char *const kConsulta = "select CODIGO, DESCRICAO from T_BENCH_BUSCA order by CODIGO";

bool PreparaTabela(const QString &arquivo, int linhas)
{
    try {
        TSqliteDatabase db;
        db.Open(arquivo);
        db.ExecuteScript(QStringLiteral("CREATE TABLE T_BENCH_BUSCA (CODIGO NUMBER(9) NOT NULL, "
                                        "DESCRICAO VARCHAR2(60), CONSTRAINT PK_T_BENCH_BUSCA "
                                        "PRIMARY KEY (CODIGO));"));
        db.ExecuteNative(QStringLiteral("BEGIN"));
        for (int i = 1; i <= linhas; ++i)
            db.ExecuteNative(QStringLiteral("INSERT INTO T_BENCH_BUSCA VALUES (?, ?)"),
                             {i, QStringLiteral("REGISTRO DE CONSULTA NUMERO %1").arg(i)});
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
    const double rd = Mediana(retorna), cg = Mediana(carga), fd = Mediana(finder);
    out << "rows " << lidas << "; RetornaDataset " << QString::number(rd, 'f', 1)
        << " ms; control load " << QString::number(cg, 'f', 1) << " ms (ratio "
        << QString::number(cg / rd, 'f', 2) << "); finder open " << QString::number(fd, 'f', 1)
        << " ms (ratio " << QString::number(fd / rd, 'f', 2) << "); medians of " << rodadas << "\n";
    TecnologiaPadrao.clear();
    ProviderConexaoPadrao = nullptr;
    Aplicacao = nullptr;
    return 0;
}
