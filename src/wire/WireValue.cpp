#include "WireValue.h"

#include "WireError.h"

#include <cstring>

QString WireKindName(TWireKind kind)
{
    switch (kind) {
    case TWireKind::Null:
        return QStringLiteral("nulo");
    case TWireKind::Text:
        return QStringLiteral("texto");
    case TWireKind::Int32:
        return QStringLiteral("inteiro");
    case TWireKind::Int64:
        return QStringLiteral("inteiro de 64 bits");
    case TWireKind::Boolean:
        return QStringLiteral("lógico");
    case TWireKind::Double:
        return QStringLiteral("número real");
    case TWireKind::DateTime:
        return QStringLiteral("data e hora");
    case TWireKind::DataPacket:
        return QStringLiteral("pacote de dados");
    case TWireKind::JsonValue:
        return QStringLiteral("valor JSON");
    case TWireKind::Stream:
        return QStringLiteral("fluxo de bytes");
    case TWireKind::CallbackId:
        return QStringLiteral("retorno de chamada");
    }
    return QStringLiteral("tipo %1").arg(int(kind));
}

TWireValue TWireValue::EmptyOf(TWireKind kind)
{
    switch (kind) {
    case TWireKind::Null:
        return {};
    case TWireKind::Text:
        return FromText(QString());
    case TWireKind::Int32:
        return FromInt32(0);
    case TWireKind::Int64:
        return FromInt64(0);
    case TWireKind::Boolean:
        return FromBoolean(false);
    case TWireKind::Double:
        return FromDouble(0);
    case TWireKind::DateTime:
        return FromDateTime(QDateTime());
    case TWireKind::DataPacket:
        return FromDataPacket(QByteArray());
    case TWireKind::JsonValue:
        return FromJsonValue(QString());
    case TWireKind::Stream:
        return FromStream(QByteArray());
    case TWireKind::CallbackId:
        return FromCallbackId(0);
    }
    throw EWireError(TWireErrorKind::Usage, QStringLiteral("Tipo de valor desconhecido."));
}

void TWireValue::WrongKind(TWireKind wanted) const
{
    throw EWireError(TWireErrorKind::Protocol,
                     QStringLiteral("Valor do tipo %1 lido como %2.")
                         .arg(WireKindName(m_kind), WireKindName(wanted)));
}

QString TWireValue::AsText() const
{
    if (m_kind != TWireKind::Text)
        WrongKind(TWireKind::Text);
    return std::get<QString>(m_payload);
}

qint32 TWireValue::AsInt32() const
{
    if (m_kind != TWireKind::Int32)
        WrongKind(TWireKind::Int32);
    return std::get<qint32>(m_payload);
}

qint64 TWireValue::AsInt64() const
{
    if (m_kind == TWireKind::Int32)
        return std::get<qint32>(m_payload);
    if (m_kind != TWireKind::Int64)
        WrongKind(TWireKind::Int64);
    return std::get<qint64>(m_payload);
}

bool TWireValue::AsBoolean() const
{
    if (m_kind != TWireKind::Boolean)
        WrongKind(TWireKind::Boolean);
    return std::get<bool>(m_payload);
}

double TWireValue::AsDouble() const
{
    if (m_kind != TWireKind::Double)
        WrongKind(TWireKind::Double);
    return std::get<double>(m_payload);
}

QDateTime TWireValue::AsDateTime() const
{
    if (m_kind != TWireKind::DateTime)
        WrongKind(TWireKind::DateTime);
    return std::get<QDateTime>(m_payload);
}

QByteArray TWireValue::AsDataPacket() const
{
    if (m_kind != TWireKind::DataPacket)
        WrongKind(TWireKind::DataPacket);
    return std::get<QByteArray>(m_payload);
}

QString TWireValue::AsJsonValue() const
{
    if (m_kind != TWireKind::JsonValue)
        WrongKind(TWireKind::JsonValue);
    return std::get<QString>(m_payload);
}

QByteArray TWireValue::AsStream() const
{
    if (m_kind != TWireKind::Stream)
        WrongKind(TWireKind::Stream);
    return std::get<QByteArray>(m_payload);
}

qint32 TWireValue::AsCallbackId() const
{
    if (m_kind != TWireKind::CallbackId)
        WrongKind(TWireKind::CallbackId);
    return std::get<qint32>(m_payload);
}

bool TWireValue::operator==(const TWireValue &other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind == TWireKind::Double) {
        const double a = std::get<double>(m_payload);
        const double b = std::get<double>(other.m_payload);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    if (m_kind == TWireKind::DateTime) {
        const QDateTime &a = std::get<QDateTime>(m_payload);
        const QDateTime &b = std::get<QDateTime>(other.m_payload);
        if (a.isValid() != b.isValid())
            return false;
        return !a.isValid() ||
               (a == b && a.timeSpec() == b.timeSpec() && a.offsetFromUtc() == b.offsetFromUtc());
    }
    return m_payload == other.m_payload;
}

QString TWireValue::ToDebugText() const
{
    QString v;
    switch (m_kind) {
    case TWireKind::Null:
        break;
    case TWireKind::Text:
    case TWireKind::JsonValue:
        v = std::get<QString>(m_payload).left(80);
        break;
    case TWireKind::Int32:
    case TWireKind::CallbackId:
        v = QString::number(std::get<qint32>(m_payload));
        break;
    case TWireKind::Int64:
        v = QString::number(std::get<qint64>(m_payload));
        break;
    case TWireKind::Boolean:
        v = std::get<bool>(m_payload) ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case TWireKind::Double:
        v = QString::number(std::get<double>(m_payload), 'g', 17);
        break;
    case TWireKind::DateTime:
        v = std::get<QDateTime>(m_payload).toString(Qt::ISODateWithMs);
        break;
    case TWireKind::DataPacket:
    case TWireKind::Stream:
        v = QStringLiteral("%1 bytes").arg(std::get<QByteArray>(m_payload).size());
        break;
    }
    return WireKindName(m_kind) + QLatin1Char('(') + v + QLatin1Char(')');
}
