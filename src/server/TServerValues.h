#pragma once

#include "DBTypes.h"
#include "WireMessage.h"
#include "WireValue.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TParam;
class TParams;

// Values crossing between the wire, the dataset layer and the database.
// The database takes texts, 64-bit integers, doubles, dates and date-times
// (stored as day numbers), bytes and null; every other form is brought to
// one of those here, exact decimals as their decimal text (a NUMBER column
// reads it back as the number).
class TServerValues
{
public:
    static QVariant FromWire(const TWireValue &value);
    // A parameter's stored value as the database binds it.
    static QVariant FromParam(const TParam &param);
    // A parameter of the JSON form a client sends for a statement dataset
    // ({"Name", "DataType": "ftInteger", "ParamType", "Value"}), read by its
    // type. Raises EServerError on a value that does not fit the type.
    static QVariant FromJsonParam(const QJsonValue &value, TFieldType type, const QString &name);

    // The database's values for the ":NAME" markers of `sql`, in the order
    // the database numbers them (first appearance), taken by name
    // (case-insensitive). A marker with no parameter of its name raises
    // EServerError.
    static QVariantList Bind(const QString &sql, const QList<TWireProviderParam> &params);
    static QVariantList Bind(const QString &sql, const TParams *params);
    using TNamedValues = QList<QPair<QString, QVariant>>;
    static QVariantList Bind(const QString &sql, const TNamedValues &values);

    // "ftInteger" back to its type; ftUnknown for an unknown name.
    static TFieldType FieldTypeByName(const QString &name);
};
