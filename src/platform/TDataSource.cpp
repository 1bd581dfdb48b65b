/*
 * Forwards a form's state queries and edit requests to whichever dataset is bound, answering
 * dsInactive and doing nothing while none is.
 */
#include "TDataSource.h"

#include "TDataSet.h"

TDataSet *TDataSource::DataSet() const
{
    return m_dataSet;
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    // Rebinding the same dataset emits no DataSetReplaced.
    if (m_dataSet == dataSet)
        return;
    m_dataSet = dataSet;
    emit DataSetReplaced();
}

TDataSetState TDataSource::State() const
{
    return m_dataSet ? m_dataSet->State() : dsInactive;
}

void TDataSource::Edit()
{
    if (m_dataSet && m_dataSet->State() != dsEdit && m_dataSet->State() != dsInsert)
        m_dataSet->Edit();
}
