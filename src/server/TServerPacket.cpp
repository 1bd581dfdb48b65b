#include "TServerPacket.h"

#include "EServerError.h"
#include "SqlResult.h"
#include "TBcd.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace
{

bool IsMemoType(const QString &declared)
{
    const QString t = declared.toUpper();
    return t.contains(u"CLOB") || t.contains(u"LONG") || t == u"TEXT";
}

[[noreturn]] void DoesNotFit(const SqlColumn &c, const QVariant &v)
{
    throw EServerError(
        QStringLiteral("O valor \"%1\" da coluna %2 não é um número.").arg(v.toString(), c.name));
}

double AsDouble(const SqlColumn &c, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::LongLong:
        return double(v.toLongLong());
    default: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            DoesNotFit(c, v);
        return d;
    }
    }
}

struct TFieldPlan {
    TFieldType Type = ftString;
    int Scale = 0;
};

TFieldPlan Plan(const SqlResult &r, int col, TDataPacket::Field &f)
{
    const SqlColumn &c = r.columns[col];
    switch (c.type) {
    case SqlType::DateTime:
        return {ftDateTime, 0};
    case SqlType::Integer: {
        bool wide = c.size > 9;
        for (qsizetype i = 0; i < r.rows.size() && !wide; ++i) {
            const QVariant &v = r.rows[i][col];
            if (v.typeId() == QMetaType::LongLong) {
                const qint64 n = v.toLongLong();
                wide = n < std::numeric_limits<qint32>::min() ||
                       n > std::numeric_limits<qint32>::max();
            } else if (v.isValid()) {
                wide = true; // a fraction or a text in an integer column
            }
        }
        if (!wide)
            return {ftInteger, 0};
        bool whole = true;
        for (qsizetype i = 0; i < r.rows.size() && whole; ++i) {
            const QVariant &v = r.rows[i][col];
            whole = !v.isValid() || v.typeId() == QMetaType::LongLong;
        }
        if (whole)
            return {ftLargeint, 0};
        return {ftFloat, 0};
    }
    case SqlType::Real:
        if (c.scale > 0 && c.size > 0 && c.size <= TBcd::MaxDigits) {
            f.Size = c.scale;
            f.Precision = c.size;
            return {ftFMTBcd, c.scale};
        }
        return {ftFloat, 0};
    case SqlType::Blob:
        return {ftBlob, 0};
    case SqlType::Text:
        break;
    }
    if (IsMemoType(c.declaredType))
        return {ftMemo, 0};
    int longest = c.size;
    for (const QVariantList &row : r.rows) {
        const QVariant &v = row[col];
        if (v.isValid())
            longest = qMax(longest, int(v.typeId() == QMetaType::QByteArray ? v.toByteArray().size()
                                                                            : v.toString().size()));
    }
    f.Size = qMax(1, longest);
    return {ftString, 0};
}

QVariant Convert(const SqlColumn &c, const TFieldPlan &plan, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (plan.Type) {
    case ftInteger:
        return int(v.toLongLong());
    case ftLargeint:
        return v.toLongLong();
    case ftFloat:
        return AsDouble(c, v);
    case ftFMTBcd:
        return QVariant::fromValue(TBcd::FromDouble(AsDouble(c, v), plan.Scale));
    case ftDateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        throw EServerError(QStringLiteral("O valor \"%1\" da coluna %2 não é uma data.")
                               .arg(v.toString(), c.name));
    case ftBlob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    default:
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                   : v.toString();
    }
}

} // namespace

TDataPacket TServerPacket::FromResult(const SqlResult &result, const QStringList &keyFields)
{
    TDataPacket packet;
    const int count = int(result.columns.size());
    std::vector<TFieldPlan> plans;
    plans.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const SqlColumn &c = result.columns[i];
        TDataPacket::Field f;
        f.Name = c.name;
        const TFieldPlan plan = Plan(result, i, f);
        f.DataType = plan.Type;
        f.Required = c.notNull;
        const bool key =
            keyFields.isEmpty() ? c.primaryKey : keyFields.contains(c.name, Qt::CaseInsensitive);
        f.ProviderFlags = TProviderFlags(pfInUpdate | pfInWhere);
        if (key)
            f.ProviderFlags |= pfInKey;
        packet.Fields.append(f);
        plans.push_back(plan);
    }
    packet.Rows.reserve(size_t(result.rows.size()));
    for (const QVariantList &row : result.rows) {
        TDataPacket::Row out;
        out.Values.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            out.Values.push_back(Convert(result.columns[i], plans[size_t(i)], row[i]));
        packet.Rows.push_back(std::move(out));
    }
    return packet;
}
