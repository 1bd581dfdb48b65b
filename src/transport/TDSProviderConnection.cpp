/*
 * Carries a client dataset's provider calls to the application server. Each AS_ method fills a
 * provider request. Request stamps the request with the server class and sends it on the open
 * session. Output parameters in the answer are then read back into the caller's TParams by name.
 * The helpers in the anonymous namespace translate between TParam values and typed wire values,
 * and between parameter types and wire directions. AS_GetRecords decodes rows while the server
 * streams them; the other operations read one whole answer.
 */
#include "TDSProviderConnection.h"

#include "DataPacketCodec.h"
#include "EDatabaseError.h"
#include "TBcd.h"
#include "TDBXConnection.h"
#include "TDataSnapConnection.h"
#include "WireMessage.h"

namespace
{

// ptUnknown and ptInput both go as In, and ptResult goes as Out, so a result comes back to the
// client like an output parameter.
TWireDirection DirectionOf(TParamType type)
{
    switch (type) {
    case ptOutput:
    case ptResult:
        return TWireDirection::Out;
    case ptInputOutput:
        return TWireDirection::Var;
    case ptUnknown:
    case ptInput:
        break;
    }
    return TWireDirection::In;
}

// The reverse mapping has no result type: an Out slot from the server becomes ptOutput, never
// ptResult.
TParamType ParamTypeOf(TWireDirection direction)
{
    switch (direction) {
    case TWireDirection::Out:
        return ptOutput;
    case TWireDirection::Var:
        return ptInputOutput;
    case TWireDirection::In:
        break;
    }
    return ptInput;
}

TWireValue WireValueOf(const TParam &p)
{
    // A null of any data type travels as the null wire value; its type is not looked at.
    if (p.IsNull())
        return TWireValue();
    switch (ValueKindOf(p.DataType())) {
    case TValueKind::Text:
        return TWireValue::FromText(p.AsString());
    case TValueKind::Int32:
        return TWireValue::FromInt32(p.AsInteger());
    case TValueKind::Int64:
        return TWireValue::FromInt64(p.AsLargeInt());
    case TValueKind::Boolean:
        return TWireValue::FromBoolean(p.AsBoolean());
    case TValueKind::Float:
        return TWireValue::FromDouble(p.AsFloat());
    // A BCD goes as text so the decimal keeps every digit; SetFromWire parses it back when the
    // target parameter is BCD.
    case TValueKind::Bcd:
        return TWireValue::FromText(p.AsBCD().ToString());
    case TValueKind::Date:
    case TValueKind::Time:
    case TValueKind::DateTime:
        return TWireValue::FromDateTime(p.AsDateTime());
    case TValueKind::Bytes:
        return TWireValue::FromStream(p.AsBytes());
    case TValueKind::None:
        break;
    }
    // A data type with no value kind throws here, inside WireParams, so the whole request fails
    // before Request sends anything.
    throw EDatabaseError(QStringLiteral("O parâmetro %1 é de um tipo que não vai ao servidor (%2).")
                             .arg(p.Name(), FieldTypeName(p.DataType())));
}

// A value from the server into a parameter: a typed parameter keeps its
// type (the value converts to it); an untyped one takes the value's.
void SetFromWire(TParam &p, const TWireValue &v)
{
    QVariant value;
    switch (v.Kind()) {
    case TWireKind::Null:
        p.Clear();
        return;
    case TWireKind::Text:
        // A decimal travels as its text written with ".".
        if (ValueKindOf(p.DataType()) == TValueKind::Bcd) {
            bool ok = false;
            const TBcd bcd = TBcd::FromString(v.AsText(), &ok);
            // A text that does not parse as a BCD falls through and is stored as the plain text.
            if (ok) {
                p.SetValue(QVariant::fromValue(bcd));
                return;
            }
        }
        value = v.AsText();
        break;
    case TWireKind::Int32:
        value = v.AsInt32();
        break;
    case TWireKind::Int64:
        value = v.AsInt64();
        break;
    case TWireKind::Boolean:
        value = v.AsBoolean();
        break;
    case TWireKind::Double:
        value = v.AsDouble();
        break;
    case TWireKind::DateTime:
        value = v.AsDateTime();
        break;
    case TWireKind::Stream:
        value = v.AsStream();
        break;
    // Any other wire kind has no parameter form here and fails the whole read-back.
    default:
        throw EDatabaseError(QStringLiteral("O servidor devolveu o parâmetro %1 como %2.")
                                 .arg(p.Name(), WireKindName(v.Kind())));
    }
    p.SetValue(value);
}

QList<TWireProviderParam> WireParams(const TParams &params)
{
    QList<TWireProviderParam> out;
    for (int i = 0; i < params.Count(); ++i) {
        const TParam &p = *params[i];
        TWireProviderParam w;
        w.Name = p.Name();
        w.Direction = DirectionOf(p.ParamType());
        // Out parameters send only their name and direction, with a null value for the server to
        // fill; result parameters count as Out too, through DirectionOf.
        w.Value = w.Direction == TWireDirection::Out ? TWireValue() : WireValueOf(p);
        out.append(w);
    }
    return out;
}

// Output and in-out parameters the server sent back, matched by name.
void ReadBack(TParams &params, const QList<TWireProviderParam> &answered)
{
    for (const TWireProviderParam &w : answered) {
        // Entries the server marks as In are skipped, so input values are never overwritten; a
        // name with no matching parameter is ignored.
        if (w.Direction == TWireDirection::In)
            continue;
        if (TParam *p = params.FindParam(w.Name))
            SetFromWire(*p, w.Value);
    }
}

} // namespace

TDSProviderConnection::TDSProviderConnection(QObject *owner) : TCustomRemoteServer(owner) {}

bool TDSProviderConnection::Connected() const
{
    return m_connection && m_connection->Connected();
}

TWireProviderAnswer
TDSProviderConnection::Request(TWireProviderRequest request,
                               const std::function<void(TWirePacketPart &)> *onPart)
{
    // DBXConnection gives nullptr while the connection is closed, so a missing or closed
    // connection fails here with EDatabaseError naming this component.
    TDBXConnection *dbx = m_connection ? m_connection->DBXConnection() : nullptr;
    if (!dbx)
        throw EDatabaseError(
            QStringLiteral("A conexão com o servidor de aplicação não está aberta (%1).")
                .arg(objectName()));
    // The server class is set here for every operation and overrides anything the caller put in
    // the request.
    request.ServerClass = m_serverClassName;
    TWireProviderAnswer answer =
        onPart ? dbx->Call(std::move(request), *onPart) : dbx->Call(std::move(request));
    // A provider failure arrives as a normal answer with Failed set; it becomes EDatabaseError
    // only after the call has returned.
    if (answer.Failed)
        throw EDatabaseError(answer.ErrorText);
    return answer;
}

TDataPacket TDSProviderConnection::AS_GetRecords(const QString &providerName,
                                                 const QString &commandText, TParams &params)
{
    TWireProviderRequest r;
    r.ProviderName = providerName;
    r.Operation = TWireProviderOperation::GetPacket;
    // An empty text leaves CommandText unset rather than sending an empty string.
    if (!commandText.isEmpty())
        r.CommandText = commandText;
    r.Params = WireParams(params);
    // A large packet streams: its rows are decoded part by part while the
    // server still steps and sends the rest. The rows of a run that ends in
    // a failure are dropped with the packet.
    // The rows are read on the reader's own thread while this one takes
    // the next part off the wire and out of its filters.
    DataPacketCodec::TPartReader parts(true);
    // onPart runs once for each streamed part: a part with a non-empty head passes the head to the
    // reader before its rows, and every part hands over its batch of rows with their count.
    const std::function<void(TWirePacketPart &)> onPart = [&](TWirePacketPart &part) {
        if (!part.Head.isEmpty())
            parts.Head(part.Head);
        parts.Rows(part.Rows, part.RowCount);
    };
    const TWireProviderAnswer answer = Request(std::move(r), &onPart);
    // Output parameters are read back whether or not the packet streamed.
    ReadBack(params, answer.Params);
    // When no part arrived, the whole packet came in the answer and is decoded in one go.
    if (parts.Started())
        return parts.TakeCompact();
    return DataPacketCodec::Decode(answer.DataPacket);
}

TApplyResult TDSProviderConnection::AS_ApplyUpdates(const QString &providerName,
                                                    const TDataPacket &delta, int maxErrors)
{
    TWireProviderRequest r;
    r.ProviderName = providerName;
    r.Operation = TWireProviderOperation::ApplyDelta;
    r.Delta = DataPacketCodec::Encode(delta);
    r.MaxErrors = maxErrors;
    const TWireProviderAnswer answer = Request(std::move(r));

    TApplyResult result;
    result.ErrorCount = int(answer.RowErrors.size());
    // Only the provider knows whether anything of the delta stayed (the
    // database may have ended the transaction itself): its word, not a
    // count of errors, settles the rows without an error.
    result.Aborted = answer.Aborted;
    // Each row error is copied field by field, in the order the server reported them.
    for (const TWireRowError &e : answer.RowErrors) {
        TUpdateErrorInfo info;
        info.Row = e.Row;
        info.ErrorCode = e.ErrorCode;
        info.Message = e.Message;
        result.Errors.push_back(info);
    }
    return result;
}

int TDSProviderConnection::AS_Execute(const QString &providerName, const QString &commandText,
                                      TParams &params)
{
    TWireProviderRequest r;
    r.ProviderName = providerName;
    r.Operation = TWireProviderOperation::Execute;
    if (!commandText.isEmpty())
        r.CommandText = commandText;
    r.Params = WireParams(params);
    const TWireProviderAnswer answer = Request(std::move(r));
    ReadBack(params, answer.Params);
    return -1;
}

TParams TDSProviderConnection::AS_GetParams(const QString &providerName, const QString &commandText)
{
    TWireProviderRequest r;
    r.ProviderName = providerName;
    r.Operation = TWireProviderOperation::GetParams;
    if (!commandText.isEmpty())
        r.CommandText = commandText;
    const TWireProviderAnswer answer = Request(std::move(r));
    TParams params;
    for (const TWireProviderParam &w : answer.Params) {
        // Each parameter starts as ftUnknown, so SetFromWire gives it the type of the value the
        // server sent; a null leaves it cleared and untyped.
        TParam *p = params.Add(w.Name, ftUnknown, ParamTypeOf(w.Direction));
        SetFromWire(*p, w.Value);
    }
    return params;
}
