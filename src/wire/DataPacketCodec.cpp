#include "DataPacketCodec.h"

#include "EDatabaseError.h"
#include "TBcd.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>

namespace
{

const QLatin1StringView kPacketMagic("ODP1");
const QLatin1StringView kApplyMagic("OAR1");
constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 kMsPerDay = 86400000;

[[noreturn]] void Invalid(const char *what)
{
    throw EDatabaseError(
        QStringLiteral("Pacote de dados inválido: %1").arg(QString::fromUtf8(what)));
}

// --- writing ------------------------------------------------------------------

void WriteBcd(QCborStreamWriter &w, const TBcd &b)
{
    w.append(QCborKnownTags::Decimal);
    w.startArray(2);
    w.append(qint64(-b.Scale()));
    const __int128 m = b.Mantissa();
    if (b.FitsInt64()) {
        w.append(qint64(m));
    } else {
        // Bignum: tag 2 for m >= 0, tag 3 for -1 - m when negative.
        unsigned __int128 u =
            m >= 0 ? static_cast<unsigned __int128>(m) : static_cast<unsigned __int128>(-(m + 1));
        QByteArray bytes;
        while (u != 0) {
            bytes.prepend(char(u & 0xff));
            u >>= 8;
        }
        w.append(m >= 0 ? QCborKnownTags::PositiveBignum : QCborKnownTags::NegativeBignum);
        w.append(bytes);
    }
    w.endArray();
}

void WriteValue(QCborStreamWriter &w, const QVariant &v, TValueKind kind)
{
    if (VarIsEmpty(v)) {
        w.append(QCborSimpleType::Undefined);
        return;
    }
    if (VarIsNull(v)) {
        w.appendNull();
        return;
    }
    switch (kind) {
    case TValueKind::Text:
        w.append(*static_cast<const QString *>(v.constData()));
        return;
    case TValueKind::Int32:
    case TValueKind::Int64:
        w.append(qint64(v.toLongLong()));
        return;
    case TValueKind::Boolean:
        w.append(v.toBool());
        return;
    case TValueKind::Float:
        w.append(v.toDouble());
        return;
    case TValueKind::Bcd:
        WriteBcd(w, v.value<TBcd>());
        return;
    case TValueKind::Date:
        w.append(qint64(v.toDate().toJulianDay() - kEpochJulianDay));
        return;
    case TValueKind::Time:
        w.append(qint64(v.toTime().msecsSinceStartOfDay()));
        return;
    case TValueKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        w.append(qint64((dt.date().toJulianDay() - kEpochJulianDay) * kMsPerDay +
                        dt.time().msecsSinceStartOfDay()));
        return;
    }
    case TValueKind::Bytes:
        w.append(v.toByteArray());
        return;
    case TValueKind::None:
        break;
    }
    w.appendNull();
}

// A value of the packet (invalid = null) in its storage type; values built
// by hand of another type are converted.
void WriteStored(QCborStreamWriter &w, const QVariant &v, TValueKind kind)
{
    if (!v.isValid()) {
        w.appendNull();
        return;
    }
    if (kind == TValueKind::Text && v.typeId() != QMetaType::QString) {
        WriteValue(w, ValueConv::ToKind(v, kind), kind);
        return;
    }
    WriteValue(w, v, kind);
}

void WriteFields(QCborStreamWriter &w, const QList<TDataPacket::Field> &fields)
{
    w.startArray(quint64(fields.size()));
    for (const auto &f : fields) {
        w.startArray(5);
        w.append(f.Name);
        w.append(quint64(f.DataType));
        w.append(qint64(f.Size));
        w.append(qint64(f.Precision));
        quint64 attributes = (f.Required ? 1u : 0u) | (f.ReadOnly ? 2u : 0u);
        attributes |= quint64(f.ProviderFlags.toInt()) << 8;
        w.append(attributes);
        w.endArray();
    }
    w.endArray();
}

// --- reading ------------------------------------------------------------------

class Reader
{
public:
    explicit Reader(QCborStreamReader &r) : m_r(r) {}

    void Check()
    {
        if (m_r.lastError() != QCborError::NoError)
            throw EDatabaseError(
                QStringLiteral("Pacote de dados inválido: %1").arg(m_r.lastError().toString()));
    }

    // Enters an array and answers its length (checked against `expected`
    // when given); the length never exceeds what the input could hold.
    qint64 EnterArray(qint64 expected = -1)
    {
        if (!m_r.isArray() || !m_r.isLengthKnown())
            Invalid("lista esperada");
        const quint64 len = m_r.length();
        if (len > quint64(std::numeric_limits<int>::max()) ||
            (expected >= 0 && len != quint64(expected)))
            Invalid("tamanho de lista inesperado");
        if (!m_r.enterContainer())
            Check();
        return qint64(len);
    }

    void LeaveArray()
    {
        if (m_r.hasNext())
            Invalid("itens a mais na lista");
        if (!m_r.leaveContainer())
            Check();
    }

    qint64 Integer()
    {
        if (!m_r.isInteger())
            Invalid("número inteiro esperado");
        qint64 v = 0;
        if (m_r.isUnsignedInteger()) {
            const quint64 u = quint64(m_r.toUnsignedInteger());
            if (u > quint64(std::numeric_limits<qint64>::max()))
                Invalid("número inteiro fora do intervalo");
            v = qint64(u);
        } else {
            const quint64 n = quint64(m_r.toNegativeInteger());
            if (n == 0 || n - 1 > quint64(std::numeric_limits<qint64>::max()))
                Invalid("número inteiro fora do intervalo");
            v = -qint64(n - 1) - 1;
        }
        m_r.next();
        return v;
    }

    bool Boolean()
    {
        if (!m_r.isBool())
            Invalid("valor lógico esperado");
        const bool b = m_r.toBool();
        m_r.next();
        return b;
    }

    QString Text()
    {
        if (!m_r.isString())
            Invalid("texto esperado");
        QString out;
        auto chunk = m_r.readString();
        while (chunk.status == QCborStreamReader::Ok) {
            if (out.isEmpty())
                out = std::move(chunk.data);
            else
                out += chunk.data;
            chunk = m_r.readString();
        }
        if (chunk.status == QCborStreamReader::Error)
            Check();
        return out;
    }

    QByteArray Bytes()
    {
        if (!m_r.isByteArray())
            Invalid("bytes esperados");
        QByteArray out;
        auto chunk = m_r.readByteArray();
        while (chunk.status == QCborStreamReader::Ok) {
            if (out.isEmpty())
                out = std::move(chunk.data);
            else
                out += chunk.data;
            chunk = m_r.readByteArray();
        }
        if (chunk.status == QCborStreamReader::Error)
            Check();
        return out;
    }

    double Double()
    {
        double d = 0;
        if (m_r.isDouble())
            d = m_r.toDouble();
        else if (m_r.isFloat())
            d = double(m_r.toFloat());
        else if (m_r.isFloat16())
            d = double(float(m_r.toFloat16()));
        else
            Invalid("número de ponto flutuante esperado");
        m_r.next();
        return d;
    }

    TBcd Bcd()
    {
        if (!m_r.isTag() || m_r.toTag() != QCborKnownTags::Decimal)
            Invalid("número decimal esperado");
        m_r.next();
        EnterArray(2);
        const qint64 exp = Integer();
        if (exp > 0 || exp < -TBcd::MaxDigits)
            Invalid("escala decimal fora do intervalo");
        __int128 mantissa = 0;
        if (m_r.isTag()) {
            const QCborTag tag = m_r.toTag();
            if (tag != QCborKnownTags::PositiveBignum && tag != QCborKnownTags::NegativeBignum)
                Invalid("número decimal esperado");
            m_r.next();
            const QByteArray bytes = Bytes();
            if (bytes.size() > 16)
                Invalid("número decimal grande demais");
            unsigned __int128 u = 0;
            for (char c : bytes)
                u = (u << 8) | static_cast<unsigned char>(c);
            if (u >> 127)
                Invalid("número decimal grande demais");
            mantissa = tag == QCborKnownTags::PositiveBignum ? __int128(u) : -__int128(u) - 1;
        } else {
            mantissa = Integer();
        }
        LeaveArray();
        try {
            return TBcd::FromMantissa(mantissa, int(-exp));
        } catch (const EDatabaseError &) {
            Invalid("número decimal grande demais");
        }
    }

    // A value of the given kind; null gives the invalid QVariant, undefined
    // VarUnassigned() when allowed.
    QVariant Value(TValueKind kind, bool allowUndefined = false, bool *undefined = nullptr)
    {
        if (m_r.isNull()) {
            m_r.next();
            return QVariant();
        }
        if (m_r.isUndefined()) {
            if (!allowUndefined)
                Invalid("valor indefinido");
            m_r.next();
            if (undefined)
                *undefined = true;
            return QVariant();
        }
        switch (kind) {
        case TValueKind::Text:
            return Text();
        case TValueKind::Int32: {
            const qint64 v = Integer();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Invalid("inteiro de 32 bits fora do intervalo");
            return int(v);
        }
        case TValueKind::Int64:
            return qlonglong(Integer());
        case TValueKind::Boolean:
            return Boolean();
        case TValueKind::Float:
            return Double();
        case TValueKind::Bcd:
            return QVariant::fromValue(Bcd());
        case TValueKind::Date: {
            const qint64 d = Integer();
            const QDate date = QDate::fromJulianDay(d + kEpochJulianDay);
            if (!date.isValid())
                Invalid("data fora do intervalo");
            return date;
        }
        case TValueKind::Time: {
            const qint64 ms = Integer();
            if (ms < 0 || ms >= kMsPerDay)
                Invalid("hora fora do intervalo");
            return QTime::fromMSecsSinceStartOfDay(int(ms));
        }
        case TValueKind::DateTime: {
            const qint64 ms = Integer();
            qint64 day = ms / kMsPerDay;
            qint64 rest = ms % kMsPerDay;
            if (rest < 0) {
                rest += kMsPerDay;
                --day;
            }
            const QDate date = QDate::fromJulianDay(day + kEpochJulianDay);
            if (!date.isValid())
                Invalid("data fora do intervalo");
            return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(rest)));
        }
        case TValueKind::Bytes:
            return Bytes();
        case TValueKind::None:
            break;
        }
        Invalid("tipo de valor desconhecido");
    }

    QList<TDataPacket::Field> Fields()
    {
        const qint64 n = EnterArray();
        QList<TDataPacket::Field> fields;
        for (qint64 i = 0; i < n; ++i) {
            EnterArray(5);
            TDataPacket::Field f;
            f.Name = Text();
            const qint64 type = Integer();
            if (type < 0 || type > qint64(ftSingle) || !IsSupportedFieldType(TFieldType(type)))
                Invalid("tipo de campo não suportado");
            f.DataType = TFieldType(type);
            const qint64 size = Integer();
            const qint64 precision = Integer();
            if (size < 0 || size > std::numeric_limits<int>::max() || precision < 0 ||
                precision > std::numeric_limits<int>::max())
                Invalid("tamanho de campo inválido");
            f.Size = int(size);
            f.Precision = int(precision);
            const qint64 attributes = Integer();
            f.Required = attributes & 1;
            f.ReadOnly = attributes & 2;
            f.ProviderFlags = TProviderFlags(int((attributes >> 8) & 0xff));
            LeaveArray();
            fields << f;
        }
        LeaveArray();
        return fields;
    }

    QCborStreamReader &m_r;
};

} // namespace

// --- packets ------------------------------------------------------------------

void DataPacketCodec::Encode(QCborStreamWriter &w, const TDataPacket &p)
{
    const int n = int(p.Fields.size());
    std::vector<TValueKind> kinds(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        kinds[size_t(c)] = ValueKindOf(p.Fields[c].DataType);
    w.startArray(4);
    w.append(kPacketMagic);
    w.append(quint64(p.HasChangeLog ? 1 : 0));
    WriteFields(w, p.Fields);
    w.startArray(quint64(p.Rows.size()));
    for (const auto &row : p.Rows) {
        if (row.Values.size() != size_t(n))
            throw EDatabaseError(
                QStringLiteral("Linha com número de valores diferente do de campos"));
        const bool withOriginal =
            p.HasChangeLog && (row.Status == usModified || row.Status == usDeleted);
        if (withOriginal && row.Original.size() != size_t(n))
            throw EDatabaseError(QStringLiteral("Linha alterada sem os valores originais"));
        if (!p.HasChangeLog) {
            w.startArray(quint64(n));
        } else {
            w.startArray(quint64(1 + n + (withOriginal ? n : 0)));
            w.append(quint64(row.Status));
        }
        for (int c = 0; c < n; ++c)
            WriteStored(w, row.Values[size_t(c)], kinds[size_t(c)]);
        if (withOriginal) {
            for (int c = 0; c < n; ++c)
                WriteStored(w, row.Original[size_t(c)], kinds[size_t(c)]);
        }
        w.endArray();
    }
    w.endArray();
    w.endArray();
}

QByteArray DataPacketCodec::Encode(const TDataPacket &packet)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    Encode(w, packet);
    return bytes;
}

TDataPacket DataPacketCodec::Decode(QCborStreamReader &r)
{
    Reader in(r);
    TDataPacket p;
    in.EnterArray(4);
    if (in.Text() != kPacketMagic)
        Invalid("marca de pacote desconhecida");
    const qint64 flags = in.Integer();
    if (flags & ~qint64(1))
        Invalid("opções de pacote desconhecidas");
    p.HasChangeLog = flags & 1;
    p.Fields = in.Fields();
    const int n = int(p.Fields.size());
    std::vector<TValueKind> kinds(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        kinds[size_t(c)] = ValueKindOf(p.Fields[c].DataType);

    const qint64 rows = in.EnterArray();
    // The declared count is not trusted for allocation: reserve a bounded
    // amount and let the vector grow with the rows actually read.
    p.Rows.reserve(size_t(std::min<qint64>(rows, 65536)));
    for (qint64 i = 0; i < rows; ++i) {
        TDataPacket::Row row;
        if (!p.HasChangeLog) {
            in.EnterArray(n);
        } else {
            const qint64 len = in.EnterArray();
            const qint64 status = in.Integer();
            if (status < usUnmodified || status > usDeleted)
                Invalid("situação de linha desconhecida");
            row.Status = TUpdateStatus(status);
            const bool withOriginal = row.Status == usModified || row.Status == usDeleted;
            if (len != 1 + n + (withOriginal ? n : 0))
                Invalid("linha com número de valores diferente do de campos");
        }
        row.Values.reserve(size_t(n));
        for (int c = 0; c < n; ++c)
            row.Values.push_back(in.Value(kinds[size_t(c)]));
        if (p.HasChangeLog && (row.Status == usModified || row.Status == usDeleted)) {
            row.Original.reserve(size_t(n));
            for (int c = 0; c < n; ++c)
                row.Original.push_back(in.Value(kinds[size_t(c)]));
        }
        in.LeaveArray();
        p.Rows.push_back(std::move(row));
    }
    in.LeaveArray();
    in.LeaveArray();
    in.Check();
    return p;
}

TDataPacket DataPacketCodec::Decode(const QByteArray &bytes)
{
    QCborStreamReader r(bytes);
    TDataPacket p = Decode(r);
    if (r.lastError() != QCborError::NoError)
        Invalid("CBOR malformado");
    if (r.currentOffset() != bytes.size())
        Invalid("bytes a mais depois do pacote");
    return p;
}

// --- apply results --------------------------------------------------------------

QByteArray DataPacketCodec::EncodeApplyResult(const TApplyResult &result,
                                              const QList<TDataPacket::Field> &fields)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    w.startArray(4);
    w.append(kApplyMagic);
    w.append(qint64(result.ErrorCount));
    w.append(result.Aborted);
    w.startArray(quint64(result.Errors.size()));
    for (const auto &e : result.Errors) {
        w.startArray(5);
        w.append(qint64(e.Row));
        w.append(qint64(e.ErrorCode));
        w.append(e.Message);
        w.append(e.Context);
        if (e.CurValues.empty()) {
            w.appendNull();
        } else {
            if (e.CurValues.size() != size_t(fields.size()))
                throw EDatabaseError(
                    QStringLiteral("Valores atuais com número diferente do de campos"));
            w.startArray(quint64(fields.size()));
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant &v = e.CurValues[size_t(c)];
                const TValueKind kind = ValueKindOf(fields[c].DataType);
                if (VarIsClear(v))
                    WriteValue(w, v, kind);
                else
                    WriteValue(w, ValueConv::ToKind(v, kind), kind);
            }
            w.endArray();
        }
        w.endArray();
    }
    w.endArray();
    w.endArray();
    return bytes;
}

TApplyResult DataPacketCodec::DecodeApplyResult(const QByteArray &bytes,
                                                const QList<TDataPacket::Field> &fields)
{
    QCborStreamReader r(bytes);
    Reader in(r);
    TApplyResult result;
    in.EnterArray(4);
    if (in.Text() != kApplyMagic)
        Invalid("marca de resultado desconhecida");
    const qint64 count = in.Integer();
    if (count < 0 || count > std::numeric_limits<int>::max())
        Invalid("contagem de erros inválida");
    result.ErrorCount = int(count);
    result.Aborted = in.Boolean();
    const qint64 n = in.EnterArray();
    for (qint64 i = 0; i < n; ++i) {
        in.EnterArray(5);
        TUpdateErrorInfo e;
        const qint64 row = in.Integer();
        const qint64 code = in.Integer();
        if (row < 0 || row > std::numeric_limits<int>::max() ||
            code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            Invalid("erro de linha inválido");
        e.Row = int(row);
        e.ErrorCode = int(code);
        e.Message = in.Text();
        e.Context = in.Text();
        if (r.isNull()) {
            r.next();
        } else {
            in.EnterArray(fields.size());
            for (int c = 0; c < fields.size(); ++c) {
                bool undefined = false;
                const QVariant v = in.Value(ValueKindOf(fields[c].DataType), true, &undefined);
                e.CurValues.push_back(undefined ? VarUnassigned() : (v.isValid() ? v : VarNull()));
            }
            in.LeaveArray();
        }
        in.LeaveArray();
        result.Errors.push_back(std::move(e));
    }
    in.LeaveArray();
    in.LeaveArray();
    in.Check();
    if (r.currentOffset() != bytes.size())
        Invalid("bytes a mais depois do resultado");
    return result;
}

// --- parameters -------------------------------------------------------------------

void DataPacketCodec::EncodeParams(QCborStreamWriter &w, const TParams &params)
{
    w.startArray(quint64(params.Count()));
    for (int i = 0; i < params.Count(); ++i) {
        const TParam *p = params[i];
        w.startArray(4);
        w.append(p->Name());
        w.append(quint64(p->DataType()));
        w.append(quint64(p->ParamType()));
        if (p->IsNull() || !IsSupportedFieldType(p->DataType()))
            w.appendNull();
        else
            WriteValue(w, p->RawValue(), ValueKindOf(p->DataType()));
        w.endArray();
    }
    w.endArray();
}

TParams DataPacketCodec::DecodeParams(QCborStreamReader &r)
{
    Reader in(r);
    TParams params;
    const qint64 n = in.EnterArray();
    for (qint64 i = 0; i < n; ++i) {
        in.EnterArray(4);
        const QString name = in.Text();
        const qint64 type = in.Integer();
        const qint64 paramType = in.Integer();
        if (type < 0 || type > qint64(ftSingle) || paramType < ptUnknown || paramType > ptResult)
            Invalid("parâmetro inválido");
        TParam *p = params.Add(name, TFieldType(type), TParamType(paramType));
        if (IsSupportedFieldType(p->DataType())) {
            p->SetValue(in.Value(ValueKindOf(p->DataType())));
        } else {
            if (!r.isNull())
                Invalid("valor de parâmetro sem tipo");
            r.next();
        }
        in.LeaveArray();
    }
    in.LeaveArray();
    in.Check();
    return params;
}

QByteArray DataPacketCodec::EncodeParams(const TParams &params)
{
    QByteArray bytes;
    QCborStreamWriter w(&bytes);
    EncodeParams(w, params);
    return bytes;
}

TParams DataPacketCodec::DecodeParams(const QByteArray &bytes)
{
    QCborStreamReader r(bytes);
    TParams p = DecodeParams(r);
    if (r.currentOffset() != bytes.size())
        Invalid("bytes a mais depois dos parâmetros");
    return p;
}
