/*
 * Encodes each TWireMessage as one CBOR array of the protocol mark, the kind number and that
 * kind's fields, and decodes it back with every field checked for type, range and count. TEncoder
 * visits the variant and writes through TOut, whose writer either appends bytes (Encode) or only
 * counts them (EncodedSize). Decode first runs TIn over TFastCbor, which reads only the writer's
 * own forms straight from the bytes. Any TNotFast it throws sends the same payload through TIn
 * over TQtCbor, which accepts every valid form and turns refusals into EWireError BadMessage.
 */
#include "WireMessageCodec.h"

#include "CborAppender.h"
#include "WireError.h"

#include <QCborStreamReader>
#include <QStringDecoder>
#include <QTimeZone>
#include <QtEndian>

#include <limits>

namespace
{

// "OmW1": the first element of every message.
constexpr quint64 ProtocolMark = 0x4F6D5731;

// The kind numbers travel on the wire and follow the order of TWireMessage's alternatives; the
// static_assert below checks only that the counts agree.
enum MessageKind : quint8 {
    mkHello = 0,
    mkHelloAnswer,
    mkMethodCall,
    mkMethodAnswer,
    mkCallbackRequest,
    mkCallbackAnswer,
    mkProviderRequest,
    mkProviderAnswer,
    mkClose,
    mkPacketPart
};
static_assert(mkPacketPart + 1 == std::variant_size_v<TWireMessage>);

// Date-times travel as their own calendar date and time of day with their
// time spec, so a value comes back as it was written, with no shift between
// time zones: [Julian day, milliseconds of the day, spec, offset seconds].
enum DateTimeSpec : quint8 { dtsLocal = 0, dtsUtc = 1, dtsOffset = 2 };
// Offsets read back are limited to a day either way, 86400 seconds.
constexpr qint64 MaxUtcOffset = 24 * 3600;

// ---------------------------------------------------------------- writing

// W: a TCborAppender that writes, or a TCborSize that only counts.
template <class W> class TOut
{
public:
    // Most messages are a few dozen bytes: the buffer starts small.
    explicit TOut(QByteArray *out) : w(*out, 256) {}
    // Used with TCborSize, which counts and needs no buffer.
    TOut() = default;

    void Array(qsizetype n) { w.Array(quint64(n)); }
    // Every Array call is still paired with End so that the nesting stays visible; nothing is
    // written for it.
    void End() {} // every array carries its length
    void Int(qint64 v) { w.Integer(v); }
    void Text(const QString &v) { w.Text(QStringView(v)); }
    void Bytes(const QByteArray &v) { w.Bytes(v); }
    void Bool(bool v) { w.Bool(v); }
    void Null() { w.Null(); }

    // Writes only the value's content; callers write the kind before it, since the reader needs
    // the kind to choose how to read the content. JsonValue goes as text and CallbackId as an
    // integer, so only the kind sets them apart from Text and Int32.
    void Payload(const TWireValue &v)
    {
        switch (v.Kind()) {
        case TWireKind::Null:
            Null();
            break;
        case TWireKind::Text:
            Text(v.AsText());
            break;
        case TWireKind::JsonValue:
            Text(v.AsJsonValue());
            break;
        case TWireKind::Int32:
            Int(v.AsInt32());
            break;
        case TWireKind::CallbackId:
            Int(v.AsCallbackId());
            break;
        case TWireKind::Int64:
            Int(v.AsInt64());
            break;
        case TWireKind::Boolean:
            Bool(v.AsBoolean());
            break;
        case TWireKind::Double:
            w.Double(v.AsDouble());
            break;
        case TWireKind::DateTime:
            DateTime(v.AsDateTime());
            break;
        case TWireKind::DataPacket:
            Bytes(v.AsDataPacket());
            break;
        case TWireKind::Stream:
            Bytes(v.AsStream());
            break;
        }
    }
    // A standalone value is a two-element array, kind then content: an Int32 of 7 becomes [Int32's
    // kind number, 7].
    void Value(const TWireValue &v)
    {
        Array(2);
        Int(quint8(v.Kind()));
        Payload(v);
        End();
    }
    void DateTime(const QDateTime &dt)
    {
        // An invalid date-time is written as null, which TIn::DateTime reads back as an invalid
        // QDateTime.
        if (!dt.isValid()) {
            Null();
            return;
        }
        Array(4);
        Int(dt.date().toJulianDay());
        Int(dt.time().msecsSinceStartOfDay());
        switch (dt.timeSpec()) {
        case Qt::LocalTime:
            Int(dtsLocal);
            Int(0);
            break;
        case Qt::UTC:
            Int(dtsUtc);
            Int(0);
            break;
        // A named zone travels as its offset at that instant.
        case Qt::OffsetFromUTC:
        // Read back as Qt::OffsetFromUTC, so the zone itself does not come back, only its offset.
        case Qt::TimeZone:
            Int(dtsOffset);
            Int(dt.offsetFromUtc());
            break;
        }
        End();
    }
    // Each parameter is a flat four-element array (name, direction, kind, content) with no nested
    // Value array; method parameters use the same flat form with three elements.
    void ProviderParams(const QList<TWireProviderParam> &params)
    {
        Array(params.size());
        for (const auto &p : params) {
            Array(4);
            Text(p.Name);
            Int(quint8(p.Direction));
            Int(quint8(p.Value.Kind()));
            Payload(p.Value);
            End();
        }
        End();
    }

    W w;
};

template <class W> struct TEncoder {
    TOut<W> &o;
    // The outer array counts the mark and the kind besides the fields, so the reader checks n - 2
    // against each kind's field count.
    void Head(MessageKind kind, qsizetype fields)
    {
        o.Array(2 + fields);
        o.Int(qint64(ProtocolMark));
        o.Int(kind);
    }
    void operator()(const TWireHello &m)
    {
        Head(mkHello, 1);
        // Names and values alternate in one array of twice the pair count; the reader refuses an
        // odd count.
        o.Array(m.Params.size() * 2);
        for (const auto &p : m.Params) {
            o.Text(p.first);
            o.Text(p.second);
        }
        o.End();
        o.End();
    }
    void operator()(const TWireHelloAnswer &m)
    {
        Head(mkHelloAnswer, 2);
        o.Bool(m.Accepted);
        o.Text(m.Text);
        o.End();
    }
    void operator()(const TWireMethodCall &m)
    {
        Head(mkMethodCall, 3);
        o.Int(m.CallId);
        o.Text(m.Method);
        o.Array(m.Params.size());
        for (const auto &p : m.Params) {
            o.Array(3);
            o.Int(quint8(p.Direction));
            o.Int(quint8(p.Value.Kind()));
            o.Payload(p.Value);
            o.End();
        }
        o.End();
        o.End();
    }
    void operator()(const TWireMethodAnswer &m)
    {
        Head(mkMethodAnswer, 4);
        o.Int(m.CallId);
        o.Bool(m.Failed);
        o.Text(m.ErrorText);
        o.Array(m.Values.size());
        for (const auto &v : m.Values)
            o.Value(v);
        o.End();
        o.End();
    }
    void operator()(const TWireCallbackRequest &m)
    {
        Head(mkCallbackRequest, 3);
        o.Int(m.CallId);
        o.Int(m.CallbackId);
        o.Value(m.Argument);
        o.End();
    }
    void operator()(const TWireCallbackAnswer &m)
    {
        Head(mkCallbackAnswer, 5);
        o.Int(m.CallId);
        o.Int(m.CallbackId);
        o.Bool(m.Failed);
        o.Text(m.ErrorText);
        o.Value(m.Value);
        o.End();
    }
    void operator()(const TWireProviderRequest &m)
    {
        Head(mkProviderRequest, 8);
        o.Int(m.CallId);
        o.Text(m.ServerClass);
        o.Text(m.ProviderName);
        o.Int(quint8(m.Operation));
        // Null keeps an absent command apart from an empty text.
        if (m.CommandText)
            o.Text(*m.CommandText);
        else
            o.Null();
        o.ProviderParams(m.Params);
        o.Bytes(m.Delta);
        o.Int(m.MaxErrors);
        o.End();
    }
    void operator()(const TWireProviderAnswer &m)
    {
        // Seven fields, in the order the reader takes them: id, failure, error text, packet,
        // parameters, row errors, aborted flag.
        Head(mkProviderAnswer, 7);
        o.Int(m.CallId);
        o.Bool(m.Failed);
        o.Text(m.ErrorText);
        o.Bytes(m.DataPacket);
        o.ProviderParams(m.Params);
        o.Array(m.RowErrors.size());
        for (const auto &e : m.RowErrors) {
            o.Array(3);
            o.Int(e.Row);
            o.Int(e.ErrorCode);
            o.Text(e.Message);
            o.End();
        }
        o.End();
        o.Bool(m.Aborted);
        o.End();
    }
    void operator()(const TWireClose &m)
    {
        Head(mkClose, 1);
        o.Text(m.Reason);
        o.End();
    }
    void operator()(const TWirePacketPart &m)
    {
        Head(mkPacketPart, 4);
        o.Int(m.CallId);
        o.Bytes(m.Head);
        o.Int(m.RowCount);
        o.Bytes(m.Rows);
        o.End();
    }
};

// ---------------------------------------------------------------- reading

// Every form of CBOR, through Qt's general reader, with a reason for
// whatever it refuses.
class TQtCbor
{
public:
    // The payload's size bounds the element counts in EnterArray.
    explicit TQtCbor(const QByteArray &data) : r(data), size(data.size()) {}

    [[noreturn]] void Fail(const QString &what)
    {
        throw EWireError(TWireErrorKind::BadMessage,
                         QStringLiteral("Mensagem inválida: %1.").arg(what));
    }
    // Any earlier read error of the stream is reported here, naming the element that was being
    // read.
    void CheckReader(const char *what)
    {
        if (r.lastError() != QCborError::NoError)
            Fail(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), r.lastError().toString()));
    }

    // Enters a definite-length array and answers its length.
    qsizetype EnterArray(const char *what)
    {
        CheckReader(what);
        if (!r.isArray() || !r.isLengthKnown())
            Fail(QStringLiteral("%1: esperava uma lista").arg(QString::fromUtf8(what)));
        const quint64 n = r.length();
        // Each element takes at least one byte: a longer count is a lie.
        if (n > quint64(size))
            Fail(QStringLiteral("%1: contagem de elementos impossível")
                     .arg(QString::fromUtf8(what)));
        if (!r.enterContainer())
            Fail(QStringLiteral("%1: lista ilegível").arg(QString::fromUtf8(what)));
        return qsizetype(n);
    }
    void LeaveArray(const char *what)
    {
        CheckReader(what);
        // hasNext still true means the array had more elements than were read, which is refused
        // rather than skipped.
        if (r.hasNext() || !r.leaveContainer())
            Fail(QStringLiteral("%1: elementos a mais").arg(QString::fromUtf8(what)));
        CheckReader(what);
    }

    qint64 Int(const char *what, qint64 min, qint64 max)
    {
        CheckReader(what);
        qint64 v = 0;
        if (r.isUnsignedInteger()) {
            const quint64 u = r.toUnsignedInteger();
            if (u > quint64(std::numeric_limits<qint64>::max()))
                Fail(QStringLiteral("%1: número fora da faixa").arg(QString::fromUtf8(what)));
            v = qint64(u);
        } else if (r.isNegativeInteger()) {
            // The reader gives the magnitude; 0 stands for 2^64.
            const quint64 m = quint64(r.toNegativeInteger());
            if (m == 0 || m > (quint64(1) << 63))
                Fail(QStringLiteral("%1: número fora da faixa").arg(QString::fromUtf8(what)));
            // Example: CBOR -1 gives magnitude 1 and so -1; a magnitude of 2^63 is the one value
            // whose negation does not fit, so it maps to qint64's minimum directly.
            v = m == (quint64(1) << 63) ? std::numeric_limits<qint64>::min() : -qint64(m);
        } else {
            Fail(QStringLiteral("%1: esperava um número inteiro").arg(QString::fromUtf8(what)));
        }
        // The range check comes after the conversion, so callers get a value already inside [min,
        // max].
        if (v < min || v > max)
            Fail(QStringLiteral("%1: valor %2 fora da faixa").arg(QString::fromUtf8(what)).arg(v));
        r.next();
        return v;
    }

    QString Text(const char *what)
    {
        CheckReader(what);
        if (!r.isString())
            Fail(QStringLiteral("%1: esperava um texto").arg(QString::fromUtf8(what)));
        QString s;
        // A string may come in several chunks (indefinite length); they are joined until the
        // reader reports the end, which also moves it past the string, so no next() follows.
        auto chunk = r.readString();
        while (chunk.status == QCborStreamReader::Ok) {
            s += chunk.data;
            chunk = r.readString();
        }
        if (chunk.status == QCborStreamReader::Error)
            Fail(QStringLiteral("%1: texto ilegível (%2)")
                     .arg(QString::fromUtf8(what), r.lastError().toString()));
        return s;
    }
    QByteArray Bytes(const char *what)
    {
        CheckReader(what);
        if (!r.isByteArray())
            Fail(QStringLiteral("%1: esperava bytes").arg(QString::fromUtf8(what)));
        QByteArray b;
        auto chunk = r.readByteArray();
        while (chunk.status == QCborStreamReader::Ok) {
            // The first chunk is taken as it is, and later ones are appended.
            if (b.isEmpty())
                b = chunk.data;
            else
                b += chunk.data;
            chunk = r.readByteArray();
        }
        if (chunk.status == QCborStreamReader::Error)
            Fail(QStringLiteral("%1: bytes ilegíveis (%2)")
                     .arg(QString::fromUtf8(what), r.lastError().toString()));
        return b;
    }
    bool Bool(const char *what)
    {
        CheckReader(what);
        if (!r.isBool())
            Fail(QStringLiteral("%1: esperava um valor lógico").arg(QString::fromUtf8(what)));
        const bool v = r.toBool();
        r.next();
        return v;
    }
    double Double(const char *what)
    {
        CheckReader(what);
        if (!r.isDouble())
            Fail(QStringLiteral("%1: esperava um número real").arg(QString::fromUtf8(what)));
        const double v = r.toDouble();
        r.next();
        return v;
    }
    // Answers false instead of failing, so callers can try null first and otherwise read another
    // type; a pending read error is left for that next read to report.
    bool TakeNull()
    {
        if (r.lastError() != QCborError::NoError || !r.isNull())
            return false;
        r.next();
        return true;
    }
    // The protocol's mark, as the message's first element.
    bool TakeMark()
    {
        // Answers false rather than failing, so Message can give its own text about a different
        // PC1 key or protocol.
        CheckReader("marca do protocolo");
        if (!r.isUnsignedInteger() || r.toUnsignedInteger() != ProtocolMark)
            return false;
        r.next();
        return true;
    }
    // True only when the whole payload has been read, so trailing bytes can be refused.
    bool AtEnd() const { return r.currentOffset() == size; }

    QCborStreamReader r;
    qsizetype size;
};

// The forms this file's writer uses -- definite lengths, definite strings,
// doubles in 64 bits -- read straight from the bytes: Qt's general reader
// costs several times more, and most messages are a method call and its
// answer of a few dozen bytes. Anything else, and any refusal, throws
// TNotFast; the message is then read again by TQtCbor, which takes every
// valid form and says what is wrong with the rest.
struct TNotFast {
};

class TFastCbor
{
public:
    // Reads through a raw pointer over data's bytes; data must outlive this reader, which holds no
    // copy of them.
    explicit TFastCbor(const QByteArray &data)
        : size(data.size()), p(reinterpret_cast<const quint8 *>(data.constData())),
          end(p + data.size())
    {
    }

    // Every refusal, including TIn's own checks routed through Fail, becomes TNotFast, so the
    // general reader always has the last word on why a message is bad.
    [[noreturn]] void Fail(const QString &) { throw TNotFast{}; }

    qsizetype EnterArray(const char *)
    {
        const quint64 n = Head(4);
        // Counts beyond the payload size, or a 16th level of nested arrays, are left to TQtCbor.
        if (n > quint64(size) || depth + 1 == MaxDepth)
            throw TNotFast{};
        // The array's own head was already counted in the enclosing level by Head; the new level
        // starts with its element count.
        left[++depth] = qsizetype(n);
        return qsizetype(n);
    }
    void LeaveArray(const char *)
    {
        // Elements left unread in the array are refused, as TQtCbor refuses extra elements.
        if (left[depth] != 0)
            throw TNotFast{};
        --depth;
    }
    qint64 Int(const char *, qint64 min, qint64 max)
    {
        // Major type 0 is an unsigned integer, and 1 a negative one whose value is -1 minus the
        // argument.
        const int major = Major();
        if (major > 1)
            throw TNotFast{};
        const quint64 u = Head(major);
        if (u > quint64(std::numeric_limits<qint64>::max()))
            throw TNotFast{};
        // Example: byte 0x20 has major 1 and argument 0, giving -1; 0x38 0x63 gives argument 99
        // and so -100. The check above keeps -1 - u at or above qint64's minimum.
        const qint64 v = major == 0 ? qint64(u) : -1 - qint64(u);
        if (v < min || v > max)
            throw TNotFast{};
        return v;
    }
    QString Text(const char *)
    {
        // Major type 3 is a text string; the pointer moves past it before decoding, since Length
        // has already proved its bytes are there.
        const qsizetype n = Length(3);
        const char *at = reinterpret_cast<const char *>(p);
        p += n;
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i)
            ascii = quint8(at[i]) < 0x80;
        // All bytes are below 0x80, so the text is ASCII, and the Latin-1 conversion gives the
        // same characters without a UTF-8 decoder.
        if (ascii)
            return QString::fromLatin1(at, n);
        // A byte order mark is text here; the converter would drop it.
        if (n >= 3 && QByteArrayView(at, 3) == "\xef\xbb\xbf")
            throw TNotFast{};
        // A stateless decode of the whole slice; invalid UTF-8 is left to TQtCbor to report.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(QByteArrayView(at, n));
        if (utf8.hasError())
            throw TNotFast{};
        return s;
    }
    QByteArray Bytes(const char *)
    {
        // Major type 2 is a byte string, copied out of the payload.
        const qsizetype n = Length(2);
        QByteArray b(reinterpret_cast<const char *>(p), n);
        p += n;
        return b;
    }
    bool Bool(const char *)
    {
        const quint8 b = Simple();
        // 0xf4 and 0xf5 are CBOR's false and true.
        if (b != 0xf4 && b != 0xf5)
            throw TNotFast{};
        ++p;
        return b == 0xf5;
    }
    double Double(const char *)
    {
        // 0xfb heads a 64-bit float with eight big-endian bytes after it; 16- and 32-bit floats go
        // to TQtCbor.
        if (Simple() != 0xfb || end - p < 9)
            throw TNotFast{};
        const double d = qFromBigEndian<double>(p + 1);
        p += 9;
        return d;
    }
    bool TakeNull()
    {
        // 0xf6 is CBOR null; an element beyond the current array's count is not taken.
        if (p == end || *p != 0xf6 || left[depth] == 0)
            return false;
        --left[depth];
        ++p;
        return true;
    }
    bool TakeMark()
    {
        // A non-integer or negative mark throws TNotFast through Int; an integer of another value
        // answers false.
        return quint64(Int("", 0, std::numeric_limits<qint64>::max())) == ProtocolMark;
    }
    // The top level counts a single element, so this holds only after exactly one complete item
    // with nothing after it.
    bool AtEnd() const { return p == end && depth == 0 && left[0] == 0; }

    qsizetype size;

private:
    static constexpr int MaxDepth = 16;

    int Major() const
    {
        if (p == end)
            throw TNotFast{};
        // The top three bits of an item's first byte are its major type.
        return *p >> 5;
    }
    // The head of the next element, of major type `major`: its argument.
    quint64 Head(int major)
    {
        if (Major() != major || left[depth] == 0)
            throw TNotFast{};
        // In the low five bits, values below 24 are the argument itself, and 24 to 27 say it
        // follows in 1, 2, 4 or 8 big-endian bytes. Example: 0x19 0x01 0x00 has info 25, so two
        // bytes and an argument of 256.
        const quint8 info = *p & 0x1f;
        ++p;
        quint64 v = info;
        if (info >= 24) {
            if (info > 27)
                throw TNotFast{}; // indefinite lengths and reserved forms
            const int bytes = 1 << (info - 24);
            if (end - p < bytes)
                throw TNotFast{};
            v = 0;
            for (int i = 0; i < bytes; ++i)
                v = (v << 8) | p[i];
            p += bytes;
        }
        // The element is counted against the array it sits in, arrays included, before their own
        // level is opened.
        --left[depth];
        return v;
    }
    qsizetype Length(int major)
    {
        const quint64 n = Head(major);
        // A string longer than the bytes left is refused before any pointer moves past end.
        if (n > quint64(end - p))
            throw TNotFast{};
        return qsizetype(n);
    }
    quint8 Simple()
    {
        // Major type 7 holds the simple values and floats.
        if (p == end || (*p >> 5) != 7 || left[depth] == 0)
            throw TNotFast{};
        --left[depth]; // taken by the caller, which refuses anything but its own
        return *p;
    }

    const quint8 *p;
    const quint8 *end;
    qsizetype left[MaxDepth] = {1}; // elements left in each open array; the whole is one
    int depth = 0;
};

// The messages, read through either set of primitives above.
template <class C> class TIn
{
public:
    // Builds the chosen reader over the payload; Message then reads it from its first byte.
    explicit TIn(const QByteArray &data) : c(data) {}

    // Failures go to the reader's own Fail: EWireError from TQtCbor, TNotFast from TFastCbor.
    [[noreturn]] void Fail(const QString &what) { c.Fail(what); }
    qsizetype EnterArray(const char *what) { return c.EnterArray(what); }
    // Enters an array that must hold exactly `expected` elements.
    void EnterArray(const char *what, qsizetype expected)
    {
        if (EnterArray(what) != expected)
            Fail(QStringLiteral("%1: esperava %2 elementos")
                     .arg(QString::fromUtf8(what))
                     .arg(expected));
    }
    void LeaveArray(const char *what) { c.LeaveArray(what); }
    qint64 Int(const char *what, qint64 min, qint64 max) { return c.Int(what, min, max); }
    qint32 Int32(const char *what)
    {
        return qint32(
            Int(what, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
    qint64 Int64(const char *what)
    {
        return Int(what, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    }
    QString Text(const char *what) { return c.Text(what); }
    QByteArray Bytes(const char *what) { return c.Bytes(what); }
    bool Bool(const char *what) { return c.Bool(what); }
    double Double(const char *what) { return c.Double(what); }
    bool TakeNull() { return c.TakeNull(); }

    // Refuses kind numbers above WireLastKind before the cast.
    TWireKind Kind(const char *what) { return TWireKind(Int(what, 0, WireLastKind)); }
    TWireDirection Direction(const char *what)
    {
        return TWireDirection(Int(what, 0, qint64(TWireDirection::Out)));
    }

    // Reads a null as an invalid date-time, and otherwise [day, ms, spec, offset]. The offset is
    // range-checked for every spec but used only for dtsOffset.
    QDateTime DateTime()
    {
        if (TakeNull())
            return QDateTime();
        EnterArray("data e hora", 4);
        const qint64 day = Int64("data e hora: dia");
        // 86'399'999 is the last millisecond of a day, so the time is always valid.
        const qint64 ms = Int("data e hora: milissegundos", 0, 86'399'999);
        const qint64 spec = Int("data e hora: fuso", dtsLocal, dtsOffset);
        const qint64 offset = Int("data e hora: deslocamento", -MaxUtcOffset, MaxUtcOffset);
        LeaveArray("data e hora");
        // Refused when QDate cannot represent the day.
        const QDate date = QDate::fromJulianDay(day);
        if (!date.isValid())
            Fail(QStringLiteral("data e hora: dia inválido"));
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
        switch (spec) {
        case dtsUtc:
            return QDateTime(date, time, Qt::UTC);
        case dtsOffset:
            return QDateTime(date, time, Qt::OffsetFromUTC, int(offset));
        // Only dtsLocal reaches here, since the range check allows 0 to 2.
        default:
            return QDateTime(date, time, Qt::LocalTime);
        }
    }

    TWireValue Payload(TWireKind kind)
    {
        switch (kind) {
        case TWireKind::Null:
            // Kind Null still expects a CBOR null as its content.
            if (!TakeNull())
                Fail(QStringLiteral("valor nulo com conteúdo"));
            return {};
        case TWireKind::Text:
            return TWireValue::FromText(Text("valor de texto"));
        case TWireKind::JsonValue:
            return TWireValue::FromJsonValue(Text("valor JSON"));
        case TWireKind::Int32:
            return TWireValue::FromInt32(Int32("valor inteiro"));
        case TWireKind::CallbackId:
            return TWireValue::FromCallbackId(Int32("retorno de chamada"));
        case TWireKind::Int64:
            return TWireValue::FromInt64(Int64("valor inteiro de 64 bits"));
        case TWireKind::Boolean:
            return TWireValue::FromBoolean(Bool("valor lógico"));
        case TWireKind::Double:
            return TWireValue::FromDouble(Double("valor real"));
        case TWireKind::DateTime:
            return TWireValue::FromDateTime(DateTime());
        case TWireKind::DataPacket:
            return TWireValue::FromDataPacket(Bytes("pacote de dados"));
        case TWireKind::Stream:
            return TWireValue::FromStream(Bytes("fluxo de bytes"));
        }
        // Reached only by a kind with no case above.
        Fail(QStringLiteral("tipo de valor desconhecido"));
    }
    TWireValue Value()
    {
        EnterArray("valor", 2);
        // The kind is read first and chooses how the content is read.
        const TWireValue v = Payload(Kind("tipo do valor"));
        LeaveArray("valor");
        return v;
    }
    QList<TWireProviderParam> ProviderParams()
    {
        QList<TWireProviderParam> params;
        const qsizetype n = EnterArray("parâmetros do provedor");
        for (qsizetype i = 0; i < n; ++i) {
            EnterArray("parâmetro do provedor", 4);
            TWireProviderParam p;
            p.Name = Text("nome do parâmetro");
            p.Direction = Direction("direção do parâmetro");
            p.Value = Payload(Kind("tipo do parâmetro"));
            LeaveArray("parâmetro do provedor");
            params.append(std::move(p));
        }
        LeaveArray("parâmetros do provedor");
        return params;
    }

    TWireMessage Message()
    {
        // Example: a method call [mark, 2, id, "C.M", []] has five elements, so fields is 3, as
        // mkMethodCall expects.
        const qsizetype n = EnterArray("mensagem");
        if (n < 2)
            Fail(QStringLiteral("mensagem curta demais"));
        // The mark is read before the kind, so that a payload from another key or protocol gets
        // this text rather than a kind error.
        if (!c.TakeMark())
            Fail(QStringLiteral("marca do protocolo ausente (chave PC1 diferente ou outro "
                                "protocolo)"));
        const auto kind = MessageKind(Int("tipo da mensagem", mkHello, mkPacketPart));
        const qsizetype fields = n - 2;
        // Each case checks the field count before reading, so a message of a known kind but with
        // another layout fails with the counts in its text.
        auto expect = [&](qsizetype count) {
            if (fields != count)
                Fail(QStringLiteral("%1 campos para uma mensagem do tipo %2")
                         .arg(fields)
                         .arg(int(kind)));
        };
        TWireMessage result;
        switch (kind) {
        case mkHello: {
            expect(1);
            TWireHello m;
            const qsizetype count = EnterArray("parâmetros da conexão");
            if (count % 2 != 0)
                Fail(QStringLiteral("parâmetros da conexão sem valor"));
            for (qsizetype i = 0; i < count; i += 2) {
                // The name goes into a local first, so it is plainly read before its value.
                QString name = Text("nome do parâmetro da conexão");
                m.Params.append({name, Text("valor do parâmetro da conexão")});
            }
            LeaveArray("parâmetros da conexão");
            result = std::move(m);
            break;
        }
        case mkHelloAnswer: {
            expect(2);
            TWireHelloAnswer m;
            m.Accepted = Bool("aceitação");
            m.Text = Text("texto da resposta");
            result = std::move(m);
            break;
        }
        case mkMethodCall: {
            expect(3);
            TWireMethodCall m;
            m.CallId = Int64("número da chamada");
            m.Method = Text("método");
            const qsizetype count = EnterArray("parâmetros do método");
            for (qsizetype i = 0; i < count; ++i) {
                EnterArray("parâmetro do método", 3);
                TWireParam p;
                p.Direction = Direction("direção do parâmetro");
                p.Value = Payload(Kind("tipo do parâmetro"));
                LeaveArray("parâmetro do método");
                m.Params.append(std::move(p));
            }
            LeaveArray("parâmetros do método");
            result = std::move(m);
            break;
        }
        case mkMethodAnswer: {
            expect(4);
            TWireMethodAnswer m;
            m.CallId = Int64("número da chamada");
            m.Failed = Bool("indicador de erro");
            m.ErrorText = Text("texto do erro");
            const qsizetype count = EnterArray("valores da resposta");
            for (qsizetype i = 0; i < count; ++i)
                m.Values.append(Value());
            LeaveArray("valores da resposta");
            result = std::move(m);
            break;
        }
        case mkCallbackRequest: {
            expect(3);
            TWireCallbackRequest m;
            m.CallId = Int64("número da chamada");
            m.CallbackId = Int32("número do retorno");
            m.Argument = Value();
            result = std::move(m);
            break;
        }
        case mkCallbackAnswer: {
            expect(5);
            TWireCallbackAnswer m;
            m.CallId = Int64("número da chamada");
            m.CallbackId = Int32("número do retorno");
            m.Failed = Bool("indicador de erro");
            m.ErrorText = Text("texto do erro");
            m.Value = Value();
            result = std::move(m);
            break;
        }
        case mkProviderRequest: {
            expect(8);
            TWireProviderRequest m;
            m.CallId = Int64("número da chamada");
            m.ServerClass = Text("classe do servidor");
            m.ProviderName = Text("nome do provedor");
            m.Operation = TWireProviderOperation(
                Int("operação do provedor", 0, qint64(TWireProviderOperation::Execute)));
            // A null here leaves CommandText absent; anything else must be text.
            if (!TakeNull())
                m.CommandText = Text("texto do comando");
            m.Params = ProviderParams();
            m.Delta = Bytes("alterações");
            m.MaxErrors = Int32("máximo de erros");
            result = std::move(m);
            break;
        }
        case mkProviderAnswer: {
            expect(7);
            TWireProviderAnswer m;
            m.CallId = Int64("número da chamada");
            m.Failed = Bool("indicador de erro");
            m.ErrorText = Text("texto do erro");
            m.DataPacket = Bytes("pacote de dados");
            m.Params = ProviderParams();
            // Each row error is a three-element array: row, code, message.
            const qsizetype count = EnterArray("erros por linha");
            for (qsizetype i = 0; i < count; ++i) {
                EnterArray("erro de linha", 3);
                TWireRowError e;
                e.Row = Int32("linha do erro");
                e.ErrorCode = Int32("código do erro");
                e.Message = Text("mensagem do erro");
                LeaveArray("erro de linha");
                m.RowErrors.append(std::move(e));
            }
            LeaveArray("erros por linha");
            m.Aborted = Bool("indicador de gravação desfeita");
            result = std::move(m);
            break;
        }
        case mkClose: {
            expect(1);
            result = TWireClose{Text("motivo do encerramento")};
            break;
        }
        case mkPacketPart: {
            expect(4);
            TWirePacketPart m;
            m.CallId = Int64("número da chamada");
            m.Head = Bytes("cabeça do pacote");
            // Each encoded row takes at least one byte.
            m.RowCount = Int("linhas da parte", 0, c.size);
            m.Rows = Bytes("linhas do pacote");
            result = std::move(m);
            break;
        }
        }
        LeaveArray("mensagem");
        // After the outer array closes, any bytes left in the payload are refused.
        if (!c.AtEnd())
            Fail(QStringLiteral("bytes a mais depois da mensagem"));
        return result;
    }

    C c;
};

} // namespace

namespace WireMessageCodec
{

// Encodes into out through the appender; the inner block ends the appender before out is returned.
QByteArray Encode(const TWireMessage &message)
{
    QByteArray out;
    {
        TOut<TCborAppender> o(&out);
        std::visit(TEncoder<TCborAppender>{o}, message);
    }
    return out;
}

// Runs the same visitor over TCborSize to count the bytes Encode would write, without keeping
// them.
qint64 EncodedSize(const TWireMessage &message)
{
    TOut<TCborSize> o;
    std::visit(TEncoder<TCborSize>{o}, message);
    return o.w.Size();
}

TWireMessage Decode(const QByteArray &payload)
{
    // An empty payload is refused before either reader runs, with its own text.
    if (payload.isEmpty())
        throw EWireError(TWireErrorKind::BadMessage, QStringLiteral("Mensagem inválida: vazia."));
    try {
        return TIn<TFastCbor>(payload).Message();
    } catch (const TNotFast &) {
        return DecodeGeneral(payload);
    }
}

// Reads with TQtCbor only, skipping the fast attempt.
TWireMessage DecodeGeneral(const QByteArray &payload)
{
    if (payload.isEmpty())
        throw EWireError(TWireErrorKind::BadMessage, QStringLiteral("Mensagem inválida: vazia."));
    return TIn<TQtCbor>(payload).Message();
}

} // namespace WireMessageCodec
