// The report text export of 100,000 rows of 10 fields through
// GeraTextoRelatorios, against writing the same texts with QFile directly
// (each field's text without ";", ";" after it, CR LF, Windows-1252), in the
// same run. The export needs the general modules, so the server runs
// in-process over loopback. Prints medians and the ratio (export / QFile).
// Run a Release build by hand:
//   bench_texto_relatorios [rows] [rounds]
#include "Cp1252.h"
#include "Exception.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TOmbrilServer.h"
#include "TServerOptions.h"
#include "TSqliteDatabase.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace
{

// Ten fields per row: Preenche makes the even-numbered ones strings of size 30 and the
// odd-numbered ones integers, and both the direct writer and the export's column list walk all of
// them.
constexpr int kCampos = 10;

// Takes the samples by value, so sorting leaves the caller's vector as it was, and returns the
// element at size/2: for four sorted samples {1, 2, 3, 4} that is 3. It needs at least one sample;
// main calls it only after every round has finished, and there is always at least one round.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Preenche(TClientDataSet &dados, int linhas)
{
    for (int c = 0; c < kCampos; ++c)
        dados.FieldDefs().Add(QStringLiteral("CAMPO%1").arg(c), c % 2 ? ftInteger : ftString,
                              c % 2 ? 0 : 30);
    dados.CreateDataSet();
    for (int i = 0; i < linhas; ++i) {
        dados.Append();
        for (int c = 0; c < kCampos; ++c) {
            TField *f = dados.Fields(c);
            // Row 3 gets integer fields 3*10+1 = 31, 33 and so on, and string fields such as
            // "Descrição 3;0", whose ';' and non-ASCII letter exercise the removal of ';' and the
            // Windows-1252 encoding.
            if (c % 2)
                f->SetAsInteger(i * kCampos + c);
            else
                f->SetAsString(QStringLiteral("Descrição %1;%2").arg(i).arg(c));
        }
        dados.Post();
    }
}

// The same lines written straight from the dataset's fields.
bool EscreveDireto(TClientDataSet &dados, const QString &nome)
{
    QFile arquivo(nome);
    // Truncate makes every round overwrite the previous round's file; the QFile closes it when it
    // leaves scope.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The header line is every field name, each followed by ';' (the last one too), then CR LF.
    QByteArray linha;
    for (int c = 0; c < kCampos; ++c) {
        AcrescentaCp1252(linha, dados.Fields(c)->FieldName());
        linha += ';';
    }
    linha += "\r\n";
    arquivo.write(linha);
    for (dados.First(); !dados.Eof(); dados.Next()) {
        linha.clear();
        for (int c = 0; c < kCampos; ++c) {
            // Removing ';' keeps a field from splitting into two columns: "Descrição 3;0" is
            // written as "Descrição 30".
            AcrescentaCp1252(linha, dados.Fields(c)->AsString().remove(u';'));
            linha += ';';
        }
        linha += "\r\n";
        arquivo.write(linha);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the GUI application starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    // A non-numeric row count converts to 0, which leaves files with only the header line; the
    // round count is clamped to at least 1.
    const int linhas = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int rodadas = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    TServerOptions options = TServerOptions::FromSettings();
    options.DatabaseFile = dir.filePath(QStringLiteral("bench.db"));
    // Port 0, together with the server.Port() read-back below, lets the session connect to
    // whatever port the server ends up on.
    options.Port = 0;
    TOmbrilServer server(options);
    QString error;
    if (!server.Start(&error)) {
        out << "server: " << error << "\n";
        return 1;
    }
    TAplicacao sessao;
    // The global points at a stack object; it is cleared before main returns, so it never outlives
    // the session.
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
    // The information at the end of each export is answered at once.
    const TMessageDialogService::ScopedResponder responde(
        [](const TMessageDialog &) { return TModalResult(mrOk); });
    int rc = 0;
    {
        // These live in an inner block, so they are destroyed while Aplicacao still points at the
        // session.
        TdmGeral geral;
        TdmFuncoesGerais funcoes;
        TClientDataSet dados;
        Preenche(dados, linhas);
        // The chosen columns are every field name in single quotes, comma-joined:
        // 'CAMPO0','CAMPO1',...,'CAMPO9'.
        QStringList escolha;
        for (int c = 0; c < kCampos; ++c)
            escolha << QStringLiteral("'CAMPO%1'").arg(c);
        funcoes.CamposTabelaMaster = escolha.join(u',');
        funcoes.CaminhoeNomeArquivo = dir.filePath(QStringLiteral("export.txt"));
        const QString direto = dir.filePath(QStringLiteral("direto.txt"));

        std::vector<double> exporta, escreve;
        QElapsedTimer t;
        // Each round times the export and then the direct write, one right after the other.
        for (int r = 0; r < rodadas; ++r) {
            t.start();
            funcoes.GeraTextoRelatorios(&dados, false);
            exporta.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            if (!EscreveDireto(dados, direto)) {
                out << "could not write " << direto << "\n";
                rc = 1;
                break;
            }
            escreve.push_back(t.nsecsElapsed() / 1e6);
        }
        if (rc == 0) {
            // Only the last round's two files are compared, and the process exits with 1 when
            // their bytes differ, so the run also checks that the export writes exactly the direct
            // format.
            QFile a(funcoes.CaminhoeNomeArquivo), b(direto);
            a.open(QIODevice::ReadOnly);
            b.open(QIODevice::ReadOnly);
            const bool iguais = a.readAll() == b.readAll();
            const double ex = Mediana(exporta), es = Mediana(escreve);
            // A ratio above 1 means the export took longer than the direct write.
            out << "rows " << linhas << " x " << kCampos << " fields; GeraTextoRelatorios "
                << QString::number(ex, 'f', 1) << " ms; QFile directly "
                << QString::number(es, 'f', 1) << " ms (ratio " << QString::number(ex / es, 'f', 2)
                << "); same bytes: " << (iguais ? "yes" : "NO") << "; medians of " << rodadas
                << "\n";
            rc = iguais ? 0 : 1;
        }
    }
    Aplicacao = nullptr;
    return rc;
}
