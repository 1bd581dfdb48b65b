#include "TServerValues.h"

#include "EServerError.h"
#include "SqlTokenizer.h"
#include "TBcd.h"
#include "TParams.h"

#include <QDateTime>

#include <cmath>

namespace
{

// Forms the database cannot bind as they are.
QVariant Bindable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.metaType() == QMetaType::fromType<TBcd>())
        return v.value<TBcd>().ToString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return qint64(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return v.toLongLong();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return v;
    }
}

// The ":NAME" markers as the database numbers them: each spelling once, in
// order of first appearance. The database tells ":id" from ":ID"; the
// client's parameters do not, so both take the value of the one parameter.
QStringList Markers(const QString &sql)
{
    QStringList names;
    for (const SqlToken &t : SqlTokenizer::tokenize(sql)) {
        if (t.kind != SqlToken::Parameter || !t.text.startsWith(u':') || t.text.size() < 2)
            continue;
        const QString name = t.text.mid(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

template <typename TFind> QVariantList BindNamed(const QString &sql, TFind find)
{
    QVariantList values;
    for (const QString &name : Markers(sql)) {
        std::optional<QVariant> v = find(name);
        if (!v)
            throw EServerError(
                QStringLiteral("O parâmetro \"%1\" da instrução não foi informado.").arg(name));
        values.append(*v);
    }
    return values;
}

[[noreturn]] void BadJson(const QString &name, TFieldType type)
{
    throw EServerError(QStringLiteral("O valor do parâmetro \"%1\" não serve para o tipo %2.")
                           .arg(name, FieldTypeName(type)));
}

} // namespace

QVariant TServerValues::FromWire(const TWireValue &value)
{
    switch (value.Kind()) {
    case TWireKind::Null:
        return QVariant();
    case TWireKind::Text:
        return value.AsText();
    case TWireKind::Int32:
        return qint64(value.AsInt32());
    case TWireKind::Int64:
        return value.AsInt64();
    case TWireKind::Boolean:
        return qint64(value.AsBoolean() ? 1 : 0);
    case TWireKind::Double:
        return value.AsDouble();
    case TWireKind::DateTime:
        return value.AsDateTime();
    case TWireKind::DataPacket:
        return value.AsDataPacket();
    case TWireKind::JsonValue:
        return value.AsJsonValue();
    case TWireKind::Stream:
        return value.AsStream();
    case TWireKind::CallbackId:
        break;
    }
    throw EServerError(
        QStringLiteral("Um valor %1 não vai a uma instrução SQL.").arg(WireKindName(value.Kind())));
}

QVariant TServerValues::FromParam(const TParam &param)
{
    return Bindable(param.RawValue());
}

QVariant TServerValues::FromJsonParam(const QJsonValue &value, TFieldType type, const QString &name)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    switch (ValueKindOf(type)) {
    case TValueKind::Text:
        if (!value.isString())
            BadJson(name, type);
        return value.toString();
    case TValueKind::Int32:
    case TValueKind::Int64: {
        const double d = value.toDouble(std::nan(""));
        if (!value.isDouble() || d != std::trunc(d))
            BadJson(name, type);
        return qint64(d);
    }
    case TValueKind::Boolean:
        if (!value.isBool())
            BadJson(name, type);
        return qint64(value.toBool() ? 1 : 0);
    case TValueKind::Float:
        if (!value.isDouble())
            BadJson(name, type);
        return value.toDouble();
    case TValueKind::Bcd: {
        bool ok = false;
        const TBcd bcd = value.isDouble() ? TBcd::FromDouble(value.toDouble())
                                          : TBcd::FromString(value.toString(), &ok);
        if (!value.isDouble() && !ok)
            BadJson(name, type);
        return bcd.ToString();
    }
    case TValueKind::Date: {
        const QDate d = QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            BadJson(name, type);
        return d;
    }
    case TValueKind::Time: {
        const QTime t = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss.zzz"));
        if (!t.isValid())
            BadJson(name, type);
        return t.toString(QStringLiteral("HH:mm:ss.zzz"));
    }
    case TValueKind::DateTime: {
        QDateTime dt =
            QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        if (!dt.isValid())
            dt = QDateTime::fromString(value.toString(), Qt::ISODate);
        if (!dt.isValid())
            BadJson(name, type);
        return dt;
    }
    case TValueKind::Bytes:
        if (!value.isString())
            BadJson(name, type);
        return QByteArray::fromBase64(value.toString().toLatin1());
    case TValueKind::None:
        break;
    }
    // An untyped parameter takes its value as it comes.
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return qint64(value.toBool() ? 1 : 0);
    if (value.isDouble())
        return value.toDouble();
    BadJson(name, type);
}

QVariantList TServerValues::Bind(const QString &sql, const QList<TWireProviderParam> &params)
{
    return BindNamed(sql, [&](const QString &name) -> std::optional<QVariant> {
        for (const TWireProviderParam &p : params)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                return FromWire(p.Value);
        return std::nullopt;
    });
}

QVariantList TServerValues::Bind(const QString &sql, const TParams *params)
{
    return BindNamed(sql, [&](const QString &name) -> std::optional<QVariant> {
        if (const TParam *p = params ? params->FindParam(name) : nullptr)
            return FromParam(*p);
        return std::nullopt;
    });
}

QVariantList TServerValues::Bind(const QString &sql, const TNamedValues &values)
{
    return BindNamed(sql, [&](const QString &name) -> std::optional<QVariant> {
        for (const auto &[n, v] : values)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return std::nullopt;
    });
}

TFieldType TServerValues::FieldTypeByName(const QString &name)
{
    for (int t = ftUnknown; t <= ftSingle; ++t)
        if (FieldTypeName(TFieldType(t)).compare(name, Qt::CaseInsensitive) == 0)
            return TFieldType(t);
    return ftUnknown;
}
