#include "TAggregates.h"

TAggregate *TAggregates::Add()
{
    m_items.push_back(std::make_unique<TAggregate>(m_dataSet));
    return m_items.back().get();
}

TAggregate *TAggregates::Find(const QString &name) const
{
    for (const auto &a : m_items) {
        if (a->AggregateName().compare(name, Qt::CaseInsensitive) == 0)
            return a.get();
    }
    return nullptr;
}
