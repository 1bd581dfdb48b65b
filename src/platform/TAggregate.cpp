#include "TAggregate.h"

#include "TDataSet.h"
#include "Variants.h"

QVariant TAggregate::Value() const
{
    if (!m_active || !m_dataSet->AggregatesActive() || !m_dataSet->Active() ||
        m_expression.trimmed().isEmpty())
        return VarNull();
    return m_dataSet->ComputeAggregate(m_expression);
}
