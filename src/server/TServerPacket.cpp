#include "TServerPacket.h"

#include "CborAppender.h"
#include "DataPacketCodec.h"
#include "EServerError.h"
#include "JulianDay.h"
#include "TBcd.h"
#include "TSqlResult.h"
#include "TSqliteDatabase.h"
#include "TSqliteRow.h"

#include <QCborStreamWriter>
#include <QDateTime>

#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <optional>

namespace
{

constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01, where packet date-times count from

bool IsMemoType(const QString &declared)
{
    const QString t = declared.toUpper();
    return t.contains(u"CLOB") || t.contains(u"LONG") || t == u"TEXT";
}

bool FitsInt32(qint64 n)
{
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

// The field a column becomes by its declaration (or, for an expression,
// the type its values settled).
struct TFieldPlan {
    TFieldType Type = ftString;
    int Scale = 0;
};

TFieldPlan DeclaredPlan(const TSqlColumn &c, TDataPacket::Field &f)
{
    switch (c.Type) {
    case TSqlType::DateTime:
        return {ftDateTime, 0};
    case TSqlType::Integer:
        return {c.Size >= 1 && c.Size <= 9 ? ftInteger : ftLargeint, 0};
    case TSqlType::Real:
        if (c.Scale > 0 && c.Size > 0 && c.Size <= TBcd::MaxDigits) {
            f.Size = c.Scale;
            f.Precision = c.Size;
            return {ftFMTBcd, c.Scale};
        }
        return {ftFloat, 0};
    case TSqlType::Blob:
        return {ftBlob, 0};
    case TSqlType::Text:
        break;
    }
    if (IsMemoType(c.DeclaredType))
        return {ftMemo, 0};
    f.Size = qMax(1, c.Size);
    return {ftString, 0};
}

TDataPacket::Field FieldOf(const TSqlColumn &c, const QStringList &keyFields)
{
    TDataPacket::Field f;
    f.Name = c.Name;
    f.Required = c.NotNull;
    const bool key =
        keyFields.isEmpty() ? c.PrimaryKey : keyFields.contains(c.Name, Qt::CaseInsensitive);
    f.ProviderFlags = TProviderFlags(pfInUpdate | pfInWhere);
    if (key)
        f.ProviderFlags |= pfInKey;
    return f;
}

// A number of a column with decimals as the exact decimal a database with
// decimal numbers would hold: the double read as the 15-significant-digit
// decimal it stands for, rounded to the column's places with halves away
// from zero (1.0049999999999999, written 1.005, gives 1.01).
TBcd ColumnDecimal(double d, int scale)
{
    return TBcd::FromDouble(d).Round(scale);
}

[[noreturn]] void DoesNotFit(const TSqlColumn &c, const QVariant &v, const char *what)
{
    throw EServerError(QStringLiteral("O valor \"%1\" da coluna %2 não é %3.")
                           .arg(v.toString(), c.Name, QLatin1String(what)));
}

double AsDouble(const TSqlColumn &c, const QVariant &v)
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
            DoesNotFit(c, v, "um número");
        return d;
    }
    }
}

// The plan of a column of rows already read: the declaration, widened where
// the values do not fit it (SQLite keeps what it is given).
TFieldPlan ResultPlan(const TSqlResult &r, int col, TDataPacket::Field &f)
{
    const TSqlColumn &c = r.Columns[col];
    TFieldPlan plan = DeclaredPlan(c, f);
    if (plan.Type == ftInteger || plan.Type == ftLargeint) {
        for (const QVariantList &row : r.Rows) {
            const QVariant &v = row[col];
            if (!v.isValid())
                continue;
            if (v.typeId() != QMetaType::LongLong)
                return {ftFloat, 0}; // a fraction or a text in an integer column
            if (!FitsInt32(v.toLongLong()))
                plan.Type = ftLargeint;
        }
    } else if (plan.Type == ftString) {
        int longest = f.Size;
        for (const QVariantList &row : r.Rows) {
            const QVariant &v = row[col];
            if (v.isValid())
                longest =
                    qMax(longest, int(v.typeId() == QMetaType::QByteArray ? v.toByteArray().size()
                                                                          : v.toString().size()));
        }
        f.Size = qMax(1, longest);
    }
    return plan;
}

QVariant Convert(const TSqlColumn &c, const TFieldPlan &plan, const QVariant &v)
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
        return QVariant::fromValue(ColumnDecimal(AsDouble(c, v), plan.Scale));
    case ftDateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        DoesNotFit(c, v, "uma data");
    case ftBlob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    default:
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                   : v.toString();
    }
}

// The mantissa of ColumnDecimal. Below 1e9 units of the last place, writing
// with 15 digits moves the number by less than 1e-6 of a unit, so one that
// sits further than that from a half rounds the same either way and takes
// the short way; the rest go through the decimal text.
std::optional<qint64> DecimalMantissa(double d, int scale)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (scale < int(std::size(kPowers))) {
        const double x = d * kPowers[scale];
        const double fraction = std::abs(x - std::trunc(x));
        if (std::abs(x) < 1e9 && std::abs(fraction - 0.5) > 1e-6)
            return qint64(std::llround(x));
    }
    const TBcd bcd = ColumnDecimal(d, scale);
    if (!bcd.FitsInt64() || bcd.Scale() != scale)
        return std::nullopt;
    return qint64(bcd.Mantissa());
}

// Writes one row of the streamed packet; false when a value falls outside
// what the plan of its column covers.
class TRowWriter
{
public:
    TRowWriter(TCborAppender &out, const std::vector<TFieldPlan> &plans,
               const QList<TDataPacket::Field> &fields)
        : m_w(out), m_plans(plans), m_fields(fields)
    {
    }

    bool Write(const TSqliteRow &row)
    {
        const int n = int(m_plans.size());
        m_w.Array(quint64(n));
        for (int i = 0; i < n; ++i)
            if (!Value(row, i))
                return false;
        return true;
    }

private:
    bool Value(const TSqliteRow &row, int i)
    {
        using S = TSqliteRow::Storage;
        const S storage = row.StorageOf(i);
        if (storage == S::Null) {
            m_w.Null();
            return true;
        }
        const TFieldPlan &plan = m_plans[size_t(i)];
        switch (plan.Type) {
        case ftInteger:
        case ftLargeint: {
            qint64 n = 0;
            if (storage == S::Integer) {
                n = row.Integer(i);
            } else if (storage == S::Real) {
                const double d = row.Real(i);
                if (d != std::trunc(d) || std::abs(d) >= 9.2e18)
                    return false;
                n = qint64(d);
            } else {
                return false;
            }
            if (plan.Type == ftInteger && !FitsInt32(n))
                return false;
            m_w.Integer(n);
            return true;
        }
        case ftFloat:
            if (storage != S::Integer && storage != S::Real)
                return false;
            m_w.Double(storage == S::Integer ? double(row.Integer(i)) : row.Real(i));
            return true;
        case ftFMTBcd: {
            if (storage != S::Integer && storage != S::Real)
                return false;
            const auto mantissa = DecimalMantissa(
                storage == S::Integer ? double(row.Integer(i)) : row.Real(i), plan.Scale);
            if (!mantissa)
                return false;
            m_w.Tag(4); // a decimal fraction: [ exponent, mantissa ]
            m_w.Array(2);
            m_w.Integer(-plan.Scale);
            m_w.Integer(*mantissa);
            return true;
        }
        case ftDateTime: {
            if (storage != S::Integer && storage != S::Real)
                return false;
            const auto f = JulianDay::toFields(row.Real(i));
            if (!f)
                return false;
            m_w.Integer((f->date.toJulianDay() - kEpochJulianDay) * JulianDay::MsPerDay +
                        f->msOfDay);
            return true;
        }
        case ftBlob:
            m_w.Bytes(storage == S::Blob ? row.Blob(i) : row.Utf8(i));
            return true;
        case ftMemo:
        case ftString: {
            if (storage != S::Text)
                return false;
            const QByteArrayView t = row.Utf8(i);
            // A UTF-8 text has no more characters than bytes; only a long
            // one needs counting.
            if (plan.Type == ftString && t.size() > m_fields[i].Size &&
                QString::fromUtf8(t).size() > m_fields[i].Size)
                return false;
            m_w.Text(t);
            return true;
        }
        default:
            return false;
        }
    }

    TCborAppender &m_w;
    const std::vector<TFieldPlan> &m_plans;
    const QList<TDataPacket::Field> &m_fields;
};

} // namespace

TDataPacket TServerPacket::FromResult(const TSqlResult &result, const QStringList &keyFields)
{
    TDataPacket packet;
    const int count = int(result.Columns.size());
    std::vector<TFieldPlan> plans;
    plans.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TDataPacket::Field f = FieldOf(result.Columns[i], keyFields);
        const TFieldPlan plan = ResultPlan(result, i, f);
        f.DataType = plan.Type;
        packet.Fields.append(f);
        plans.push_back(plan);
    }
    TDataPacket::TornaNomesUnicos(packet.Fields);
    packet.Rows.reserve(size_t(result.Rows.size()));
    for (const QVariantList &row : result.Rows) {
        TDataPacket::Row out;
        out.Values.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            out.Values.push_back(Convert(result.Columns[i], plans[size_t(i)], row[i]));
        packet.Rows.push_back(std::move(out));
    }
    return packet;
}

namespace
{

QByteArray EncodeHead(const QList<TDataPacket::Field> &fields)
{
    TDataPacket p;
    p.Fields = fields;
    return DataPacketCodec::EncodeHead(p);
}

} // namespace

TServerPacket::TStreamResult TServerPacket::Stream(TSqliteDatabase &db, const QString &sql,
                                                   const QVariantList &params,
                                                   const QStringList &keyFields, QByteArray &packet)
{
    return Stream(db, sql, params, keyFields, packet, nullptr);
}

TServerPacket::TStreamResult TServerPacket::Stream(TSqliteDatabase &db, const QString &sql,
                                                   const QVariantList &params,
                                                   const QStringList &keyFields, QByteArray &packet,
                                                   const TParts *parts)
{
    TSqlResult result;
    QList<TDataPacket::Field> fields;
    std::vector<TFieldPlan> plans;
    QByteArray head;
    QByteArray rows;
    TCborAppender rowAppender(rows);
    std::unique_ptr<TRowWriter> writer;
    quint64 rowCount = 0;
    bool retry = false;
    // Rows held that have not gone out in a part, and whether any has.
    qint64 heldRows = 0;
    bool sentParts = false;
    std::exception_ptr sendFailure;

    const auto plan = [&] {
        for (const TSqlColumn &c : std::as_const(result.Columns)) {
            TDataPacket::Field f = FieldOf(c, keyFields);
            const TFieldPlan p = DeclaredPlan(c, f);
            f.DataType = p.Type;
            fields.append(f);
            plans.push_back(p);
        }
        TDataPacket::TornaNomesUnicos(fields);
        head = EncodeHead(fields);
    };
    // Sends the first `bytes` bytes of the held rows (`count` rows).
    const auto sendHeld = [&](qsizetype bytes, qint64 count) {
        parts->Send(
            sentParts ? QByteArray() : head, count,
            DataPacketCodec::EncodeRowRun(count, QByteArrayView(rowAppender.Data(), bytes)));
        sentParts = true;
        rowAppender.KeepFrom(bytes);
        heldRows -= count;
    };
    db.QueryEach(sql, params, result, [&](const TSqliteRow &row) {
        if (!writer) {
            for (const TSqlColumn &c : std::as_const(result.Columns)) {
                if (c.DeclaredType.isEmpty() && c.Type != TSqlType::DateTime) {
                    retry = true;
                    return false;
                }
            }
            plan();
            writer = std::make_unique<TRowWriter>(rowAppender, plans, fields);
        }
        const qsizetype rowStart = rowAppender.Size();
        if (!writer->Write(row)) {
            retry = true;
            return false;
        }
        ++rowCount;
        ++heldRows;
        if (!parts)
            return true;
        // A run never grows past MaxBytes with its head: the row that would
        // take it over starts the next run (or goes alone when it is the
        // only one).
        try {
            const qsizetype room = parts->MaxBytes - (sentParts ? 0 : head.size());
            if (rowAppender.Size() > room && heldRows > 1)
                sendHeld(rowStart, heldRows - 1);
            if (rowAppender.Size() >= parts->TargetBytes || rowAppender.Size() > room)
                sendHeld(rowAppender.Size(), heldRows);
        } catch (...) {
            sendFailure = std::current_exception();
            return false;
        }
        return true;
    });
    if (sendFailure)
        std::rethrow_exception(sendFailure);
    if (retry)
        return TStreamResult::Retry;
    packet.clear();
    if (sentParts) {
        if (heldRows > 0)
            sendHeld(rowAppender.Size(), heldRows);
        return TStreamResult::Done;
    }
    rowAppender.Finish();
    if (!writer)
        plan(); // no row: the columns are as settled as they will be
    packet = DataPacketCodec::Join(head, qint64(rowCount), rows);
    return TStreamResult::Done;
}

void TServerPacket::SendInParts(const TDataPacket &packet, const TParts &parts)
{
    const QByteArray head = DataPacketCodec::EncodeHead(packet);
    QByteArray rows;
    qsizetype lastStart = 0;
    qint64 held = 0;
    bool first = true;
    const auto send = [&](qsizetype bytes, qint64 count) {
        parts.Send(first ? head : QByteArray(), count,
                   DataPacketCodec::EncodeRowRun(count, QByteArrayView(rows).first(bytes)));
        first = false;
        rows.remove(0, bytes);
        held -= count;
    };
    for (size_t i = 0; i < packet.Rows.size(); ++i) {
        lastStart = rows.size();
        QByteArray row; // a writer on a byte array writes from its start
        {
            QCborStreamWriter w(&row);
            DataPacketCodec::EncodeRow(w, packet, i);
        }
        rows += row;
        ++held;
        const qsizetype room = parts.MaxBytes - (first ? head.size() : 0);
        if (rows.size() > room && held > 1)
            send(lastStart, held - 1);
        if (rows.size() >= parts.TargetBytes || rows.size() > room)
            send(rows.size(), held);
    }
    if (held > 0 || first)
        send(rows.size(), held);
}
