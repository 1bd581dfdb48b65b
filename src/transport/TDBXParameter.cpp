/*
 * Holds the value of one slot of a prepared command, with the kind its signature declares. Every
 * setter builds a TWireValue and goes through Write, which enforces that kind. Every getter goes
 * through CheckRead, which compares the requested kind with the declared one. The command sends
 * the value and stores the server's reply through SetWireValue, under the same check.
 */
#include "TDBXParameter.h"

#include "TDBXCommand.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TJSONMarshal.h"
#include "TJSONUnMarshal.h"

#include <QBuffer>
#include <QIODevice>

// The slot starts with the empty value of its kind, which Reset restores.
TDBXParameter::TDBXParameter(TDBXCommand *command, int ordinal, const TDBXParameterInfo &info)
    : m_command(command), m_ordinal(ordinal), m_info(info),
      m_value(TWireValue::EmptyOf(info.DataType))
{
}

// Only the kinds listed here take null; an Int32, Double, Boolean, Text or DateTime slot refuses
// SetNull.
bool TDBXParameter::Nullable() const
{
    switch (m_info.DataType) {
    case TWireKind::JsonValue:
    case TWireKind::Stream:
    case TWireKind::DataPacket:
    case TWireKind::CallbackId:
    case TWireKind::Null:
        return true;
    default:
        return false;
    }
}

void TDBXParameter::Write(const TWireValue &v)
{
    // There is no conversion: SetInt32(5) on a Double slot throws, and so does a null on a Text
    // slot.
    if (v.Kind() != m_info.DataType && !(v.IsNull() && Nullable()))
        throw TDBXError(
            QStringLiteral("O parâmetro %1 de %2 é do tipo %3, não %4.")
                .arg(m_ordinal)
                .arg(m_command->Text(), WireKindName(m_info.DataType), WireKindName(v.Kind())));
    m_value = v;
}

void TDBXParameter::SetWireValue(const TWireValue &v)
{
    Write(v);
}

void TDBXParameter::Reset()
{
    m_value = TWireValue::EmptyOf(m_info.DataType);
}

void TDBXParameter::CheckRead(TWireKind kind) const
{
    // The declared kind is checked, not the stored value's, so GetInt32 on a Double slot throws.
    if (m_info.DataType != kind)
        throw TDBXError(
            QStringLiteral("O parâmetro %1 de %2 é do tipo %3 e foi lido como %4.")
                .arg(m_ordinal)
                .arg(m_command->Text(), WireKindName(m_info.DataType), WireKindName(kind)));
}

void TDBXParameter::SetNull()
{
    Write(TWireValue());
}

void TDBXParameter::SetWideString(const QString &v)
{
    Write(TWireValue::FromText(v));
}

void TDBXParameter::SetInt32(qint32 v)
{
    Write(TWireValue::FromInt32(v));
}

void TDBXParameter::SetBoolean(bool v)
{
    Write(TWireValue::FromBoolean(v));
}

void TDBXParameter::SetDouble(double v)
{
    Write(TWireValue::FromDouble(v));
}

void TDBXParameter::SetDateTime(const QDateTime &v)
{
    Write(TWireValue::FromDateTime(v));
}

void TDBXParameter::SetDataPacket(const QByteArray &v)
{
    Write(TWireValue::FromDataPacket(v));
}

void TDBXParameter::SetJSONValue(const QString &v)
{
    Write(TWireValue::FromJsonValue(v));
}

void TDBXParameter::SetStream(QIODevice *stream)
{
    if (!stream) {
        SetNull();
        return;
    }
    // Takes the stream's remaining bytes from its current position; the stream is neither closed
    // nor kept here.
    Write(TWireValue::FromStream(stream->readAll()));
}

void TDBXParameter::SetCallbackValue(TDBXCallback *callback)
{
    if (!callback) {
        SetNull();
        return;
    }
    // The callback is registered on the command's connection and sent as its id.
    Write(TWireValue::FromCallbackId(m_command->Connection()->CallbackId(callback)));
}

QString TDBXParameter::GetWideString() const
{
    CheckRead(TWireKind::Text);
    return m_value.AsText();
}

qint32 TDBXParameter::GetInt32() const
{
    CheckRead(TWireKind::Int32);
    return m_value.AsInt32();
}

bool TDBXParameter::GetBoolean() const
{
    CheckRead(TWireKind::Boolean);
    return m_value.AsBoolean();
}

double TDBXParameter::GetDouble() const
{
    CheckRead(TWireKind::Double);
    return m_value.AsDouble();
}

QDateTime TDBXParameter::GetDateTime() const
{
    CheckRead(TWireKind::DateTime);
    return m_value.AsDateTime();
}

QByteArray TDBXParameter::GetDataPacket() const
{
    CheckRead(TWireKind::DataPacket);
    // A null packet reads as an empty array.
    return m_value.IsNull() ? QByteArray() : m_value.AsDataPacket();
}

QString TDBXParameter::GetJSONValue() const
{
    CheckRead(TWireKind::JsonValue);
    return m_value.IsNull() ? QString() : m_value.AsJsonValue();
}

QIODevice *TDBXParameter::GetStream(bool instanceOwner)
{
    CheckRead(TWireKind::Stream);
    if (m_value.IsNull())
        return nullptr;
    // Each read makes a new read-only buffer over the stored bytes.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(m_value.AsStream());
    buffer->open(QIODevice::ReadOnly);
    // With instanceOwner true the command keeps the buffer until its next execution or its end;
    // with false the buffer goes to the caller.
    if (!instanceOwner)
        return buffer.release(); // the caller's from here on
    QIODevice *stream = buffer.get();
    m_command->KeepObject(std::move(buffer));
    return stream;
}

std::unique_ptr<TJSONMarshal> TDBXParameter::GetJSONMarshaler() const
{
    // Gives a new marshaler on each call, owned by the caller.
    return std::make_unique<TJSONMarshal>();
}

std::unique_ptr<TJSONUnMarshal> TDBXParameter::GetJSONUnMarshaler() const
{
    return std::make_unique<TJSONUnMarshal>();
}
