#pragma once

#include <QJsonObject>
#include <QJsonValue>

class QObject;
class TParams;
class TStringList;

// Turns an object into the JSON value that carries it to the server:
//   {"type": class name, "id": 1, "fields": {name: value, ...}}
// The fields of a plain object are its readable properties whose values JSON
// can hold (texts, numbers, Booleans, dates as ISO text). A statement
// dataset carries "objectName", "CommandText" and "Params"; a DataSnap
// connection "objectName", "DriverName", "ConnectionName" and its "Params"
// without the authentication password and the filter text, which holds the
// cipher key: a secret never becomes a field.
//
// A parameter list is an array of {"Name", "DataType" (the type's name,
// "ftInteger"), "ParamType" (0 unknown, 1 input, 2 output, 3 input-output,
// 4 result), "Value"}: null, a text, a number, a Boolean, a BCD as its
// decimal text, a date "yyyy-MM-dd", a time "HH:mm:ss.zzz", a date-time
// "yyyy-MM-ddTHH:mm:ss.zzz" (wall clock), binary data in Base64.
class TJSONMarshal
{
public:
    QJsonValue Marshal(const QObject *object) const;
    // A list of lines, which is no QObject, in the same envelope:
    //   {"type": "TStringList", "id": 1, "fields": {"Strings": [line, ...]}}
    QJsonValue MarshalLines(const TStringList &list) const;

    static QJsonValue ParamsToJson(const TParams &params);

private:
    QJsonObject Fields(const QObject *object) const;
};
