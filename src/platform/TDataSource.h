#pragma once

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

private:
    QPointer<TDataSet> m_dataSet;
};
