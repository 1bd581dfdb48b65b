#pragma once

#include "TIndexDef.h"

#include <functional>
#include <vector>

// The named indexes of a client dataset. Changing them tells the dataset
// (through the change callback) so that an index in use is rebuilt.
class TIndexDefs
{
public:
    TIndexDef &Add(const QString &name, const QString &fields, TIndexOptions options = {});
    void Clear();
    int Count() const { return int(m_defs.size()); }
    const TIndexDef &Items(int i) const { return m_defs.at(size_t(i)); }
    const TIndexDef &operator[](int i) const { return Items(i); }
    int IndexOf(const QString &name) const; // case-insensitive
    const TIndexDef *Find(const QString &name) const;

    void SetOnChange(std::function<void()> f) { m_onChange = std::move(f); }

private:
    std::vector<TIndexDef> m_defs;
    std::function<void()> m_onChange;
};
