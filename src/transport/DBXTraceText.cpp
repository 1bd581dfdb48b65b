/*
 * Turns what the connection sends into one readable trace line each: an opening with its
 * parameters, a server-method call with its arguments, or a provider request with its command text
 * and parameters. Values are rendered by kind through ValueText. Secrets become kMascara in three
 * cases: names that NomeSecreto flags, JSON members that MascaraSegredos hides, and call slots the
 * caller lists.
 */
#include "DBXTraceText.h"

#include "MascaraSegredos.h"

#include <QStringList>

namespace
{

const QString kMascara = QStringLiteral("*****");

// Texts are quoted with inner quotes doubled, so O'Brien becomes 'O''Brien'. Binary kinds show
// only their size, never their bytes, and doubles keep 15 significant digits. A kind not listed
// yields an empty string.
QString ValueText(const TWireValue &v)
{
    switch (v.Kind()) {
    case TWireKind::Null:
        return QStringLiteral("null");
    case TWireKind::Text: {
        QString t = v.AsText();
        t.replace(u'\'', QStringLiteral("''"));
        return u'\'' + t + u'\'';
    }
    case TWireKind::Int32:
    case TWireKind::Int64:
        return QString::number(v.AsInt64());
    case TWireKind::Boolean:
        return v.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TWireKind::Double:
        return QString::number(v.AsDouble(), 'g', 15);
    case TWireKind::DateTime:
        return v.AsDateTime().toString(Qt::ISODateWithMs);
    case TWireKind::DataPacket:
        return QStringLiteral("<pacote de dados, %1 bytes>").arg(v.AsDataPacket().size());
    case TWireKind::JsonValue:
        return v.AsJsonValue();
    case TWireKind::Stream:
        return QStringLiteral("<fluxo, %1 bytes>").arg(v.AsStream().size());
    case TWireKind::CallbackId:
        return QStringLiteral("<retorno de chamada %1>").arg(v.AsCallbackId());
    }
    return QString();
}

QString OperationName(TWireProviderOperation op)
{
    switch (op) {
    case TWireProviderOperation::GetPacket:
        return QStringLiteral("GetPacket");
    case TWireProviderOperation::ApplyDelta:
        return QStringLiteral("ApplyDelta");
    case TWireProviderOperation::GetParams:
        return QStringLiteral("GetParams");
    case TWireProviderOperation::Execute:
        return QStringLiteral("Execute");
    }
    return QString();
}

} // namespace

QString TraceTextOfOpen(const QString &host, quint16 port, const TWireNameValueList &params)
{
    QStringList pairs;
    for (const auto &[name, value] : params) {
        // A secret pair whole; in any other (the filters' JSON) the members
        // with secret names, such as the cipher "Key".
        pairs << name + u'=' + (NomeSecreto(name) ? kMascara : MascaraSegredos(value));
    }
    // Pairs are joined by "; ", for example: Conectar srv:211 (A=1; B=2).
    return QStringLiteral("Conectar %1:%2 (%3)").arg(host).arg(port).arg(pairs.join(u"; "));
}

QString TraceTextOfCall(const TWireMethodCall &call, const QList<int> &secretSlots)
{
    QStringList args;
    for (qsizetype i = 0; i < call.Params.size(); ++i) {
        const TWireParam &p = call.Params[i];
        // Out slots carry no value yet, so only "out" is written. secretSlots are matched against
        // the slot's position in call.Params.
        if (p.Direction == TWireDirection::Out)
            args << QStringLiteral("out");
        else if (secretSlots.contains(int(i)))
            args << u'\'' + kMascara + u'\'';
        else
            args << ValueText(p.Value);
    }
    return call.Method + u'(' + args.join(u", ") + u')';
}

QString TraceTextOfRequest(const TWireProviderRequest &request)
{
    QString line =
        request.ServerClass + u'.' + request.ProviderName + u' ' + OperationName(request.Operation);
    // The command text appears only when the request has one, and the bracketed list only when it
    // has parameters, so a bare request reads "Class.Provider GetPacket".
    if (request.CommandText)
        line += QStringLiteral(": ") + *request.CommandText;
    QStringList params;
    for (const TWireProviderParam &p : request.Params)
        params << p.Name + u'=' +
                      (p.Direction == TWireDirection::Out ? QStringLiteral("out")
                                                          : ValueText(p.Value));
    if (!params.isEmpty())
        line += QStringLiteral(" [") + params.join(u", ") + u']';
    return line;
}
