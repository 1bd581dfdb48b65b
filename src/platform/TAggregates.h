#pragma once

#include "TAggregate.h"

#include <memory>
#include <vector>

// The aggregates of a client dataset, in the order they were added. They
// outlive closing and reopening the dataset.
class TAggregates
{
public:
    explicit TAggregates(TDataSet *dataSet) : m_dataSet(dataSet) {}

    TAggregate *Add();
    int Count() const { return int(m_items.size()); }
    TAggregate *Items(int i) const { return m_items.at(size_t(i)).get(); }
    TAggregate *operator[](int i) const { return Items(i); }
    // By AggregateName, case-insensitive; nullptr when absent.
    TAggregate *Find(const QString &name) const;
    void Clear() { m_items.clear(); }

private:
    TDataSet *m_dataSet;
    std::vector<std::unique_ptr<TAggregate>> m_items;
};
