#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <variant>

// The kinds of value a call carries, one per declared type of the calling
// convention. Their numbers are part of the protocol: never renumber.
enum class TWireKind : quint8 {
    Null = 0,       // a null value, also an absent object
    Text = 1,       // string
    Int32 = 2,      // Integer
    Int64 = 3,      // 64-bit integer
    Boolean = 4,    // Boolean
    Double = 5,     // Double
    DateTime = 6,   // TDateTime, carried to the millisecond with its time spec
    DataPacket = 7, // a client-dataset data packet or change log, opaque bytes
    JsonValue = 8,  // the text of a JSON value (objects marshalled to JSON)
    Stream = 9,     // the bytes of a stream
    CallbackId = 10 // a callback the server may call while the method runs
};
constexpr quint8 WireLastKind = quint8(TWireKind::CallbackId);

QString WireKindName(TWireKind kind);

// One typed value. The payload always matches the kind; reading it as
// another kind throws EWireError (Protocol), because a value of the wrong
// kind at an ordinal means the two ends disagree on a method's signature.
class TWireValue
{
public:
    TWireValue() = default; // Null

    static TWireValue FromText(const QString &v) { return {TWireKind::Text, v}; }
    static TWireValue FromInt32(qint32 v) { return {TWireKind::Int32, v}; }
    static TWireValue FromInt64(qint64 v) { return {TWireKind::Int64, v}; }
    static TWireValue FromBoolean(bool v) { return {TWireKind::Boolean, v}; }
    static TWireValue FromDouble(double v) { return {TWireKind::Double, v}; }
    static TWireValue FromDateTime(const QDateTime &v) { return {TWireKind::DateTime, v}; }
    static TWireValue FromDataPacket(const QByteArray &v) { return {TWireKind::DataPacket, v}; }
    static TWireValue FromJsonValue(const QString &v) { return {TWireKind::JsonValue, v}; }
    static TWireValue FromStream(const QByteArray &v) { return {TWireKind::Stream, v}; }
    static TWireValue FromCallbackId(qint32 v) { return {TWireKind::CallbackId, v}; }
    // The value an out slot is written with before the call: the kind's
    // empty value (empty text, zero, false, an invalid date-time, no bytes).
    static TWireValue EmptyOf(TWireKind kind);

    TWireKind Kind() const { return m_kind; }
    bool IsNull() const { return m_kind == TWireKind::Null; }

    QString AsText() const;          // Text
    qint32 AsInt32() const;          // Int32
    qint64 AsInt64() const;          // Int64 (an Int32 widens)
    bool AsBoolean() const;          // Boolean
    double AsDouble() const;         // Double
    QDateTime AsDateTime() const;    // DateTime
    QByteArray AsDataPacket() const; // DataPacket
    QString AsJsonValue() const;     // JsonValue
    QByteArray AsStream() const;     // Stream
    qint32 AsCallbackId() const;     // CallbackId

    // Same kind and same payload; date-times compare as the same instant
    // with the same time spec, doubles bit for bit (a NaN equals itself).
    bool operator==(const TWireValue &other) const;
    bool operator!=(const TWireValue &other) const { return !(*this == other); }

    // For test failure output and logs: kind and a short form of the value.
    QString ToDebugText() const;

private:
    using TPayload =
        std::variant<std::monostate, QString, qint32, qint64, bool, double, QDateTime, QByteArray>;
    TWireValue(TWireKind kind, TPayload payload) : m_kind(kind), m_payload(std::move(payload)) {}
    [[noreturn]] void WrongKind(TWireKind wanted) const;

    TWireKind m_kind = TWireKind::Null;
    TPayload m_payload;
};
