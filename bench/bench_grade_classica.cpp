// Text export speed of the classic grid: ExportToTxt over 100,000 records of
// ten columns, against a plain loop that walks the same dataset and writes
// the same bytes straight to a QFile (the same value clean-up and encoding,
// no grid). Prints both times, their ratio and whether the two files are
// equal; best of several runs. Run a Release build.

#include "BuscaDirExp.h"
#include "Cp1252.h"
#include "DBGridTrevask.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TextoExportacao.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace
{

constexpr int kRows = 100000;
constexpr int kRuns = 5;

void Preenche(TDataSet &ds)
{
    auto &d = ds.FieldDefs();
    d.Add(QStringLiteral("EMPRESA"), ftInteger);
    d.Add(QStringLiteral("REVENDA"), ftInteger);
    d.Add(QStringLiteral("NUMERO_NOTA"), ftInteger);
    d.Add(QStringLiteral("SERIE"), ftString, 3);
    d.Add(QStringLiteral("EMISSAO"), ftDate);
    d.Add(QStringLiteral("CLIENTE"), ftString, 40);
    d.Add(QStringLiteral("CIDADE"), ftString, 30);
    d.Add(QStringLiteral("VALOR"), ftFloat);
    d.Add(QStringLiteral("OBSERVACAO"), ftString, 60);
    d.Add(QStringLiteral("SITUACAO"), ftString, 1);
    ds.CreateDataSet();
    const QDate base(2026, 1, 2);
    for (int i = 0; i < kRows; ++i) {
        ds.Append();
        ds.Fields(0)->SetValue(1 + i % 3);
        ds.Fields(1)->SetValue(1 + i % 5);
        ds.Fields(2)->SetValue(100000 + i);
        ds.Fields(3)->SetValue(QStringLiteral("1"));
        ds.Fields(4)->SetValue(base.addDays(i % 365));
        ds.Fields(5)->SetValue(QStringLiteral("Cliente Conceição %1").arg(i % 977));
        ds.Fields(6)->SetValue(i % 2 ? QStringLiteral("São Paulo") : QStringLiteral("Maringá"));
        ds.Fields(7)->SetValue(1234.5 + i % 1000);
        // One value in fifty holds a separator and a line break.
        ds.Fields(8)->SetValue(i % 50 ? QStringLiteral("Entrega na oficina")
                                      : QStringLiteral("Entrega; ver\r\nanexo"));
        ds.Fields(9)->SetValue(i % 7 ? QStringLiteral("N") : QStringLiteral("C"));
        ds.Post();
    }
    ds.MergeChangeLog();
}

// The plain loop: titles, then each record's values, cleaned and encoded
// as the grid writes them.
void Simples(TDataSet &ds, const QString &nome)
{
    QFile f(nome);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray bloco;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        if (i > 0)
            bloco += ';';
        AcrescentaCp1252(bloco, ds.Fields(i)->FieldName());
    }
    bloco += "\r\n";
    // The grid's data source is on this dataset too: the walk must not
    // repaint it at every record.
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            if (i > 0)
                bloco += ';';
            TField *c = ds.Fields(i);
            if (!c->IsNull())
                AcrescentaCp1252(bloco, ValorTextoExportacao(c->AsString()));
        }
        bloco += "\r\n";
        if (bloco.size() >= (1 << 20)) {
            f.write(bloco);
            bloco.clear();
        }
    }
    f.write(bloco);
    ds.First();
    ds.EnableControls();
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TDataSet ds;
    Preenche(ds);
    TDataSource fonte;
    fonte.SetDataSet(&ds);
    TDBGridTrevask grade;
    grade.GravarEstado = false;
    grade.SetDataSource(&fonte);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("grade.csv"));
    const QString b = dir.filePath(QStringLiteral("simples.csv"));
    // The user: the file dialog gets the name and OK, the message OK.
    TMessageDialogService::SetResponder([](const TMessageDialog &) { return mrOk; });
    QTimer usuario;
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        if (BuscaDirExp && BuscaDirExp->isVisible()) {
            BuscaDirExp->edtArquivo->setText(a);
            BuscaDirExp->BitBtn1->click();
        }
    });
    usuario.start(0);

    const auto [tGrade, tSimples] = Melhores([&] { grade.ExportToTxt(); }, [&] { Simples(ds, b); });
    QFile fa(a), fb(b);
    fa.open(QIODevice::ReadOnly);
    fb.open(QIODevice::ReadOnly);
    const bool iguais = fa.readAll() == fb.readAll();
    std::printf("ExportToTxt  %8.1f ms  (%d records x 10 columns, %lld bytes)\n", tGrade, kRows,
                qlonglong(fa.size()));
    std::printf("plain QFile  %8.1f ms  (%lld bytes)\n", tSimples, qlonglong(fb.size()));
    std::printf("ratio        %8.2fx\n", tGrade / tSimples);
    std::printf("same bytes   %s\n", iguais ? "yes" : "no");
    return iguais ? 0 : 1;
}
