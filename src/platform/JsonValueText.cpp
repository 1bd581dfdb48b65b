#include "JsonValueText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

// QJsonDocument reads and writes only objects and arrays, so a lone value
// travels inside a one-element array.

QString JsonValueToText(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Strip the "[" and "]" of the wrapping array.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QJsonValue JsonValueFromText(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        throw std::invalid_argument("texto JSON inválido: " + text.left(80).toStdString());
    return doc.array().at(0);
}
