/*
 * Implements the grid's table view: a find panel, a group-by box, a header area, a filter row, the
 * table and a footer, stacked vertically. Data flows from the dataset model through a filter
 * model, which handles filters, find text and sorting. When any column groups, it also passes
 * through a group model that inserts headings; the table shows whichever of the last two applies.
 * ColumnsChanged pushes the column list's order, visibility, width and captions to the header,
 * DataChanged pushes filters, sorting and grouping to the models, and SyncCurrent keeps the
 * table's current row on the dataset's record. The m_syncing flag stops those pushes from echoing
 * back through the header and selection signals.
 */
#include "TcxGridDBTableView.h"

#include "FormatFloat.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSetModel.h"
#include "TDataSource.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TcxGridFilterModel.h"
#include "TcxGridFilterRow.h"
#include "TcxGridFooter.h"
#include "TcxGridGroupModel.h"
#include "TcxGridHeaderView.h"
#include "TcxGridLayoutText.h"
#include "TcxStyle.h"
#include "TextosGrade.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace
{

// Paints each row's background as the view's content styles say.
class RowStyleDelegate : public QStyledItemDelegate
{
public:
    explicit RowStyleDelegate(TcxGridDBTableView *view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    // Puts the view's colour for the row over the default option; an invalid colour keeps the
    // default background. index.row() is the row of the model the table shows, so when grouped the
    // headings count in the odd/even alternation.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor c = m_view->RowBackground(index.row());
        if (c.isValid())
            option->backgroundBrush = c;
    }

private:
    TcxGridDBTableView *m_view;
};

// Between the top of the rows' area and the empty view's text.
const int kMargemSemDados = 4;

// The table of the view: with no row to show (no records, or none that
// passes the filters) it says so, as the grid pack's text has it, centred
// at the top of the rows' area.
class TTabelaGrade : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    // The table is painted as usual first; the empty-view text is drawn over the viewport only
    // when there is no model or it has no rows.
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        if (model() && model()->rowCount() > 0)
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Text));
        p.drawText(viewport()->rect().adjusted(0, kMargemSemDados, 0, 0),
                   Qt::AlignHCenter | Qt::AlignTop, TextoGrade(TTextoGrade::GradeSemDados));
    }
};

// First field of this view's layout header line.
const char *const kLayoutMarca = "TABELA";

// The sort order is stored as its enum number: 0 none, 1 ascending, 2 descending.
QString SortText(TcxDataSortOrder o)
{
    return QString::number(int(o));
}

} // namespace

TcxGridDBTableView::TcxGridDBTableView(QWidget *parent) : TcxCustomGridView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_findPanel = new QWidget(this);
    auto *find = new QHBoxLayout(m_findPanel);
    find->setContentsMargins(2, 2, 2, 2);
    m_findEdit = new QLineEdit(m_findPanel);
    m_findEdit->setPlaceholderText(TextoGrade(TTextoGrade::GradeBusca));
    auto *limpar = new QPushButton(TextoGrade(TTextoGrade::GradeLimpar), m_findPanel);
    find->addWidget(m_findEdit, 1);
    find->addWidget(limpar);
    // Typing in the find box filters at once; the clear button empties the box, which clears the
    // filter through the same signal.
    connect(m_findEdit, &QLineEdit::textChanged, this, &TcxGridDBTableView::SetFindText);
    connect(limpar, &QPushButton::clicked, m_findEdit, &QLineEdit::clear);
    layout->addWidget(m_findPanel);

    // The hint is kept so the box can show it again when grouping ends.
    m_groupHint = TextoGrade(TTextoGrade::GradePainelGrupo);
    m_groupBox = new QLabel(m_groupHint, this);
    m_groupBox->setAutoFillBackground(true);
    m_groupBox->setMargin(6);
    layout->addWidget(m_groupBox);

    m_headerArea = new QWidget(this);
    auto *header = new QVBoxLayout(m_headerArea);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    layout->addWidget(m_headerArea);

    m_filterRow = new TcxGridFilterRow(this);
    layout->addWidget(m_filterRow);

    m_table = new TTabelaGrade(this);
    // The grid's own header view replaces the default one before the filter-button connection is
    // made on it.
    m_header = new TcxGridHeaderView(m_table);
    m_table->setHorizontalHeader(m_header);
    connect(m_header, &TcxGridHeaderView::FilterButtonClicked, this,
            [this](int logical, const QPoint &global) {
                TField *f = m_model->ColumnField(logical);
                TcxGridDBColumn *c = f ? ColumnByFieldName(f->FieldName()) : nullptr;
                if (!c)
                    return;
                m_pressedSection = -1; // the press opened the list, it began no drag
                QMenu *menu = ColumnFilterMenu(c);
                // The menu deletes itself once closed, so each click builds a fresh one.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(global);
            });
    m_table->setItemDelegate(new RowStyleDelegate(this));
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    // Row height is one text line plus 6 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Watching the table catches keys and focus loss; watching the header viewport catches headers
    // dropped on the group-by box.
    m_table->installEventFilter(this);
    m_table->horizontalHeader()->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);

    m_footer = new TcxGridFooter(this);
    layout->addWidget(m_footer);

    QHeaderView *h = m_table->horizontalHeader();
    connect(h, &QHeaderView::sectionMoved, this, &TcxGridDBTableView::HeaderSectionMoved);
    connect(h, &QHeaderView::sectionResized, this, &TcxGridDBTableView::HeaderSectionResized);
    connect(h, &QHeaderView::sectionClicked, this, &TcxGridDBTableView::HeaderClicked);
    // Horizontal scrolling moves the filter editors and the footer along with the columns.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_filterRow->Reposition();
        m_footer->update();
    });
    // Binding to no source still creates all three models, so the other methods can rely on
    // m_model, m_proxy and m_group existing.
    Bind(nullptr);
    ApplyOptions();
}

TcxGridDBTableView::~TcxGridDBTableView() = default;

void TcxGridDBTableView::GuardedMove(const QModelIndex &shown)
{
    // Leaving a record posts it; a refused post is shown, not thrown into
    // Qt's event loop, and the grid goes back to the dataset's record.
    const QModelIndex filtrado = ToFiltered(shown);
    if (!filtrado.isValid())
        return; // a group heading: no record
    // When GuardEvent returns false, the table is put back on the record the dataset still holds.
    if (!GuardEvent([&] { m_model->SetCurrentRow(m_proxy->mapToSource(filtrado).row()); }))
        SyncCurrent();
}

TDataSource *TcxGridDBTableView::DataSource() const
{
    return m_source;
}

void TcxGridDBTableView::SetDataSource(TDataSource *source)
{
    Bind(source);
}

void TcxGridDBTableView::Bind(TDataSource *source)
{
    m_source = source;
    // The old models are kept until the table shows the new filter model, so the table never
    // points at a deleted model.
    TDataSetModel *velho = m_model;
    TcxGridFilterModel *velhoProxy = m_proxy;
    TcxGridGroupModel *velhoGrupo = m_group;
    m_model = new TDataSetModel(source, this);
    m_proxy = new TcxGridFilterModel(m_model, this);
    m_group = new TcxGridGroupModel(m_proxy, this);
    // The view starts ungrouped on every bind; DataChanged below switches to the group model if
    // the columns still group.
    ShowModel(m_proxy);
    delete velhoGrupo;
    delete velhoProxy;
    delete velho;
    // Connections are made to the new model only; the old model's connections went with its
    // deletion above.
    connect(m_model, &TDataSetModel::CurrentRowChanged, this,
            &TcxGridDBTableView::ModelCurrentRowChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // New rows or fields: filter and sort them as the columns say.
        DataChanged();
        ColumnsChanged();
    });
    // Applies the columns' filters, sorting and grouping, then their order, sizes and captions, to
    // the new models.
    DataChanged();
    ColumnsChanged();
}

bool TcxGridDBTableView::ShowModel(QAbstractItemModel *model)
{
    // Ungrouped, the table reads the filter model straight, with nothing
    // in between; grouped, it reads the rows with their headings.
    if (m_table->model() == model)
        return false;
    // setModel does not delete the table's previous selection model, so it is deleted here once it
    // has been replaced.
    QItemSelectionModel *velha = m_table->selectionModel();
    m_table->setModel(model);
    delete velha;
    // Each model brings a new selection model, so the current-row hook is connected again every
    // time.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) {
                // Moves made by SyncCurrent are ignored, so they do not post a move back to the
                // dataset.
                if (!m_syncing && cur.isValid())
                    GuardedMove(cur);
            });
    return true;
}

bool TcxGridDBTableView::Grouped() const
{
    // Depends on which model the table shows, not on the columns; it turns true only when
    // DataChanged switches to the group model.
    return m_table->model() == m_group;
}

QModelIndex TcxGridDBTableView::ToFiltered(const QModelIndex &shown) const
{
    // A heading row maps to an invalid index, which callers treat as having no record.
    return Grouped() ? m_group->mapToSource(shown) : shown;
}

QModelIndex TcxGridDBTableView::FromFiltered(const QModelIndex &filtered) const
{
    return Grouped() ? m_group->mapFromSource(filtered) : filtered;
}

QMenu *TcxGridDBTableView::ColumnFilterMenu(TcxGridDBColumn *column)
{
    auto *menu = new QMenu(this);
    // Adds one checkable choice. It is checked when its kind matches the column's value filter,
    // and for a single value only when the text also matches.
    const auto escolha = [this, menu, column](const QString &texto, int kind,
                                              const QString &valor) {
        QAction *a = menu->addAction(texto);
        a->setCheckable(true);
        a->setChecked(column->ValueFilterKind() == kind &&
                      (kind != TcxGridFilterModel::OneValue || column->ValueFilter() == valor));
        connect(a, &QAction::triggered, this, [this, column, kind, valor] {
            // Applying the choice runs DataChanged inside GuardEvent, so a failure is shown rather
            // than escaping into the event loop.
            GuardEvent([&] { column->SetValueFilter(kind, valor); });
        });
    };
    escolha(TextoGrade(TTextoGrade::ValorTodos), TcxGridFilterModel::AnyValue, QString());
    escolha(TextoGrade(TTextoGrade::ValorVazios), TcxGridFilterModel::Blanks, QString());
    escolha(TextoGrade(TTextoGrade::ValorNaoVazios), TcxGridFilterModel::NonBlanks, QString());
    // Every text the column shows in the dataset, once, in order.
    TField *f = ColumnFieldOf(column);
    QStringList valores;
    // Texts come from every dataset row, not only those that pass the filters. Blank texts are
    // left out because the Blanks choice covers them; for example, rows "b", "A", "b", "" give the
    // values A and b.
    for (int r = 0; f && r < m_model->rowCount(); ++r) {
        const QString t = m_model->RowDisplayText(r, f);
        if (!t.isEmpty())
            valores << t;
    }
    valores.removeDuplicates();
    // removeDuplicates compares with case, so "Sp" and "SP" both stay; only the ordering ignores
    // case.
    std::sort(valores.begin(), valores.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (!valores.isEmpty())
        menu->addSeparator();
    for (const QString &v : valores)
        escolha(v, TcxGridFilterModel::OneValue, v);
    return menu;
}

QList<TcxGridDBColumn *> TcxGridDBTableView::GroupingColumns() const
{
    QList<TcxGridDBColumn *> r;
    for (TcxGridDBColumn *c : m_columns)
        if (c->GroupIndex() >= 0)
            r.append(c);
    // Stable, so columns with the same group index keep their column order.
    std::stable_sort(r.begin(), r.end(), [](const TcxGridDBColumn *a, const TcxGridDBColumn *b) {
        return a->GroupIndex() < b->GroupIndex();
    });
    return r;
}

void TcxGridDBTableView::GroupBy(TcxGridDBColumn *column)
{
    // Nothing happens for a null column, one already grouping, or one the view does not hold. The
    // new column groups innermost: with two columns already grouping, it gets index 2.
    if (!column || column->GroupIndex() >= 0 || ColumnIndexOf(column) < 0)
        return;
    column->SetGroupIndex(int(GroupingColumns().size()));
}

int TcxGridDBTableView::GroupLevel(int shownRow) const
{
    return Grouped() ? m_group->GroupLevel(shownRow) : -1;
}

TDataSet *TcxGridDBTableView::DataSet() const
{
    return m_model->DataSet();
}

void TcxGridDBTableView::CreateAllItems()
{
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    // Each field without a column gets one named after the view plus the field. Fields that
    // already have a column, compared without case, are skipped.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField *f = ds->Fields(i);
        if (ColumnByFieldName(f->FieldName()))
            continue;
        TcxGridDBColumn *c = CreateColumn(Name() + f->FieldName());
        c->SetFieldName(f->FieldName());
    }
}

TcxGridDBColumn *TcxGridDBTableView::CreateColumn(const QString &name)
{
    auto *c = new TcxGridDBColumn(this, name);
    m_columns.append(c);
    ColumnsChanged();
    return c;
}

void TcxGridDBTableView::DeleteColumn(TcxGridDBColumn *column)
{
    // Removing a column the view does not hold does nothing.
    if (!m_columns.removeOne(column))
        return;
    delete column;
    // The filter row's editors are kept by column.
    m_filterRow->Rebuild();
    ColumnsChanged();
    // DataChanged drops any filter, sort or grouping the deleted column contributed.
    DataChanged();
}

TcxGridDBColumn *TcxGridDBTableView::ColumnByName(const QString &name) const
{
    // Name and field name lookups ignore case and return the first match in list order.
    for (TcxGridDBColumn *c : m_columns)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

TcxGridDBColumn *TcxGridDBTableView::ColumnByFieldName(const QString &fieldName) const
{
    for (TcxGridDBColumn *c : m_columns)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

int TcxGridDBTableView::ColumnIndexOf(const TcxGridDBColumn *column) const
{
    return int(m_columns.indexOf(const_cast<TcxGridDBColumn *>(column)));
}

void TcxGridDBTableView::MoveColumn(TcxGridDBColumn *column, int index)
{
    const int from = ColumnIndexOf(column);
    if (from < 0)
        return;
    // Example: with 5 columns, index 9 becomes 4 and -2 becomes 0.
    index = std::clamp(index, 0, int(m_columns.size()) - 1);
    m_columns.move(from, index);
    ColumnsChanged();
}

int TcxGridDBTableView::SourceColumn(const TcxGridDBColumn *column) const
{
    // A negative result means the dataset model has no column for the field; callers skip such
    // columns.
    return m_model->ColumnOfField(column->FieldName());
}

TField *TcxGridDBTableView::ColumnFieldOf(const TcxGridDBColumn *column) const
{
    return m_model->ColumnField(SourceColumn(column));
}

// --- options and styles ----------------------------------------------------------

void TcxGridDBTableView::ApplyOptions()
{
    // The find panel shows only in the always mode, whatever the find text.
    m_findPanel->setVisible(FindPanel.DisplayMode == fpdmAlways);
    m_groupBox->setVisible(OptionsView.GroupByBox);
    m_header->SetFilterButtons(OptionsCustomize.ColumnFiltering);
    m_table->verticalHeader()->setVisible(OptionsView.Indicator);
    m_footer->setVisible(OptionsView.Footer);
    m_filterRow->setVisible(FilterRow.Visible);
    m_table->setSelectionBehavior(OptionsSelection.CellSelect ? QAbstractItemView::SelectItems
                                                              : QAbstractItemView::SelectRows);
    // Only one cell or row can be selected at a time, whatever the options.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // With Editing on, a double click, the platform's edit key or any typed key opens the editor;
    // otherwise cells are read-only.
    m_table->setEditTriggers(OptionsData.Editing ? QAbstractItemView::DoubleClicked |
                                                       QAbstractItemView::EditKeyPressed |
                                                       QAbstractItemView::AnyKeyPressed
                                                 : QAbstractItemView::NoEditTriggers);
    // The filter row is rebuilt only while it is shown.
    if (FilterRow.Visible)
        m_filterRow->Rebuild();
}

void TcxGridDBTableView::ApplyStyles()
{
    // A missing style gives an invalid colour, which the callers below treat as keeping the
    // default.
    const auto cor = [](const QPointer<TcxStyle> &s) {
        return s ? ColorToQColor(s->Color()) : QColor();
    };
    const QColor titulo = cor(Styles.Header);
    // An empty style sheet removes any header colour set earlier.
    m_table->horizontalHeader()->setStyleSheet(
        titulo.isValid()
            ? QStringLiteral("QHeaderView::section { background-color: %1; }").arg(titulo.name())
            : QString());
    QPalette pal = m_groupBox->palette();
    const QColor grupo = cor(Styles.Group);
    // Without a group style the box takes the view's own window colour.
    pal.setColor(QPalette::Window, grupo.isValid() ? grupo : palette().color(QPalette::Window));
    m_groupBox->setPalette(pal);
    m_table->viewport()->update();
    m_footer->update();
}

QColor TcxGridDBTableView::RowBackground(int row) const
{
    // Odd rows use ContentOdd when it gives a valid colour; other rows use Content, or the default
    // when that is unset. With both styles set, row 3 takes ContentOdd and row 2 takes Content.
    if (row % 2 == 1 && Styles.ContentOdd) {
        const QColor c = ColorToQColor(Styles.ContentOdd->Color());
        if (c.isValid())
            return c;
    }
    return Styles.Content ? ColorToQColor(Styles.Content->Color()) : QColor();
}

// --- rows --------------------------------------------------------------------------

int TcxGridDBTableView::ShownRowCount() const
{
    // Counts the rows the table shows, headings included when grouped.
    return m_table->model()->rowCount();
}

int TcxGridDBTableView::DataRowOf(int shownRow) const
{
    // Returns -1 for a heading row, which has no dataset row.
    const QModelIndex filtrado = ToFiltered(m_table->model()->index(shownRow, 0));
    return filtrado.isValid() ? m_proxy->mapToSource(filtrado).row() : -1;
}

QList<int> TcxGridDBTableView::FilteredDataRows() const
{
    // The filter model holds the rows that pass, sorted as the groups
    // need: the grouped rows are the same rows with headings between.
    QList<int> r;
    const int n = m_proxy->rowCount();
    r.reserve(n);
    // Each filtered row's dataset row, in the filter model's sorted order.
    for (int i = 0; i < n; ++i)
        r << m_proxy->mapToSource(m_proxy->index(i, 0)).row();
    return r;
}

QString TcxGridDBTableView::ShownText(int shownRow, const TcxGridDBColumn *column) const
{
    TField *f = ColumnFieldOf(column);
    return f ? m_model->RowDisplayText(DataRowOf(shownRow), f) : QString();
}

QString TcxGridDBTableView::FooterText(const TcxGridDBColumn *column) const
{
    TField *f = ColumnFieldOf(column);
    if (!f || column->FooterSummaryKind() == skNone)
        return QString();
    // Over the filtered rows: group headings are no records.
    const int n = m_proxy->rowCount();
    // Count is the number of filtered rows, including rows where the field is empty.
    if (column->FooterSummaryKind() == skCount)
        return QString::number(n);
    double soma = 0, menor = 0, maior = 0;
    int contados = 0;
    for (int i = 0; i < n; ++i) {
        const QVariant v = m_model->RowValue(m_proxy->mapToSource(m_proxy->index(i, 0)).row(), f);
        // Rows with an invalid value are left out of sum, min, max and average.
        if (!v.isValid())
            continue;
        const double d = v.toDouble();
        // The first counted value sets both min and max, so a column with no values gives 0 for
        // each. Values 4, 9 and 2 give sum 15, min 2, max 9 and average 5.
        menor = contados == 0 ? d : std::min(menor, d);
        maior = contados == 0 ? d : std::max(maior, d);
        soma += d;
        ++contados;
    }
    double valor = 0;
    switch (column->FooterSummaryKind()) {
    case skSum:
        valor = soma;
        break;
    case skMin:
        valor = menor;
        break;
    case skMax:
        valor = maior;
        break;
    case skAverage:
        valor = contados ? soma / contados : 0;
        break;
    default:
        break;
    }
    // Without a display format the number goes through FloatToStr; otherwise it follows the
    // field's format.
    return f->DisplayFormat().isEmpty() ? FloatToStr(valor)
                                        : FormatFloat(f->DisplayFormat(), valor);
}

void TcxGridDBTableView::SetFindText(const QString &text)
{
    if (m_findEdit->text() != text)
        m_findEdit->setText(text); // comes back here through textChanged
    // The search covers the visible columns whose field is in the dataset.
    QList<int> colunas;
    for (const TcxGridDBColumn *c : m_columns)
        if (c->Visible() && SourceColumn(c) >= 0)
            colunas << SourceColumn(c);
    m_proxy->SetFindText(text, colunas);
    // After filtering, the current record may be hidden or at a new shown row, so the table's
    // current index is set again from the dataset.
    SyncCurrent();
    m_footer->update();
}

QString TcxGridDBTableView::FindText() const
{
    return m_proxy->FindText();
}

QLineEdit *TcxGridDBTableView::FilterRowEdit(const TcxGridDBColumn *column) const
{
    // Returns no editor while the filter row is hidden.
    return FilterRow.Visible ? m_filterRow->Editor(column) : nullptr;
}

void TcxGridDBTableView::HideAllColumns()
{
    // Each SetVisible call refreshes the view, so this refreshes once per visible column.
    for (TcxGridDBColumn *c : m_columns)
        c->SetVisible(false);
}

// --- keeping the table in step ----------------------------------------------------------

void TcxGridDBTableView::ColumnsChanged()
{
    // Skipped while a sync runs, so changes the sync makes do not start it again.
    if (m_syncing)
        return;
    SyncHeader();
    // Banded views reorder and hide sections here, after the plain sync.
    AfterColumnsChanged();
    if (FilterRow.Visible)
        m_filterRow->Rebuild();
    m_footer->update();
}

void TcxGridDBTableView::DataChanged()
{
    if (m_syncing)
        return;
    QList<TcxGridFilterModel::ColumnFilter> filtros;
    QList<std::pair<int, TcxGridFilterModel::SortKey>> ordem;
    for (const TcxGridDBColumn *c : m_columns) {
        const int col = SourceColumn(c);
        if (col < 0)
            continue;
        // A column filters when it has filter text or a value choice other than any value.
        if (!c->Filter().isEmpty() || c->ValueFilterKind() != TcxGridFilterModel::AnyValue)
            filtros.append({col, c->Filter(),
                            TcxGridFilterModel::ValueKind(std::clamp(c->ValueFilterKind(), 0, 3)),
                            c->ValueFilter()});
        // Sorted columns without a rank go after all ranked ones, in column order because the sort
        // is stable. Columns A (rank 1), B (no rank) and C (rank 0) sort as C, A, B.
        if (c->SortOrder() != soNone)
            ordem.append({c->SortIndex() < 0 ? INT_MAX : c->SortIndex(),
                          {col, c->SortOrder() == soDescending}});
    }
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Grouping columns sort first, so that each group's rows are together.
    QList<TcxGridFilterModel::SortKey> chaves;
    QList<TcxGridGroupModel::GroupColumn> grupos;
    QStringList nomesGrupos;
    for (const TcxGridDBColumn *c : GroupingColumns()) {
        const int col = SourceColumn(c);
        if (col < 0)
            continue;
        // A grouping column always contributes a sort key, descending only when set so, even if
        // its own sort order is none.
        chaves.append({col, c->SortOrder() == soDescending});
        TField *f = m_model->ColumnField(col);
        // An empty column caption makes the heading use the field's display label.
        grupos.append({col, c->Caption().isEmpty() ? f->DisplayLabel() : c->Caption()});
        nomesGrupos << grupos.last().caption;
    }
    for (const auto &o : ordem)
        chaves.append(o.second);
    m_proxy->SetCriteria(filtros, chaves);
    m_group->SetGroups(grupos);
    // The table switches to the group model only when some column groups. A switch resets the
    // header sections, so the column sync runs again.
    if (ShowModel(grupos.isEmpty() ? static_cast<QAbstractItemModel *>(m_proxy) : m_group)) {
        // A new model resets the header's sections.
        SyncHeader();
        AfterColumnsChanged();
    }
    // The group-by box lists the grouping captions from outermost to innermost, such as "Region >
    // City", or shows the hint when nothing groups.
    m_groupBox->setText(grupos.isEmpty() ? m_groupHint : nomesGrupos.join(QStringLiteral(" > ")));
    SyncCurrent();
    m_footer->update();
}

void TcxGridDBTableView::SyncHeader()
{
    // The flag stops the header's move and resize signals from writing back into the columns while
    // the header is set from them.
    m_syncing = true;
    QHeaderView *h = m_table->horizontalHeader();
    const int n = m_model->columnCount();
    // Every section is hidden first, so fields without a column stay hidden.
    for (int i = 0; i < n; ++i)
        h->setSectionHidden(i, true);
    int visual = 0;
    for (TcxGridDBColumn *c : m_columns) {
        const int logical = SourceColumn(c);
        if (logical < 0)
            continue;
        // Columns take visual slots 0, 1, 2 and so on, in list order.
        h->moveSection(h->visualIndex(logical), visual++);
        h->setSectionHidden(logical, !c->Visible());
        // The width is applied to hidden sections too, so it is ready when they show.
        h->resizeSection(logical, c->Width());
        m_proxy->SetCaption(logical, c->Caption());
    }
    // Headings show their text in the first column shown.
    m_group->SetTextColumn(h->logicalIndex(0));
    m_syncing = false;
    m_table->viewport()->update();
}

void TcxGridDBTableView::SyncCurrent()
{
    const int row = m_model->CurrentRow();
    // The dataset's current row is mapped through the filter model and, when grouped, the group
    // model. A filtered-out record gives an invalid index, and the table is left with no current
    // cell.
    const QModelIndex shown =
        row < 0 ? QModelIndex() : FromFiltered(m_proxy->mapFromSource(m_model->index(row, 0)));
    // Set while the table's index moves, so the selection hook does not send the move back to the
    // dataset.
    m_syncing = true;
    if (shown.isValid()) {
        // The table's current column is kept, or column 0 when there is none.
        const int col = std::max(0, m_table->currentIndex().column());
        m_table->setCurrentIndex(m_table->model()->index(shown.row(), col));
    } else {
        m_table->setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
}

void TcxGridDBTableView::ModelCurrentRowChanged(int)
{
    // A dataset move puts the table on that record, unless it happens during a sync.
    if (!m_syncing)
        SyncCurrent();
}

void TcxGridDBTableView::HeaderSectionMoved()
{
    if (m_syncing)
        return;
    // The user dragged a header: the columns take the header's order.
    QHeaderView *h = m_table->horizontalHeader();
    // Sorting by the header's visual positions makes the column list match what the user sees, so
    // Index() and the stored layout follow the drag. Columns without a field go last.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [&](const TcxGridDBColumn *a, const TcxGridDBColumn *b) {
                         const int la = SourceColumn(a), lb = SourceColumn(b);
                         return (la < 0 ? INT_MAX : h->visualIndex(la)) <
                                (lb < 0 ? INT_MAX : h->visualIndex(lb));
                     });
    // Banded views then pull the sections back into band order.
    AfterColumnsChanged();
    if (FilterRow.Visible)
        m_filterRow->Reposition();
    m_footer->update();
}

void TcxGridDBTableView::HeaderSectionResized(int logical, int, int newSize)
{
    // A width of 0 is never stored, so a column keeps a usable width.
    if (m_syncing || newSize == 0)
        return;
    TField *f = m_model->ColumnField(logical);
    if (TcxGridDBColumn *c = f ? ColumnByFieldName(f->FieldName()) : nullptr) {
        // The flag stops SetWidth's ColumnsChanged from resizing the header again during the drag.
        m_syncing = true;
        c->SetWidth(newSize);
        m_syncing = false;
    }
    if (FilterRow.Visible)
        m_filterRow->Reposition();
    m_footer->update();
}

void TcxGridDBTableView::HeaderClicked(int logical)
{
    // The release replayed by a group-by drop can also produce a click, and that click must not
    // sort.
    if (m_dropping)
        return;
    // A click sorts by that column alone; a second click reverses it.
    TField *f = m_model->ColumnField(logical);
    TcxGridDBColumn *alvo = f ? ColumnByFieldName(f->FieldName()) : nullptr;
    if (!alvo)
        return;
    // Ascending unless the column is already ascending: none, then ascending, then descending,
    // then ascending again.
    const TcxDataSortOrder nova = alvo->SortOrder() == soAscending ? soDescending : soAscending;
    // The flag holds off each setter's DataChanged so that only the single call at the end runs.
    m_syncing = true;
    // Every other column loses its sort, and its rank drops to -1.
    for (TcxGridDBColumn *c : m_columns)
        if (c != alvo)
            c->SetSortOrder(soNone);
    alvo->SetSortOrder(nova);
    alvo->SetSortIndex(0);
    m_syncing = false;
    DataChanged();
}

// --- keyboard editing ---------------------------------------------------------------------

bool TcxGridDBTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header->viewport() && !m_dropping) {
        // A header dragged and let go over the group-by box groups by it.
        const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
        if (mouse && event->type() == QEvent::MouseButtonPress) {
            // Remembers where the press happened and on which section a drag may start.
            m_pressPos = mouse->position().toPoint();
            m_pressedSection = m_header->logicalIndexAt(m_pressPos);
        } else if (mouse && event->type() == QEvent::MouseButtonRelease) {
            // The pressed section is read and cleared together, so a release with no press before
            // it finds -1 and no field.
            const int secao = std::exchange(m_pressedSection, -1);
            const QPoint global = mouse->globalPosition().toPoint();
            TField *f = m_model->ColumnField(secao);
            TcxGridDBColumn *c = f ? ColumnByFieldName(f->FieldName()) : nullptr;
            // Grouping happens only when a column was pressed, the group-by box is enabled and
            // shown, and the release point lies inside the box.
            if (c && OptionsView.GroupByBox && m_groupBox->isVisible() &&
                m_groupBox->rect().contains(m_groupBox->mapFromGlobal(global))) {
                // The header ends its drag where it began: the drop neither
                // moves nor sorts the column.
                QMouseEvent volta(QEvent::MouseButtonRelease, QPointF(m_pressPos),
                                  m_header->viewport()->mapToGlobal(QPointF(m_pressPos)),
                                  mouse->button(), mouse->buttons(), mouse->modifiers());
                // The flag makes this filter let the replayed release through and makes
                // HeaderClicked ignore any click it causes.
                m_dropping = true;
                QCoreApplication::sendEvent(m_header->viewport(), &volta);
                m_dropping = false;
                GuardEvent([&] { GroupBy(c); });
                // The real release is swallowed, so the header does not finish the drag at the
                // drop point.
                return true;
            }
        }
    }
    if (watched == m_table) {
        if (event->type() == QEvent::KeyPress) {
            bool tratada = false;
            // Key handling runs guarded, so a dataset error is shown; after an error the key
            // counts as unhandled.
            GuardEvent([&] { tratada = DataKey(static_cast<QKeyEvent *>(event)); });
            if (tratada)
                return true;
        }
        if (event->type() == QEvent::FocusOut && OptionsData.CancelOnExit) {
            // Leaving the grid drops a new record the user never filled.
            TDataSet *ds = DataSet();
            // Only an inserted record with no edits is dropped; one with edits is left as it is.
            if (ds && ds->State() == dsInsert && !ds->Modified())
                GuardEvent([ds] { ds->Cancel(); });
        }
    }
    return TcxCustomGridView::eventFilter(watched, event);
}

bool TcxGridDBTableView::DataKey(QKeyEvent *event)
{
    TDataSet *ds = DataSet();
    // Keys typed into a cell editor go to the editor, not here.
    if (!ds || !ds->Active())
        return false;
    // Insert is consumed even when inserting is off, so the table does not act on the key.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        if (OptionsData.Inserting)
            ds->Insert();
        return true;
    }
    // Ctrl+Delete deletes the dataset's current record; the key is consumed even when deleting is
    // off or there are no records.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        if (!OptionsData.Deleting || ds->IsEmpty())
            return true;
        // With confirmation on, any answer but OK leaves the record in place.
        if (OptionsData.DeletingConfirmation &&
            TMessageDialogService::Execute(
                CreateMessageDialog(TextoGrade(TTextoGrade::GradeApagarRegistro), mtConfirmation,
                                    TMsgDlgButtons(mbOK | mbCancel))) != mrOk)
            return true;
        ds->Delete();
        return true;
    }
    // Down on the last shown row appends a record when appending is on, unless a record is already
    // being inserted. With appending off, the key goes on to the table.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier &&
        m_table->currentIndex().row() == ShownRowCount() - 1) {
        if (OptionsData.Appending && ds->State() != dsInsert)
            ds->Append();
        return OptionsData.Appending;
    }
    return false;
}

// --- layout ------------------------------------------------------------------------------

void TcxGridDBTableView::StoreToStream(QByteArray &stream) const
{
    using namespace TcxGridLayoutText;
    stream += Line({QString::fromLatin1(kLayoutMarca), Name()});
    // Subclass items, such as bands, are written before the column lines.
    StoreItems(stream);
    for (int i = 0; i < m_columns.size(); ++i) {
        const TcxGridDBColumn *c = m_columns[i];
        // The field order is fixed: name, position, visible, width, sort order, sort rank,
        // summary, band, filter, group index, value kind, value. RestoreFromStream reads the
        // fields by these positions.
        stream += Line(
            {QStringLiteral("C"), c->Name(), QString::number(i), QString::number(int(c->Visible())),
             QString::number(c->Width()), SortText(c->SortOrder()), QString::number(c->SortIndex()),
             QString::number(int(c->FooterSummaryKind())), QString::number(c->BandIndex()),
             c->Filter(), QString::number(c->GroupIndex()), QString::number(c->ValueFilterKind()),
             c->ValueFilter()});
    }
}

void TcxGridDBTableView::RestoreFromStream(const QByteArray &stream)
{
    using namespace TcxGridLayoutText;
    const QList<QStringList> linhas = Lines(stream);
    // Read everything before changing anything: a malformed layout leaves
    // the view as it was.
    struct Coluna {
        TcxGridDBColumn *c;
        int pos, visivel, largura, ordem, indiceOrdem, resumo, banda;
        QString filtro;
        int grupo, tipoValor;
        QString valor;
    };
    QList<Coluna> colunas;
    QList<QStringList> outras;
    for (const QStringList &l : linhas) {
        // The view's header line is skipped without checking the name it carries.
        if (l.value(0) == QLatin1String(kLayoutMarca))
            continue;
        // Column lines need at least 10 fields. The group index needs 11 and the value filter 13,
        // so shorter lines restore with no grouping and no value filter.
        if (l.value(0) == QLatin1String("C") && l.size() >= 10) {
            // Lines naming a column the view does not have are dropped.
            if (TcxGridDBColumn *c = ColumnByName(l[1]))
                colunas.append({c, ToInt(l[2]), ToInt(l[3]), ToInt(l[4]), ToInt(l[5]), ToInt(l[6]),
                                ToInt(l[7]), ToInt(l[8]), l[9], l.size() >= 11 ? ToInt(l[10]) : -1,
                                l.size() >= 13 ? ToInt(l[11]) : 0, l.value(12)});
            continue;
        }
        // Any other line goes to RestoreItem, which subclasses use for their own items.
        outras.append(l);
    }
    // Held through the whole restore, so each setter's refresh is skipped; a single ColumnsChanged
    // and DataChanged run at the end.
    m_syncing = true;
    for (const QStringList &l : outras)
        RestoreItem(l);
    // Sorting by saved position and then moving the columns to slots 0, 1, 2 and so on rebuilds
    // the saved order; columns missing from the layout end up after the restored ones.
    std::stable_sort(colunas.begin(), colunas.end(),
                     [](const Coluna &a, const Coluna &b) { return a.pos < b.pos; });
    int destino = 0;
    for (const Coluna &k : colunas) {
        MoveColumn(k.c, destino++);
        k.c->SetVisible(k.visivel != 0);
        // Widths below 1 become 1.
        k.c->SetWidth(std::max(1, k.largura));
        k.c->SetSortOrder(TcxDataSortOrder(std::clamp(k.ordem, 0, 2)));
        k.c->SetSortIndex(k.indiceOrdem);
        k.c->SetFooterSummaryKind(TcxSummaryKind(std::clamp(k.resumo, 0, 5)));
        k.c->SetBandIndex(k.banda);
        k.c->SetFilter(k.filtro);
        // Group indices below -1 become -1, meaning the column does not group.
        k.c->SetGroupIndex(std::max(-1, k.grupo));
        k.c->SetValueFilter(std::clamp(k.tipoValor, 0, 3), k.valor);
    }
    m_syncing = false;
    ColumnsChanged();
    DataChanged();
}

void TcxGridDBTableView::FullExpand()
{
    if (m_group)
        m_group->SetCollapsed(false);
}

void TcxGridDBTableView::FullCollapse()
{
    if (m_group)
        m_group->SetCollapsed(true);
}

bool TcxGridDBTableView::FullyCollapsed() const
{
    // False while the table is ungrouped, whatever the group model's own state.
    return m_group && Grouped() && m_group->Collapsed();
}
