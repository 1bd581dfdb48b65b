#pragma once

#include "TDataSet.h"
#include "TDataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <exception>

class TField;

// The table every grid shows: one row per shown record of the data source's
// dataset, one column per visible field, texts as the fields display them and
// Boolean fields as check boxes. The model follows the dataset (rows, fields,
// current record) and the dataset follows the model's current row, so a grid
// and the data-aware controls on the same source stay on one record.
//
// Invariants: rowCount() and the columns change only inside a reset, so a
// view never reads past what it was told; while the dataset's controls are
// disabled it sends nothing and the model answers from the counts of its
// last reset (a row that has gone since reads as empty). A text that raises
// (a field whose text handler asks the server, say) shows empty; the first
// such error after each reset is shown once, after the paint, so it never
// unwinds through the event loop nor repeats for every row and repaint.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSource *source, QObject *parent = nullptr);

    TDataSource *DataSource() const { return m_source; }
    TDataSet *DataSet() const;
    // The field behind a column; nullptr outside the columns.
    TField *ColumnField(int column) const;
    int ColumnOfField(const QString &fieldName) const;

    // The dataset's current record as a 0-based row; -1 without one.
    int CurrentRow() const;
    // Moves the dataset's cursor (posting or cancelling an open edit first).
    void SetCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The value of a field on a row, read without moving the cursor.
    QVariant RowValue(int row, TField *field) const;
    QString RowDisplayText(int row, TField *field) const;

signals:
    void CurrentRowChanged(int row);

private:
    void Bind();
    void Reload();
    void RecordMoved();
    void MostraErro(std::exception_ptr erro) const;

    QPointer<TDataSource> m_source;
    QPointer<TDataSet> m_dataSet;
    QList<TField *> m_columns;
    int m_rows = 0;
    int m_current = -1;
    mutable bool m_erroMostrado = false;
};
