#include "TDataSource.h"

#include "TDataSet.h"

TDataSet *TDataSource::DataSet() const
{
    return m_dataSet;
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    m_dataSet = dataSet;
}
