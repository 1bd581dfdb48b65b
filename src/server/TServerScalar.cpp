#include "TServerScalar.h"

#include "EServerError.h"
#include "JulianDay.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace
{

QString NumberText(double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    QString t = QString::number(v, 'g', 15);
    t.replace(u'.', u',');
    return t;
}

[[noreturn]] void NotANumber(const QString &text, const char *what)
{
    throw EServerError(QStringLiteral("\"%1\" não é um %2 válido.").arg(text, QLatin1String(what)));
}

} // namespace

QString TServerScalar::AsText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return NumberText(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

double TServerScalar::AsFloat(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QDateTime: {
        // As a day count, the way a date reads as a number in the client:
        // days since 30/12/1899.
        return JulianDay::toDayNumber(value.toDateTime());
    }
    default: {
        QString t = value.toString().trimmed();
        t.replace(u',', u'.');
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            NotANumber(value.toString(), "número");
        return d;
    }
    }
}

qint32 TServerScalar::AsInteger(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    double d = 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        d = double(value.toLongLong());
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::QDateTime) {
        d = AsFloat(value);
    } else {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            NotANumber(value.toString(), "número inteiro");
        d = double(n);
    }
    const double r = std::round(d); // halves away from zero
    if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() ||
        r > std::numeric_limits<qint32>::max())
        throw EServerError(
            QStringLiteral("O valor %1 não cabe em um número inteiro.").arg(NumberText(d)));
    return qint32(r);
}
