#pragma once

#include "TDataSource.h"
#include "TcxCustomGridView.h"
#include "TcxGridDBColumn.h"
#include "TcxStyle.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QAbstractItemModel;
class QLabel;
class QMenu;
class QLineEdit;
class QTableView;
class TDataSet;
class TDataSetModel;
class TField;
class TcxGridFilterModel;
class TcxGridGroupModel;
class TcxGridHeaderView;
class TcxGridFooter;
class TcxGridFilterRow;

enum TcxGridFindPanelDisplayMode { fpdmNever, fpdmManual, fpdmAlways };

// The table view of a dataset: one column per field it names, a find panel
// that filters as the user types, a filter row, a group-by box, a row
// indicator, footer summaries and data editing from the keyboard, each
// governed by the options below (set them, then call ApplyOptions).
// Filtering, sorting and grouping happen in the view; the dataset is left
// whole and its cursor follows the row the user is on. Grouped rows are the
// sorted rows with a heading before each group; the headings belong to no
// record.
class TcxGridDBTableView : public TcxCustomGridView
{
    Q_OBJECT
public:
    explicit TcxGridDBTableView(QWidget *parent = nullptr);
    ~TcxGridDBTableView() override;

    // --- data ------------------------------------------------------------
    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const;
    TDataSetModel *Model() const { return m_model; }
    // One column per field of the dataset, named the view's name followed
    // by the field name, for fields that have no column yet.
    void CreateAllItems();

    // --- columns -----------------------------------------------------------
    TcxGridDBColumn *CreateColumn(const QString &name = QString());
    // Takes the column out of the view and frees it.
    void DeleteColumn(TcxGridDBColumn *column);
    int ColumnCount() const { return int(m_columns.size()); }
    TcxGridDBColumn *Columns(int index) const { return m_columns.value(index); }
    TcxGridDBColumn *ColumnByName(const QString &name) const;
    TcxGridDBColumn *ColumnByFieldName(const QString &fieldName) const;
    int ColumnIndexOf(const TcxGridDBColumn *column) const;
    void MoveColumn(TcxGridDBColumn *column, int index);

    // --- options -------------------------------------------------------------
    struct {
        bool Appending = false;
        bool CancelOnExit = true;
        bool Deleting = true;
        bool DeletingConfirmation = true;
        bool Editing = true;
        bool Inserting = true;
    } OptionsData;
    struct {
        bool CellSelect = true;
        bool InvertSelect = true;
    } OptionsSelection;
    struct {
        bool ColumnFiltering = true;
    } OptionsCustomize;
    struct {
        bool GroupByBox = true;
        bool Indicator = false;
        bool Footer = false;
    } OptionsView;
    struct {
        bool Visible = false;
    } FilterRow;
    struct {
        TcxGridFindPanelDisplayMode DisplayMode = fpdmNever;
    } FindPanel;
    void ApplyOptions();

    // --- styles ---------------------------------------------------------------
    struct {
        QPointer<TcxStyle> Content, ContentOdd, Footer, Group, Header;
    } Styles;
    // Repaints with the styles as they are now.
    void ApplyStyles();
    // The background of a shown row: ContentOdd for the second, fourth ...
    // row when it has a colour, else Content's; invalid for the default.
    QColor RowBackground(int row) const;

    // --- what is shown ----------------------------------------------------------
    QTableView *Table() const { return m_table; }
    int ShownRowCount() const;
    // The dataset row (0-based) of a shown row.
    int DataRowOf(int shownRow) const;
    // The dataset rows (0-based) that pass the view's filters, in the
    // view's order (grouped rows group by group), whatever groups are
    // folded.
    QList<int> FilteredDataRows() const;
    // The text a column shows in a shown row.
    QString ShownText(int shownRow, const TcxGridDBColumn *column) const;
    // The footer's text for a column: its summary over the shown rows.
    QString FooterText(const TcxGridDBColumn *column) const;
    // The find panel (case-insensitive, applied as the text changes).
    void SetFindText(const QString &text);
    QString FindText() const;
    QLineEdit *FindEdit() const { return m_findEdit; }
    QLabel *GroupByBox() const { return m_groupBox; }
    // Groups the rows by a column too, inside the groups there are (what
    // dropping its header on the group-by box does).
    void GroupBy(TcxGridDBColumn *column);
    // The drop-down list of a column's header button (shown while
    // OptionsCustomize.ColumnFiltering is on): "(Todos)", "(Vazios)",
    // "(Não Vazios)" and every distinct text of the column; choosing one
    // filters the rows by it. The caller owns the menu.
    QMenu *ColumnFilterMenu(TcxGridDBColumn *column);
    // The grouping columns, outermost first.
    QList<TcxGridDBColumn *> GroupingColumns() const;
    // Opens every group, or closes them all down to the outermost headings.
    void FullExpand();
    void FullCollapse();
    // Whether the groups are closed down to the outermost headings.
    bool FullyCollapsed() const;
    // A shown row's heading level; -1 for a row of data.
    int GroupLevel(int shownRow) const;
    // The filter row's editor of a column; nullptr when not shown.
    QLineEdit *FilterRowEdit(const TcxGridDBColumn *column) const;

    // Hides every column (before a layout restore, so that columns the
    // layout does not name stay hidden).
    void HideAllColumns();

    void StoreToStream(QByteArray &stream) const override;
    void RestoreFromStream(const QByteArray &stream) override;

    // Columns changed their settings: header, widths and order again.
    void ColumnsChanged();
    // Filters or sorting changed: rows again.
    void DataChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Extra layout items of a derived view (the bands), written before the
    // columns and read back by RestoreItem.
    virtual void StoreItems(QByteArray &) const {}
    // A layout line that is not a column's; answers whether it was one.
    virtual bool RestoreItem(const QStringList &) { return false; }
    virtual void AfterColumnsChanged() {}
    QWidget *HeaderArea() const { return m_headerArea; }

private:
    void SyncHeader();
    // Answers whether the table changed model.
    bool ShowModel(QAbstractItemModel *model);
    QModelIndex ToFiltered(const QModelIndex &shown) const;
    QModelIndex FromFiltered(const QModelIndex &filtered) const;
    bool Grouped() const;
    void Bind(TDataSource *source);
    void GuardedMove(const QModelIndex &shown);
    void SyncCurrent();
    void ModelCurrentRowChanged(int row);
    void HeaderSectionMoved();
    void HeaderSectionResized(int logical, int oldSize, int newSize);
    void HeaderClicked(int logical);
    bool DataKey(QKeyEvent *event);
    int SourceColumn(const TcxGridDBColumn *column) const;
    TField *ColumnFieldOf(const TcxGridDBColumn *column) const;

    QPointer<TDataSource> m_source;
    TDataSetModel *m_model = nullptr;
    TcxGridFilterModel *m_proxy = nullptr;
    TcxGridGroupModel *m_group = nullptr;
    TcxGridHeaderView *m_header = nullptr;
    int m_pressedSection = -1;
    QPoint m_pressPos;
    bool m_dropping = false;
    QList<TcxGridDBColumn *> m_columns;
    QTableView *m_table = nullptr;
    QWidget *m_findPanel = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_groupBox = nullptr;
    QString m_groupHint; // the box's text while nothing is grouped
    QWidget *m_headerArea = nullptr;
    TcxGridFilterRow *m_filterRow = nullptr;
    TcxGridFooter *m_footer = nullptr;
    bool m_syncing = false;
};
