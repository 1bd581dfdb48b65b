#include "TJSONMarshal.h"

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

} // namespace

QJsonValue TJSONMarshal::Marshal(const QObject *object) const
{
    if (!object)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{
        {QStringLiteral("type"), QString::fromLatin1(object->metaObject()->className())},
        {QStringLiteral("id"), 1},
        {QStringLiteral("fields"), Fields(object)}};
}

QJsonObject TJSONMarshal::Fields(const QObject *object) const
{
    QJsonObject fields;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isReadable() || !p.isStored())
            continue;
        const QJsonValue v = PropertyJson(p.read(object));
        if (!v.isUndefined())
            fields.insert(QString::fromLatin1(p.name()), v);
    }
    for (const QByteArray &name : object->dynamicPropertyNames()) {
        const QJsonValue v = PropertyJson(object->property(name.constData()));
        if (!v.isUndefined())
            fields.insert(QString::fromUtf8(name), v);
    }
    return fields;
}
