// Grid speed: paging through 100,000 rows of ten columns and filtering them
// with the find panel, each compared with a QTableView over a
// QStandardItemModel holding the same texts (filtered by a
// QSortFilterProxyModel). Paging asks every cell of each page of 40 rows
// for its text, as a view painting the page does. Prints the times and the
// ratios (grid / reference); best of several runs. Run a Release build.

#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TcxGridDBTableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace
{

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr int kPage = 40;
constexpr int kRuns = 5;

QString Texto(int row, int col)
{
    return col % 2 == 0 ? QString::number(row * 10 + col)
                        : QStringLiteral("CLIENTE %1 REVENDA %2").arg(row).arg(col);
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

// Reads every cell of every page, as painting each page would.
qint64 Pagina(QAbstractItemModel *m)
{
    qint64 total = 0;
    const int rows = m->rowCount();
    for (int first = 0; first < rows; first += kPage)
        for (int r = first; r < std::min(rows, first + kPage); ++r)
            for (int c = 0; c < kCols; ++c)
                total += m->data(m->index(r, c)).toString().size();
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TDataSet ds;
    for (int c = 0; c < kCols; ++c)
        ds.FieldDefs().Add(QStringLiteral("C%1").arg(c), c % 2 == 0 ? ftInteger : ftString, 40);
    ds.CreateDataSet();
    ds.DisableControls();
    for (int r = 0; r < kRows; ++r) {
        ds.Append();
        for (int c = 0; c < kCols; ++c)
            ds.Fields(c)->SetValue(c % 2 == 0 ? QVariant(r * 10 + c) : QVariant(Texto(r, c)));
        ds.Post();
    }
    ds.MergeChangeLog();
    ds.EnableControls();
    TDataSource fonte;
    fonte.SetDataSet(&ds);
    TcxGridDBTableView grade;
    grade.SetDataSource(&fonte);
    grade.CreateAllItems();

    QStandardItemModel referencia(kRows, kCols);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            referencia.setItem(r, c, new QStandardItem(Texto(r, c)));
    QSortFilterProxyModel filtro;
    filtro.setSourceModel(&referencia);
    filtro.setFilterKeyColumn(-1);
    filtro.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView tabela;
    tabela.setModel(&filtro);

    const double gPag = Melhor([&] { Pagina(grade.Table()->model()); });
    const double rPag = Melhor([&] { Pagina(tabela.model()); });
    // Incremental find: the text grows one key at a time, then is cleared.
    const QStringList teclas = {"c", "cl", "cliente 99", "cliente 999"};
    const double gBusca = Melhor([&] {
        for (const QString &t : teclas)
            grade.SetFindText(t);
        grade.SetFindText(QString());
    });
    const double rBusca = Melhor([&] {
        for (const QString &t : teclas)
            filtro.setFilterFixedString(t);
        filtro.setFilterFixedString(QString());
    });
    std::printf("paging %d x %d: grid %.1f ms, reference %.1f ms, ratio %.2f\n", kRows, kCols, gPag,
                rPag, gPag / rPag);
    std::printf("find panel (%lld steps): grid %.1f ms, reference %.1f ms, ratio %.2f\n",
                qlonglong(teclas.size() + 1), gBusca, rBusca, gBusca / rBusca);
    return 0;
}
