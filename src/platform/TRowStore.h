#pragma once

#include "DBTypes.h"

#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

// The values of a dataset's rows, held a column at a time so that a large
// answer costs a few bytes per value rather than a heap object each: whole
// numbers, dates and times in fixed-width arrays, texts as UTF-8 and byte
// strings as they are, back to back in one block per column.
//
// A row's values are a slot, written once and never changed afterwards: a
// row's original values may share the slot of its current ones, and a copy
// of a row's values is a copy of its number. A value of its column's
// storage type reads back equal to what was written; any other value (a
// date-time in another zone, a text that is not valid UTF-16, a decimal of
// more than 18 digits, a value of a kind the column does not store) is kept
// whole beside the arrays, so it reads back unchanged too. An invalid
// QVariant is null.
class TRowStore
{
public:
    using TSlot = quint32;
    static constexpr TSlot NoSlot = ~TSlot(0);

    explicit TRowStore(std::vector<TValueKind> kinds);
    TRowStore(const TRowStore &other);
    TRowStore &operator=(const TRowStore &) = delete;
    ~TRowStore();

    const std::vector<TValueKind> &Kinds() const { return m_kinds; }
    size_t ColumnCount() const { return m_columns.size(); }
    size_t SlotCount() const { return m_slots; }

    TSlot Append(const std::vector<QVariant> &values);
    // The values of another store's slot, copied without building them
    // (the stores have the same kinds).
    TSlot AppendFrom(const TRowStore &other, TSlot slot);
    QVariant Value(TSlot slot, size_t column) const;
    std::vector<QVariant> Values(TSlot slot) const;
    bool IsNull(TSlot slot, size_t column) const;
    // ValueConv::Compare of two values of one column, mostly without
    // building them.
    int Compare(TSlot a, TSlot b, size_t column, bool caseInsensitive) const;

    // A slot written value by value, as a decoder reads them: one Put per
    // column, in column order, then EndRow. Put* take the column's own
    // kind (PutInt: Int32, Int64, Boolean, Time; PutDay: Date as a Julian
    // day; PutWallMillis: DateTime).
    void PutNull(size_t column);
    void PutInt(size_t column, qint64 value);
    void PutDouble(size_t column, double value);
    void PutBcd(size_t column, qint64 mantissa, int scale);
    void PutDay(size_t column, qint64 julianDay);
    void PutWallMillis(size_t column, qint64 millis);
    void PutBytes(size_t column, const char *data, qsizetype size); // Text as UTF-8, or Bytes
    void PutValue(size_t column, const QVariant &value);
    TSlot EndRow();
    // Forgets the slots from `count` on (a decoder's run that failed).
    void Truncate(size_t count);
    // Gives back what the arrays reserved beyond their use.
    void Squeeze();

private:
    struct Column {
        TValueKind Kind = TValueKind::None;
        std::vector<quint64> Nulls;   // a bit per slot; only as far as the last null
        std::vector<quint64> Special; // a bit per slot whose value is kept whole
        QHash<TSlot, QVariant> Whole;
        std::vector<qint32> Narrow; // Int32, Boolean, Time, Date (Julian day)
        std::vector<qint64> Wide;   // Int64, Float (bits), DateTime (wall ms), Bcd mantissa
        std::vector<qint8> Scales;  // Bcd
        std::vector<quint32> Ends;  // Text, Bytes: where each slot's bytes end
        std::vector<char> Bytes;
        std::vector<QVariant> Any; // None
    };

    static bool Bit(const std::vector<quint64> &bits, TSlot slot)
    {
        const size_t w = slot / 64;
        return w < bits.size() && (bits[w] >> (slot % 64)) & 1;
    }
    static void SetBit(std::vector<quint64> &bits, TSlot slot);
    static void ClearBitsFrom(std::vector<quint64> &bits, size_t count);
    // Keeps the fixed-width arrays one entry per slot for a null or a
    // whole value.
    void PutPlaceholder(Column &col);
    void PutWhole(size_t column, const QVariant &value);
    const char *BytesOf(const Column &col, TSlot slot, qsizetype *size) const;
    QDateTime DateTimeOf(qint64 millis) const;

    std::vector<TValueKind> m_kinds;
    std::vector<Column> m_columns;
    size_t m_slots = 0;
    // Local date-times cost a time-zone lookup each to build, and a column
    // of them mostly repeats a few values: the last ones built, by their
    // wall-clock milliseconds.
    struct DateCache;
    mutable std::unique_ptr<DateCache> m_dates;
};
