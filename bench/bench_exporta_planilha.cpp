// Spreadsheet export speed: a grid of 50,000 rows and ten columns (numbers,
// texts, dates) written to .xlsx by ExportaGridExcel, compared with the same
// cells written by libxlsxwriter directly from prepared values. Prints both
// times and the ratio (export / direct); best of several runs. Run a
// Release build.

#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TcxGrid.h"
#include "TcxGridDBTableView.h"
#include "TcxGridLevel.h"
#include "udmFuncoesGerais.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace
{

constexpr int kRows = 50000;
constexpr int kCols = 10;
constexpr int kRuns = 3;

// Columns 0, 3, 6, 9 integers; 1, 4, 7 texts; 2, 5 doubles; 8 dates.
TFieldType Tipo(int col)
{
    if (col == 8)
        return ftDate;
    if (col % 3 == 0)
        return ftInteger;
    return col % 3 == 1 ? ftString : ftFloat;
}

QVariant Valor(int row, int col)
{
    switch (Tipo(col)) {
    case ftInteger:
        return row * 10 + col;
    case ftFloat:
        return row * 1.25 + col;
    case ftDate:
        return QDate(2024, 1, 1).addDays(row % 365);
    default:
        return QStringLiteral("CLIENTE %1 REVENDA %2").arg(row).arg(col);
    }
}

double Melhor(const std::function<void()> &f)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    TDataSet ds;
    for (int c = 0; c < kCols; ++c)
        ds.FieldDefs().Add(QStringLiteral("C%1").arg(c), Tipo(c), 40);
    ds.CreateDataSet();
    ds.DisableControls();
    for (int r = 0; r < kRows; ++r) {
        ds.Append();
        for (int c = 0; c < kCols; ++c)
            ds.Fields(c)->SetValue(Valor(r, c));
        ds.Post();
    }
    ds.MergeChangeLog();
    ds.First();
    ds.EnableControls();
    TDataSource fonte;
    fonte.SetDataSet(&ds);
    TcxGrid grade;
    auto *visao = grade.CreateView<TcxGridDBTableView>(QStringLiteral("tv"));
    visao->SetDataSource(&fonte);
    visao->CreateAllItems();
    grade.Levels()->Add(QStringLiteral("nv"))->SetGridView(visao);

    // The direct writer gets its values ready-made: texts in UTF-8,
    // numbers as doubles, dates as broken-down dates.
    struct Celula {
        TFieldType tipo;
        double numero;
        QByteArray texto;
        lxw_datetime data;
    };
    std::vector<Celula> celulas;
    celulas.reserve(size_t(kRows) * kCols);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const QVariant v = Valor(r, c);
            Celula x{Tipo(c), 0, {}, {}};
            if (x.tipo == ftString)
                x.texto = v.toString().toUtf8();
            else if (x.tipo == ftDate)
                x.data = {v.toDate().year(), v.toDate().month(), v.toDate().day(), 0, 0, 0};
            else
                x.numero = v.toDouble();
            celulas.push_back(x);
        }

    const QString viaGrade = dir.filePath(QStringLiteral("grade.xlsx"));
    const QString direto = dir.filePath(QStringLiteral("direto.xlsx"));
    const double tGrade =
        Melhor([&] { TdmFuncoesGerais::ExportaGridExcel(viaGrade, &grade, false); });
    const double tDireto = Melhor([&] {
        lxw_workbook *livro = workbook_new(QFile::encodeName(direto).constData());
        lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
        lxw_format *negrito = workbook_add_format(livro);
        format_set_bold(negrito);
        lxw_format *data = workbook_add_format(livro);
        format_set_num_format(data, "dd/mm/yyyy");
        for (int c = 0; c < kCols; ++c)
            worksheet_write_string(folha, 0, lxw_col_t(c),
                                   QByteArray("C" + QByteArray::number(c)).constData(), negrito);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                Celula &x = celulas[size_t(r) * kCols + size_t(c)];
                if (x.tipo == ftString)
                    worksheet_write_string(folha, lxw_row_t(r + 1), lxw_col_t(c),
                                           x.texto.constData(), nullptr);
                else if (x.tipo == ftDate)
                    worksheet_write_datetime(folha, lxw_row_t(r + 1), lxw_col_t(c), &x.data, data);
                else
                    worksheet_write_number(folha, lxw_row_t(r + 1), lxw_col_t(c), x.numero,
                                           nullptr);
            }
        workbook_close(livro);
    });
    std::printf("export %d x %d to xlsx: ExportaGridExcel %.1f ms, libxlsxwriter directly %.1f ms, "
                "ratio %.2f\n",
                kRows, kCols, tGrade, tDireto, tGrade / tDireto);
    std::printf("file sizes: %lld and %lld bytes\n", qlonglong(QFile(viaGrade).size()),
                qlonglong(QFile(direto).size()));
    return 0;
}
