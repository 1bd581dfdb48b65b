#pragma once

#include <QAbstractProxyModel>
#include <QList>

class TcxGridFilterModel;

// The rows of a grouped table view: the filtered and sorted rows with a
// heading row put before each run of rows that share the values of the
// grouping columns, one heading per level. The filter model must already
// sort by the grouping columns first, so that equal values are adjacent.
//
// Invariant: every row is either a heading (level >= 0) or exactly one row
// of the filter model, in the filter model's order; collapsed, the rows are
// the outermost headings only (their data rows map to no row here).
class TcxGridGroupModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    struct GroupColumn {
        int column; // of the filter model's source
        QString caption;
    };

    explicit TcxGridGroupModel(TcxGridFilterModel *source, QObject *parent = nullptr);

    // Groups by these columns, outermost first, and builds the rows again.
    void SetGroups(const QList<GroupColumn> &groups);
    // Builds the rows again after the filter model changed.
    void Rebuild();
    // The column a heading's text is shown in (the first one shown).
    void SetTextColumn(int column);
    // A heading's level; -1 for a data row.
    int GroupLevel(int row) const;
    // Collapsed, only the outermost headings are rows; expanded, every
    // heading and every data row is.
    bool Collapsed() const { return m_collapsed; }
    void SetCollapsed(bool collapsed);

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Linha {
        int level;     // -1 for a data row
        int sourceRow; // the filter model's row (the first of the group for a heading)
    };
    QString GroupText(int level, int sourceRow) const;

    TcxGridFilterModel *m_filter;
    QList<GroupColumn> m_groups;
    QList<Linha> m_linhas;
    QList<int> m_shownOf; // filter-model row -> row here
    int m_textColumn = 0;
    bool m_collapsed = false;
};
