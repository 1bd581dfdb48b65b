#include "TParam.h"

#include "ValueConv.h"
#include "Variants.h"

namespace
{

TFieldType TypeOfVariant(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::Text:
        return ftString;
    case TValueKind::Int32:
        return ftInteger;
    case TValueKind::Int64:
        return ftLargeint;
    case TValueKind::Boolean:
        return ftBoolean;
    case TValueKind::Float:
        return ftFloat;
    case TValueKind::Bcd:
        return ftFMTBcd;
    case TValueKind::Date:
        return ftDate;
    case TValueKind::Time:
        return ftTime;
    case TValueKind::DateTime:
        return ftDateTime;
    case TValueKind::Bytes:
        return ftBlob;
    case TValueKind::None:
        break;
    }
    return ftUnknown;
}

} // namespace

TParam::TParam(const QString &name, TFieldType type, TParamType paramType)
    : m_name(name), m_dataType(type), m_paramType(paramType)
{
}

void TParam::SetDataType(TFieldType type)
{
    m_dataType = type;
    if (m_value.isValid() && IsSupportedFieldType(type))
        m_value = ValueConv::ToKind(m_value, ValueKindOf(type));
}

QVariant TParam::Value() const
{
    return m_value.isValid() ? m_value : VarNull();
}

void TParam::SetValue(const QVariant &value)
{
    if (VarIsClear(value)) {
        m_value = QVariant();
        return;
    }
    if (m_dataType == ftUnknown || !IsSupportedFieldType(m_dataType)) {
        m_dataType = TypeOfVariant(value);
        m_value = ValueConv::ToKind(value, ValueKindOf(m_dataType));
        return;
    }
    m_value = ValueConv::ToKind(value, ValueKindOf(m_dataType));
}

void TParam::SetTyped(TFieldType type, const QVariant &v)
{
    m_dataType = type;
    m_value = ValueConv::ToKind(v, ValueKindOf(type));
}

QString TParam::AsString() const
{
    return ValueConv::ToText(m_value);
}
void TParam::SetAsString(const QString &v)
{
    SetTyped(ftString, v);
}
int TParam::AsInteger() const
{
    return m_value.isValid() ? ValueConv::ToKind(m_value, TValueKind::Int32).toInt() : 0;
}
void TParam::SetAsInteger(int v)
{
    SetTyped(ftInteger, v);
}
qint64 TParam::AsLargeInt() const
{
    return ValueConv::ToInt64(m_value);
}
void TParam::SetAsLargeInt(qint64 v)
{
    SetTyped(ftLargeint, qlonglong(v));
}
double TParam::AsFloat() const
{
    return ValueConv::ToDouble(m_value);
}
void TParam::SetAsFloat(double v)
{
    SetTyped(ftFloat, v);
}
void TParam::SetAsCurrency(double v)
{
    SetTyped(ftCurrency, v);
}
TBcd TParam::AsBCD() const
{
    return ValueConv::ToBcd(m_value);
}
void TParam::SetAsBCD(const TBcd &v)
{
    SetTyped(ftBCD, QVariant::fromValue(v));
}
void TParam::SetAsFMTBCD(const TBcd &v)
{
    SetTyped(ftFMTBcd, QVariant::fromValue(v));
}
QDateTime TParam::AsDateTime() const
{
    return ValueConv::ToDateTime(m_value);
}
void TParam::SetAsDateTime(const QDateTime &v)
{
    SetTyped(ftDateTime, v.isValid() ? QVariant(v) : QVariant());
}
void TParam::SetAsDate(const QDate &v)
{
    SetTyped(ftDate, v.isValid() ? QVariant(v) : QVariant());
}
void TParam::SetAsTime(const QTime &v)
{
    SetTyped(ftTime, v.isValid() ? QVariant(v) : QVariant());
}
void TParam::SetAsSQLTimeStamp(const QDateTime &v)
{
    SetTyped(ftTimeStamp, v.isValid() ? QVariant(v) : QVariant());
}
bool TParam::AsBoolean() const
{
    return ValueConv::ToBool(m_value);
}
void TParam::SetAsBoolean(bool v)
{
    SetTyped(ftBoolean, v);
}
void TParam::SetAsMemo(const QString &v)
{
    SetTyped(ftMemo, v);
}
QByteArray TParam::AsBytes() const
{
    return ValueConv::ToBytes(m_value);
}
void TParam::SetAsBytes(const QByteArray &v)
{
    SetTyped(ftBytes, v);
}
void TParam::SetAsBlob(const QByteArray &v)
{
    SetTyped(ftBlob, v);
}
