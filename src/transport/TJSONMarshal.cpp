/*
 * Turns objects into a JSON object with the class name under type, an id of 1 and a fields object.
 * Fields picks the content by class. A TSQLDataSet gives its command text and parameters, and a
 * TDataSnapConnection gives its driver, name and parameter list. Any other QObject gives its
 * readable stored properties and its dynamic properties whose values JSON can hold. ParamsToJson
 * describes each TParam by its name, type name, direction number and value.
 */
#include "TJSONMarshal.h"

#include "TDataSnapConnection.h"
#include "TParams.h"
#include "TSQLDataSet.h"
#include "TStringList.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace
{

// A property value as JSON, or an undefined value when JSON cannot hold it.
QJsonValue PropertyJson(const QVariant &v)
{
    // An invalid variant and every type not listed come back undefined, and Fields reads that as a
    // sign to leave the property out.
    if (!v.isValid())
        return QJsonValue(QJsonValue::Undefined);
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(v.toStringList());
    default:
        return QJsonValue(QJsonValue::Undefined);
    }
}

QJsonValue ParamValueJson(const TParam &p)
{
    // A null parameter is JSON null whatever its data type; the DataType entry beside it still
    // names the type.
    if (p.IsNull())
        return QJsonValue(QJsonValue::Null);
    switch (ValueKindOf(p.DataType())) {
    case TValueKind::Text:
        return p.AsString();
    case TValueKind::Int32:
    case TValueKind::Int64:
        return QJsonValue(p.AsLargeInt());
    case TValueKind::Boolean:
        return p.AsBoolean();
    case TValueKind::Float:
        return p.AsFloat();
    case TValueKind::Bcd:
        // BCD goes as its decimal text, as it does on the provider path.
        return p.AsBCD().ToString();
    case TValueKind::Date:
        // Dates, times and date-times use fixed patterns, and times keep milliseconds: a time of
        // 8:05:03.25 is written "08:05:03.250".
        return p.RawValue().toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case TValueKind::Time:
        return p.RawValue().toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case TValueKind::DateTime:
        return p.AsDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case TValueKind::Bytes:
        return QString::fromLatin1(p.AsBytes().toBase64());
    case TValueKind::None:
        break;
    }
    // A parameter of no value kind becomes null here rather than raising an error.
    return QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonValue TJSONMarshal::ParamsToJson(const TParams &params)
{
    QJsonArray list;
    for (int i = 0; i < params.Count(); ++i) {
        const TParam &p = *params[i];
        list.append(QJsonObject{{QStringLiteral("Name"), p.Name()},
                                {QStringLiteral("DataType"), FieldTypeName(p.DataType())},
                                {QStringLiteral("ParamType"), int(p.ParamType())},
                                {QStringLiteral("Value"), ParamValueJson(p)}});
    }
    return list;
}

QJsonValue TJSONMarshal::Marshal(const QObject *object) const
{
    if (!object)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{
        {QStringLiteral("type"), QString::fromLatin1(object->metaObject()->className())},
        {QStringLiteral("id"), 1},
        {QStringLiteral("fields"), Fields(object)}};
}

QJsonValue TJSONMarshal::MarshalLines(const TStringList &list) const
{
    QJsonArray lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.append(list[i]);
    // A list of lines uses the same shape under the type name TStringList, with its lines as a
    // Strings array, whatever the list's own class.
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("TStringList")},
                       {QStringLiteral("id"), 1},
                       {QStringLiteral("fields"), QJsonObject{{QStringLiteral("Strings"), lines}}}};
}

QJsonObject TJSONMarshal::Fields(const QObject *object) const
{
    QJsonObject fields;
    fields.insert(QStringLiteral("objectName"), object->objectName());

    // The class checks come first and return early, so a dataset or a connection never reaches the
    // generic property walk.
    if (const auto *sds = qobject_cast<const TSQLDataSet *>(object)) {
        fields.insert(QStringLiteral("CommandText"), sds->CommandText());
        fields.insert(QStringLiteral("Params"), ParamsToJson(sds->Params()));
        return fields;
    }
    if (const auto *conn = qobject_cast<const TDataSnapConnection *>(object)) {
        fields.insert(QStringLiteral("DriverName"), conn->DriverName());
        fields.insert(QStringLiteral("ConnectionName"), conn->ConnectionName());
        QJsonArray params;
        for (const QString &item : conn->Params()) {
            const QString name = item.section(u'=', 0, 0).trimmed();
            // The DSAuthenticationPassword and Filters items are left out of the parameter list.
            // Names are compared without case after trimming, and every other item goes as its
            // whole name=value text.
            if (name.compare(QLatin1String("DSAuthenticationPassword"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("Filters"), Qt::CaseInsensitive) == 0)
                continue;
            params.append(item);
        }
        fields.insert(QStringLiteral("Params"), params);
        return fields;
    }

    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Properties that cannot be read or are not stored are skipped; a stored property whose
        // value JSON cannot hold is left out through PropertyJson's undefined.
        if (!p.isReadable() || !p.isStored())
            continue;
        const QJsonValue v = PropertyJson(p.read(object));
        if (!v.isUndefined())
            fields.insert(QString::fromLatin1(p.name()), v);
    }
    // Dynamic properties set on the object at run time pass through the same filter.
    for (const QByteArray &name : object->dynamicPropertyNames()) {
        const QJsonValue v = PropertyJson(object->property(name.constData()));
        if (!v.isUndefined())
            fields.insert(QString::fromUtf8(name), v);
    }
    return fields;
}
