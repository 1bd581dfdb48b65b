// Delimited text layout speed: the payroll layout's GeraArquivo over 100,000
// records of its twelve columns, against a plain loop that walks the same
// dataset, joins each record's field texts with ";" and writes the lines
// with QFile (the least any writer of these files must do). Prints both
// times and their ratio; best of several runs. Run a Release build.

#include "ILayoutTXT.h"
#include "TDataSet.h"
#include "TField.h"
#include "udmFuncoesGerais.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace
{

constexpr int kRows = 100000;
constexpr int kRuns = 9;

void Preenche(TDataSet &ds)
{
    auto &d = ds.FieldDefs();
    d.Add(QStringLiteral("USUARIO"), ftInteger);
    d.Add(QStringLiteral("EMPRESA"), ftInteger);
    d.Add(QStringLiteral("REVENDA"), ftInteger);
    d.Add(QStringLiteral("TP_PESSOA"), ftString, 1);
    d.Add(QStringLiteral("COD_PGTO"), ftInteger);
    d.Add(QStringLiteral("COMPETENCIA"), ftInteger);
    d.Add(QStringLiteral("VERBA"), ftInteger);
    d.Add(QStringLiteral("DT_LANCAMENTO"), ftDate);
    d.Add(QStringLiteral("COD_LOTACAO"), ftString, 17);
    d.Add(QStringLiteral("COD_CENTRO_CUSTO"), ftString, 17);
    d.Add(QStringLiteral("CP_REFERENCIA"), ftString, 18);
    d.Add(QStringLiteral("VALOR_COMISSAO"), ftFloat);
    ds.CreateDataSet();
    const QDate base(2026, 1, 31);
    for (int i = 0; i < kRows; ++i) {
        ds.Append();
        ds.Fields(0)->SetValue(1000 + i);
        ds.Fields(1)->SetValue(1 + i % 3);
        ds.Fields(2)->SetValue(1 + i % 5);
        ds.Fields(3)->SetValue(i % 2 ? QStringLiteral("F") : QStringLiteral("J"));
        ds.Fields(4)->SetValue(5);
        ds.Fields(5)->SetValue(202601 + i % 12);
        ds.Fields(6)->SetValue(100 + i % 50);
        ds.Fields(7)->SetValue(base.addDays(i % 365));
        ds.Fields(8)->SetValue(QString::number(i % 900));
        ds.Fields(9)->SetValue(QStringLiteral("Oficina São Paulo"));
        ds.Fields(10)->SetValue(QStringLiteral("Comissão %1").arg(i % 40));
        ds.Fields(11)->SetValue(123.45 + i % 1000);
        ds.Post();
    }
}

// The plain loop: field texts joined, no layout rules.
void Simples(TDataSet &ds, const QString &nome)
{
    QFile f(nome);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::vector<TField *> campos;
    for (int i = 0; i < 12; ++i)
        campos.push_back(ds.Fields(i));
    QString linha;
    ds.First();
    while (!ds.Eof()) {
        linha.clear();
        for (size_t i = 0; i < campos.size(); ++i) {
            if (i > 0)
                linha += u';';
            linha += campos[i]->AsString();
        }
        linha += QStringLiteral("\r\n");
        f.write(linha.toLatin1());
        ds.Next();
    }
}

// Best of each, the two taken in turn so that both see the same machine.
std::pair<double, double> Melhores(const std::function<void()> &a, const std::function<void()> &b)
{
    double melhorA = 1e300, melhorB = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        a();
        melhorA = std::min(melhorA, t.nsecsElapsed() / 1e6);
        t.restart();
        b();
        melhorB = std::min(melhorB, t.nsecsElapsed() / 1e6);
    }
    return {melhorA, melhorB};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TDataSet ds;
    Preenche(ds);
    const auto layout = TdmFuncoesGerais::CriaLayoutTXTPelvaro();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("layout.txt"));
    const QString b = dir.filePath(QStringLiteral("simples.txt"));

    const auto [tLayout, tSimples] =
        Melhores([&] { layout->GeraArquivo(&ds, a); }, [&] { Simples(ds, b); });
    std::printf("GeraArquivo  %8.1f ms  (%d records x 12 columns, %lld bytes)\n", tLayout, kRows,
                qlonglong(QFile(a).size()));
    std::printf("plain QFile  %8.1f ms  (%lld bytes)\n", tSimples, qlonglong(QFile(b).size()));
    std::printf("ratio        %8.2fx\n", tLayout / tSimples);
    return 0;
}
