#pragma once

#include "TClientDataSet.h"
#include "TColumn.h"
#include "TCustomRemoteServer.h"
#include "TSQLConnection.h"
#include "TSQLDataSet.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QHeaderView;
class QPainter;
class QStyleOptionViewItem;
class TDataSetModel;
class TDataSource;
class TField;
class TdmConexaoServerClient;

// A cell of the grid as the user sees it: X is the grid column (0 is the
// indicator, data column i is i + 1), Y the grid row (0 is the title row,
// record n is row n); -1 outside.
struct TGridCoord {
    int X = -1;
    int Y = -1;
};

// The suite's plain data grid over a data source: a tick column for the SEL
// field, ordering by a click on a title, zebra rows, titles the user
// renames, fixed columns chosen with the mouse, an export of the rows to a
// ";"-separated Windows-1252 text file, and each user's columns (order,
// widths, titles, fixed columns) kept per form and grid in GER_USUARIO_GRID,
// through the application server under DataSnap or on a local connection.
//
// The indicator is the vertical header. Fixed data columns are drawn by a
// second view laid over the first columns, sharing the model and the
// selection, so they stay put while the rest scrolls.
//
// Invariants: the column list is the one source of the columns' order,
// titles and widths; the header sections are never reordered, so section i
// is column i. 1 <= FixedCols() <= max(1, column count) once the grid has
// columns.
class TDBGridTrevask : public QTableView
{
    Q_OBJECT
public:
    using TDrawColumnCellEvent =
        std::function<void(QObject *Sender, QPainter &Canvas, const QRect &Rect, int DataCol,
                           TColumn *Column, bool Selecionada)>;

    explicit TDBGridTrevask(QWidget *AOwner = nullptr);
    ~TDBGridTrevask() override;

    // --- data and columns ------------------------------------------------------
    TDataSource *DataSource() const { return m_fonte; }
    void SetDataSource(TDataSource *fonte);
    TDataSet *DataSet() const;

    // Columns added here are the grid's own; without any, the grid shows one
    // column per visible field and rebuilds them when the fields change.
    TColumn *AddColumn(const QString &fieldName, const QString &caption = QString(),
                       int width = 64);
    int ColumnCount() const { return int(m_colunas.size()); }
    TColumn *Columns(int index) const;
    // The column's field in the dataset; nullptr when it has none.
    TField *ColumnField(int index) const;
    int ColumnIndexOfField(const QString &fieldName) const;
    // Moves a column from one position to another, as a drag of its title.
    void MoveColumn(int from, int to);
    void SetColumnWidth(int index, int width);
    void SetColumnTitle(int index, const QString &caption);

    // --- published properties -----------------------------------------------
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int value);
    bool GridSelecao = false;
    bool Ordenar = true;
    bool Zebrar = true;
    bool GravarEstado = true;
    QPointer<TSQLConnection> SQLConnection;
    // Image 0 not ticked, image 1 ticked; ticks are drawn and toggled only
    // when both are there.
    QList<QPixmap> ImageListSelecao;
    QString NomeFormPai;
    QString Tecnologia;
    QPointer<TCustomRemoteServer> RemoteServer;
    TdmConexaoServerClient *ConexaoServerClient = nullptr;
    QString CamposOrdenacaoFixa;
    int Idioma = 1;
    // The screen's own drawing of a data cell, after the grid's.
    TDrawColumnCellEvent OnDrawColumnCell;

    // --- public fields ------------------------------------------------------
    int Usuario = 0;
    bool nao_ordena = false;
    bool estado_gravado = false;

    // --- operations -----------------------------------------------------------
    void MarcarTodos();
    void DesMarcarTodos();
    void GravaEstado();
    void LeEstado();
    void ExportToTxt();

    // NomeFormPai, else the name of the nearest form that holds the grid:
    // its window, or the screen of a child window of the main window's work
    // area; empty when none.
    QString NomeForm() const;
    // The view that draws the fixed columns (hidden when there are none).
    QTableView *VisaoFixa() const;

protected:
    // The grid's reactions, in the order a user's action reaches them.
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void ColWidthsChanged();
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TGridCoord Cell);
    virtual void TitleClick(TColumn *Column);
    virtual void DrawColumnCell(QPainter &Canvas, const QStyleOptionViewItem &Option,
                                const QModelIndex &Index);
    virtual void CellClick(TColumn *Column);
    virtual void KeyDown(QKeyEvent *e);
    virtual void KeyUp(QKeyEvent *e);

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void updateGeometries() override;

private:
    friend class TModeloGrade;
    friend class TDelegadoGrade;
    friend class TCabecalhoGrade;
    friend class TVisaoFixa;

    QString Mensagem(const char *portugues, const char *espanhol) const;
    bool DataSnap() const { return Tecnologia == QLatin1String("DATASNAP"); }
    bool ColunaSelecao(int coluna) const;
    bool DesenhaMarcas() const { return GridSelecao && ImageListSelecao.size() >= 2; }
    void MarcaTodos(bool valor);

    // Builds the default columns from the visible fields, when the grid has
    // no columns of its own and the fields changed.
    void ColunasPadrao();
    // Puts the columns' widths on both headers and the fixed columns on the
    // second view.
    void AplicaColunas();
    void PosicionaFixa();
    void SecaoRedimensionada(int secao, int largura);
    void SecaoMovida(QHeaderView *cabecalho, int de, int para);
    void LiberaMouse(QMouseEvent *e, TGridCoord celula);
    void LeituraAposPintura();

    QString Unit() const { return NomeForm().toUpper(); }
    QString Grade() const { return objectName().toUpper(); }
    QString SqlApaga() const;
    // Deletes the saved rows of this user, form and grid (Shift+R); raises
    // the dataset's or the proxy's error.
    void ApagaEstado();
    void ExecutaLocal(const QString &sql);

    QPointer<TDataSource> m_fonte;
    TDataSetModel *m_fonteModelo = nullptr;
    class TModeloGrade *m_modelo = nullptr;
    class TVisaoFixa *m_fixa = nullptr;
    std::vector<std::unique_ptr<TColumn>> m_colunas;
    bool m_colunasProprias = false;
    int m_fixedCols = 1;

    // Owned by the grid: the local statement and the provider's dataset.
    std::unique_ptr<TSQLDataSet> m_sds;
    std::unique_ptr<TClientDataSet> m_cds;

    bool m_shift = false;
    // A title click asked for ordering; the click's end does it.
    bool m_ordenar = false;
    // The title row was dragged (moved or resized) since the button went
    // down: its release is no title click.
    bool m_arrastou = false;
    bool m_sincronizando = false;
    // The first drawing's load is queued, or failed once and is not tried
    // again on every repaint.
    bool m_leituraPendente = false;
    bool m_leituraFalhou = false;
};
