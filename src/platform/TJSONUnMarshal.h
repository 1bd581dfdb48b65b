#pragma once

#include <QJsonValue>

#include <memory>

class QObject;

// Builds a new object from the JSON value of TJSONMarshal. The "type"
// chooses the class; a type this program cannot build gives a plain object
// with each field as a property (and the type in "jsonType"), so nothing
// the server sent is lost. Throws TDBXError on a value that is not a marshalled object.
class TJSONUnMarshal
{
public:
    std::unique_ptr<QObject> Unmarshal(const QJsonValue &value) const;
};
