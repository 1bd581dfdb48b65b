#pragma once

#include "DBTypes.h"

#include <QObject>
#include <QPointer>

class TDataSet;

// The link between a form and the dataset its controls read and write: the
// form names the data source, the data module owns the dataset, and either
// may be rebound without the other knowing. The data source does not own
// its dataset; one that is destroyed leaves the link empty.
class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject *owner = nullptr) : QObject(owner) {}

    TDataSet *DataSet() const;
    void SetDataSet(TDataSet *dataSet);

    // The dataset's state; dsInactive without one.
    TDataSetState State() const;
    // Puts the dataset into edit state unless it is in edit or insert.
    void Edit();

signals:
    // Another dataset (or none) now stands behind this source.
    void DataSetReplaced();

private:
    QPointer<TDataSet> m_dataSet;
};
