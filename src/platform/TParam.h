#pragma once

#include "DBTypes.h"
#include "TBcd.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// One parameter of a statement or of a provider's command: name, data type,
// direction and value. The As... setters also set the data type (the value
// is then of that type); Value() of a null parameter is VarNull().
class TParam
{
public:
    TParam() = default;
    TParam(const QString &name, TFieldType type = ftUnknown, TParamType paramType = ptInput);

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type);
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType t) { m_paramType = t; }

    bool IsNull() const { return !m_value.isValid(); }
    void Clear() { m_value = QVariant(); }

    // Stored as given, converted to the data type when one is set; a param
    // without a data type takes the value's type.
    QVariant Value() const;
    void SetValue(const QVariant &value);

    QString AsString() const;
    void SetAsString(const QString &v);
    int AsInteger() const;
    void SetAsInteger(int v);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v);
    double AsFloat() const;
    void SetAsFloat(double v);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double v);
    TBcd AsBCD() const;
    void SetAsBCD(const TBcd &v);
    void SetAsFMTBCD(const TBcd &v);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &v);
    void SetAsDate(const QDate &v);
    void SetAsTime(const QTime &v);
    void SetAsSQLTimeStamp(const QDateTime &v);
    bool AsBoolean() const;
    void SetAsBoolean(bool v);
    QString AsMemo() const { return AsString(); }
    void SetAsMemo(const QString &v);
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray &v);
    void SetAsBlob(const QByteArray &v);

    // The stored value (invalid when null), in the data type's storage type.
    const QVariant &RawValue() const { return m_value; }

private:
    void SetTyped(TFieldType type, const QVariant &v);

    QString m_name;
    TFieldType m_dataType = ftUnknown;
    TParamType m_paramType = ptInput;
    QVariant m_value;
};
