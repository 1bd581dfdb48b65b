#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <functional>

class QPageLayout;
class QPainter;
class QPrinter;
class TcxGrid;

// How a grid report sizes the grid on the page: at its own size (columns
// past the page's width are cut off), or shrunk so that the grid's width
// fits the page (never enlarged).
enum TEscalaRelatorio { erAjuste, erAjustaPagina };

// The printed report of a grid's active view: a page header in three parts
// (left, centre, right lines), a footer's right part, the top margin that
// leaves room for the header, and the view itself below it, a table view
// split into pages of whole rows under a repeated column header, a chart
// view drawn as one picture. "[Página #]" in the header or footer is
// replaced on each page by that page's number.
//
// Lengths of the page are in thousandths of a millimetre, as the house's
// report settings give them. UI thread only.
class TLinkRelatorioGrade : public QObject
{
    Q_OBJECT
public:
    explicit TLinkRelatorioGrade(TcxGrid *componente, QObject *parent = nullptr);

    TcxGrid *Componente() const { return m_grade; }

    QStringList CabecalhoEsquerda, CabecalhoCentro, CabecalhoDireita;
    QStringList RodapeDireita;
    // From the paper's top edge to the first row of the grid.
    int MargemSuperior = 25000;
    // The report title printed above the grid; empty prints none.
    QString Titulo;
    TEscalaRelatorio Escala = erAjustaPagina;

    // The page-number field.
    static QString CampoPagina();

    // One printed page: its number (from 1), its header's and footer's
    // right lines with the page number filled in, and the shown rows of a
    // table view it holds (first to last, inclusive; none for a chart).
    struct TPagina {
        int Numero = 0;
        QStringList CabecalhoDireita, RodapeDireita;
        int PrimeiraLinha = 0, UltimaLinha = -1;
        bool Grafico = false;
    };
    // The pages of the grid's active view on paper of this layout. An
    // empty table view still makes one page (the header and no rows).
    QList<TPagina> Paginas(const QPageLayout &layout) const;
    // Paints one page onto a painter whose units are points of the page
    // (1/72 inch, origin at the paper's top-left corner).
    void DesenhaPagina(QPainter &painter, const QPageLayout &layout, const TPagina &pagina) const;
    // Every page onto the printer, one printer page each.
    void Desenha(QPrinter *printer) const;

    // Shows the print preview (of every row: folded groups print open): the
    // installed previewer, or the platform's preview dialog.
    void Visualiza();
    using TVisualizador = std::function<void(TLinkRelatorioGrade &)>;
    // Installs a previewer (empty restores the dialog) and answers the one
    // it replaces.
    static TVisualizador SetVisualizador(TVisualizador visualizador);

private:
    struct TMedidas;
    TMedidas Medidas(const QPageLayout &layout) const;

    QPointer<TcxGrid> m_grade;
};
