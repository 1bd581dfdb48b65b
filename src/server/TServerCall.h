#pragma once

#include "WireMessage.h"
#include "WireValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct TServerMethod;

// One running server-method call: its arguments by ordinal, the var and out
// slots and the result it sends back, and the way to the client's callbacks
// while it runs. Made by the session for each call; the method's body only
// reads and writes slots.
class TServerCall
{
public:
    using TCallBack =
        std::function<TWireValue(qint64 callId, qint32 callbackId, const TWireValue &argument)>;

    TServerCall(const TWireMethodCall &call, const TServerMethod &method, TCallBack callBack);

    const QString &MethodName() const { return m_call.Method; }

    // Arguments; the kinds were checked against the declaration.
    const TWireValue &Arg(int ordinal) const;
    QString Text(int ordinal) const { return Arg(ordinal).AsText(); }
    qint32 Int32(int ordinal) const { return Arg(ordinal).AsInt32(); }
    bool Boolean(int ordinal) const { return Arg(ordinal).AsBoolean(); }
    double Double(int ordinal) const { return Arg(ordinal).AsDouble(); }
    // Null gives an empty array.
    QByteArray DataPacket(int ordinal) const;
    // Null (an absent object) gives no value.
    std::optional<QString> Json(int ordinal) const;

    // A var or out slot's value going back; var slots not set go back as
    // they came.
    void SetSlot(int ordinal, const TWireValue &value);
    void SetResult(const TWireValue &value) { m_result = value; }

    // Runs the client's callback while this call waits; see
    // TWireServerConnection::CallBack for what it throws.
    TWireValue CallBack(qint32 callbackId, const TWireValue &argument);

    // Every slot by ordinal (in slots go back null: the client reads only
    // var and out slots), then the result when the method has one.
    TWireMethodAnswer Answer() const;

private:
    const TWireMethodCall &m_call;
    const TServerMethod &m_method;
    TCallBack m_callBack;
    QList<TWireValue> m_slots;
    TWireValue m_result;
};
