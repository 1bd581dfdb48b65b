/*
 * Lays out and paints a grid's active view as printed pages. Medidas turns a page layout into a
 * body rectangle, a scale factor and rows per page; Paginas uses it to cut a table view's shown
 * rows into pages, or makes a single page for a chart or for no view. DesenhaPagina paints one
 * page's header, footer, title and rows in points, and Desenha loops the pages onto a printer
 * scaled from points to device pixels. Visualiza expands fully folded groups around the preview
 * and hands the report to an installed previewer or a preview dialog.
 */
#include "TLinkRelatorioGrade.h"

#include "TDataSet.h"
#include "TField.h"
#include "TcxGrid.h"
#include "TcxGridDBChartView.h"
#include "TcxGridDBColumn.h"
#include "TcxGridDBTableView.h"

#include <QAbstractItemModel>
#include <QChartView>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace
{

// 72 points per inch over 25.4 millimetres per inch, about 2.835 points per millimetre.
constexpr double kPontosPorMm = 72.0 / 25.4;
// A screen pixel of a column's width (96 per inch) in points.
constexpr double kPontosPorPixel = 0.75;
// Font size in points and the heights of header and grid lines, all before the grid's scale factor
// is applied.
constexpr double kFonte = 8.0;
constexpr double kLinhaCabecalho = 11.0;
constexpr double kLinhaGrade = 12.0;
// The header starts this far below the paper's top edge; the footer's
// last line ends as far above the bottom edge.
constexpr double kMargemCabecalhoMm = 5.0;
constexpr double kMargemInferiorMm = 15.0;
constexpr double kMargemLateralMm = 10.0;

TLinkRelatorioGrade::TVisualizador &Visualizador()
{
    // A function-local static, so one previewer is shared by every link and built on first use.
    static TLinkRelatorioGrade::TVisualizador v;
    return v;
}

QList<TcxGridDBColumn *> ColunasVisiveis(const TcxGridDBTableView *v)
{
    QList<TcxGridDBColumn *> r;
    for (int i = 0; i < v->ColumnCount(); ++i)
        if (v->Columns(i)->Visible())
            r << v->Columns(i);
    return r;
}

QString TituloColuna(const TcxGridDBTableView *v, const TcxGridDBColumn *c)
{
    // An explicit caption wins, then the field's display label, then the bare field name when the
    // dataset or the field is missing.
    if (!c->Caption().isEmpty())
        return c->Caption();
    const TField *f = v->DataSet() ? v->DataSet()->FindField(c->FieldName()) : nullptr;
    return f ? f->DisplayLabel() : c->FieldName();
}

// A group heading's text: the first text of its shown row.
QString TextoGrupo(const TcxGridDBTableView *v, int linha)
{
    const QAbstractItemModel *m = v->Table()->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString t = m->index(linha, c).data().toString();
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// Every occurrence of the page field in each line is replaced; lines without it are kept
// unchanged.
QStringList ComPagina(const QStringList &linhas, int pagina)
{
    QStringList r;
    for (const QString &l : linhas)
        r << QString(l).replace(TLinkRelatorioGrade::CampoPagina(), QString::number(pagina));
    return r;
}

} // namespace

struct TLinkRelatorioGrade::TMedidas {
    QRectF papel;               // the whole sheet, in points
    QRectF corpo;               // where the grid goes
    double fator = 1;           // the grid's scale
    double linha = kLinhaGrade; // a grid row's height, scaled
    double titulo = 0;          // the title's height on the first page
    int linhasPorPagina = 1;
};

TLinkRelatorioGrade::TLinkRelatorioGrade(TcxGrid *componente, QObject *parent)
    : QObject(parent), m_grade(componente)
{
}

QString TLinkRelatorioGrade::CampoPagina()
{
    return QStringLiteral("[Página #]");
}

TLinkRelatorioGrade::TMedidas TLinkRelatorioGrade::Medidas(const QPageLayout &layout) const
{
    TMedidas m;
    // The sheet starts at 0,0 in points, matching the painter that Desenha sets up.
    m.papel = QRectF(QPointF(0, 0), layout.fullRectPoints().size());
    const double lateral = kMargemLateralMm * kPontosPorMm;
    // MargemSuperior is in thousandths of a millimetre: the default 25000 gives 25 mm, about 70.9
    // points.
    const double topo = MargemSuperior / 1000.0 * kPontosPorMm;
    const double base = m.papel.height() - kMargemInferiorMm * kPontosPorMm;
    // Clamped at zero, so a top margin that passes the bottom margin leaves an empty body rather
    // than a negative height.
    m.corpo = QRectF(lateral, topo, m.papel.width() - 2 * lateral, std::max(0.0, base - topo));

    const auto *tabela =
        m_grade ? qobject_cast<TcxGridDBTableView *>(m_grade->ActiveView()) : nullptr;
    if (tabela) {
        double largura = 0;
        for (const TcxGridDBColumn *c : ColunasVisiveis(tabela))
            largura += c->Width() * kPontosPorPixel;
        // Only shrinks. Example: columns of 1000 pixels are 750 points; on an A4 body about 538
        // points wide the factor becomes about 0.72, while a narrower grid keeps 1.
        if (Escala == erAjustaPagina && largura > m.corpo.width())
            m.fator = m.corpo.width() / largura;
        m.linha = kLinhaGrade * m.fator;
        // Rows per page subtract the repeated column header and the title. Example: an A4 body
        // about 728 points high at factor 1 with a title fits floor((728 - 12 - 11) / 12) = 58
        // rows; at least one row is always allowed.
        m.titulo = Titulo.isEmpty() ? 0 : kLinhaCabecalho;
        // The column header row repeats on every page.
        m.linhasPorPagina =
            std::max(1, int(std::floor((m.corpo.height() - m.linha - m.titulo) / m.linha)));
    }
    return m;
}

QList<TLinkRelatorioGrade::TPagina> TLinkRelatorioGrade::Paginas(const QPageLayout &layout) const
{
    QList<TPagina> r;
    // Each page gets its own copy of the right-side header and footer lines with its number filled
    // in; the left and centre headers are drawn straight from the link.
    auto nova = [&](int numero) {
        TPagina p;
        p.Numero = numero;
        p.CabecalhoDireita = ComPagina(CabecalhoDireita, numero);
        p.RodapeDireita = ComPagina(RodapeDireita, numero);
        return p;
    };
    const auto *tabela =
        m_grade ? qobject_cast<TcxGridDBTableView *>(m_grade->ActiveView()) : nullptr;
    if (!tabela) {
        TPagina p = nova(1);
        // Without a table view there is exactly one page, marked as a chart only when the active
        // view is one.
        p.Grafico = m_grade && qobject_cast<TcxGridDBChartView *>(m_grade->ActiveView());
        r << p;
        return r;
    }
    const TMedidas m = Medidas(layout);
    const int total = tabela->ShownRowCount();
    int linha = 0;
    // A do-while, so an empty table still yields one page with rows 0 to -1, which paints no rows.
    do {
        TPagina p = nova(int(r.size()) + 1);
        // The first page gives one row's room to the title.
        const int cabem =
            r.isEmpty() ? m.linhasPorPagina
                        : std::max(1, int(std::floor((m.corpo.height() - m.linha) / m.linha)));
        // Later pages drop only the column header row. Example: 130 rows at 58 and then 59 per
        // page give rows 0-57, 58-116 and 117-129.
        p.PrimeiraLinha = linha;
        // Clamped to the last shown row so the final page holds only what is left.
        p.UltimaLinha = std::min(total, linha + cabem) - 1;
        linha = p.UltimaLinha + 1;
        r << p;
    } while (linha < total);
    return r;
}

void TLinkRelatorioGrade::DesenhaPagina(QPainter &painter, const QPageLayout &layout,
                                        const TPagina &pagina) const
{
    // The measures are recomputed from the same layout on every page, so the painting agrees with
    // the cut made by Paginas.
    const TMedidas m = Medidas(layout);
    QFont fonte = painter.font();
    fonte.setPointSizeF(kFonte);
    painter.setFont(fonte);
    painter.setPen(Qt::black);

    // Header: three parts side by side, each line below the last.
    const double lateral = m.corpo.left();
    const double largura = m.corpo.width();
    // The header starts 5 mm, about 14.2 points, down the sheet; its three parts share the same
    // width and differ only in alignment.
    const double topo = kMargemCabecalhoMm * kPontosPorMm;
    auto parte = [&](const QStringList &linhas, Qt::Alignment alinhamento, double y0) {
        for (int i = 0; i < linhas.size(); ++i)
            painter.drawText(QRectF(lateral, y0 + i * kLinhaCabecalho, largura, kLinhaCabecalho),
                             alinhamento | Qt::AlignVCenter, linhas.at(i));
    };
    parte(CabecalhoEsquerda, Qt::AlignLeft, topo);
    parte(CabecalhoCentro, Qt::AlignHCenter, topo);
    parte(pagina.CabecalhoDireita, Qt::AlignRight, topo);
    // The footer is placed bottom-up. Example: two lines on an 841.9-point sheet start at 841.9 -
    // 14.2 - 22 = 805.7 points.
    const double rodape = m.papel.height() - kMargemCabecalhoMm * kPontosPorMm -
                          pagina.RodapeDireita.size() * kLinhaCabecalho;
    parte(pagina.RodapeDireita, Qt::AlignRight, rodape);

    double y = m.corpo.top();
    if (pagina.Numero == 1 && !Titulo.isEmpty()) {
        painter.drawText(QRectF(lateral, y, largura, kLinhaCabecalho), Qt::AlignCenter, Titulo);
        // The title's height comes from Medidas, the same room that Paginas reserved for it on the
        // first page.
        y += m.titulo;
    }
    if (!m_grade)
        return;

    if (pagina.Grafico) {
        auto *grafico = qobject_cast<TcxGridDBChartView *>(m_grade->ActiveView());
        // The chart is captured from its on-screen widget, so it prints at that widget's current
        // size and look.
        const QPixmap imagem = grafico->ChartView()->grab();
        QSizeF tamanho = QSizeF(imagem.size()) * kPontosPorPixel;
        // Fitting keeps the aspect ratio and can also enlarge a small chart, whereas the table is
        // only ever shrunk.
        if (Escala == erAjustaPagina)
            tamanho.scale(QSizeF(largura, m.corpo.bottom() - y), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(QPointF(lateral, y), tamanho), imagem, QRectF(imagem.rect()));
        return;
    }

    const auto *tabela = qobject_cast<TcxGridDBTableView *>(m_grade->ActiveView());
    if (!tabela)
        return;
    QFont fonteGrade = fonte;
    // Grid text shrinks by the same factor as column widths and row heights, so it keeps to its
    // cells.
    fonteGrade.setPointSizeF(kFonte * m.fator);
    painter.setFont(fonteGrade);
    const QList<TcxGridDBColumn *> colunas = ColunasVisiveis(tabela);
    auto linhaDeTextos = [&](const std::function<QString(const TcxGridDBColumn *)> &texto,
                             bool negrito) {
        QFont f = fonteGrade;
        f.setBold(negrito);
        painter.setFont(f);
        double x = lateral;
        for (const TcxGridDBColumn *c : colunas) {
            // Each cell keeps 1 point of padding on either side, and x advances by the full scaled
            // width so the columns line up with the header.
            const double w = c->Width() * kPontosPorPixel * m.fator;
            painter.drawText(QRectF(x + 1, y, std::max(0.0, w - 2), m.linha),
                             Qt::AlignLeft | Qt::AlignVCenter, texto(c));
            x += w;
        }
        y += m.linha;
    };
    // The column header row is drawn first on every page, in bold.
    linhaDeTextos([&](const TcxGridDBColumn *c) { return TituloColuna(tabela, c); }, true);
    for (int l = pagina.PrimeiraLinha; l <= pagina.UltimaLinha; ++l) {
        // A group row prints as one bold line across the body with its first non-empty text, and
        // takes one row's height like any other row.
        if (tabela->GroupLevel(l) >= 0) {
            QFont f = fonteGrade;
            f.setBold(true);
            painter.setFont(f);
            painter.drawText(QRectF(lateral + 1, y, largura, m.linha),
                             Qt::AlignLeft | Qt::AlignVCenter, TextoGrupo(tabela, l));
            y += m.linha;
            continue;
        }
        linhaDeTextos([&](const TcxGridDBColumn *c) { return tabela->ShownText(l, c); }, false);
    }
}

void TLinkRelatorioGrade::Desenha(QPrinter *printer) const
{
    // Full-page mode puts the painter's origin at the paper's corner, so every margin comes from
    // this code.
    printer->setFullPage(true);
    const QPageLayout layout = printer->pageLayout();
    QPainter painter(printer);
    // Scales points to device pixels. Example: a 1200 dpi printer gives a factor of about 16.7.
    const double escala = printer->resolution() / 72.0;
    painter.scale(escala, escala);
    bool primeira = true;
    for (const TPagina &p : Paginas(layout)) {
        if (!primeira)
            printer->newPage();
        primeira = false;
        DesenhaPagina(painter, layout, p);
    }
}

void TLinkRelatorioGrade::Visualiza()
{
    // The report is of the whole grid, as its export is: groups folded on
    // screen are printed open, and the screen is left folded as it was.
    auto *tabela = m_grade ? qobject_cast<TcxGridDBTableView *>(m_grade->ActiveView()) : nullptr;
    // Only a fully collapsed view is expanded; a partly folded one prints as it stands.
    const bool dobrada = tabela && tabela->FullyCollapsed();
    if (dobrada)
        tabela->FullExpand();
    // The guard refolds the view after whichever preview path runs, even when that path leaves by
    // an exception.
    const auto redobra = qScopeGuard([&] {
        if (dobrada && tabela)
            tabela->FullCollapse();
    });
    // An installed previewer replaces the dialog entirely.
    if (Visualizador()) {
        Visualizador()(*this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialogo(&printer, m_grade ? m_grade->window() : nullptr);
    // The dialog asks for painting whenever its preview must be redrawn, for example after a page
    // setup change.
    connect(&dialogo, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) { Desenha(p); });
    dialogo.exec();
}

TLinkRelatorioGrade::TVisualizador TLinkRelatorioGrade::SetVisualizador(TVisualizador visualizador)
{
    // The old previewer is moved out before installing the new one, so a caller can put it back
    // later.
    TVisualizador anterior = std::move(Visualizador());
    Visualizador() = std::move(visualizador);
    return anterior;
}
