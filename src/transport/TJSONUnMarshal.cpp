/*
 * Rebuilds objects and parameter lists from the JSON that TJSONMarshal writes. Unmarshal checks
 * the envelope and then picks the class from "type". ParamsFromJson is used for statement
 * parameters: it reads each array item, resolves its "DataType" text to a field type with
 * FieldTypeNamed, adds the parameter, and then converts "Value" according to that type's value
 * kind in SetParamValue.
 */
#include "TJSONUnMarshal.h"

#include "TBcd.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TParams.h"
#include "TSQLDataSet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVariant>

namespace
{

TFieldType FieldTypeNamed(const QString &name)
{
    // Linear search over every type from ftUnknown to ftSingle, comparing names. A name that none
    // of them has throws TDBXError rather than falling back to ftUnknown.
    for (int t = ftUnknown; t <= ftSingle; ++t)
        if (FieldTypeName(TFieldType(t)) == name)
            return TFieldType(t);
    throw TDBXError(QStringLiteral("Tipo de parâmetro desconhecido: \"%1\".").arg(name));
}

void SetParamValue(TParam &p, const QJsonValue &v)
{
    // A null value, or a missing "Value" key, clears the parameter instead of converting it.
    if (v.isNull() || v.isUndefined()) {
        p.Clear();
        return;
    }
    switch (ValueKindOf(p.DataType())) {
    case TValueKind::Date:
        // Text that does not match the format gives an invalid QDate and does not throw; the time
        // and date-time cases behave the same way.
        p.SetAsDate(QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd")));
        return;
    case TValueKind::Time:
        p.SetAsTime(QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss.zzz")));
        return;
    case TValueKind::DateTime:
        p.SetAsDateTime(
            QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
        return;
    case TValueKind::Bytes:
        p.SetAsBytes(QByteArray::fromBase64(v.toString().toLatin1()));
        return;
    case TValueKind::Int32:
    case TValueKind::Int64:
        p.SetValue(QVariant(qint64(v.toDouble())));
        return;
    case TValueKind::Bcd: {
        // The decimal text is written with ".", whatever the process's
        // decimal separator.
        bool ok = false;
        const TBcd valor = TBcd::FromString(v.toString(), &ok);
        if (!ok)
            throw TDBXError(QStringLiteral("Valor decimal inválido no parâmetro %1: \"%2\".")
                                .arg(p.Name(), v.toString()));
        p.SetValue(QVariant::fromValue(valor));
        return;
    }
    case TValueKind::Float:
        p.SetValue(v.toDouble());
        return;
    case TValueKind::Boolean:
        p.SetValue(v.toBool());
        return;
    // Text and the remaining kinds take the value as text. A JSON value that is not a string gives
    // an empty text.
    default:
        p.SetValue(v.toString());
        return;
    }
}

} // namespace

TParams TJSONUnMarshal::ParamsFromJson(const QJsonValue &value)
{
    TParams params;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject o = item.toObject();
        TParam *p = params.Add(
            o.value(QStringLiteral("Name")).toString(),
            FieldTypeNamed(
                o.value(QStringLiteral("DataType")).toString(QStringLiteral("ftUnknown"))),
            TParamType(o.value(QStringLiteral("ParamType")).toInt(int(ptInput))));
        // The value is set after Add so that SetParamValue sees the parameter's declared DataType.
        SetParamValue(*p, o.value(QStringLiteral("Value")));
    }
    return params;
}

std::unique_ptr<QObject> TJSONUnMarshal::Unmarshal(const QJsonValue &value) const
{
    // A JSON null stands for no object: it gives nullptr, not an error.
    if (value.isNull())
        return nullptr;
    const QJsonObject o = value.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    // toObject on a non-object gives an empty object, so the type would be empty. The explicit
    // isObject test still rejects arrays and scalars.
    if (!value.isObject() || type.isEmpty() || !o.value(QStringLiteral("fields")).isObject())
        throw TDBXError(QStringLiteral("O valor JSON recebido não é um objeto serializado."));
    const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();
    const QString name = fields.value(QStringLiteral("objectName")).toString();

    if (type == QLatin1String("TSQLDataSet")) {
        auto sds = std::make_unique<TSQLDataSet>();
        sds->setObjectName(name);
        sds->SetCommandText(fields.value(QStringLiteral("CommandText")).toString());
        sds->Params() = ParamsFromJson(fields.value(QStringLiteral("Params")));
        return sds;
    }
    if (type == QLatin1String("TDataSnapConnection")) {
        auto conn = std::make_unique<TDataSnapConnection>();
        conn->setObjectName(name);
        conn->SetDriverName(fields.value(QStringLiteral("DriverName")).toString());
        conn->SetConnectionName(fields.value(QStringLiteral("ConnectionName")).toString());
        // Each item of a connection's "Params" array is taken as one line of text.
        for (const QJsonValue &item : fields.value(QStringLiteral("Params")).toArray())
            conn->Params().Add(item.toString());
        return conn;
    }

    auto object = std::make_unique<QObject>();
    object->setObjectName(name);
    object->setProperty("jsonType", type);
    // objectName is skipped because setObjectName has already set it. Every other field becomes a
    // dynamic property, and nested JSON objects become QVariantMap values through toVariant.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.key() != QLatin1String("objectName"))
            object->setProperty(it.key().toUtf8().constData(), it.value().toVariant());
    return object;
}
