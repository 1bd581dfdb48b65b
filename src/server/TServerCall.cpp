#include "TServerCall.h"

#include "TServerMethod.h"

TServerCall::TServerCall(const TWireMethodCall &call, const TServerMethod &method,
                         TCallBack callBack)
    : m_call(call), m_method(method), m_callBack(std::move(callBack))
{
    m_slots.reserve(method.Params.size());
    for (int i = 0; i < method.Params.size(); ++i) {
        switch (method.Params[i].Direction) {
        case TWireDirection::In:
            m_slots.append(TWireValue());
            break;
        case TWireDirection::Var:
            // A refused method does not check its slots, so the call may
            // bring fewer than it declares.
            m_slots.append(i < call.Params.size() ? call.Params[i].Value
                                                  : TWireValue::EmptyOf(method.Params[i].Kind));
            break;
        case TWireDirection::Out:
            m_slots.append(TWireValue::EmptyOf(method.Params[i].Kind));
            break;
        }
    }
    if (method.Result)
        m_result = TWireValue::EmptyOf(*method.Result);
}

const TWireValue &TServerCall::Arg(int ordinal) const
{
    return m_call.Params.at(ordinal).Value;
}

QByteArray TServerCall::DataPacket(int ordinal) const
{
    const TWireValue &v = Arg(ordinal);
    return v.IsNull() ? QByteArray() : v.AsDataPacket();
}

std::optional<QString> TServerCall::Json(int ordinal) const
{
    const TWireValue &v = Arg(ordinal);
    if (v.IsNull())
        return std::nullopt;
    return v.AsJsonValue();
}

void TServerCall::SetSlot(int ordinal, const TWireValue &value)
{
    m_slots[ordinal] = value;
}

TWireValue TServerCall::CallBack(qint32 callbackId, const TWireValue &argument)
{
    return m_callBack(m_call.CallId, callbackId, argument);
}

TWireMethodAnswer TServerCall::Answer() const
{
    TWireMethodAnswer answer;
    answer.CallId = m_call.CallId;
    answer.Values = m_slots;
    if (m_method.Result)
        answer.Values.append(m_result);
    return answer;
}
