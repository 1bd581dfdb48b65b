#include "TSQLCursor.h"

#include "ValueConv.h"

#include <limits>

TDataPacket TSQLCursor::ReadAll()
{
    TDataPacket p;
    const int n = FieldCount();
    for (int c = 0; c < n; ++c)
        p.Fields << FieldInfo(c);
    std::vector<int> maxLen(size_t(n), 0);
    std::vector<bool> widen(size_t(n), false);
    while (Next()) {
        TDataPacket::Row row;
        row.Values.resize(size_t(n));
        for (int c = 0; c < n; ++c) {
            QVariant v = Value(c);
            const TValueKind kind = ValueKindOf(p.Fields[c].DataType);
            if (v.isValid() && kind == TValueKind::Text)
                maxLen[size_t(c)] = std::max(maxLen[size_t(c)], int(v.toString().size()));
            if (v.isValid() && kind == TValueKind::Int32 && v.typeId() != QMetaType::Int) {
                const qlonglong x = v.toLongLong();
                if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                    widen[size_t(c)] = true;
            }
            row.Values[size_t(c)] = std::move(v);
        }
        p.Rows.push_back(std::move(row));
    }
    for (int c = 0; c < n; ++c) {
        auto &f = p.Fields[c];
        if (widen[size_t(c)])
            f.DataType = ftLargeint;
        if (ValueKindOf(f.DataType) == TValueKind::Text && f.Size == 0 &&
            (f.DataType == ftString || f.DataType == ftWideString))
            f.Size = std::max(1, maxLen[size_t(c)]);
        const TValueKind kind = ValueKindOf(f.DataType);
        if (kind == TValueKind::Int32 || kind == TValueKind::Int64) {
            for (auto &r : p.Rows)
                r.Values[size_t(c)] = ValueConv::ToKind(r.Values[size_t(c)], kind);
        }
    }
    return p;
}
