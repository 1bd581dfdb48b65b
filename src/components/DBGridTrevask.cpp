/*
 * A data-aware grid on QTableView that shows a dataset through its own column list. TModeloGrade
 * maps the dataset model's rows onto m_colunas, TDelegadoGrade sends each cell to DrawColumnCell,
 * and TVisaoFixa lies over the first columns, sharing model, selection and delegate, so the fixed
 * columns stay while the rest scroll. Column order, widths, titles and the fixed count are kept in
 * GER_USUARIO_GRID per user, unit and grid, through the remote server or a local SQL connection:
 * read once after the first paint, written after each mouse-up. Title clicks can sort the dataset,
 * a SEL field is drawn and toggled as ticks, and Shift+R or Shift+E deletes the saved layout or
 * exports the rows as semicolon-separated text.
 */
#include "DBGridTrevask.h"

#include "BuscaDirExp.h"
#include "Cp1252.h"
#include "Exception.h"
#include "SqlQuote.h"
#include "TApplication.h"
#include "TDSProviderConnection.h"
#include "TDataSetModel.h"
#include "TDataSource.h"
#include "TField.h"
#include "TInputBoxService.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TextoExportacao.h"
#include "TrevaskUtils.h"
#include "UFuncoesData.h"
#include "UVariaveis.h"
#include "prxOmbril.h"

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

// Provider name through which the client dataset reads the saved layout when it goes to the remote
// server.
const QString kProvider = QStringLiteral("dspDBGridTrevask");
// Field name of the tick column, matched without regard to case.
const QString kSel = QStringLiteral("SEL");
// Appended to the title of the column the dataset is sorted by; it is stripped from every title
// before each new sort and from each saved title.
const QString kMarcaOrdem = QStringLiteral("[*]");
// The program's text log, beside the sign-in's lines.
const QString kArquivoLog = QStringLiteral("logombril.txt");
// The indicator's width; the vertical header is the indicator column.
constexpr int kLarguraIndicador = 12;

bool MesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The hourglass while the export runs; the normal cursor comes back when
// the work ends, however it ends, and before any message.
class TCursorEspera
{
public:
    TCursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { Libera(); }
    TCursorEspera(const TCursorEspera &) = delete;
    TCursorEspera &operator=(const TCursorEspera &) = delete;
    // m_ativo lets the restore happen at most once, so an early Libera before a message and the
    // destructor pop the override cursor a single time between them.
    void Libera()
    {
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
        m_ativo = false;
    }

private:
    bool m_ativo = true;
};

void Mostra(const QString &texto, TMsgDlgType tipo)
{
    TMessageDialogService::Execute(CreateMessageDialog(texto, tipo, TMsgDlgButtons(mbOK)));
}

} // namespace

// The table the two views show: one row per record of the data source's
// dataset (through the dataset model, which follows the dataset), one
// column per grid column, titles from the columns.
class TModeloGrade : public QAbstractTableModel
{
public:
    explicit TModeloGrade(TDBGridTrevask *grade) : QAbstractTableModel(grade), m_grade(grade) {}

    // Rebinds the table to another dataset model inside one reset. The old model's connections to
    // this table are dropped. The new one's resets become this table's resets, with the default
    // columns rebuilt between begin and end so the column count changes only inside a reset. Its
    // changed rows are widened to every grid column, since grid columns do not line up with the
    // source's columns.
    void Liga(TDataSetModel *fonte)
    {
        beginResetModel();
        if (m_fonte)
            disconnect(m_fonte, nullptr, this, nullptr);
        m_fonte = fonte;
        if (fonte) {
            connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this,
                    [this] { beginResetModel(); });
            connect(fonte, &QAbstractItemModel::modelReset, this, [this] {
                m_grade->ColunasPadrao();
                endResetModel();
            });
            connect(fonte, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &a, const QModelIndex &b) {
                        if (columnCount() > 0)
                            emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
                    });
        }
        m_grade->ColunasPadrao();
        endResetModel();
    }

    // The columns' count changes only inside a reset.
    template <class Work> void Reinicia(Work &&work)
    {
        beginResetModel();
        work();
        endResetModel();
    }

    // Titles or order changed: everything shown is asked again.
    void ColunasMudaram()
    {
        if (columnCount() == 0)
            return;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_fonte ? 0 : m_fonte->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_grade->ColumnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only display text is given; a row past the source's count gives nothing rather than a
        // read of a row that is gone.
        if (role != Qt::DisplayRole || !m_fonte || index.row() >= m_fonte->rowCount())
            return QVariant();
        // The tick column shows pictures, not text.
        if (m_grade->DesenhaMarcas() && m_grade->ColunaSelecao(index.column()))
            return QVariant();
        TField *campo = m_grade->ColumnField(index.column());
        return campo ? QVariant(m_fonte->RowDisplayText(index.row(), campo)) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The vertical header is the indicator column, drawn without numbers.
        if (orientation == Qt::Vertical)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        TColumn *c = m_grade->Columns(section);
        if (!c)
            return QVariant();
        if (role == Qt::DisplayRole)
            return m_grade->DesenhaMarcas() && m_grade->ColunaSelecao(section) ? QString()
                                                                               : c->Title.Caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(c->Title.Alignment | Qt::AlignVCenter);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells can be selected but never edited in place.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    TDataSetModel *Fonte() const { return m_fonte; }

private:
    TDBGridTrevask *m_grade;
    // A QPointer, so a source model deleted after SetDataSource leaves the table with zero rows
    // instead of a dangling pointer.
    QPointer<TDataSetModel> m_fonte;
};

// Every data cell of both views is drawn by the grid's DrawColumnCell.
class TDelegadoGrade : public QStyledItemDelegate
{
public:
    explicit TDelegadoGrade(TDBGridTrevask *grade) : QStyledItemDelegate(grade), m_grade(grade) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_grade->DrawColumnCell(*painter, option, index);
    }
    void PintaPadrao(QPainter &painter, const QStyleOptionViewItem &option,
                     const QModelIndex &index) const
    {
        // The base class's drawing, so DrawColumnCell can fall back on it without going through
        // paint, which would call DrawColumnCell again.
        QStyledItemDelegate::paint(&painter, option, index);
    }

private:
    TDBGridTrevask *m_grade;
};

// The title row of either view. The fixed view's titles are drawn flat: the
// cell filled and the title 2 pixels in from the left edge and 2 below the
// top (right-aligned titles end 2 pixels before the right edge, centred ones
// sit in the middle). A release that did not drag a title is the grid's
// mouse-up on the title row.
class TCabecalhoGrade : public QHeaderView
{
public:
    TCabecalhoGrade(TDBGridTrevask *grade, bool fixo)
        : QHeaderView(Qt::Horizontal), m_grade(grade), m_fixo(fixo)
    {
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!m_fixo) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        TColumn *c = m_grade->Columns(logicalIndex);
        if (!c)
            return;
        painter->save();
        // Fill first, then the right and bottom borders in the mid colour, then the title in the
        // button text colour.
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().buttonText().color());
        const QString titulo =
            model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        painter->drawText(rect.adjusted(2, 2, -2, 0),
                          int(c->Title.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop,
                          titulo);
        painter->restore();
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // m_arrastou starts false at each press; a resize or move during this press sets it
        // through the section signals.
        m_grade->m_arrastou = false;
        QHeaderView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The base release runs first so a finished move or resize has set m_arrastou before
        // LiberaMouse reads it. The title row is grid row 0 and grid column X is section X - 1,
        // column 0 being the indicator; outside any section X is -1.
        QHeaderView::mouseReleaseEvent(e);
        const int secao = logicalIndexAt(e->position().toPoint());
        m_grade->LiberaMouse(e, TGridCoord{secao < 0 ? -1 : secao + 1, 0});
    }

private:
    TDBGridTrevask *m_grade;
    bool m_fixo;
};

// The view laid over the first columns of the grid for the fixed ones.
class TVisaoFixa : public QTableView
{
public:
    explicit TVisaoFixa(TDBGridTrevask *grade) : QTableView(grade), m_grade(grade) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QTableView::mouseReleaseEvent(e);
        const QPoint p = e->position().toPoint();
        const int c = columnAt(p.x());
        const int r = rowAt(p.y());
        // Rows shift by one like columns, since grid row 0 is the title row.
        m_grade->LiberaMouse(e, TGridCoord{c < 0 ? -1 : c + 1, r < 0 ? -1 : r + 1});
    }

private:
    TDBGridTrevask *m_grade;
};

// --- creation -------------------------------------------------------------------

TDBGridTrevask::TDBGridTrevask(QWidget *AOwner)
    : QTableView(AOwner), m_sds(std::make_unique<TSQLDataSet>()),
      m_cds(std::make_unique<TClientDataSet>())
{
    m_sds->SetGetMetadata(false);
    // Connection settings start from the program-wide defaults.
    Tecnologia = TecnologiaPadrao;
    RemoteServer = ProviderConexaoPadrao;
    ConexaoServerClient = ConexaoServerClientPadrao;

    m_modelo = new TModeloGrade(this);
    auto *delegado = new TDelegadoGrade(this);
    auto *cabecalho = new TCabecalhoGrade(this, false);
    setHorizontalHeader(cabecalho);
    setModel(m_modelo);
    setItemDelegate(delegado);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Titles can be dragged but are not clickable sections: a click reaches MouseUp through the
    // release handlers instead.
    cabecalho->setSectionsMovable(true);
    cabecalho->setSectionsClickable(false);
    cabecalho->setHighlightSections(false);
    // The indicator's fixed width is added by PosicionaFixa to the fixed view's width.
    verticalHeader()->setFixedWidth(kLarguraIndicador);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    m_fixa = new TVisaoFixa(this);
    auto *cabecalhoFixo = new TCabecalhoGrade(this, true);
    m_fixa->setHorizontalHeader(cabecalhoFixo);
    m_fixa->setModel(m_modelo);
    // Sharing the model, selection model and delegate gives both views the same current row,
    // selection and drawing; taking no focus, the fixed view leaves every key to the grid.
    m_fixa->setSelectionModel(selectionModel());
    m_fixa->setItemDelegate(delegado);
    m_fixa->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fixa->setFocusPolicy(Qt::NoFocus);
    m_fixa->setFrameShape(QFrame::NoFrame);
    // No scroll bars of its own; its vertical position follows the grid's through the connections
    // below.
    m_fixa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixa->setHorizontalScrollMode(horizontalScrollMode());
    m_fixa->verticalHeader()->setFixedWidth(kLarguraIndicador);
    m_fixa->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cabecalhoFixo->setSectionsClickable(false);
    cabecalhoFixo->setHighlightSections(false);
    m_fixa->hide();
    // Keeps the fixed view above the grid's viewport, over the first columns.
    viewport()->stackUnder(m_fixa);

    // The two vertical scroll bars follow each other; setValue with an unchanged value emits
    // nothing, so the pair does not loop.
    connect(m_fixa->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_fixa->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Both headers feed the same handlers, so a title resized or moved in either view changes the
    // one column list.
    for (QHeaderView *h : {horizontalHeader(), m_fixa->horizontalHeader()}) {
        connect(h, &QHeaderView::sectionResized, this,
                [this](int secao, int, int largura) { SecaoRedimensionada(secao, largura); });
        connect(h, &QHeaderView::sectionMoved, this, [this, h](int, int de, int para) {
            GuardEvent([&] { SecaoMovida(h, de, para); });
        });
    }
    // After each reset of the grid's model the widths and the fixed view's hidden columns are
    // applied again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &TDBGridTrevask::AplicaColunas);
    // A new current row moves the dataset's cursor; m_sincronizando is set while the grid follows
    // the dataset, which keeps that move from echoing back.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (m_sincronizando || !atual.isValid() || !m_fonteModelo)
                    return;
                GuardEvent([&] { m_fonteModelo->SetCurrentRow(atual.row()); });
            });
}

// The statement and the provider's dataset go first, then the grid.
TDBGridTrevask::~TDBGridTrevask()
{
    m_sds.reset();
    m_cds.reset();
}

QString TDBGridTrevask::Mensagem(const char *portugues, const char *espanhol) const
{
    // Idioma 2 selects the Spanish text; any other value selects the Portuguese.
    return QString::fromUtf8(Idioma == 2 ? espanhol : portugues);
}

// --- data source and columns ---------------------------------------------------------

void TDBGridTrevask::SetDataSource(TDataSource *fonte)
{
    if (fonte == m_fonte)
        return;
    m_fonte = fonte;
    TDataSetModel *antigo = m_fonteModelo;
    // Each data source gets its own dataset model, owned by the grid.
    m_fonteModelo = fonte ? new TDataSetModel(fonte, this) : nullptr;
    if (m_fonteModelo)
        connect(m_fonteModelo, &TDataSetModel::CurrentRowChanged, this, [this](int linha) {
            // A row the table does not have is ignored; otherwise the current column is kept, or
            // column 0 when there is none.
            if (linha < 0 || linha >= m_modelo->rowCount())
                return;
            m_sincronizando = true;
            setCurrentIndex(m_modelo->index(linha, std::max(0, currentIndex().column())));
            m_sincronizando = false;
        });
    // The grid's model switches to the new source before the old one is scheduled for deletion.
    m_modelo->Liga(m_fonteModelo);
    // The old model goes once nothing refers to it any more.
    if (antigo)
        antigo->deleteLater();
}

QTableView *TDBGridTrevask::VisaoFixa() const
{
    return m_fixa;
}

TDataSet *TDBGridTrevask::DataSet() const
{
    return m_fonte ? m_fonte->DataSet() : nullptr;
}

TColumn *TDBGridTrevask::AddColumn(const QString &fieldName, const QString &caption, int width)
{
    TColumn *c = nullptr;
    // The first explicit column drops the columns built from the fields, and from then on
    // ColunasPadrao leaves the list alone. An empty caption shows the field name.
    m_modelo->Reinicia([&] {
        if (!m_colunasProprias)
            m_colunas.clear();
        m_colunasProprias = true;
        m_colunas.push_back(std::make_unique<TColumn>());
        c = m_colunas.back().get();
        c->FieldName = fieldName;
        c->Title.Caption = caption.isEmpty() ? fieldName : caption;
        c->Width = width;
    });
    return c;
}

TColumn *TDBGridTrevask::Columns(int index) const
{
    // Null for any index outside 0 to ColumnCount() - 1.
    return index >= 0 && index < ColumnCount() ? m_colunas[size_t(index)].get() : nullptr;
}

TField *TDBGridTrevask::ColumnField(int index) const
{
    TColumn *c = Columns(index);
    TDataSet *ds = DataSet();
    if (!c || !ds || c->FieldName.isEmpty())
        return nullptr;
    // Null for a column without a field name, with no dataset, or whose field the dataset lacks.
    return ds->FindField(c->FieldName);
}

int TDBGridTrevask::ColumnIndexOfField(const QString &fieldName) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (MesmoNome(m_colunas[size_t(i)]->FieldName, fieldName))
            return i;
    return -1;
}

bool TDBGridTrevask::ColunaSelecao(int coluna) const
{
    TColumn *c = Columns(coluna);
    return GridSelecao && c && MesmoNome(c->FieldName, kSel);
}

void TDBGridTrevask::ColunasPadrao()
{
    // Columns added by hand are never replaced; otherwise there is one column per visible field of
    // the active dataset, and an inactive dataset clears the list.
    if (m_colunasProprias)
        return;
    QStringList campos;
    TDataSet *ds = DataSet();
    if (ds && ds->Active())
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible())
                campos << ds->Fields(i)->FieldName();
    QStringList atuais;
    for (const auto &c : m_colunas)
        atuais << c->FieldName;
    // An unchanged field list keeps the columns as they are, with the widths, titles and order the
    // saved layout gave them.
    if (campos == atuais)
        return;
    m_colunas.clear();
    for (const QString &nome : campos) {
        TField *f = ds->FindField(nome);
        auto c = std::make_unique<TColumn>();
        c->FieldName = nome;
        c->Title.Caption = f->DisplayLabel();
        // Fits the title plus 16 pixels, with 64 at least: a 30-pixel title gets 64, a 100-pixel
        // one gets 116.
        c->Width = std::max(64, fontMetrics().horizontalAdvance(c->Title.Caption) + 16);
        m_colunas.push_back(std::move(c));
    }
    // m_fixedCols counts the indicator column too, so it stays between 1 and the column count:
    // with 4 columns, 7 becomes 4, meaning three fixed columns.
    if (!m_colunas.empty())
        m_fixedCols = std::clamp(m_fixedCols, 1, std::max(1, ColumnCount()));
}

void TDBGridTrevask::AplicaColunas()
{
    // Keeps the resizeSection calls from coming back through SecaoRedimensionada, and the
    // current-index change from moving the dataset.
    m_sincronizando = true;
    // The fixed view shows only the first m_fixedCols - 1 columns: with m_fixedCols 3, columns 0
    // and 1 show and every other one is hidden.
    const int fixas = std::max(0, m_fixedCols - 1);
    for (int i = 0; i < ColumnCount(); ++i) {
        const int largura = m_colunas[size_t(i)]->Width;
        horizontalHeader()->resizeSection(i, largura);
        m_fixa->horizontalHeader()->resizeSection(i, largura);
        m_fixa->setColumnHidden(i, i >= fixas);
    }
    if (m_fonteModelo) {
        // A reset loses the current index, so it is set again to the dataset's current row.
        const int linha = m_fonteModelo->CurrentRow();
        if (linha >= 0 && linha < m_modelo->rowCount())
            setCurrentIndex(m_modelo->index(linha, std::max(0, currentIndex().column())));
    }
    m_sincronizando = false;
    PosicionaFixa();
}

void TDBGridTrevask::PosicionaFixa()
{
    // With no fixed columns the fixed view is hidden.
    const int fixas = std::min(std::max(0, m_fixedCols - 1), ColumnCount());
    if (fixas == 0) {
        m_fixa->hide();
        return;
    }
    // Width is the indicator plus the fixed columns: 12 + 80 + 100 = 192 for two columns of 80 and
    // 100. Height covers the title row and the viewport, not the horizontal scroll bar.
    int largura = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    for (int i = 0; i < fixas; ++i)
        largura += m_colunas[size_t(i)]->Width;
    const int altura = horizontalHeader()->height() + viewport()->height();
    // Placed inside the frame and brought to the grid's vertical scroll position.
    m_fixa->setGeometry(frameWidth(), frameWidth(), largura, altura);
    m_fixa->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_fixa->show();
    m_fixa->raise();
}

void TDBGridTrevask::updateGeometries()
{
    QTableView::updateGeometries();
    // The check covers calls that come before the constructor has created the fixed view.
    if (m_fixa)
        PosicionaFixa();
}

void TDBGridTrevask::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    PosicionaFixa();
}

void TDBGridTrevask::SetFixedCols(int value)
{
    // Clamped to 1 through the column count; with no columns only the lower bound holds, for
    // columns still to come.
    m_fixedCols = ColumnCount() > 0 ? std::clamp(value, 1, ColumnCount()) : std::max(1, value);
    AplicaColunas();
    viewport()->update();
    m_fixa->viewport()->update();
}

void TDBGridTrevask::MoveColumn(int from, int to)
{
    // Both indexes must name columns. The list is reordered and the model asked again for every
    // title and cell; ColumnMoved gets grid columns, one above the list indexes.
    if (from == to || !Columns(from) || !Columns(to))
        return;
    auto c = std::move(m_colunas[size_t(from)]);
    m_colunas.erase(m_colunas.begin() + from);
    m_colunas.insert(m_colunas.begin() + to, std::move(c));
    m_modelo->ColunasMudaram();
    AplicaColunas();
    ColumnMoved(from + 1, to + 1);
}

void TDBGridTrevask::SetColumnWidth(int index, int width)
{
    TColumn *c = Columns(index);
    // A negative width is ignored.
    if (!c || width < 0)
        return;
    c->Width = width;
    AplicaColunas();
    ColWidthsChanged();
}

void TDBGridTrevask::SetColumnTitle(int index, const QString &caption)
{
    if (TColumn *c = Columns(index)) {
        c->Title.Caption = caption;
        m_modelo->ColunasMudaram();
    }
}

void TDBGridTrevask::SecaoRedimensionada(int secao, int largura)
{
    // Resizes made by AplicaColunas are ignored; one made by the user counts as a drag, so its
    // release is not taken as a click.
    if (m_sincronizando || !Columns(secao))
        return;
    m_arrastou = true;
    SetColumnWidth(secao, largura);
}

void TDBGridTrevask::SecaoMovida(QHeaderView *cabecalho, int de, int para)
{
    // The header keeps its sections in place; the column list moves.
    {
        // Blocked so that putting the section back emits no second sectionMoved.
        const QSignalBlocker bloqueio(cabecalho);
        cabecalho->moveSection(para, de);
    }
    m_arrastou = true;
    MoveColumn(de, para);
}

// --- reactions ----------------------------------------------------------------------------

void TDBGridTrevask::ColumnMoved(int, int)
{
    nao_ordena = true;
}

void TDBGridTrevask::ColWidthsChanged()
{
    nao_ordena = true;
}

void TDBGridTrevask::mousePressEvent(QMouseEvent *e)
{
    m_arrastou = false;
    QTableView::mousePressEvent(e);
}

void TDBGridTrevask::mouseReleaseEvent(QMouseEvent *e)
{
    QTableView::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    const int c = columnAt(p.x());
    const int r = rowAt(p.y());
    LiberaMouse(e, TGridCoord{c < 0 ? -1 : c + 1, r < 0 ? -1 : r + 1});
}

void TDBGridTrevask::LiberaMouse(QMouseEvent *e, TGridCoord celula)
{
    // A drag of a title (move or resize) is no click on it.
    if (celula.Y == 0 && m_arrastou) {
        m_arrastou = false;
        // The dragged layout is saved at once, and no click follows.
        GuardEvent([this] { GravaEstado(); });
        return;
    }
    GuardEvent([&] { MouseUp(e->button(), e->modifiers(), celula); });
}

void TDBGridTrevask::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TGridCoord Cell)
{
    const int fixasAntes = m_fixedCols;
    // Grid column X is list column X - 1; X of 0 or -1 has no column.
    TColumn *coluna = Cell.X >= 1 ? Columns(Cell.X - 1) : nullptr;
    if (Button == Qt::RightButton) {
        // Ctrl with the right button on a title fixes that column and every one to its left: on
        // grid column 3, SetFixedCols(4) gives three fixed columns.
        if ((Shift & Qt::ControlModifier) && Cell.Y == 0 && Cell.X >= 0) {
            SetFixedCols(Cell.X + 1);
        } else if (!(Shift & Qt::ControlModifier) && Cell.Y == 0 && coluna) {
            // Without Ctrl, the right button on a title asks for a new caption, in Spanish when
            // Idioma is 2.
            const QString titulo =
                Idioma == 2
                    ? InputBox(QStringLiteral("Rótulo de la Columna"),
                               QStringLiteral("Informe el Rótulo de la Columna"),
                               coluna->Title.Caption)
                    : InputBox(QStringLiteral("Rótulo da Coluna"),
                               QStringLiteral("Informe o Rótulo da Coluna"), coluna->Title.Caption);
            SetColumnTitle(Cell.X - 1, titulo);
        }
        nao_ordena = true;
    }
    if (Button == Qt::LeftButton && coluna) {
        if (Cell.Y == 0)
            TitleClick(coluna);
        else if (Cell.Y >= 1)
            CellClick(coluna);
    }
    // Only the right button changes the fixed count; a change made while another button was
    // handled is undone.
    if (Button != Qt::RightButton && m_fixedCols != fixasAntes)
        SetFixedCols(fixasAntes);

    // A sort armed by TitleClick runs once. The marker leaves every title first, so a column that
    // cannot be sorted ends up without one.
    if (Ordenar && m_ordenar && Cell.Y == 0 && coluna) {
        m_ordenar = false;
        for (const auto &c : m_colunas) {
            const int i = int(c->Title.Caption.indexOf(kMarcaOrdem));
            if (i >= 0)
                c->Title.Caption.remove(i, kMarcaOrdem.size());
        }
        TDataSet *ds = DataSet();
        TField *campo = ds ? ds->FindField(coluna->FieldName) : nullptr;
        // Calculated fields are never sorted.
        if (campo && campo->FieldKind() != fkCalculated) {
            // The fixed fields order first, but only when every one of them
            // is a field of the dataset.
            QString prefixo;
            // "A; B" splits and trims into A and B; if both are fields the prefix is "A;B;", and
            // if either is missing there is no prefix.
            const QStringList fixos = CamposOrdenacaoFixa.trimmed().split(u';', Qt::SkipEmptyParts);
            if (!fixos.isEmpty() && std::all_of(fixos.begin(), fixos.end(), [&](const QString &f) {
                    return ds->FindField(f.trimmed()) != nullptr;
                })) {
                for (const QString &f : fixos)
                    prefixo += f.trimmed() + u';';
            }
            const QString nome = campo->FieldName();
            QString indice;
            // For column NOME a NOME_ORD field comes first, giving "A;B;NOME_ORD", then
            // _ORDEMLINHA before the field, giving "A;B;_ORDEMLINHA;NOME", then the field alone.
            if (ds->FindField(nome + QStringLiteral("_ORD")))
                indice = prefixo + nome + QStringLiteral("_ORD");
            else if (ds->FindField(QStringLiteral("_ORDEMLINHA")))
                indice = prefixo + QStringLiteral("_ORDEMLINHA;") + nome;
            else
                indice = prefixo + nome;
            ds->SetIndexFieldNames(indice);
            coluna->Title.Caption += kMarcaOrdem;
        }
        m_modelo->ColunasMudaram();
    }
    // The layout is saved after every mouse-up on the grid or its titles.
    GravaEstado();
}

void TDBGridTrevask::TitleClick(TColumn *Column)
{
    // Only arms the sort for MouseUp; the tick column never sorts.
    if (Ordenar && Column && !MesmoNome(Column->FieldName, kSel))
        m_ordenar = true;
}

void TDBGridTrevask::CellClick(TColumn *Column)
{
    TDataSet *ds = DataSet();
    // Only for a SEL column drawn as ticks, on an active dataset that has records.
    if (!DesenhaMarcas() || !Column || !MesmoNome(Column->FieldName, kSel) || !ds ||
        !ds->Active() || ds->IsEmpty())
        return;
    TField *sel = ds->FindField(kSel);
    if (!sel)
        return;
    // Toggles SEL on the dataset's current record, which the click's change of current row has
    // already moved.
    ds->Edit();
    sel->SetAsBoolean(!sel->AsBoolean());
    ds->Post();
}

void TDBGridTrevask::keyPressEvent(QKeyEvent *e)
{
    // The base key handling runs only when KeyDown completes without failure.
    if (GuardEvent([&] { KeyDown(e); }))
        QTableView::keyPressEvent(e);
}

void TDBGridTrevask::keyReleaseEvent(QKeyEvent *e)
{
    KeyUp(e);
    QTableView::keyReleaseEvent(e);
}

// A Shift let go while another window had the keys (the export's dialog)
// never comes back here: the flag goes with the focus, or a plain R would
// delete the saved state.
void TDBGridTrevask::focusOutEvent(QFocusEvent *e)
{
    m_shift = false;
    QTableView::focusOutEvent(e);
}

void TDBGridTrevask::KeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Shift)
        m_shift = true;
    // A Shift held down counts even when the key event carries no Shift modifier.
    if (!m_shift && !(e->modifiers() & Qt::ShiftModifier))
        return;
    // Shift+R deletes the saved layout and Shift+E exports; other keys do nothing here.
    if (e->key() == Qt::Key_R)
        ApagaEstado();
    else if (e->key() == Qt::Key_E)
        ExportToTxt();
}

void TDBGridTrevask::KeyUp(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Shift)
        m_shift = false;
}

// --- ticking ------------------------------------------------------------------------------

void TDBGridTrevask::MarcarTodos()
{
    MarcaTodos(true);
}

void TDBGridTrevask::DesMarcarTodos()
{
    MarcaTodos(false);
}

void TDBGridTrevask::MarcaTodos(bool valor)
{
    TDataSet *ds = DataSet();
    if (!GridSelecao || !ds || !ds->Active() || ds->IsEmpty())
        return;
    TField *sel = ds->FindField(kSel);
    if (!sel)
        return;
    // The grid follows none of the rows on the way, only the end.
    const int recNo = ds->RecNo();
    ds->DisableControls();
    try {
        // Each record is edited and posted on its own; on failure the controls are enabled again
        // and the cursor stays where it stopped.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            sel->SetAsBoolean(valor);
            ds->Post();
        }
        ds->SetRecNo(recNo);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

// --- drawing ------------------------------------------------------------------------------

void TDBGridTrevask::DrawColumnCell(QPainter &Canvas, const QStyleOptionViewItem &Option,
                                    const QModelIndex &Index)
{
    auto *delegado = static_cast<TDelegadoGrade *>(itemDelegate());
    const int coluna = Index.column();
    TColumn *c = Columns(coluna);
    // The fixed columns get the plain drawing only.
    if (coluna < m_fixedCols - 1 || !c) {
        delegado->PintaPadrao(Canvas, Option, Index);
        return;
    }
    const bool selecionada = Option.state & QStyle::State_Selected;
    const QRect &rect = Option.rect;
    bool desenhada = false;
    // fundo starts as the base colour; the zebra callback replaces it with the painter's brush, so
    // the tick cell keeps the row's stripe.
    QBrush fundo = Option.palette.base();
    // The row is passed one above the model row.
    if (Zebrar)
        PintaCelulaZebrada(Canvas, rect, Index.row() + 1, selecionada,
                           [&](QPainter &p, const QRect &) {
                               fundo = p.brush();
                               if (!(DesenhaMarcas() && ColunaSelecao(coluna)))
                                   delegado->PintaPadrao(p, Option, Index);
                               // desenhada keeps the standard drawing from running twice.
                               desenhada = true;
                           });
    if (DesenhaMarcas() && ColunaSelecao(coluna)) {
        // A selected tick cell is filled white instead of highlighted.
        Canvas.fillRect(rect, selecionada ? QBrush(Qt::white) : fundo);
        // The tick column has no title: not on the screen, not in the
        // export, not in the saved state.
        c->Title.Caption.clear();
        TDataSet *ds = DataSet();
        TField *sel = ColumnField(coluna);
        if (ds && !ds->IsEmpty() && sel && m_fonteModelo) {
            const bool marcada = m_fonteModelo->RowValue(Index.row(), sel).toBool();
            // Image 1 for a ticked row and 0 for an unticked one, 10 pixels in and 1 down.
            Canvas.drawPixmap(rect.left() + 10, rect.top() + 1, ImageListSelecao[marcada ? 1 : 0]);
        }
        desenhada = true;
    }
    if (!desenhada)
        delegado->PintaPadrao(Canvas, Option, Index);
    // The handler runs last, over the finished cell, for every column that is not fixed.
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, Canvas, rect, coluna, c, selecionada);
}

void TDBGridTrevask::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    // The first drawing of the columns loads the saved state; never inside
    // the paint itself, which the load changes and whose error it shows.
    if (GravarEstado && !estado_gravado && !m_leituraPendente && !m_leituraFalhou &&
        ColumnCount() > 0 && !NomeForm().isEmpty()) {
        // m_leituraPendente keeps another paint from queueing a second read; estado_gravado and
        // m_leituraFalhou stop further reads after a read or a failure.
        m_leituraPendente = true;
        QMetaObject::invokeMethod(
            this, [this] { LeituraAposPintura(); }, Qt::QueuedConnection);
    }
}

void TDBGridTrevask::LeituraAposPintura()
{
    m_leituraPendente = false;
    // Checked again, since the settings can change between the queueing and the call.
    if (!GravarEstado || estado_gravado)
        return;
    // A failure is shown once, not at every repaint.
    if (!GuardEvent([this] { LeEstado(); }))
        m_leituraFalhou = true;
}

// --- saved state ------------------------------------------------------------------------

QString TDBGridTrevask::NomeForm() const
{
    if (!NomeFormPai.isEmpty())
        return NomeFormPai;
    // The nearest form: a window, or a screen shown as a child window of
    // the main window's work area (which is no window of its own).
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            return w->objectName();
    return QString();
}

QString TDBGridTrevask::SqlApaga() const
{
    // Deletes every saved row of this user, unit and grid.
    return QStringLiteral("DELETE FROM GER_USUARIO_GRID WHERE USUARIO = ") +
           QString::number(Usuario) + QStringLiteral(" AND NOME_UNIT = ") + QuotedStr(Unit()) +
           QStringLiteral(" AND NOME_GRID = ") + QuotedStr(Grade());
}

void TDBGridTrevask::ExecutaLocal(const QString &sql)
{
    // The one statement object is reused: closed and its parameters cleared before each command.
    m_sds->Close();
    m_sds->SetSQLConnection(SQLConnection);
    m_sds->Params().Clear();
    m_sds->SetCommandText(sql);
    m_sds->ExecSQL();
}

void TDBGridTrevask::LeEstado()
{
    if (!GravarEstado)
        return;
    const QString sql = QStringLiteral("SELECT * FROM GER_USUARIO_GRID WHERE USUARIO = ") +
                        QString::number(Usuario) + QStringLiteral(" AND NOME_UNIT = ") +
                        QuotedStr(Unit()) + QStringLiteral(" AND NOME_GRID = ") +
                        QuotedStr(Grade());
    TDataSet *ds = nullptr;
    // The remote server is used when DataSnap() holds and a server is set, else the local
    // connection. With neither, the state counts as read, so no later paint queues the read again.
    if (DataSnap() && RemoteServer) {
        m_cds->Close();
        m_cds->SetRemoteServer(RemoteServer);
        m_cds->SetProviderName(kProvider);
        m_cds->Params().Clear();
        m_cds->SetCommandText(sql);
        ds = m_cds.get();
    } else if (SQLConnection) {
        m_sds->Close();
        m_sds->SetSQLConnection(SQLConnection);
        m_sds->Params().Clear();
        m_sds->SetCommandText(sql);
        ds = m_sds.get();
    }
    if (!ds) {
        estado_gravado = true;
        return;
    }
    struct Linha {
        QString campo, grade, titulo;
        int posicao = 0;
        QVariant largura;
        bool fixo = false;
    };
    std::vector<Linha> linhas;
    // Every row is read into memory and the dataset closed before any column moves.
    ds->Open();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        Linha l;
        l.campo = ds->FieldByName(QStringLiteral("NOME_CAMPO"))->AsString();
        l.grade = ds->FieldByName(QStringLiteral("NOME_GRID"))->AsString();
        l.titulo = ds->FieldByName(QStringLiteral("TITULO_CAMPO"))->AsString();
        l.posicao = ds->FieldByName(QStringLiteral("POSICAO"))->AsInteger();
        TField *largura = ds->FieldByName(QStringLiteral("LARGURA"));
        // A null width leaves the column's width as it is.
        if (!largura->IsNull())
            l.largura = largura->AsInteger();
        // Only "S" marks a fixed row.
        l.fixo = ds->FieldByName(QStringLiteral("FIXO"))->AsString() == QLatin1String("S");
        linhas.push_back(l);
    }
    ds->Close();

    // Rows of fields the grid no longer shows are left aside; the rest are
    // placed in the order of their positions, each within the columns. A
    // field shown by several columns (or several columns without a field)
    // has a row per column: its rows go back to its columns in position
    // order, the first row to the field's first column, and so on.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Linha &a, const Linha &b) { return a.posicao < b.posicao; });
    // lugares holds the columns not yet taken, by pointer, so moves made for earlier rows do not
    // upset the search. With columns A, B, C and rows C at 0 and A at 2: C moves to 0, giving C,
    // A, B, then A moves to 2, giving C, B, A.
    std::vector<const TColumn *> lugares;
    for (const auto &c : m_colunas)
        lugares.push_back(c.get());
    // Every saved fixed row counts, also one whose field the grid no longer
    // shows: the count is the fixed columns the user chose.
    int fixas = 0;
    for (const Linha &l : linhas) {
        if (l.fixo)
            ++fixas;
        const auto lugar = std::find_if(lugares.begin(), lugares.end(), [&](const TColumn *c) {
            return c && MesmoNome(c->FieldName, l.campo);
        });
        if (lugar == lugares.end())
            continue;
        const TColumn *propria = *lugar;
        *lugar = nullptr; // taken by this row
        int i = 0;
        // The column's present index, found by pointer because earlier moves shift the indexes.
        while (m_colunas[size_t(i)].get() != propria)
            ++i;
        TColumn *c = Columns(i);
        // For rows saved under the grid name GRIDDEMANDA, columns whose field name contains
        // DEMANDA_ keep their current title.
        const bool tituloProprio = l.grade == QLatin1String("GRIDDEMANDA") &&
                                   c->FieldName.toUpper().contains(QLatin1String("DEMANDA_"));
        // An empty saved title keeps the current one.
        if (!l.titulo.trimmed().isEmpty() && !tituloProprio)
            c->Title.Caption = l.titulo;
        if (l.largura.isValid())
            c->Width = std::max(0, l.largura.toInt());
        // A position past the end goes to the last column: 9 with 3 columns gives 2.
        const int destino = std::clamp(l.posicao, 0, ColumnCount() - 1);
        if (destino != i) {
            auto movida = std::move(m_colunas[size_t(i)]);
            m_colunas.erase(m_colunas.begin() + i);
            m_colunas.insert(m_colunas.begin() + destino, std::move(movida));
        }
    }
    m_modelo->ColunasMudaram();
    // SetFixedCols applies the columns itself; without saved fixed rows the fixed count stays as
    // it was.
    if (fixas > 0)
        SetFixedCols(fixas + 1);
    else
        AplicaColunas();
    estado_gravado = true;
}

void TDBGridTrevask::GravaEstado()
{
    if (!GravarEstado)
        return;
    const QString unit = Unit();
    // Nothing is saved without a unit name.
    if (unit.trimmed().isEmpty())
        return;
    std::vector<QString> insercoes;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TColumn *c = m_colunas[size_t(i)].get();
        // FIXO is S for the first m_fixedCols - 1 columns: with m_fixedCols 3, for columns 0 and
        // 1.
        const QString fixo = m_fixedCols < i + 2 ? QStringLiteral("N") : QStringLiteral("S");
        QString titulo = c->Title.Caption;
        titulo.remove(kMarcaOrdem);
        // One row per column in its present order, POSICAO being its index, with the field name in
        // upper case and the title without the sort marker.
        insercoes.push_back(
            QStringLiteral("INSERT INTO GER_USUARIO_GRID  (USUARIO, NOME_UNIT, NOME_GRID,   "
                           "NOME_CAMPO, POSICAO, LARGURA, FIXO, TITULO_CAMPO)  VALUES (") +
            QString::number(Usuario) + QStringLiteral(", ") + QuotedStr(unit) +
            QStringLiteral(",  ") + QuotedStr(Grade()) + QStringLiteral(",  ") +
            QuotedStr(c->FieldName.toUpper()) + QStringLiteral(", ") + QString::number(i) +
            QStringLiteral(",") + QString::number(c->Width) + QStringLiteral(",  ") +
            QuotedStr(fixo) + QStringLiteral(",  ") + QuotedStr(titulo) + QStringLiteral(")"));
    }

    // The old rows go in the same transaction as the new ones, so a failed
    // save keeps them. Inside a transaction of the session's the grid writes
    // nothing: committing or rolling back is not its call. Save failures
    // are not shown (the save runs after every click); they go to the
    // program's text log, so that a layout that never stays can be traced.
    const auto registraFalha = [&](const QString &motivo) {
        GravaLinhaArquivo(kArquivoLog, QStringLiteral("Erro ao gravar o estado da grade %1.%2: %3")
                                           .arg(unit, Grade(), motivo));
    };
    if (DataSnap()) {
        TdmConexaoServerClient *servidor = ConexaoServerClient;
        // Without a server connection, or when the server starts no transaction, nothing is saved
        // and nothing logged.
        if (!servidor)
            return;
        try {
            if (!servidor->IniciaTransacao())
                return;
            // The inserts stop at the first failure; a failed DML or commit is logged and the
            // transaction rolled back.
            bool ok = servidor->ExecutaDML(SqlApaga(), false);
            for (size_t i = 0; ok && i < insercoes.size(); ++i)
                ok = servidor->ExecutaDML(insercoes[i], false);
            if (!ok)
                registraFalha(QStringLiteral("Erro ao executar DML. ") +
                              servidor->GetMensagemErro());
            if (ok) {
                ok = servidor->ComitaTransacao();
                if (!ok)
                    registraFalha(servidor->GetMensagemErro());
            }
            if (!ok)
                servidor->RollbackTransacao();
        } catch (const std::exception &e) {
            registraFalha(TextoDoErro(e));
            try {
                servidor->RollbackTransacao();
            } catch (const std::exception &) {
                // The connection is gone; the server rolls back the
                // transaction of a vanished client itself.
            }
        }
        return;
    }
    if (!SQLConnection || SQLConnection->InTransaction())
        return;
    try {
        // The transaction needs the connection open before the statements.
        if (!SQLConnection->Connected())
            SQLConnection->Open();
        SQLConnection->StartTransaction();
        ExecutaLocal(SqlApaga());
        for (const QString &sql : insercoes)
            ExecutaLocal(sql);
        SQLConnection->Commit();
    } catch (const std::exception &e) {
        registraFalha(TextoDoErro(e));
        try {
            if (SQLConnection->InTransaction())
                SQLConnection->Rollback();
        } catch (const std::exception &) {
        }
    }
}

void TDBGridTrevask::ApagaEstado()
{
    if (DataSnap()) {
        // A remote failure is thrown with the server's message, and the local delete runs outside
        // any transaction. The columns on screen stay as they are, and the next mouse-up saves
        // them again.
        if (ConexaoServerClient && !ConexaoServerClient->ExecutaDML(SqlApaga(), false))
            throw Exception(ConexaoServerClient->GetMensagemErro());
    } else if (SQLConnection) {
        ExecutaLocal(SqlApaga());
    }
}

// --- export -------------------------------------------------------------------------------

void TDBGridTrevask::ExportToTxt()
{
    // The wait cursor is set before the checks and the dialog, and goes back on any return.
    TCursorEspera cursor;
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;

    QString arquivo;
    {
        auto janela = std::make_unique<TBuscaDirExp>(this);
        // BuscaDirExp points at the dialog only while it runs. The file name is read before the
        // answer is checked, and the dialog is destroyed at the end of the block.
        BuscaDirExp = janela.get();
        janela->resize(janela->width(), 150);
        janela->bPbForcarCSV = true;
        janela->iPbIdioma = Idioma;
        const int resposta = janela->exec();
        arquivo = janela->edtArquivo->text();
        BuscaDirExp = nullptr;
        if (resposta != QDialog::Accepted)
            return;
    }
    if (arquivo.trimmed().isEmpty()) {
        cursor.Libera();
        Mostra(Mensagem("Campo requerido não informado: [Diretorio/Nome do arquivo de exportação]",
                        "Campo necesario no informado: [Directorio/Nombre del archivo de "
                        "exportación]"),
               mtWarning);
        return;
    }

    const bool visivel = isVisible();
    const int recNo = ds->RecNo();
    bool controles = false;
    try {
        QFile saida(arquivo);
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(saida.errorString());
        // The grid is hidden and the dataset's controls disabled for the walk; controles records
        // that they must be enabled again on failure.
        hide();
        ds->DisableControls();
        controles = true;

        QByteArray bloco;
        // Output goes through a 1 MiB buffer that is written after the row reaching that size, so
        // one write can exceed it by up to one row.
        bloco.reserve(1 << 20);
        const auto descarrega = [&] {
            if (saida.write(bloco) != bloco.size())
                throw Exception(saida.errorString());
            bloco.clear();
        };
        const int n = ColumnCount();
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                bloco += ';';
            // The header line holds the titles, separated by semicolons and ended by CRLF.
            AcrescentaCp1252(bloco, ValorTextoExportacao(m_colunas[size_t(i)]->Title.Caption));
        }
        bloco += "\r\n";
        // Fields and tick flags are looked up once, not again for each record.
        std::vector<TField *> campos(size_t(n), nullptr);
        std::vector<bool> selecao(size_t(n), false);
        for (int i = 0; i < n; ++i) {
            campos[size_t(i)] = ColumnField(i);
            selecao[size_t(i)] = ColunaSelecao(i);
        }
        for (ds->First(); !ds->Eof(); ds->Next()) {
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    bloco += ';';
                TField *f = campos[size_t(i)];
                // A missing field or a null value leaves an empty cell; the tick column writes X
                // for true and nothing for false.
                if (!f || f->IsNull())
                    continue;
                if (selecao[size_t(i)]) {
                    if (f->AsBoolean())
                        bloco += 'X';
                } else {
                    AcrescentaCp1252(bloco, ValorTextoExportacao(f->AsString()));
                }
            }
            bloco += "\r\n";
            if (bloco.size() >= (1 << 20))
                descarrega();
        }
        descarrega();
        // Back on the record the walk started from before the controls are enabled again.
        ds->SetRecNo(recNo);
        ds->EnableControls();
        controles = false;
        if (!saida.flush())
            throw Exception(saida.errorString());
        saida.close();
    } catch (const std::exception &) {
        if (controles) {
            // The user finds the record he left, whatever row the walk
            // stopped on.
            try {
                ds->SetRecNo(recNo);
            } catch (const std::exception &) {
            }
            ds->EnableControls();
        }
        // On failure the cursor goes back before the error message, and the grid shows again if it
        // was visible.
        cursor.Libera();
        if (visivel)
            show();
        Mostra(Mensagem("Não foi possível gerar o arquivo de exportação!",
                        "¡No fue posible generar el archivo de exportación!"),
               mtError);
        return;
    }
    if (visivel)
        show();
    cursor.Libera();
    Mostra(Idioma == 2 ? QStringLiteral("Archivo Texto [") + arquivo + QStringLiteral("] generado.")
                       : QStringLiteral("Arquivo Texto [") + arquivo + QStringLiteral("] gerado."),
           mtInformation);
}
