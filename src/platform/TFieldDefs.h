#pragma once

#include "TFieldDef.h"

#include <vector>

// The stored columns of a dataset, in order. A dataset opened from a data
// packet takes the packet's columns here; CreateDataSet builds its empty
// table from them.
class TFieldDefs
{
public:
    TFieldDef &Add(const QString &name, TFieldType type, int size = 0, bool required = false);
    void Clear() { m_defs.clear(); }
    int Count() const { return int(m_defs.size()); }
    TFieldDef &Items(int i) { return m_defs.at(size_t(i)); }
    const TFieldDef &Items(int i) const { return m_defs.at(size_t(i)); }
    TFieldDef &operator[](int i) { return Items(i); }
    const TFieldDef &operator[](int i) const { return Items(i); }
    // Case-insensitive; -1 / nullptr when there is none.
    int IndexOf(const QString &name) const;
    TFieldDef *Find(const QString &name);

private:
    std::vector<TFieldDef> m_defs;
};
