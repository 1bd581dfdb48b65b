#include "TRowStore.h"

#include "EDatabaseError.h"
#include "TBcd.h"
#include "TextoUtf8.h"
#include "ValueConv.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{

constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 kMsPerDay = 86400000;
// Wall-clock milliseconds stay well inside 64 bits within these days.
constexpr qint64 kMaxDays = qint64(100000000000);

template <typename T> int Cmp(T x, T y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The one decoder of the store's texts, the packets' own.
QString TextOf(const char *data, qsizetype size)
{
    return TextoUtf8(data, size);
}

} // namespace

struct TRowStore::DateCache {
    static constexpr int Bits = 10;
    std::vector<qint64> Keys =
        std::vector<qint64>(size_t(1) << Bits, std::numeric_limits<qint64>::min());
    std::vector<QDateTime> Values = std::vector<QDateTime>(size_t(1) << Bits);
};

TRowStore::TRowStore(std::vector<TValueKind> kinds)
    : m_kinds(std::move(kinds)), m_columns(m_kinds.size())
{
    for (size_t c = 0; c < m_kinds.size(); ++c)
        m_columns[c].Kind = m_kinds[c];
}

TRowStore::TRowStore(const TRowStore &other)
    : m_kinds(other.m_kinds), m_columns(other.m_columns), m_slots(other.m_slots)
{
}

TRowStore::~TRowStore() = default;

void TRowStore::SetBit(std::vector<quint64> &bits, TSlot slot)
{
    const size_t w = slot / 64;
    if (w >= bits.size())
        bits.resize(w + 1, 0);
    bits[w] |= quint64(1) << (slot % 64);
}

void TRowStore::ClearBitsFrom(std::vector<quint64> &bits, size_t count)
{
    const size_t words = (count + 63) / 64;
    if (bits.size() > words)
        bits.resize(words);
    if (!bits.empty() && count % 64 != 0)
        bits.back() &= (quint64(1) << (count % 64)) - 1;
}

void TRowStore::PutPlaceholder(Column &col)
{
    switch (col.Kind) {
    case TValueKind::Int32:
    case TValueKind::Boolean:
    case TValueKind::Date:
    case TValueKind::Time:
        col.Narrow.push_back(0);
        break;
    case TValueKind::Bcd:
        col.Scales.push_back(0);
        [[fallthrough]];
    case TValueKind::Int64:
    case TValueKind::Float:
    case TValueKind::DateTime:
        col.Wide.push_back(0);
        break;
    case TValueKind::Text:
    case TValueKind::Bytes:
        col.Ends.push_back(col.Ends.empty() ? 0 : col.Ends.back());
        break;
    case TValueKind::None:
        col.Any.emplace_back();
        break;
    }
}

void TRowStore::PutNull(size_t column)
{
    Column &col = m_columns[column];
    SetBit(col.Nulls, TSlot(m_slots));
    PutPlaceholder(col);
}

void TRowStore::PutWhole(size_t column, const QVariant &value)
{
    Column &col = m_columns[column];
    if (col.Kind == TValueKind::None) {
        col.Any.push_back(value);
        return;
    }
    SetBit(col.Special, TSlot(m_slots));
    col.Whole.insert(TSlot(m_slots), value);
    PutPlaceholder(col);
}

void TRowStore::PutShared(size_t column, TSlot owner)
{
    Column &col = m_columns[column];
    SetBit(col.Shared, TSlot(m_slots));
    col.Owner.insert(TSlot(m_slots), owner);
    PutPlaceholder(col);
}

bool TRowStore::PutLike(size_t column, const QVariant &v, TSlot like)
{
    const Column &col = m_columns[column];
    if ((col.Kind != TValueKind::Text && col.Kind != TValueKind::Bytes) || !v.isValid() ||
        Bit(col.Nulls, like) || Bit(col.Special, like))
        return false;
    const TSlot owner = OwnerOf(col, like);
    qsizetype n = 0;
    const char *p = BytesOf(col, owner, &n);
    if (n == 0)
        return false; // nothing worth sharing
    if (col.Kind == TValueKind::Bytes) {
        if (v.typeId() != QMetaType::QByteArray)
            return false;
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        if (b.size() != n || std::memcmp(b.constData(), p, size_t(n)) != 0)
            return false;
        PutShared(column, owner);
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString &s = *static_cast<const QString *>(v.constData());
    if (!s.isValidUtf16())
        return false;
    // Encoded once: written as it is when it differs.
    const QByteArray u = s.toUtf8();
    if (u.size() == n && std::memcmp(u.constData(), p, size_t(n)) == 0)
        PutShared(column, owner);
    else
        PutBytes(column, u.constData(), u.size());
    return true;
}

void TRowStore::PutInt(size_t column, qint64 value)
{
    Column &col = m_columns[column];
    if (col.Kind == TValueKind::Int64)
        col.Wide.push_back(value);
    else
        col.Narrow.push_back(qint32(value));
}

void TRowStore::PutDouble(size_t column, double value)
{
    qint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    m_columns[column].Wide.push_back(bits);
}

void TRowStore::PutBcd(size_t column, qint64 mantissa, int scale)
{
    Column &col = m_columns[column];
    col.Wide.push_back(mantissa);
    col.Scales.push_back(qint8(scale));
}

void TRowStore::PutDay(size_t column, qint64 julianDay)
{
    if (julianDay < std::numeric_limits<qint32>::min() ||
        julianDay > std::numeric_limits<qint32>::max()) {
        PutWhole(column, QDate::fromJulianDay(julianDay));
        return;
    }
    m_columns[column].Narrow.push_back(qint32(julianDay));
}

void TRowStore::PutWallMillis(size_t column, qint64 millis)
{
    m_columns[column].Wide.push_back(millis);
}

void TRowStore::PutBytes(size_t column, const char *data, qsizetype size)
{
    Column &col = m_columns[column];
    if (quint64(col.Bytes.size()) + quint64(size) > std::numeric_limits<quint32>::max()) {
        // Past what a column's block addresses: kept whole.
        if (col.Kind == TValueKind::Text)
            PutWhole(column, TextOf(data, size));
        else
            PutWhole(column, QByteArray(data, size));
        return;
    }
    col.Bytes.insert(col.Bytes.end(), data, data + size);
    col.Ends.push_back(quint32(col.Bytes.size()));
}

void TRowStore::PutValue(size_t column, const QVariant &v)
{
    if (!v.isValid()) {
        PutNull(column);
        return;
    }
    const Column &col = m_columns[column];
    const int type = v.typeId();
    switch (col.Kind) {
    case TValueKind::Text:
        if (type == QMetaType::QString) {
            const QString &s = *static_cast<const QString *>(v.constData());
            if (s.isValidUtf16()) {
                const QByteArray u = s.toUtf8();
                PutBytes(column, u.constData(), u.size());
                return;
            }
        }
        break;
    case TValueKind::Int32:
        if (type == QMetaType::Int) {
            PutInt(column, v.toInt());
            return;
        }
        break;
    case TValueKind::Int64:
        if (type == QMetaType::LongLong) {
            PutInt(column, v.toLongLong());
            return;
        }
        break;
    case TValueKind::Boolean:
        if (type == QMetaType::Bool) {
            PutInt(column, v.toBool() ? 1 : 0);
            return;
        }
        break;
    case TValueKind::Float:
        if (type == QMetaType::Double) {
            PutDouble(column, v.toDouble());
            return;
        }
        break;
    case TValueKind::Bcd:
        if (type == qMetaTypeId<TBcd>()) {
            const TBcd &b = *static_cast<const TBcd *>(v.constData());
            const __int128 m = b.Mantissa();
            if (m >= std::numeric_limits<qint64>::min() &&
                m <= std::numeric_limits<qint64>::max() && b.Scale() >= 0 && b.Scale() <= 127) {
                PutBcd(column, qint64(m), b.Scale());
                return;
            }
        }
        break;
    case TValueKind::Date:
        if (type == QMetaType::QDate) {
            const QDate d = v.toDate();
            if (d.isValid()) {
                PutDay(column, d.toJulianDay());
                return;
            }
        }
        break;
    case TValueKind::Time:
        if (type == QMetaType::QTime) {
            const QTime t = v.toTime();
            if (t.isValid()) {
                PutInt(column, t.msecsSinceStartOfDay());
                return;
            }
        }
        break;
    case TValueKind::DateTime:
        if (type == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            if (dt.isValid() && dt.timeSpec() == Qt::LocalTime) {
                const qint64 day = dt.date().toJulianDay() - kEpochJulianDay;
                if (day > -kMaxDays && day < kMaxDays) {
                    PutWallMillis(column, day * kMsPerDay + dt.time().msecsSinceStartOfDay());
                    return;
                }
            }
        }
        break;
    case TValueKind::Bytes:
        if (type == QMetaType::QByteArray) {
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            PutBytes(column, b.constData(), b.size());
            return;
        }
        break;
    case TValueKind::None:
        break;
    }
    PutWhole(column, v);
}

TRowStore::TSlot TRowStore::EndRow()
{
    if (m_slots >= size_t(NoSlot) - 1)
        throw EDatabaseError(QStringLiteral("Linhas demais para um conjunto de dados"));
    return TSlot(m_slots++);
}

TRowStore::TSlot TRowStore::Append(const std::vector<QVariant> &values, TSlot like)
{
    static const QVariant null;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const QVariant &v = c < values.size() ? values[c] : null;
        if (like == NoSlot || !PutLike(c, v, like))
            PutValue(c, v);
    }
    return EndRow();
}

TRowStore::TSlot TRowStore::AppendFrom(const TRowStore &other, TSlot slot)
{
    return CopySlot(other, slot, nullptr, nullptr);
}

std::unique_ptr<TRowStore> TRowStore::Compacted(std::vector<TSlot> &list) const
{
    auto out = std::make_unique<TRowStore>(m_kinds);
    std::vector<TSlot> moved(m_slots, NoSlot);
    std::vector<QHash<TSlot, TSlot>> places(m_columns.size());
    std::vector<QSet<TSlot>> named(m_columns.size());
    for (size_t c = 0; c < m_columns.size(); ++c) {
        for (auto it = m_columns[c].Owner.cbegin(); it != m_columns[c].Owner.cend(); ++it)
            named[c].insert(it.value());
    }
    for (TSlot &slot : list) {
        if (slot == NoSlot)
            continue;
        if (moved[slot] == NoSlot)
            moved[slot] = out->CopySlot(*this, slot, &places, &named);
        slot = moved[slot];
    }
    return out;
}

size_t TRowStore::ByteCount() const
{
    size_t n = 0;
    for (const Column &col : m_columns)
        n += col.Bytes.size();
    return n;
}

TRowStore::TSlot TRowStore::CopySlot(const TRowStore &other, TSlot slot,
                                     std::vector<QHash<TSlot, TSlot>> *moved,
                                     const std::vector<QSet<TSlot>> *named)
{
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const Column &o = other.m_columns[c];
        Column &col = m_columns[c];
        if (Bit(o.Nulls, slot)) {
            PutNull(c);
            continue;
        }
        if (Bit(o.Special, slot)) {
            PutWhole(c, o.Whole.value(slot));
            continue;
        }
        switch (col.Kind) {
        case TValueKind::Int32:
        case TValueKind::Boolean:
        case TValueKind::Date:
        case TValueKind::Time:
            col.Narrow.push_back(o.Narrow[slot]);
            break;
        case TValueKind::Bcd:
            col.Scales.push_back(o.Scales[slot]);
            [[fallthrough]];
        case TValueKind::Int64:
        case TValueKind::Float:
        case TValueKind::DateTime:
            col.Wide.push_back(o.Wide[slot]);
            break;
        case TValueKind::Text:
        case TValueKind::Bytes: {
            const TSlot owner = OwnerOf(o, slot);
            const bool shared = moved && (*named)[c].contains(owner);
            if (shared) {
                const auto at = (*moved)[c].constFind(owner);
                if (at != (*moved)[c].cend()) {
                    PutShared(c, at.value());
                    break;
                }
                (*moved)[c].insert(owner, TSlot(m_slots));
            }
            qsizetype n = 0;
            const char *p = BytesOf(o, owner, &n);
            PutBytes(c, p, n);
            if (shared && Bit(col.Special, TSlot(m_slots)))
                (*moved)[c].remove(owner); // kept whole: no place to read
            break;
        }
        case TValueKind::None:
            col.Any.push_back(o.Any[slot]);
            break;
        }
    }
    return EndRow();
}

const char *TRowStore::BytesOf(const Column &col, TSlot slot, qsizetype *size) const
{
    slot = OwnerOf(col, slot);
    const quint32 start = slot == 0 ? 0 : col.Ends[slot - 1];
    *size = qsizetype(col.Ends[slot] - start);
    // A column whose values hold no bytes yet has no block: its empty
    // values still read from somewhere, or they would read back null.
    if (col.Bytes.empty())
        return "";
    return col.Bytes.data() + start;
}

QDateTime TRowStore::DateTimeOf(qint64 millis) const
{
    if (!m_dates)
        m_dates = std::make_unique<DateCache>();
    const size_t at = size_t((quint64(millis) * 0x9E3779B97F4A7C15ull) >> (64 - DateCache::Bits));
    if (m_dates->Keys[at] != millis) {
        qint64 day = millis / kMsPerDay;
        qint64 rest = millis % kMsPerDay;
        if (rest < 0) {
            rest += kMsPerDay;
            --day;
        }
        m_dates->Values[at] = QDateTime(QDate::fromJulianDay(day + kEpochJulianDay),
                                        QTime::fromMSecsSinceStartOfDay(int(rest)));
        m_dates->Keys[at] = millis;
    }
    return m_dates->Values[at];
}

bool TRowStore::IsNull(TSlot slot, size_t column) const
{
    return Bit(m_columns[column].Nulls, slot);
}

QVariant TRowStore::Value(TSlot slot, size_t column) const
{
    const Column &col = m_columns[column];
    if (Bit(col.Nulls, slot))
        return QVariant();
    if (Bit(col.Special, slot))
        return col.Whole.value(slot);
    switch (col.Kind) {
    case TValueKind::Text: {
        qsizetype n = 0;
        const char *p = BytesOf(col, slot, &n);
        return TextOf(p, n);
    }
    case TValueKind::Int32:
        return int(col.Narrow[slot]);
    case TValueKind::Int64:
        return qlonglong(col.Wide[slot]);
    case TValueKind::Boolean:
        return col.Narrow[slot] != 0;
    case TValueKind::Float: {
        double d;
        std::memcpy(&d, &col.Wide[slot], sizeof d);
        return d;
    }
    case TValueKind::Bcd:
        return QVariant::fromValue(TBcd::FromMantissa(col.Wide[slot], col.Scales[slot]));
    case TValueKind::Date:
        return QDate::fromJulianDay(col.Narrow[slot]);
    case TValueKind::Time:
        return QTime::fromMSecsSinceStartOfDay(col.Narrow[slot]);
    case TValueKind::DateTime:
        return DateTimeOf(col.Wide[slot]);
    case TValueKind::Bytes: {
        qsizetype n = 0;
        const char *p = BytesOf(col, slot, &n);
        return QByteArray(p, n);
    }
    case TValueKind::None:
        return col.Any[slot];
    }
    return QVariant();
}

std::vector<QVariant> TRowStore::Values(TSlot slot) const
{
    std::vector<QVariant> values;
    values.reserve(m_columns.size());
    for (size_t c = 0; c < m_columns.size(); ++c)
        values.push_back(Value(slot, c));
    return values;
}

int TRowStore::Compare(TSlot a, TSlot b, size_t column, bool caseInsensitive) const
{
    const Column &col = m_columns[column];
    const bool an = Bit(col.Nulls, a);
    const bool bn = Bit(col.Nulls, b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const auto slow = [&] {
        return ValueConv::Compare(Value(a, column), Value(b, column), col.Kind, caseInsensitive);
    };
    if (Bit(col.Special, a) || Bit(col.Special, b))
        return slow();
    switch (col.Kind) {
    case TValueKind::Int32:
    case TValueKind::Boolean:
    case TValueKind::Date:
    case TValueKind::Time:
        return Cmp(col.Narrow[a], col.Narrow[b]);
    case TValueKind::Int64:
    case TValueKind::DateTime:
        return Cmp(col.Wide[a], col.Wide[b]);
    case TValueKind::Float: {
        double x, y;
        std::memcpy(&x, &col.Wide[a], sizeof x);
        std::memcpy(&y, &col.Wide[b], sizeof y);
        return ValueConv::CompareFloat(x, y);
    }
    case TValueKind::Bcd:
        return TBcd::FromMantissa(col.Wide[a], col.Scales[a])
            .Compare(TBcd::FromMantissa(col.Wide[b], col.Scales[b]));
    case TValueKind::Text:
    case TValueKind::Bytes: {
        qsizetype na = 0, nb = 0;
        const auto *pa = reinterpret_cast<const uchar *>(BytesOf(col, a, &na));
        const auto *pb = reinterpret_cast<const uchar *>(BytesOf(col, b, &nb));
        if (pa == pb && na == nb)
            return 0; // the same bytes, as an edit that left them keeps them
        const qsizetype n = std::min(na, nb);
        const bool text = col.Kind == TValueKind::Text;
        for (qsizetype i = 0; i < n; ++i) {
            uchar x = pa[i], y = pb[i];
            if (text && caseInsensitive) {
                // ASCII folds as QString folds it; anything else is left to it.
                if ((x | y) & 0x80)
                    return slow();
                if (x >= 'A' && x <= 'Z')
                    x = uchar(x + 32);
                if (y >= 'A' && y <= 'Z')
                    y = uchar(y + 32);
            }
            if (x != y) {
                // UTF-8 orders by code point, UTF-16 differs from it only
                // between U+E000..U+FFFF and the supplementary planes,
                // whose leading bytes are 0xEE and up.
                if (text && (x >= 0xEE || y >= 0xEE))
                    return slow();
                return x < y ? -1 : 1;
            }
        }
        return Cmp(na, nb);
    }
    case TValueKind::None:
        break;
    }
    return slow();
}

void TRowStore::Truncate(size_t count)
{
    if (count >= m_slots)
        return;
    for (Column &col : m_columns) {
        ClearBitsFrom(col.Nulls, count);
        ClearBitsFrom(col.Special, count);
        ClearBitsFrom(col.Shared, count);
        for (auto it = col.Whole.begin(); it != col.Whole.end();)
            it = it.key() >= count ? col.Whole.erase(it) : std::next(it);
        for (auto it = col.Owner.begin(); it != col.Owner.end();)
            it = it.key() >= count ? col.Owner.erase(it) : std::next(it);
        if (col.Narrow.size() > count)
            col.Narrow.resize(count);
        if (col.Wide.size() > count)
            col.Wide.resize(count);
        if (col.Scales.size() > count)
            col.Scales.resize(count);
        if (col.Any.size() > count)
            col.Any.resize(count);
        if (col.Ends.size() > count) {
            col.Ends.resize(count);
            col.Bytes.resize(col.Ends.empty() ? 0 : col.Ends.back());
        }
    }
    m_slots = count;
}

void TRowStore::Squeeze()
{
    for (Column &col : m_columns) {
        col.Nulls.shrink_to_fit();
        col.Special.shrink_to_fit();
        col.Whole.squeeze();
        col.Shared.shrink_to_fit();
        col.Owner.squeeze();
        col.Narrow.shrink_to_fit();
        col.Wide.shrink_to_fit();
        col.Scales.shrink_to_fit();
        col.Ends.shrink_to_fit();
        col.Bytes.shrink_to_fit();
        col.Any.shrink_to_fit();
    }
}
