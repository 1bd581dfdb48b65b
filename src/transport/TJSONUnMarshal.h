#pragma once

#include <QJsonValue>

#include <memory>

class QObject;
class TParams;

// Builds a new object from the JSON value of TJSONMarshal. The "type"
// chooses the class: "TSQLDataSet" gives a statement dataset with its
// command text and parameters, "TDataSnapConnection" a DataSnap connection
// with its parameters (closed). Any other type gives a plain object with
// each field as a property and the type in "jsonType", so nothing the server
// sent is lost. Throws TDBXError on a value that is not a marshalled object.
class TJSONUnMarshal
{
public:
    std::unique_ptr<QObject> Unmarshal(const QJsonValue &value) const;

    static TParams ParamsFromJson(const QJsonValue &value);
};
