#pragma once

#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

class TDataSetModel;
class TField;

// What a table view shows of its dataset: the rows that pass the column
// filters and the find panel's text, in the order of the sorted columns.
// The dataset itself is neither filtered nor sorted, so other controls on
// the same source still see every record.
class TcxGridFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    struct SortKey {
        int column; // of the source model
        bool descending;
    };
    // What a column's drop-down list chose.
    enum ValueKind { AnyValue, OneValue, Blanks, NonBlanks };
    struct ColumnFilter {
        int column;   // of the source model
        QString text; // rows whose text holds it, ignoring case; empty passes all
        ValueKind kind = AnyValue;
        QString value; // with OneValue: rows whose text is exactly it
    };

    explicit TcxGridFilterModel(TDataSetModel *source, QObject *parent = nullptr);

    TDataSetModel *DataSetModel() const { return m_source; }
    // Sets everything at once and filters and sorts again once.
    void SetCriteria(const QList<ColumnFilter> &filters, const QList<SortKey> &sort);
    // The find panel: rows whose text in any of `columns` holds `text`,
    // ignoring case; empty finds everything.
    void SetFindText(const QString &text, const QList<int> &columns);
    QString FindText() const { return m_find; }
    // A column's header text; empty gives the field's label.
    void SetCaption(int column, const QString &caption);
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString CellText(int row, int column) const;

    TDataSetModel *m_source;
    QList<ColumnFilter> m_filters;
    QList<SortKey> m_sort;
    QString m_find;
    QList<int> m_findColumns;
    QHash<int, QString> m_captions;
};
