#pragma once

#include "DBTypes.h"

#include <QHash>
#include <QSet>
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
// of a row's values is a copy of its number. A slot written after another
// (an edit) keeps the texts and byte strings it did not change once: it
// reads them where the other slot keeps them, so that editing a number of
// a row holding a large blob does not copy the blob. A value of its
// column's storage type reads back equal to what was written, every
// character of a text included (a leading U+FEFF too) and an empty text or
// byte string empty, not null; any other value (a date-time in another
// zone, a text that is not valid UTF-16, a decimal of more than 18 digits,
// a value of a kind the column does not store) is kept whole beside the
// arrays, so it reads back unchanged too. An invalid QVariant is null.
//
// A local date-time is kept as its wall-clock time, as the packets carry
// it: one in the hour that repeats when summer time ends reads back as
// whichever of the two moments with that wall-clock time the time zone
// gives first, which may be the other one.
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

    // With `like`, a text or byte string equal to the one slot `like` holds
    // in its column is not written again: the new slot reads it there.
    TSlot Append(const std::vector<QVariant> &values, TSlot like = NoSlot);
    // The values of another store's slot, copied without building them
    // (the stores have the same kinds).
    TSlot AppendFrom(const TRowStore &other, TSlot slot);
    // A new store of the listed slots, each once however often listed, in
    // the order first listed; texts and byte strings the slots read at one
    // place still are. The list is renumbered to the new store (NoSlot
    // stays).
    std::unique_ptr<TRowStore> Compacted(std::vector<TSlot> &list) const;
    // The bytes the texts and byte strings take, slots no longer used
    // included.
    size_t ByteCount() const;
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
        // Text, Bytes: a bit per slot that reads its bytes where an earlier
        // slot keeps them (never itself one that reads them elsewhere).
        std::vector<quint64> Shared;
        QHash<TSlot, TSlot> Owner;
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
    void PutShared(size_t column, TSlot owner);
    // Writes `value` as the slot `like` reads it, when it is the same text
    // or byte string; answers whether it did.
    bool PutLike(size_t column, const QVariant &value, TSlot like);
    // The slot whose bytes `slot` reads.
    static TSlot OwnerOf(const Column &col, TSlot slot)
    {
        return Bit(col.Shared, slot) ? col.Owner.value(slot) : slot;
    }
    const char *BytesOf(const Column &col, TSlot slot, qsizetype *size) const;
    // Copies a slot of `other`; with `moved`, a byte string that several
    // of its slots read at one place is written once (`moved` keeps, per
    // column, where such places went; `named` are those places).
    TSlot CopySlot(const TRowStore &other, TSlot slot, std::vector<QHash<TSlot, TSlot>> *moved,
                   const std::vector<QSet<TSlot>> *named);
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
