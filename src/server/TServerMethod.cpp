#include "TServerMethod.h"

namespace
{

// Object-like kinds may travel as null: an absent object, an unassigned
// variant, no callback.
bool NullAllowed(TWireKind kind)
{
    switch (kind) {
    case TWireKind::DataPacket:
    case TWireKind::JsonValue:
    case TWireKind::Stream:
    case TWireKind::CallbackId:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TServerMethod::CheckSlots(const TWireMethodCall &call) const
{
    if (!CheckArguments)
        return QString();
    if (call.Params.size() != Params.size())
        return QStringLiteral("o método espera %1 parâmetro(s) e recebeu %2.")
            .arg(Params.size())
            .arg(call.Params.size());
    for (int i = 0; i < Params.size(); ++i) {
        const TServerParam &p = Params[i];
        if (p.Direction == TWireDirection::Out)
            continue; // sent with the kind's empty value, never read
        const TWireValue &v = call.Params[i].Value;
        if (v.Kind() == p.Kind || (v.IsNull() && NullAllowed(p.Kind)))
            continue;
        return QStringLiteral("o parâmetro %1 (%2) deve ser %3 e veio %4.")
            .arg(i)
            .arg(p.Name, WireKindName(p.Kind), WireKindName(v.Kind()));
    }
    return QString();
}
