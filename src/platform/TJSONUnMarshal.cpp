#include "TJSONUnMarshal.h"

#include "TDBXError.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>

std::unique_ptr<QObject> TJSONUnMarshal::Unmarshal(const QJsonValue &value) const
{
    if (value.isNull())
        return nullptr;
    const QJsonObject o = value.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    if (!value.isObject() || type.isEmpty() || !o.value(QStringLiteral("fields")).isObject())
        throw TDBXError(QStringLiteral("O valor JSON recebido não é um objeto serializado."));
    const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();

    auto object = std::make_unique<QObject>();
    object->setObjectName(fields.value(QStringLiteral("objectName")).toString());
    object->setProperty("jsonType", type);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.key() != QLatin1String("objectName"))
            object->setProperty(it.key().toUtf8().constData(), it.value().toVariant());
    return object;
}
