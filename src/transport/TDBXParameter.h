#pragma once

#include "WireValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class QIODevice;
class TDBXCallback;
class TDBXCommand;
class TJSONMarshal;
class TJSONUnMarshal;

enum class TDBXParameterDirection { In, InOut, Out, ReturnValue };

// What a prepared command knows of one slot of its server method.
struct TDBXParameterInfo {
    TDBXParameterDirection Direction = TDBXParameterDirection::In;
    TWireKind DataType = TWireKind::Text;
    // The parameter's name as the server declares it; a secret name
    // (MascaraSegredos) keeps the slot's value out of the monitor's trace.
    QString Name = QString();
};

// One slot of a server-method command, addressed by its ordinal. In and
// var slots are written before the call; var, out and result slots are read
// after it. A value of another kind than the slot's is refused (TDBXError):
// the two ends would disagree on the method's signature. Slots of object,
// stream, data packet and callback kinds also take a null (an absent value).
class TDBXParameter
{
public:
    TDBXParameter(TDBXCommand *command, int ordinal, const TDBXParameterInfo &info);

    int Ordinal() const { return m_ordinal; }
    TDBXParameterDirection ParameterDirection() const { return m_info.Direction; }
    TWireKind DataType() const { return m_info.DataType; }
    const QString &Name() const { return m_info.Name; }

    void SetNull();
    void SetWideString(const QString &v);
    void SetInt32(qint32 v);
    void SetBoolean(bool v);
    void SetDouble(double v);
    void SetDateTime(const QDateTime &v);
    // A client-dataset data packet or change log, already encoded.
    void SetDataPacket(const QByteArray &v);
    // A marshalled object: the text of its JSON value.
    void SetJSONValue(const QString &v);
    // The bytes that remain in the stream from its position; the stream
    // itself stays the caller's.
    void SetStream(QIODevice *stream);
    void SetCallbackValue(TDBXCallback *callback);

    bool IsNull() const { return m_value.IsNull(); }
    QString GetWideString() const;
    qint32 GetInt32() const;
    bool GetBoolean() const;
    double GetDouble() const;
    QDateTime GetDateTime() const;
    QByteArray GetDataPacket() const; // empty for a null
    QString GetJSONValue() const;     // empty for a null
    // A new read-only stream over the slot's bytes, or nullptr for a null.
    // With instanceOwner the command keeps it until its next execution or
    // its end; otherwise the caller owns it.
    QIODevice *GetStream(bool instanceOwner);

    // A converter for one conversion of an object in this slot.
    std::unique_ptr<TJSONMarshal> GetJSONMarshaler() const;
    std::unique_ptr<TJSONUnMarshal> GetJSONUnMarshaler() const;

    // The value as it travels; SetWireValue is how an answer fills the slot
    // (same kind rule as the setters).
    const TWireValue &WireValue() const { return m_value; }
    void SetWireValue(const TWireValue &v);

    // Back to the kind's empty value.
    void Reset();

private:
    bool Nullable() const;
    void Write(const TWireValue &v);
    void CheckRead(TWireKind kind) const;

    TDBXCommand *m_command;
    int m_ordinal;
    TDBXParameterInfo m_info;
    TWireValue m_value;
};
