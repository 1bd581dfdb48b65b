#pragma once

#include <QJsonObject>
#include <QJsonValue>

class QObject;

// Turns an object into the JSON value that carries it to the server:
//   {"type": class name, "id": 1, "fields": {name: value, ...}}
// The fields are the object's readable properties whose values JSON can
// hold (texts, numbers, Booleans, dates as ISO text); a statement dataset
// and a connection component carry what the server needs to rebuild them
// instead (see TJSONUnMarshal). A secret never becomes a field.
class TJSONMarshal
{
public:
    QJsonValue Marshal(const QObject *object) const;

private:
    QJsonObject Fields(const QObject *object) const;
};
