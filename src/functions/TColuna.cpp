/*
 * Converts a layout column to and from a JSON object. AsJSON serializes AsJSONObject, whose five
 * members carry the public fields, with ValorJson mapping the default's variant type to a JSON
 * kind. AssignFromJSON takes the same member names back, either from text or from an object that
 * is already parsed.
 */
#include "TColuna.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QTime>

namespace
{

QJsonValue ValorJson(const QVariant &v)
{
    // An empty or null variant becomes JSON null. Every integer kind goes through qlonglong, and
    // any type not listed is written as its text.
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return v.toString();
    }
}

} // namespace

// The second parameter is ignored. Trimming drops the newline that indented output ends with.
QString TColuna::AsJSON(bool Ident, bool) const
{
    return QString::fromUtf8(QJsonDocument(AsJSONObject())
                                 .toJson(Ident ? QJsonDocument::Indented : QJsonDocument::Compact))
        .trimmed();
}

QJsonObject TColuna::AsJSONObject() const
{
    return QJsonObject{{QStringLiteral("NomeColuna"), NomeColuna},
                       {QStringLiteral("FieldName"), FieldName},
                       {QStringLiteral("Tamanho"), Tamanho},
                       {QStringLiteral("strPad"), strPad},
                       {QStringLiteral("ValorDefault"), ValorJson(ValorDefault)}};
}

void TColuna::AssignFromJSON(const QString &json)
{
    // Text that is not a JSON object parses to an empty object, so no field changes.
    AssignFromJSON(QJsonDocument::fromJson(json.toUtf8()).object());
}

void TColuna::AssignFromJSON(const QJsonObject &json)
{
    if (json.contains(QLatin1String("NomeColuna")))
        NomeColuna = json.value(QLatin1String("NomeColuna")).toString();
    if (json.contains(QLatin1String("FieldName")))
        FieldName = json.value(QLatin1String("FieldName")).toString();
    if (json.contains(QLatin1String("Tamanho")))
        Tamanho = json.value(QLatin1String("Tamanho")).toInt();
    if (json.contains(QLatin1String("strPad")))
        strPad = json.value(QLatin1String("strPad")).toString();
    if (json.contains(QLatin1String("ValorDefault"))) {
        const QJsonValue v = json.value(QLatin1String("ValorDefault"));
        // A null default becomes an invalid variant again. Dates come back as ISO text, not as
        // date values.
        ValorDefault = v.isNull() ? QVariant() : v.toVariant();
    }
}
