#pragma once

#include <QJsonValue>
#include <QString>

// A JSON value of any kind (object, array, text, number, true, false, null)
// as compact text and back. Server-method calls carry marshalled objects and
// callback arguments in this form.
QString JsonValueToText(const QJsonValue &value);
// Throws std::invalid_argument when the text is not exactly one JSON value.
QJsonValue JsonValueFromText(const QString &text);
