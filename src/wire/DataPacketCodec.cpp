/*
 * Converts data packets, apply results and parameter lists to and from CBOR. A packet is an array
 * of a mark, flags, the fields, an optional change order and the rows; dates travel as days from
 * 1970-01-01, and times and date-times as milliseconds. Writing goes through QCborStreamWriter;
 * reading goes through Reader, which throws EDatabaseError at the first item of the wrong type or
 * out of range. FastRows decodes rows straight from their bytes, and the general Reader takes over
 * whenever it gives up. TPartReader takes one packet as a head and then runs of rows, optionally
 * on a worker thread; Head must come before Rows, and Take or TakeCompact ends the packet.
 */
#include "DataPacketCodec.h"

#include "EDatabaseError.h"
#include "TBcd.h"
#include "TextoUtf8.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>

#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

// The first item of every packet array; ReadHead refuses any other text.
const QLatin1StringView kPacketMagic("ODP1");
// The first item of an apply-result array, checked the same way by DecodeApplyResult.
const QLatin1StringView kApplyMagic("OAR1");
// Dates travel as a day count from this Julian day, so 1970-01-02 is written as 1 and 1969-12-31
// as -1.
constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
// A date-time travels as days * kMsPerDay plus the milliseconds of that day.
constexpr qint64 kMsPerDay = 86400000;

// Marked noreturn so that value-returning paths such as Reader::Bcd and Reader::Value can end with
// it and need no return after it.
[[noreturn]] void Invalid(const char *what)
{
    throw EDatabaseError(
        QStringLiteral("Pacote de dados inválido: %1").arg(QString::fromUtf8(what)));
}

// --- writing ------------------------------------------------------------------

void WriteBcd(QCborStreamWriter &w, const TBcd &b)
{
    // Tag 4 is a decimal fraction [exponent, mantissa], worth mantissa * 10^exponent. With scale
    // 2, the value 12.34 goes as [-2, 1234].
    w.append(QCborKnownTags::Decimal);
    w.startArray(2);
    w.append(qint64(-b.Scale()));
    const __int128 m = b.Mantissa();
    // A mantissa that fits in 64 bits goes as a plain integer, the only mantissa form
    // FastRows::Decimal accepts.
    if (b.FitsInt64()) {
        w.append(qint64(m));
    } else {
        // Bignum: tag 2 for m >= 0, tag 3 for -1 - m when negative.
        unsigned __int128 u =
            m >= 0 ? static_cast<unsigned __int128>(m) : static_cast<unsigned __int128>(-(m + 1));
        // Big-endian magnitude bytes, built by taking the lowest byte each turn and prepending it.
        QByteArray bytes;
        while (u != 0) {
            bytes.prepend(char(u & 0xff));
            u >>= 8;
        }
        w.append(m >= 0 ? QCborKnownTags::PositiveBignum : QCborKnownTags::NegativeBignum);
        w.append(bytes);
    }
    w.endArray();
}

// An empty variant becomes CBOR undefined and a null variant becomes CBOR null; otherwise the
// column's kind picks the form, and kind None writes null. The Text case reads the variant's
// storage as a QString without converting it, so the variant must already hold one.
void WriteValue(QCborStreamWriter &w, const QVariant &v, TValueKind kind)
{
    if (VarIsEmpty(v)) {
        w.append(QCborSimpleType::Undefined);
        return;
    }
    if (VarIsNull(v)) {
        w.appendNull();
        return;
    }
    switch (kind) {
    case TValueKind::Text:
        w.append(*static_cast<const QString *>(v.constData()));
        return;
    case TValueKind::Int32:
    case TValueKind::Int64:
        w.append(qint64(v.toLongLong()));
        return;
    case TValueKind::Boolean:
        w.append(v.toBool());
        return;
    case TValueKind::Float:
        w.append(v.toDouble());
        return;
    case TValueKind::Bcd:
        WriteBcd(w, v.value<TBcd>());
        return;
    case TValueKind::Date:
        // Days from 1970-01-01, negative before it.
        w.append(qint64(v.toDate().toJulianDay() - kEpochJulianDay));
        return;
    case TValueKind::Time:
        w.append(qint64(v.toTime().msecsSinceStartOfDay()));
        return;
    case TValueKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        // Wall-clock milliseconds with no time zone written. For example, 1970-01-02 00:00:01
        // gives 1 * 86400000 + 1000 = 86401000.
        w.append(qint64((dt.date().toJulianDay() - kEpochJulianDay) * kMsPerDay +
                        dt.time().msecsSinceStartOfDay()));
        return;
    }
    case TValueKind::Bytes:
        w.append(v.toByteArray());
        return;
    case TValueKind::None:
        break;
    }
    w.appendNull();
}

// A value of the packet (invalid = null) in its storage type; values built
// by hand of another type are converted.
void WriteStored(QCborStreamWriter &w, const QVariant &v, TValueKind kind)
{
    // In a stored row an invalid variant means null.
    if (!v.isValid()) {
        w.appendNull();
        return;
    }
    if (kind == TValueKind::Text && v.typeId() != QMetaType::QString) {
        WriteValue(w, ValueConv::ToKind(v, kind), kind);
        return;
    }
    WriteValue(w, v, kind);
}

// Each field is [name, type, size, precision, attributes]. The attributes hold Required in bit 0,
// ReadOnly in bit 1 and the provider flags from bit 8 up; Reader::Fields reads back only bits 8 to
// 15 of the provider flags.
void WriteFields(QCborStreamWriter &w, const QList<TDataPacket::Field> &fields)
{
    w.startArray(quint64(fields.size()));
    for (const auto &f : fields) {
        w.startArray(5);
        w.append(f.Name);
        w.append(quint64(f.DataType));
        w.append(qint64(f.Size));
        w.append(qint64(f.Precision));
        quint64 attributes = (f.Required ? 1u : 0u) | (f.ReadOnly ? 2u : 0u);
        attributes |= quint64(f.ProviderFlags.toInt()) << 8;
        w.append(attributes);
        w.endArray();
    }
    w.endArray();
}

// One value kind per column, in the same order as a row's Values, for use by the writers and
// readers of rows.
std::vector<TValueKind> KindsOf(const TDataPacket &p)
{
    std::vector<TValueKind> kinds(size_t(p.Fields.size()));
    for (qsizetype c = 0; c < p.Fields.size(); ++c)
        kinds[size_t(c)] = ValueKindOf(p.Fields[c].DataType);
    return kinds;
}

// Without a change log a row is just its n values. With one it is [status, n values, and n
// originals only when modified or deleted]. With 3 fields, a modified row has 7 items and an
// inserted one has 4.
void WriteRow(QCborStreamWriter &w, const TDataPacket &p, const TDataPacket::Row &row,
              const std::vector<TValueKind> &kinds)
{
    const size_t n = kinds.size();
    // The counts are checked before the array is started, so a wrong row never produces an array
    // whose declared length differs from what follows.
    if (row.Values.size() != n)
        throw EDatabaseError(QStringLiteral("Linha com número de valores diferente do de campos"));
    const bool withOriginal =
        p.HasChangeLog && (row.Status == usModified || row.Status == usDeleted);
    if (withOriginal && row.Original.size() != n)
        throw EDatabaseError(QStringLiteral("Linha alterada sem os valores originais"));
    if (!p.HasChangeLog) {
        w.startArray(quint64(n));
    } else {
        w.startArray(quint64(1 + n + (withOriginal ? n : 0)));
        w.append(quint64(row.Status));
    }
    for (size_t c = 0; c < n; ++c)
        WriteStored(w, row.Values[c], kinds[c]);
    if (withOriginal) {
        for (size_t c = 0; c < n; ++c)
            WriteStored(w, row.Original[c], kinds[c]);
    }
    w.endArray();
}

// The items of a packet before its rows: the mark, the flags, the fields
// and, when the changes were made in another order than the rows', that
// order (flag bit 1; a packet without it is written as before the order
// travelled, so whatever read packets then still reads it).
void WriteHead(QCborStreamWriter &w, const TDataPacket &p)
{
    // Refused before anything is written, so no half-written packet is left in the stream.
    if (!p.ChangeOrderValid())
        throw EDatabaseError(QStringLiteral("Ordem das alterações diferente das linhas"));
    const bool ordered = !p.ChangeOrder.empty();
    w.append(kPacketMagic);
    // Bit 0 means there is a change log and bit 1 means there is a change order. ReadHead refuses
    // the value 2, an order with no change log.
    w.append(quint64((p.HasChangeLog ? 1 : 0) | (ordered ? 2 : 0)));
    WriteFields(w, p.Fields);
    if (ordered) {
        w.startArray(quint64(p.ChangeOrder.size()));
        for (const quint32 i : p.ChangeOrder)
            w.append(quint64(i));
        w.endArray();
    }
}

// The head of a CBOR item of major type `major` with argument n, in its
// shortest form.
void AppendCborHead(QByteArray &out, quint8 major, quint64 n)
{
    // Writes the same shortest heads as TCborAppender::Head. Major 4 with n = 300 (0x012C) gives
    // 0x99 0x01 0x2C.
    const char m = char(major << 5);
    if (n < 24) {
        out.append(char(m | char(n)));
        return;
    }
    int bytes = 8;
    char info = 27;
    if (n <= 0xff) {
        bytes = 1;
        info = 24;
    } else if (n <= 0xffff) {
        bytes = 2;
        info = 25;
    } else if (n <= 0xffffffffu) {
        bytes = 4;
        info = 26;
    }
    out.append(char(m | info));
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((n >> (8 * i)) & 0xff));
}

// The length of the head of a definite-length array at the start of
// `bytes`; anything else is refused.
qsizetype ArrayHeadSize(const QByteArray &bytes)
{
    // The top three bits of the first byte are the major type; 4 is an array.
    if (bytes.isEmpty() || (quint8(bytes[0]) >> 5) != 4)
        Invalid("lista esperada");
    const int info = quint8(bytes[0]) & 31;
    // Info below 24 holds the length in the first byte itself. Info 24 to 27 means 1, 2, 4 or 8
    // following bytes, for a head of 2, 3, 5 or 9 bytes. Info 28 to 31, including 31 for
    // indefinite length, gives -1 and is refused.
    const qsizetype size = info < 24 ? 1 : info <= 27 ? 1 + (1 << (info - 24)) : -1;
    if (size < 0 || size > bytes.size())
        Invalid("lista esperada");
    return size;
}

// --- reading ------------------------------------------------------------------

} // namespace

// Local date-times cost a time-zone lookup each to build, and a column of
// them mostly repeats a few values (the days of a period): a decoding keeps
// the ones it built, by their wall-clock milliseconds, in a table where a
// newer value takes the place of an older one.
struct DataPacketCodec::TDateTimeCache {
    // 2^12 = 4096 slots.
    static constexpr int Bits = 12;
    std::vector<qint64> Keys; // made with the first value
    std::vector<QDateTime> Values;

    template <typename TMake> QDateTime Get(qint64 ms, const TMake &make)
    {
        if (Keys.empty()) {
            // Every key starts as the lowest qint64, so that an empty slot does not match the
            // milliseconds of a real date-time.
            Keys.assign(size_t(1) << Bits, std::numeric_limits<qint64>::min());
            Values.resize(size_t(1) << Bits);
        }
        // Multiplies by 2^64 divided by the golden ratio and keeps the top 12 bits, which spreads
        // nearby millisecond values over different slots.
        const size_t slot = size_t((quint64(ms) * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
        // On a collision the newer value replaces the older, so the table never grows past its
        // 4096 slots; a miss only costs building the value again.
        if (Keys[slot] != ms) {
            Values[slot] = make();
            Keys[slot] = ms;
        }
        return Values[slot];
    }
};

namespace
{

// The bytes a text takes in UTF-8 (unpaired surrogates as the three bytes
// of the replacement character).
qsizetype Utf8Length(const QString &text)
{
    // Unlike TCborSize::Utf8Size, counts a lone surrogate as 3 bytes. Text() uses it to spot a
    // dropped U+FEFF, which takes 3 bytes in UTF-8.
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                 QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}

// Each read checks the current item's type, throws through Invalid on a mismatch and moves past
// the item. The date-time cache comes from the caller or is made on the first date-time read.
class Reader
{
public:
    explicit Reader(QCborStreamReader &r, DataPacketCodec::TDateTimeCache *dates = nullptr)
        : m_r(r), m_dates(dates)
    {
    }

    void Check()
    {
        // Turns an error the stream reader has recorded into an EDatabaseError.
        if (m_r.lastError() != QCborError::NoError)
            throw EDatabaseError(
                QStringLiteral("Pacote de dados inválido: %1").arg(m_r.lastError().toString()));
    }

    // Enters an array and answers its length (checked against `expected`
    // when given); the length never exceeds what the input could hold.
    qint64 EnterArray(qint64 expected = -1)
    {
        // Indefinite-length arrays are refused, so every caller can loop over a known count.
        if (!m_r.isArray() || !m_r.isLengthKnown())
            Invalid("lista esperada");
        const quint64 len = m_r.length();
        if (len > quint64(std::numeric_limits<int>::max()) ||
            (expected >= 0 && len != quint64(expected)))
            Invalid("tamanho de lista inesperado");
        // enterContainer fails only when the reader has hit an error, which Check then reports.
        if (!m_r.enterContainer())
            Check();
        return qint64(len);
    }

    void LeaveArray()
    {
        // Called after the caller has read the items it expects; any item still left means the
        // array held more than the format has.
        if (m_r.hasNext())
            Invalid("itens a mais na lista");
        if (!m_r.leaveContainer())
            Check();
    }

    qint64 Integer()
    {
        if (!m_r.isInteger())
            Invalid("número inteiro esperado");
        qint64 v = 0;
        // For an unsigned item, values above the qint64 maximum are refused.
        if (m_r.isUnsignedInteger()) {
            const quint64 u = quint64(m_r.toUnsignedInteger());
            if (u > quint64(std::numeric_limits<qint64>::max()))
                Invalid("número inteiro fora do intervalo");
            v = qint64(u);
        } else {
            // Here n is the magnitude of the negative value, so v = -n. It is computed as -(n - 1)
            // - 1 so that n = 2^63 gives the lowest qint64 without overflow; for example, n = 5
            // gives -4 - 1 = -5.
            const quint64 n = quint64(m_r.toNegativeInteger());
            if (n == 0 || n - 1 > quint64(std::numeric_limits<qint64>::max()))
                Invalid("número inteiro fora do intervalo");
            v = -qint64(n - 1) - 1;
        }
        m_r.next();
        return v;
    }

    bool Boolean()
    {
        if (!m_r.isBool())
            Invalid("valor lógico esperado");
        const bool b = m_r.toBool();
        m_r.next();
        return b;
    }

    QString Text()
    {
        if (!m_r.isString())
            Invalid("texto esperado");
        QString out;
        // The chunk's size in bytes is taken before readString moves past it, so it can be
        // compared with the decoded text.
        qsizetype bytes = m_r.currentStringChunkSize();
        auto chunk = m_r.readString();
        while (chunk.status == QCborStreamReader::Ok) {
            // Qt's reader takes a chunk's leading U+FEFF for a byte-order
            // mark and drops it; the store keeps it, so it is put back.
            if (bytes >= 3 && Utf8Length(chunk.data) + 3 == bytes)
                chunk.data.prepend(QChar(0xFEFF));
            // The first chunk is moved in; only later chunks are appended.
            if (out.isEmpty())
                out = std::move(chunk.data);
            else
                out += chunk.data;
            bytes = m_r.currentStringChunkSize();
            chunk = m_r.readString();
        }
        if (chunk.status == QCborStreamReader::Error)
            Check();
        return out;
    }

    QByteArray Bytes()
    {
        if (!m_r.isByteArray())
            Invalid("bytes esperados");
        QByteArray out;
        auto chunk = m_r.readByteArray();
        while (chunk.status == QCborStreamReader::Ok) {
            if (out.isEmpty())
                out = std::move(chunk.data);
            else
                out += chunk.data;
            chunk = m_r.readByteArray();
        }
        if (chunk.status == QCborStreamReader::Error)
            Check();
        return out;
    }

    // Accepts 64-bit, 32-bit and 16-bit floats, where FastRows takes only the 64-bit form.
    double Double()
    {
        double d = 0;
        if (m_r.isDouble())
            d = m_r.toDouble();
        else if (m_r.isFloat())
            d = double(m_r.toFloat());
        else if (m_r.isFloat16())
            d = double(float(m_r.toFloat16()));
        else
            Invalid("número de ponto flutuante esperado");
        m_r.next();
        return d;
    }

    // Reads the tag-4 form written by WriteBcd. The exponent must lie between -TBcd::MaxDigits and
    // 0; the mantissa is an integer or a bignum of at most 16 bytes.
    TBcd Bcd()
    {
        if (!m_r.isTag() || m_r.toTag() != QCborKnownTags::Decimal)
            Invalid("número decimal esperado");
        m_r.next();
        EnterArray(2);
        const qint64 exp = Integer();
        if (exp > 0 || exp < -TBcd::MaxDigits)
            Invalid("escala decimal fora do intervalo");
        __int128 mantissa = 0;
        if (m_r.isTag()) {
            const QCborTag tag = m_r.toTag();
            if (tag != QCborKnownTags::PositiveBignum && tag != QCborKnownTags::NegativeBignum)
                Invalid("número decimal esperado");
            m_r.next();
            const QByteArray bytes = Bytes();
            if (bytes.size() > 16)
                Invalid("número decimal grande demais");
            unsigned __int128 u = 0;
            for (char c : bytes)
                u = (u << 8) | static_cast<unsigned char>(c);
            // A magnitude of 2^127 or more has no place in a signed 128-bit value.
            if (u >> 127)
                Invalid("número decimal grande demais");
            // A negative bignum carries -1 - m, so m = -u - 1; for example, the single byte 0x01
            // gives -2.
            mantissa = tag == QCborKnownTags::PositiveBignum ? __int128(u) : -__int128(u) - 1;
        } else {
            mantissa = Integer();
        }
        LeaveArray();
        try {
            // A mantissa that TBcd refuses is reported with the same message as an oversized
            // bignum.
            return TBcd::FromMantissa(mantissa, int(-exp));
        } catch (const EDatabaseError &) {
            Invalid("número decimal grande demais");
        }
    }

    // A value of the given kind; null gives the invalid QVariant, undefined
    // VarUnassigned() when allowed.
    QVariant Value(TValueKind kind, bool allowUndefined = false, bool *undefined = nullptr)
    {
        // Null and undefined are checked before the kind, so any column may be null.
        if (m_r.isNull()) {
            m_r.next();
            return QVariant();
        }
        if (m_r.isUndefined()) {
            if (!allowUndefined)
                Invalid("valor indefinido");
            m_r.next();
            if (undefined)
                *undefined = true;
            return QVariant();
        }
        switch (kind) {
        case TValueKind::Text:
            return Text();
        case TValueKind::Int32: {
            const qint64 v = Integer();
            // The column is 32-bit, so a wider integer is refused here and not cut down.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Invalid("inteiro de 32 bits fora do intervalo");
            return int(v);
        }
        case TValueKind::Int64:
            return qlonglong(Integer());
        case TValueKind::Boolean:
            return Boolean();
        case TValueKind::Float:
            return Double();
        case TValueKind::Bcd:
            return QVariant::fromValue(Bcd());
        case TValueKind::Date: {
            const qint64 d = Integer();
            const QDate date = QDate::fromJulianDay(d + kEpochJulianDay);
            if (!date.isValid())
                Invalid("data fora do intervalo");
            return date;
        }
        case TValueKind::Time: {
            const qint64 ms = Integer();
            if (ms < 0 || ms >= kMsPerDay)
                Invalid("hora fora do intervalo");
            return QTime::fromMSecsSinceStartOfDay(int(ms));
        }
        case TValueKind::DateTime: {
            const qint64 ms = Integer();
            // Division in C++ truncates toward zero, so a negative remainder is moved into the
            // previous day. For ms = -1, day 0 and rest -1 become day -1 and rest 86399999, which
            // is 1969-12-31 23:59:59.999.
            qint64 day = ms / kMsPerDay;
            qint64 rest = ms % kMsPerDay;
            if (rest < 0) {
                rest += kMsPerDay;
                --day;
            }
            const QDate date = QDate::fromJulianDay(day + kEpochJulianDay);
            if (!date.isValid())
                Invalid("data fora do intervalo");
            const auto make = [&] {
                return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(rest)));
            };
            // With no cache from the caller, this Reader makes and keeps its own for the rest of
            // its reads.
            if (!m_dates) {
                m_ownDates = std::make_unique<DataPacketCodec::TDateTimeCache>();
                m_dates = m_ownDates.get();
            }
            // Keyed by the wall-clock milliseconds, so equal values in a column share one built
            // QDateTime.
            return m_dates->Get(ms, make);
        }
        case TValueKind::Bytes:
            return Bytes();
        case TValueKind::None:
            break;
        }
        Invalid("tipo de valor desconhecido");
    }

    QList<TDataPacket::Field> Fields()
    {
        const qint64 n = EnterArray();
        QList<TDataPacket::Field> fields;
        for (qint64 i = 0; i < n; ++i) {
            EnterArray(5);
            TDataPacket::Field f;
            f.Name = Text();
            const qint64 type = Integer();
            // The type must fall between 0 and ftSingle and be a type the codec supports.
            if (type < 0 || type > qint64(ftSingle) || !IsSupportedFieldType(TFieldType(type)))
                Invalid("tipo de campo não suportado");
            f.DataType = TFieldType(type);
            const qint64 size = Integer();
            const qint64 precision = Integer();
            if (size < 0 || size > std::numeric_limits<int>::max() || precision < 0 ||
                precision > std::numeric_limits<int>::max())
                Invalid("tamanho de campo inválido");
            f.Size = int(size);
            f.Precision = int(precision);
            const qint64 attributes = Integer();
            f.Required = attributes & 1;
            f.ReadOnly = attributes & 2;
            // Only bits 8 to 15 come back; WriteFields shifts all the flag bits up by 8.
            f.ProviderFlags = TProviderFlags(int((attributes >> 8) & 0xff));
            LeaveArray();
            fields << f;
        }
        LeaveArray();
        return fields;
    }

    QCborStreamReader &m_r;
    DataPacketCodec::TDateTimeCache *m_dates;
    std::unique_ptr<DataPacketCodec::TDateTimeCache> m_ownDates;
};

} // namespace

// --- packets ------------------------------------------------------------------

void DataPacketCodec::Encode(QCborStreamWriter &w, const TDataPacket &packet)
{
    // Compact rows are written as values.
    TDataPacket expanded;
    // A packet that holds a store is copied, and the copy is expanded into Rows; below, the rows
    // always come from Rows.
    if (packet.Store) {
        expanded = packet;
        expanded.ExpandRows();
    }
    const TDataPacket &p = packet.Store ? expanded : packet;
    const std::vector<TValueKind> kinds = KindsOf(p);
    // Four items (mark, flags, fields, rows), or five with the change order placed before the
    // rows.
    w.startArray(p.ChangeOrder.empty() ? 4 : 5);
    WriteHead(w, p);
    w.startArray(quint64(p.Rows.size()));
    for (const auto &row : p.Rows)
        WriteRow(w, p, row, kinds);
    w.endArray();
    w.endArray();
}

QByteArray DataPacketCodec::Encode(const TDataPacket &packet)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    Encode(w, packet);
    return bytes;
}

namespace
{

// Rows of a streamed run read straight from their bytes: the few forms the
// server writes (definite lengths, shortest heads, doubles in 64 bits,
// decimals with a 64-bit mantissa). A general CBOR reader costs several
// times more per value, and a large answer is mostly values. Anything else
// -- a form this reader does not take, or bytes that are not valid -- makes
// it give up (false); the run is then read again by the general reader,
// which takes every valid form and says what is wrong with the rest.
class FastRows
{
public:
    // Reads from the view without owning it, so the bytes must outlive the reader.
    FastRows(QByteArrayView bytes, DataPacketCodec::TDateTimeCache &dates)
        : m_p(reinterpret_cast<const quint8 *>(bytes.data())), m_end(m_p + bytes.size()),
          m_dates(dates)
    {
    }

    // An array of rows that ends the bytes; `count` rows (any number when
    // it is negative).
    bool Read(qint64 count, const std::vector<TValueKind> &kinds,
              std::vector<TDataPacket::Row> &out)
    {
        quint64 n = 0;
        // Each row takes at least one byte: a longer count is a lie.
        if (!Head(4, n) || (count >= 0 && n != quint64(count)) || n > quint64(m_end - m_p))
            return false;
        // Reserving for each run would defeat the vector's doubling.
        if (out.empty())
            out.reserve(size_t(n));
        const size_t columns = kinds.size();
        const quint64 rows = n;
        for (quint64 i = 0; i < rows; ++i) {
            // Every row must be a definite array of exactly one item per column; rows with a
            // change log never take this path.
            if (!Head(4, n) || n != columns)
                return false;
            TDataPacket::Row row;
            row.Values.resize(columns);
            for (size_t c = 0; c < columns; ++c)
                if (!Value(kinds[c], row.Values[c]))
                    return false;
            out.push_back(std::move(row));
        }
        // All the bytes must be used up; anything left after the rows makes it give up, and the
        // general reader then reports it.
        return m_p == m_end;
    }

    // The same rows written straight into a compact store.
    bool Read(qint64 count, const std::vector<TValueKind> &kinds, TRowStore &out)
    {
        quint64 n = 0;
        if (!Head(4, n) || (count >= 0 && n != quint64(count)) || n > quint64(m_end - m_p))
            return false;
        const size_t columns = kinds.size();
        const quint64 rows = n;
        for (quint64 i = 0; i < rows; ++i) {
            if (!Head(4, n) || n != columns)
                return false;
            for (size_t c = 0; c < columns; ++c)
                if (!Put(kinds[c], out, c))
                    return false;
            // Closes the row once every column has been put.
            out.EndRow();
        }
        return m_p == m_end;
    }

private:
    // Mirrors Value, but writes into the store: a boolean as the integer 0 or 1, a time as
    // milliseconds, a date as its absolute Julian day and a date-time as wall-clock milliseconds.
    bool Put(TValueKind kind, TRowStore &out, size_t column)
    {
        if (m_p == m_end)
            return false;
        if (*m_p == 0xf6) { // null
            ++m_p;
            out.PutNull(column);
            return true;
        }
        const char *data = nullptr;
        qsizetype size = 0;
        qint64 n = 0, m = 0;
        int scale = 0, msOfDay = 0;
        bool b = false;
        double d = 0;
        switch (kind) {
        case TValueKind::Text:
            if (!Text(data, size))
                return false;
            out.PutBytes(column, data, size);
            return true;
        case TValueKind::Int32:
            if (!Int32(n))
                return false;
            out.PutInt(column, n);
            return true;
        case TValueKind::Int64:
            if (!Integer(n))
                return false;
            out.PutInt(column, n);
            return true;
        case TValueKind::Boolean:
            if (!Boolean(b))
                return false;
            out.PutInt(column, b ? 1 : 0);
            return true;
        case TValueKind::Float:
            if (!Float(d))
                return false;
            out.PutDouble(column, d);
            return true;
        case TValueKind::Bcd:
            if (!Decimal(m, scale))
                return false;
            out.PutBcd(column, m, scale);
            return true;
        case TValueKind::Date:
            if (!Day(n))
                return false;
            out.PutDay(column, n);
            return true;
        case TValueKind::Time:
            if (!TimeOfDay(n))
                return false;
            out.PutInt(column, n);
            return true;
        case TValueKind::DateTime:
            if (!WallMillis(n, m, msOfDay))
                return false;
            // Only the milliseconds go to the store; the day and time of day worked out by
            // WallMillis are not used here.
            out.PutWallMillis(column, n);
            return true;
        case TValueKind::Bytes:
            if (!Span(2, data, size))
                return false;
            out.PutBytes(column, data, size);
            return true;
        case TValueKind::None:
            break;
        }
        return false;
    }

    // The values of each kind as both readers check them.
    bool Text(const char *&data, qsizetype &size)
    {
        // Bad UTF-8 is for the general reader to refuse.
        return Span(3, data, size) && QByteArrayView(data, size).isValidUtf8();
    }
    bool Int32(qint64 &n)
    {
        return Integer(n) && n >= std::numeric_limits<int>::min() &&
               n <= std::numeric_limits<int>::max();
    }
    bool Boolean(bool &b)
    {
        // Reads the current byte without a bounds check; Put and Value have already checked that a
        // byte is left.
        if (*m_p != 0xf4 && *m_p != 0xf5)
            return false;
        b = *m_p++ == 0xf5;
        return true;
    }
    bool Float(double &d)
    {
        // 0xfb is a 64-bit float. The shorter float forms, or fewer than 9 bytes left, make it
        // give up.
        if (*m_p != 0xfb || m_end - m_p < 9)
            return false;
        quint64 bits = 0;
        for (int i = 1; i <= 8; ++i)
            bits = (bits << 8) | m_p[i];
        m_p += 9;
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }
    // A decimal fraction: [ exponent, mantissa ], the exponent 0 or less.
    bool Decimal(qint64 &mantissa, int &scale)
    {
        quint64 tag = 0, two = 0;
        qint64 exp = 0;
        // Tag 4 (head of major 6), an array of 2, an exponent between -MaxDigits and 0, then a
        // 64-bit integer mantissa; a bignum mantissa makes it give up.
        if (!Head(6, tag) || tag != 4 || !Head(4, two) || two != 2 || !Integer(exp) || exp > 0 ||
            exp < -TBcd::MaxDigits || !Integer(mantissa))
            return false;
        scale = int(-exp);
        return true;
    }
    // The Julian day of a date.
    bool Day(qint64 &julian)
    {
        qint64 n = 0;
        // The result is the absolute Julian day, not the offset from 1970, because callers pass it
        // straight to QDate or to the store.
        if (!Integer(n) || !QDate::fromJulianDay(n + kEpochJulianDay).isValid())
            return false;
        julian = n + kEpochJulianDay;
        return true;
    }
    bool TimeOfDay(qint64 &ms) { return Integer(ms) && ms >= 0 && ms < kMsPerDay; }
    // Milliseconds from the epoch, with the Julian day and the
    // milliseconds of that day they fall on.
    bool WallMillis(qint64 &n, qint64 &julian, int &msOfDay)
    {
        if (!Integer(n))
            return false;
        // The same rounding down to a whole day as Reader::Value. For n = -1 this gives day -1 and
        // 86399999 ms.
        qint64 day = n / kMsPerDay;
        qint64 rest = n % kMsPerDay;
        if (rest < 0) {
            rest += kMsPerDay;
            --day;
        }
        if (!QDate::fromJulianDay(day + kEpochJulianDay).isValid())
            return false;
        julian = day + kEpochJulianDay;
        msOfDay = int(rest);
        return true;
    }

    // The head of an item of `major` type with its argument.
    bool Head(int major, quint64 &n)
    {
        // The end-of-input check comes first, so the major type is read only when a byte is there.
        if (m_p == m_end || (*m_p >> 5) != major)
            return false;
        return Argument(n);
    }
    bool Argument(quint64 &n)
    {
        // Consumes the initial byte even when it then fails; after any failure the whole run is
        // given up, so the position no longer matters.
        const int info = *m_p++ & 31;
        if (info < 24) {
            n = quint64(info);
            return true;
        }
        if (info > 27)
            return false;
        // Info 24, 25, 26 and 27 mean 1, 2, 4 and 8 big-endian bytes.
        const int bytes = 1 << (info - 24);
        if (m_end - m_p < bytes)
            return false;
        n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | m_p[i];
        m_p += bytes;
        return true;
    }
    bool Integer(qint64 &v)
    {
        if (m_p == m_end)
            return false;
        const int major = *m_p >> 5;
        quint64 n = 0;
        // Only major types 0 and 1 are integers. A negative item carries -1 - v, so v = -n - 1,
        // and n = 2^63 - 1 gives the lowest qint64.
        if (major > 1 || !Argument(n) || n > quint64(std::numeric_limits<qint64>::max()))
            return false;
        v = major == 0 ? qint64(n) : -qint64(n) - 1;
        return true;
    }
    bool Span(int major, const char *&data, qsizetype &size)
    {
        quint64 n = 0;
        // The length is checked against the bytes left before the pointer moves, so a span never
        // runs past the end.
        if (!Head(major, n) || n > quint64(m_end - m_p))
            return false;
        data = reinterpret_cast<const char *>(m_p);
        size = qsizetype(n);
        m_p += n;
        return true;
    }

    // Null leaves v as it was; Read has sized the row with default, invalid variants, which stand
    // for null. Undefined (0xf7) matches no kind and makes it give up.
    bool Value(TValueKind kind, QVariant &v)
    {
        if (m_p == m_end)
            return false;
        if (*m_p == 0xf6) { // null
            ++m_p;
            return true;
        }
        const char *data = nullptr;
        qsizetype size = 0;
        qint64 n = 0, m = 0;
        int scale = 0, msOfDay = 0;
        bool b = false;
        double d = 0;
        switch (kind) {
        case TValueKind::Text:
            if (!Text(data, size))
                return false;
            v = TextoUtf8(data, size);
            return true;
        case TValueKind::Int32:
            if (!Int32(n))
                return false;
            v = int(n);
            return true;
        case TValueKind::Int64:
            if (!Integer(n))
                return false;
            v = qlonglong(n);
            return true;
        case TValueKind::Boolean:
            if (!Boolean(b))
                return false;
            v = b;
            return true;
        case TValueKind::Float:
            if (!Float(d))
                return false;
            v = d;
            return true;
        case TValueKind::Bcd:
            if (!Decimal(m, scale))
                return false;
            v = QVariant::fromValue(TBcd::FromMantissa(m, scale));
            return true;
        case TValueKind::Date:
            if (!Day(n))
                return false;
            v = QDate::fromJulianDay(n);
            return true;
        case TValueKind::Time:
            if (!TimeOfDay(n))
                return false;
            v = QTime::fromMSecsSinceStartOfDay(int(n));
            return true;
        case TValueKind::DateTime:
            if (!WallMillis(n, m, msOfDay))
                return false;
            // Keyed by the milliseconds, so a value met again in this run or an earlier one is
            // taken from the cache.
            v = m_dates.Get(n, [&] {
                return QDateTime(QDate::fromJulianDay(m), QTime::fromMSecsSinceStartOfDay(msOfDay));
            });
            return true;
        case TValueKind::Bytes:
            if (!Span(2, data, size))
                return false;
            v = QByteArray(data, size);
            return true;
        case TValueKind::None:
            break;
        }
        return false;
    }

    const quint8 *m_p;
    const quint8 *m_end;
    DataPacketCodec::TDateTimeCache &m_dates;
};

// The items of a packet before its rows (see WriteHead), in an array of
// `items`, which is `plain` without a change order.
void ReadHead(Reader &in, TDataPacket &p, qint64 items, qint64 plain)
{
    // `items` is the length of the enclosing array; `plain` is 4 for a whole packet and 3 for a
    // head alone. With flags 3 and plain 4, the array must hold 5 items.
    if (in.Text() != kPacketMagic)
        Invalid("marca de pacote desconhecida");
    const qint64 flags = in.Integer();
    // Bits other than 0 and 1 are refused, and so is 2 alone, an order without a change log.
    if ((flags & ~qint64(3)) || flags == 2)
        Invalid("opções de pacote desconhecidas");
    p.HasChangeLog = flags & 1;
    const bool ordered = flags & 2;
    if (items != plain + (ordered ? 1 : 0))
        Invalid("tamanho de lista inesperado");
    p.Fields = in.Fields();
    if (!ordered)
        return;
    const qint64 n = in.EnterArray();
    // WriteHead sets bit 1 only for a non-empty order, so an empty order cannot have come from it.
    if (n == 0)
        Invalid("ordem das alterações vazia");
    // The reservation is capped at 65536 whatever the declared count; the vector grows from there
    // as entries are read.
    p.ChangeOrder.reserve(size_t(std::min<qint64>(n, 65536)));
    for (qint64 i = 0; i < n; ++i) {
        const qint64 row = in.Integer();
        // The entries are stored as quint32.
        if (row < 0 || row > qint64(std::numeric_limits<quint32>::max()))
            Invalid("ordem das alterações inválida");
        p.ChangeOrder.push_back(quint32(row));
    }
    in.LeaveArray();
}

// Reads the layout WriteRow writes. Without a change log the array must hold exactly one item per
// field.
TDataPacket::Row ReadRow(Reader &in, bool hasChangeLog, const std::vector<TValueKind> &kinds)
{
    const qint64 n = qint64(kinds.size());
    TDataPacket::Row row;
    if (!hasChangeLog) {
        in.EnterArray(n);
    } else {
        const qint64 len = in.EnterArray();
        const qint64 status = in.Integer();
        // Only the statuses from usUnmodified to usDeleted are accepted.
        if (status < usUnmodified || status > usDeleted)
            Invalid("situação de linha desconhecida");
        row.Status = TUpdateStatus(status);
        const bool withOriginal = row.Status == usModified || row.Status == usDeleted;
        // With 3 fields, a modified or deleted row must hold 7 items and any other row 4.
        if (len != 1 + n + (withOriginal ? n : 0))
            Invalid("linha com número de valores diferente do de campos");
    }
    row.Values.reserve(size_t(n));
    for (const TValueKind kind : kinds)
        row.Values.push_back(in.Value(kind));
    if (hasChangeLog && (row.Status == usModified || row.Status == usDeleted)) {
        row.Original.reserve(size_t(n));
        for (const TValueKind kind : kinds)
            row.Original.push_back(in.Value(kind));
    }
    in.LeaveArray();
    return row;
}

} // namespace

TDataPacket DataPacketCodec::Decode(QCborStreamReader &r)
{
    Reader in(r);
    TDataPacket p;
    // A whole packet: the head's items plus the rows array.
    ReadHead(in, p, in.EnterArray(), 4);
    const std::vector<TValueKind> kinds = KindsOf(p);
    const qint64 rows = in.EnterArray();
    // The declared count is not trusted for allocation: reserve a bounded
    // amount and let the vector grow with the rows actually read.
    p.Rows.reserve(size_t(std::min<qint64>(rows, 65536)));
    for (qint64 i = 0; i < rows; ++i)
        p.Rows.push_back(ReadRow(in, p.HasChangeLog, kinds));
    in.LeaveArray();
    // The first LeaveArray closes the rows; this one closes the packet.
    in.LeaveArray();
    in.Check();
    // Checked after the rows are read, since the order is checked against the rows.
    if (!p.ChangeOrderValid())
        Invalid("ordem das alterações diferente das linhas");
    return p;
}

// Refuses malformed CBOR and any bytes after the packet.
TDataPacket DataPacketCodec::Decode(const QByteArray &bytes)
{
    // The rows straight from their bytes when they take the forms a packet
    // is written in (see FastRows); the general reader when they do not.
    {
        QCborStreamReader r(bytes);
        Reader in(r);
        TDataPacket p;
        ReadHead(in, p, in.EnterArray(), 4);
        in.Check();
        // FastRows reads only plain rows, so a packet with a change log goes straight to the
        // general reader.
        if (!p.HasChangeLog) {
            TDateTimeCache dates; // filled only as date-times are read
            // Once the head is read, the offset is where the rows array starts. It must lie inside
            // the bytes, and the rows must run to the end, since they are the packet's last item.
            const qsizetype rows = qsizetype(r.currentOffset());
            // When this fails, the half-filled packet is thrown away at the end of the block, and
            // the general decode starts again from the first byte.
            if (rows > 0 && rows < bytes.size() &&
                FastRows(QByteArrayView(bytes).sliced(rows), dates).Read(-1, KindsOf(p), p.Rows))
                return p;
        }
    }
    QCborStreamReader r(bytes);
    TDataPacket p = Decode(r);
    if (r.lastError() != QCborError::NoError)
        Invalid("CBOR malformado");
    if (r.currentOffset() != bytes.size())
        Invalid("bytes a mais depois do pacote");
    return p;
}

// --- packets in parts -------------------------------------------------------------

struct DataPacketCodec::TPartReader::TWorker {
    // Guards Queue, Busy, Stop and Failure. Changed wakes the worker for new runs or for Stop, and
    // wakes Drain when a run is done.
    std::mutex Lock;
    std::condition_variable Changed;
    // Each entry is a run's bytes and its declared row count.
    std::deque<std::pair<QByteArray, qint64>> Queue;
    // True while a popped run is read outside the lock, so Drain does not return between the pop
    // and the run's end.
    bool Busy = false;
    bool Stop = false;
    // The first exception from a run; the worker drops every run queued after it.
    std::exception_ptr Failure;
    std::thread Thread;
};

DataPacketCodec::TPartReader::TPartReader(bool background)
{
    // Without a worker, Rows reads each run at once on the caller's thread.
    if (!background)
        return;
    m_worker = std::make_unique<TWorker>();
    // The thread reads into this object's packet and store, so Head and TakeCompact call Drain
    // before they touch them.
    m_worker->Thread = std::thread([this, w = m_worker.get()] {
        std::unique_lock<std::mutex> lock(w->Lock);
        for (;;) {
            w->Changed.wait(lock, [w] { return w->Stop || !w->Queue.empty(); });
            // Stop is checked before the queue, so runs still queued when the reader is destroyed
            // are dropped unread.
            if (w->Stop)
                return;
            auto [rows, count] = std::move(w->Queue.front());
            w->Queue.pop_front();
            if (w->Failure)
                continue; // the packet is lost already
            w->Busy = true;
            // Unlocked while a run is read, so Rows can queue more runs at the same time.
            lock.unlock();
            std::exception_ptr failure;
            try {
                ReadRows(rows, count);
            } catch (...) {
                failure = std::current_exception();
            }
            // The run's bytes are released before the lock is taken again.
            rows = QByteArray();
            lock.lock();
            w->Busy = false;
            if (failure)
                w->Failure = failure;
            // notify_all, because Drain and the worker both wait on Changed.
            w->Changed.notify_all();
        }
    });
}

DataPacketCodec::TPartReader::~TPartReader()
{
    if (!m_worker)
        return;
    {
        std::lock_guard<std::mutex> lock(m_worker->Lock);
        // Stop is set under the lock so the worker's wait predicate sees it; the join then waits
        // for any run in progress to finish.
        m_worker->Stop = true;
    }
    m_worker->Changed.notify_all();
    m_worker->Thread.join();
}

void DataPacketCodec::TPartReader::Drain()
{
    if (!m_worker)
        return;
    std::unique_lock<std::mutex> lock(m_worker->Lock);
    // Waits until every queued run has been read and none is in progress.
    m_worker->Changed.wait(lock, [this] { return m_worker->Queue.empty() && !m_worker->Busy; });
    // A failure stays: the packet is lost whatever comes after it.
    if (m_worker->Failure)
        std::rethrow_exception(m_worker->Failure);
}

void DataPacketCodec::TPartReader::Head(const QByteArray &head)
{
    // Waits for the worker first, so no earlier run is still writing into the packet this
    // replaces.
    Drain();
    QCborStreamReader r(head);
    Reader in(r);
    TDataPacket p;
    // A head alone: three items, or four with a change order, and no rows.
    ReadHead(in, p, in.EnterArray(), 3);
    in.LeaveArray();
    in.Check();
    if (r.currentOffset() != head.size())
        Invalid("bytes a mais depois da cabeça do pacote");
    m_packet = std::move(p);
    m_kinds = KindsOf(m_packet);
    m_started = true;
    // Plain rows go straight into a compact store; rows with a change log
    // keep their statuses and originals as values.
    m_store.reset();
    // A store only for packets with no change log; packets with a change log keep their rows in
    // Rows.
    if (!m_packet.HasChangeLog)
        m_store = std::make_shared<TRowStore>(m_kinds);
    // The date-time cache is made once and kept for later packets; it is keyed by the milliseconds
    // alone.
    if (!m_dates)
        m_dates = std::make_unique<TDateTimeCache>();
}

void DataPacketCodec::TPartReader::Rows(const QByteArray &rows, qint64 count)
{
    if (!m_started)
        Invalid("linhas antes da cabeça do pacote");
    // Every row takes at least one byte: a larger count is refused before
    // anything is reserved for it.
    if (count < 0 || count > rows.size())
        Invalid("contagem de linhas impossível");
    // The count check above happens in the caller's thread even when a worker reads the run.
    if (!m_worker) {
        ReadRows(rows, count);
        return;
    }
    std::lock_guard<std::mutex> lock(m_worker->Lock);
    // A failure stays: the packet is lost whatever comes after it.
    if (m_worker->Failure)
        std::rethrow_exception(m_worker->Failure);
    m_worker->Queue.emplace_back(rows, count);
    m_worker->Changed.notify_all();
}

void DataPacketCodec::TPartReader::ReadRows(const QByteArray &rows, qint64 count)
{
    // Fast path first. If it fails, the partial slots it wrote are cut off, and the run is read
    // again by the general reader, which has to find exactly `count` rows.
    if (m_store) {
        const size_t before = m_store->SlotCount();
        if (FastRows(rows, *m_dates).Read(count, m_kinds, *m_store))
            return;
        m_store->Truncate(before);
        QCborStreamReader r(rows);
        Reader in(r, m_dates.get());
        in.EnterArray(count);
        for (qint64 i = 0; i < count; ++i)
            m_store->Append(ReadRow(in, false, m_kinds).Values);
        in.LeaveArray();
        in.Check();
        if (r.currentOffset() != rows.size())
            Invalid("bytes a mais depois das linhas");
        return;
    }
    // Without a store, rows with no change log still try FastRows; on failure Rows goes back to
    // its size before the run.
    if (!m_packet.HasChangeLog) {
        const size_t before = m_packet.Rows.size();
        if (FastRows(rows, *m_dates).Read(count, m_kinds, m_packet.Rows))
            return;
        m_packet.Rows.resize(before);
    }
    QCborStreamReader r(rows);
    Reader in(r, m_dates.get());
    in.EnterArray(count);
    for (qint64 i = 0; i < count; ++i)
        m_packet.Rows.push_back(ReadRow(in, m_packet.HasChangeLog, m_kinds));
    in.LeaveArray();
    in.Check();
    if (r.currentOffset() != rows.size())
        Invalid("bytes a mais depois das linhas");
}

// Like TakeCompact, but with the rows expanded into values.
TDataPacket DataPacketCodec::TPartReader::Take()
{
    TDataPacket p = TakeCompact();
    p.ExpandRows();
    return p;
}

// Waits for the worker, then ends the packet; Rows is refused until the next Head.
TDataPacket DataPacketCodec::TPartReader::TakeCompact()
{
    Drain();
    m_started = false;
    if (!m_packet.ChangeOrderValid())
        Invalid("ordem das alterações diferente das linhas");
    if (m_store) {
        // The store is trimmed to its content and handed to the packet, leaving the reader without
        // one until the next Head.
        m_store->Squeeze();
        m_packet.Store = std::move(m_store);
    }
    return std::move(m_packet);
}

// The head alone, in the three- or four-item array that TPartReader::Head and Join expect.
QByteArray DataPacketCodec::EncodeHead(const TDataPacket &packet)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    w.startArray(packet.ChangeOrder.empty() ? 3 : 4);
    WriteHead(w, packet);
    w.endArray();
    return bytes;
}

// Encodes one row from packet.Rows, without the expansion Encode does, for building runs of rows
// piece by piece.
void DataPacketCodec::EncodeRow(QCborStreamWriter &w, const TDataPacket &packet, size_t row)
{
    WriteRow(w, packet, packet.Rows[row], KindsOf(packet));
}

// Puts an array head in front of rows already encoded one after another; `encodedRows` must hold
// exactly `count` rows. The 9 reserved bytes are the longest head.
QByteArray DataPacketCodec::EncodeRowRun(qint64 count, QByteArrayView encodedRows)
{
    QByteArray run;
    run.reserve(9 + encodedRows.size());
    AppendCborHead(run, 4, quint64(count));
    run.append(encodedRows);
    return run;
}

// The reverse of EncodeRowRun: the rows of a run with its array head removed.
QByteArrayView DataPacketCodec::RowRunItems(const QByteArray &run)
{
    const qsizetype skip = ArrayHeadSize(run);
    return QByteArrayView(run).sliced(skip);
}

// Reads the item count from the head's array head, writes a new array head for that count plus
// one, then the head's items, then the rows as the last array.
QByteArray DataPacketCodec::Join(const QByteArray &head, qint64 rowCount, QByteArrayView rows)
{
    // The head's own array (of three items, or four with a change order)
    // takes the rows as one more item.
    const qsizetype skip = ArrayHeadSize(head);
    // A one-byte head holds the count in its low 5 bits; a longer one holds it in the big-endian
    // bytes after the first. For example, 0x83 gives 3 items, and the new head is 0x84.
    quint64 items = quint8(head[0]) & 31;
    if (skip > 1) {
        items = 0;
        for (qsizetype i = 1; i < skip; ++i)
            items = (items << 8) | quint8(head[i]);
    }
    QByteArray packet;
    // Room for a new head of up to 9 bytes, the head's bytes, and a rows head of up to 9 bytes.
    packet.reserve(1 + head.size() + 9 + rows.size());
    AppendCborHead(packet, 4, items + 1);
    packet.append(QByteArrayView(head).sliced(skip));
    AppendCborHead(packet, 4, quint64(rowCount));
    packet.append(rows);
    return packet;
}

// --- apply results --------------------------------------------------------------

QByteArray DataPacketCodec::EncodeApplyResult(const TApplyResult &result,
                                              const QList<TDataPacket::Field> &fields)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    // [mark, error count, aborted, errors]; each error is [row, code, message, context, current
    // values or null].
    w.startArray(4);
    w.append(kApplyMagic);
    w.append(qint64(result.ErrorCount));
    w.append(result.Aborted);
    w.startArray(quint64(result.Errors.size()));
    for (const auto &e : result.Errors) {
        w.startArray(5);
        w.append(qint64(e.Row));
        w.append(qint64(e.ErrorCode));
        w.append(e.Message);
        w.append(e.Context);
        // An empty list of current values is written as null, and DecodeApplyResult reads null
        // back as an empty list.
        if (e.CurValues.empty()) {
            w.appendNull();
        } else {
            if (e.CurValues.size() != size_t(fields.size()))
                throw EDatabaseError(
                    QStringLiteral("Valores atuais com número diferente do de campos"));
            w.startArray(quint64(fields.size()));
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant &v = e.CurValues[size_t(c)];
                const TValueKind kind = ValueKindOf(fields[c].DataType);
                // Values that VarIsClear reports go to WriteValue unchanged, where they become
                // undefined or null; the rest are converted to the column's kind first, so a Text
                // column always gets a QString.
                if (VarIsClear(v))
                    WriteValue(w, v, kind);
                else
                    WriteValue(w, ValueConv::ToKind(v, kind), kind);
            }
            w.endArray();
        }
        w.endArray();
    }
    w.endArray();
    w.endArray();
    return bytes;
}

TApplyResult DataPacketCodec::DecodeApplyResult(const QByteArray &bytes,
                                                const QList<TDataPacket::Field> &fields)
{
    QCborStreamReader r(bytes);
    Reader in(r);
    TApplyResult result;
    in.EnterArray(4);
    if (in.Text() != kApplyMagic)
        Invalid("marca de resultado desconhecida");
    const qint64 count = in.Integer();
    // The count must fit in an int and not be negative.
    if (count < 0 || count > std::numeric_limits<int>::max())
        Invalid("contagem de erros inválida");
    result.ErrorCount = int(count);
    result.Aborted = in.Boolean();
    const qint64 n = in.EnterArray();
    for (qint64 i = 0; i < n; ++i) {
        in.EnterArray(5);
        TUpdateErrorInfo e;
        const qint64 row = in.Integer();
        const qint64 code = in.Integer();
        if (row < 0 || row > std::numeric_limits<int>::max() ||
            code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            Invalid("erro de linha inválido");
        e.Row = int(row);
        e.ErrorCode = int(code);
        e.Message = in.Text();
        e.Context = in.Text();
        if (r.isNull()) {
            r.next();
        } else {
            // There must be one value per field.
            in.EnterArray(fields.size());
            for (int c = 0; c < fields.size(); ++c) {
                bool undefined = false;
                const QVariant v = in.Value(ValueKindOf(fields[c].DataType), true, &undefined);
                // Undefined comes back as VarUnassigned and null as VarNull, so the two stay
                // distinct after the round trip.
                e.CurValues.push_back(undefined ? VarUnassigned() : (v.isValid() ? v : VarNull()));
            }
            in.LeaveArray();
        }
        in.LeaveArray();
        result.Errors.push_back(std::move(e));
    }
    in.LeaveArray();
    in.LeaveArray();
    in.Check();
    if (r.currentOffset() != bytes.size())
        Invalid("bytes a mais depois do resultado");
    return result;
}

// --- parameters -------------------------------------------------------------------

void DataPacketCodec::EncodeParams(QCborStreamWriter &w, const TParams &params)
{
    // Each parameter is [name, data type, parameter type, value].
    w.startArray(quint64(params.Count()));
    for (int i = 0; i < params.Count(); ++i) {
        const TParam *p = params[i];
        w.startArray(4);
        w.append(p->Name());
        w.append(quint64(p->DataType()));
        w.append(quint64(p->ParamType()));
        // A null value, or a data type the codec does not support, is written as null.
        if (p->IsNull() || !IsSupportedFieldType(p->DataType()))
            w.appendNull();
        else
            WriteValue(w, p->RawValue(), ValueKindOf(p->DataType()));
        w.endArray();
    }
    w.endArray();
}

TParams DataPacketCodec::DecodeParams(QCborStreamReader &r)
{
    Reader in(r);
    TParams params;
    const qint64 n = in.EnterArray();
    for (qint64 i = 0; i < n; ++i) {
        in.EnterArray(4);
        const QString name = in.Text();
        const qint64 type = in.Integer();
        const qint64 paramType = in.Integer();
        // The data type must lie between 0 and ftSingle, and the parameter type between ptUnknown
        // and ptResult.
        if (type < 0 || type > qint64(ftSingle) || paramType < ptUnknown || paramType > ptResult)
            Invalid("parâmetro inválido");
        TParam *p = params.Add(name, TFieldType(type), TParamType(paramType));
        if (IsSupportedFieldType(p->DataType())) {
            p->SetValue(in.Value(ValueKindOf(p->DataType())));
        } else {
            // A parameter of an unsupported type can only carry null, the only value EncodeParams
            // writes for it.
            if (!r.isNull())
                Invalid("valor de parâmetro sem tipo");
            r.next();
        }
        in.LeaveArray();
    }
    in.LeaveArray();
    in.Check();
    return params;
}

QByteArray DataPacketCodec::EncodeParams(const TParams &params)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    EncodeParams(w, params);
    return bytes;
}

TParams DataPacketCodec::DecodeParams(const QByteArray &bytes)
{
    QCborStreamReader r(bytes);
    TParams p = DecodeParams(r);
    // Any bytes after the list are refused.
    if (r.currentOffset() != bytes.size())
        Invalid("bytes a mais depois dos parâmetros");
    return p;
}
