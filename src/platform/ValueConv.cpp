#include "ValueConv.h"

#include "FormatFloat.h"

#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "Variants.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

const QDate kTimeBaseDate(1899, 12, 30); // the date part of a bare time

[[noreturn]] void Fail(const QString &message)
{
    throw EDatabaseError(message);
}

QString Quoted(const QVariant &v)
{
    return u'\'' + v.toString() + u'\'';
}

qint64 RoundHalfEven(double d)
{
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
        Fail(QStringLiteral("Valor %1 fora do intervalo").arg(d));
    return qint64(std::nearbyint(d));
}

qint64 Int64From(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::Int32:
    case TValueKind::Int64:
        return v.toLongLong();
    case TValueKind::Boolean:
        return v.toBool() ? 1 : 0;
    case TValueKind::Float:
        return RoundHalfEven(v.toDouble());
    case TValueKind::Bcd:
        return v.value<TBcd>().Round(0).ToInt64();
    case TValueKind::Text: {
        qint64 r = 0;
        if (!ValueConv::TryStrToInt64(v.toString(), &r))
            Fail(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return r;
    }
    default:
        Fail(QStringLiteral("Não é possível converter %1 em número inteiro").arg(Quoted(v)));
    }
}

double DoubleFrom(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::Int32:
    case TValueKind::Int64:
        return double(v.toLongLong());
    case TValueKind::Boolean:
        return v.toBool() ? 1.0 : 0.0;
    case TValueKind::Float:
        return v.toDouble();
    case TValueKind::Bcd:
        return v.value<TBcd>().ToDouble();
    case TValueKind::Text: {
        double r = 0;
        if (!ValueConv::TryStrToFloat(v.toString(), &r))
            Fail(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
        return r;
    }
    default:
        Fail(QStringLiteral("Não é possível converter %1 em número").arg(Quoted(v)));
    }
}

TBcd BcdFrom(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::Int32:
    case TValueKind::Int64:
        return TBcd(v.toLongLong());
    case TValueKind::Boolean:
        return TBcd(v.toBool() ? 1 : 0);
    case TValueKind::Float:
        return TBcd::FromDouble(v.toDouble());
    case TValueKind::Bcd:
        return v.value<TBcd>();
    case TValueKind::Text: {
        bool ok = false;
        const TBcd b = TBcd::FromString(v.toString(), &ok, FormatSettings().DecimalSeparator);
        // The process separator only, unless it is the point itself.
        if (!ok || (FormatSettings().DecimalSeparator != u'.' && v.toString().contains(u'.')))
            Fail(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
        return b;
    }
    default:
        Fail(QStringLiteral("Não é possível converter %1 em número").arg(Quoted(v)));
    }
}

bool BoolFrom(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::Boolean:
        return v.toBool();
    case TValueKind::Int32:
    case TValueKind::Int64:
        return v.toLongLong() != 0;
    case TValueKind::Float:
        return v.toDouble() != 0;
    case TValueKind::Text: {
        const QString t = v.toString().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        qint64 n = 0;
        if (ValueConv::TryStrToInt64(t, &n))
            return n != 0;
        Fail(QStringLiteral("'%1' não é um valor lógico válido").arg(v.toString()));
    }
    default:
        Fail(QStringLiteral("Não é possível converter %1 em valor lógico").arg(Quoted(v)));
    }
}

QDateTime DateTimeFrom(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::DateTime:
        return v.toDateTime();
    case TValueKind::Date:
        return QDateTime(v.toDate(), QTime(0, 0));
    case TValueKind::Time:
        return QDateTime(kTimeBaseDate, v.toTime());
    case TValueKind::Text: {
        const QDateTime d = ValueConv::StrToDateTime(v.toString());
        if (!d.isValid())
            Fail(QStringLiteral("'%1' não é uma data válida").arg(v.toString()));
        return d;
    }
    default:
        Fail(QStringLiteral("Não é possível converter %1 em data").arg(Quoted(v)));
    }
}

QTime TimeFrom(const QVariant &v)
{
    switch (ValueConv::KindOfVariant(v)) {
    case TValueKind::Time:
        return v.toTime();
    case TValueKind::DateTime:
        return v.toDateTime().time();
    case TValueKind::Text: {
        const QString t = v.toString().trimmed();
        QTime r = ValueConv::StrToTime(t);
        if (!r.isValid()) {
            const QDateTime d = ValueConv::StrToDateTime(t);
            if (d.isValid())
                r = d.time();
        }
        if (!r.isValid())
            Fail(QStringLiteral("'%1' não é uma hora válida").arg(v.toString()));
        return r;
    }
    default:
        Fail(QStringLiteral("Não é possível converter %1 em hora").arg(Quoted(v)));
    }
}

} // namespace

TValueKind ValueConv::KindOfVariant(const QVariant &v)
{
    if (!v.isValid())
        return TValueKind::None;
    switch (v.typeId()) {
    case QMetaType::Nullptr:
        return TValueKind::None;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArrayList:
        return TValueKind::Text;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return TValueKind::Int32;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TValueKind::Int64;
    case QMetaType::Bool:
        return TValueKind::Boolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return TValueKind::Float;
    case QMetaType::QDate:
        return TValueKind::Date;
    case QMetaType::QTime:
        return TValueKind::Time;
    case QMetaType::QDateTime:
        return TValueKind::DateTime;
    case QMetaType::QByteArray:
        return TValueKind::Bytes;
    default:
        if (v.typeId() == qMetaTypeId<TBcd>())
            return TValueKind::Bcd;
        return v.canConvert<QString>() ? TValueKind::Text : TValueKind::None;
    }
}

QVariant ValueConv::ToKind(const QVariant &value, TValueKind kind)
{
    if (VarIsClear(value))
        return QVariant();
    if (KindOfVariant(value) == kind) {
        // Already the storage type, except for the narrower integer and
        // float types that share a kind.
        switch (kind) {
        case TValueKind::Int32:
            if (value.typeId() == QMetaType::Int)
                return value;
            break;
        case TValueKind::Int64:
            if (value.typeId() == QMetaType::LongLong)
                return value;
            break;
        case TValueKind::Float:
            if (value.typeId() == QMetaType::Double)
                return value;
            break;
        case TValueKind::Text:
            if (value.typeId() == QMetaType::QString)
                return value;
            break;
        default:
            return value;
        }
    }
    switch (kind) {
    case TValueKind::None:
        Fail(QStringLiteral("Tipo de valor não suportado"));
    case TValueKind::Text:
        return ToText(value);
    case TValueKind::Int32: {
        if (value.typeId() == QMetaType::ULongLong &&
            value.toULongLong() > quint64(std::numeric_limits<int>::max()))
            Fail(QStringLiteral("Valor %1 fora do intervalo").arg(value.toString()));
        const qint64 v = Int64From(value);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Fail(QStringLiteral("Valor %1 fora do intervalo").arg(v));
        return QVariant(int(v));
    }
    case TValueKind::Int64:
        if (value.typeId() == QMetaType::ULongLong &&
            value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            Fail(QStringLiteral("Valor %1 fora do intervalo").arg(value.toString()));
        return QVariant(qlonglong(Int64From(value)));
    case TValueKind::Boolean:
        return QVariant(BoolFrom(value));
    case TValueKind::Float:
        return QVariant(DoubleFrom(value));
    case TValueKind::Bcd:
        return QVariant::fromValue(BcdFrom(value));
    case TValueKind::Date:
        return QVariant(DateTimeFrom(value).date());
    case TValueKind::Time:
        return QVariant(TimeFrom(value));
    case TValueKind::DateTime:
        return QVariant(DateTimeFrom(value));
    case TValueKind::Bytes:
        return QVariant(ToBytes(value));
    }
    return QVariant();
}

QString ValueConv::FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // "1e+20" -> "1E20", "1.5e-07" -> "1,5E-7"
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(u'-');
        if (exp.startsWith(u'-') || exp.startsWith(u'+'))
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        s = mant + u'E' + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(u'.', FormatSettings().DecimalSeparator);
    return s;
}

QString ValueConv::ToText(const QVariant &v)
{
    switch (KindOfVariant(v)) {
    case TValueKind::None:
        return QString();
    case TValueKind::Text:
        return v.toString();
    case TValueKind::Int32:
    case TValueKind::Int64:
        if (v.typeId() == QMetaType::ULongLong)
            return QString::number(v.toULongLong());
        return QString::number(v.toLongLong());
    case TValueKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TValueKind::Float:
        return FloatToStr(v.toDouble());
    case TValueKind::Bcd:
        return v.value<TBcd>().ToString(FormatSettings().DecimalSeparator, true);
    // An invalid date or time is an unset one and has no text; formatting
    // it would show some real day instead.
    case TValueKind::Date:
        return v.toDate().isValid() ? DateToStr(v.toDate()) : QString();
    case TValueKind::Time:
        return v.toTime().isValid() ? TimeToStr(v.toTime()) : QString();
    case TValueKind::DateTime:
        return v.toDateTime().isValid() ? DateTimeToStr(v.toDateTime()) : QString();
    case TValueKind::Bytes:
        return QString::fromUtf8(v.toByteArray());
    }
    return QString();
}

qint64 ValueConv::ToInt64(const QVariant &value)
{
    return VarIsClear(value) ? 0 : Int64From(value);
}

double ValueConv::ToDouble(const QVariant &value)
{
    return VarIsClear(value) ? 0.0 : DoubleFrom(value);
}

TBcd ValueConv::ToBcd(const QVariant &value)
{
    return VarIsClear(value) ? TBcd() : BcdFrom(value);
}

bool ValueConv::ToBool(const QVariant &value)
{
    return VarIsClear(value) ? false : BoolFrom(value);
}

QDateTime ValueConv::ToDateTime(const QVariant &value)
{
    return VarIsClear(value) ? QDateTime() : DateTimeFrom(value);
}

QByteArray ValueConv::ToBytes(const QVariant &value)
{
    switch (KindOfVariant(value)) {
    case TValueKind::None:
        return QByteArray();
    case TValueKind::Bytes:
        return value.toByteArray();
    default:
        return ToText(value).toUtf8();
    }
}

bool ValueConv::TryStrToInt64(const QString &text, qint64 *out)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

bool ValueConv::TryStrToFloat(const QString &text, double *out)
{
    // Digits, one decimal separator, an optional exponent; no thousands
    // separators: the one strict reading, under the process settings.
    return ::TryStrToFloat(text, out, FormatSettings());
}

QTime ValueConv::StrToTime(const QString &text)
{
    const QString t = text.trimmed();
    const QChar sep = FormatSettings().TimeSeparator;
    const QStringList parts = t.split(sep);
    if (parts.size() < 2 || parts.size() > 3)
        return QTime();
    bool ok = false;
    const int h = parts[0].toInt(&ok);
    if (!ok)
        return QTime();
    const int m = parts[1].toInt(&ok);
    if (!ok)
        return QTime();
    int s = 0;
    int ms = 0;
    if (parts.size() == 3) {
        const QStringList sec = parts[2].split(u'.');
        s = sec[0].toInt(&ok);
        if (!ok || sec.size() > 2)
            return QTime();
        if (sec.size() == 2) {
            ms = sec[1].left(3).leftJustified(3, u'0').toInt(&ok);
            if (!ok)
                return QTime();
        }
    }
    return QTime(h, m, s, ms); // invalid when out of range
}

QDateTime ValueConv::StrToDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // ISO 8601 first: unambiguous, and what the database and JSON use.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T "
                       "](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
    const auto m = iso.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        QTime tm(0, 0);
        if (m.capturedLength(4) > 0) {
            const QString msText = m.captured(7).leftJustified(3, u'0');
            tm = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                       msText.toInt());
        }
        if (!d.isValid() || !tm.isValid())
            return QDateTime();
        return QDateTime(d, tm);
    }
    const qsizetype space = t.indexOf(u' ');
    const QString datePart = space < 0 ? t : t.left(space);
    const QDate d = StrToDateDef(datePart);
    if (!d.isValid())
        return QDateTime();
    if (space < 0)
        return QDateTime(d, QTime(0, 0));
    const QTime tm = StrToTime(t.mid(space + 1));
    if (!tm.isValid())
        return QDateTime();
    return QDateTime(d, tm);
}

int ValueConv::CompareFloat(double a, double b)
{
    const bool an = std::isnan(a);
    const bool bn = std::isnan(b);
    if (an || bn)
        return an == bn ? 0 : (an ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

int ValueConv::Compare(const QVariant &a, const QVariant &b, TValueKind kind, bool caseInsensitive)
{
    const bool an = !a.isValid();
    const bool bn = !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (kind) {
    case TValueKind::Text: {
        const int c = QString::compare(*static_cast<const QString *>(a.constData()),
                                       *static_cast<const QString *>(b.constData()),
                                       caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case TValueKind::Int32:
        return cmp(a.toInt(), b.toInt());
    case TValueKind::Int64:
        return cmp(a.toLongLong(), b.toLongLong());
    case TValueKind::Boolean:
        return cmp(int(a.toBool()), int(b.toBool()));
    case TValueKind::Float:
        return CompareFloat(a.toDouble(), b.toDouble());
    case TValueKind::Bcd:
        return a.value<TBcd>().Compare(b.value<TBcd>());
    case TValueKind::Date:
        return cmp(a.toDate(), b.toDate());
    case TValueKind::Time:
        return cmp(a.toTime(), b.toTime());
    case TValueKind::DateTime:
        return cmp(a.toDateTime(), b.toDateTime());
    case TValueKind::Bytes: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        return cmp(x, y);
    }
    case TValueKind::None:
        break;
    }
    return 0;
}

namespace
{

bool IsNumeric(TValueKind k)
{
    return k == TValueKind::Int32 || k == TValueKind::Int64 || k == TValueKind::Float ||
           k == TValueKind::Bcd || k == TValueKind::Boolean;
}

bool IsTemporal(TValueKind k)
{
    return k == TValueKind::Date || k == TValueKind::Time || k == TValueKind::DateTime;
}

// A number from text: the process separator, or a plain point as literals
// in filter texts are written.
bool LooseNumber(const QString &text, QVariant *out)
{
    double d = 0;
    if (ValueConv::TryStrToFloat(text, &d)) {
        *out = d;
        return true;
    }
    bool ok = false;
    const TBcd b = TBcd::FromString(text, &ok);
    if (ok) {
        *out = QVariant::fromValue(b);
        return true;
    }
    return false;
}

} // namespace

int ValueConv::CompareLoose(const QVariant &a, const QVariant &b, bool caseInsensitive,
                            bool *comparable)
{
    *comparable = true;
    const TValueKind ka = KindOfVariant(a);
    const TValueKind kb = KindOfVariant(b);
    if (ka == TValueKind::None || kb == TValueKind::None) {
        *comparable = false;
        return 0;
    }
    if (ka == kb && ka != TValueKind::Boolean)
        return Compare(ToKind(a, ka), ToKind(b, kb), ka, caseInsensitive);
    if (IsNumeric(ka) && IsNumeric(kb)) {
        if (ka == TValueKind::Float || kb == TValueKind::Float)
            return Compare(DoubleFrom(a), DoubleFrom(b), TValueKind::Float);
        if (ka == TValueKind::Bcd || kb == TValueKind::Bcd)
            return BcdFrom(a).Compare(BcdFrom(b));
        return Compare(Int64From(a), Int64From(b), TValueKind::Int64);
    }
    if (IsTemporal(ka) || IsTemporal(kb)) {
        const TValueKind other = IsTemporal(ka) ? kb : ka;
        if (!IsTemporal(other) && other != TValueKind::Text) {
            *comparable = false;
            return 0;
        }
        if (ka == TValueKind::Time || kb == TValueKind::Time) {
            QTime x, y;
            try {
                x = TimeFrom(a);
                y = TimeFrom(b);
            } catch (const EDatabaseError &) {
                *comparable = false;
                return 0;
            }
            return Compare(x, y, TValueKind::Time);
        }
        const QDateTime x = ka == TValueKind::Text ? StrToDateTime(a.toString()) : DateTimeFrom(a);
        const QDateTime y = kb == TValueKind::Text ? StrToDateTime(b.toString()) : DateTimeFrom(b);
        if (!x.isValid() || !y.isValid()) {
            *comparable = false;
            return 0;
        }
        return Compare(x, y, TValueKind::DateTime);
    }
    if ((ka == TValueKind::Text && IsNumeric(kb)) || (kb == TValueKind::Text && IsNumeric(ka))) {
        const bool textFirst = ka == TValueKind::Text;
        QVariant n;
        if (LooseNumber((textFirst ? a : b).toString(), &n)) {
            return textFirst ? CompareLoose(n, b, caseInsensitive, comparable)
                             : CompareLoose(a, n, caseInsensitive, comparable);
        }
        // Not a number: compare the texts.
        return Compare(ToText(a), ToText(b), TValueKind::Text, caseInsensitive);
    }
    if (ka == TValueKind::Boolean && kb == TValueKind::Boolean)
        return Compare(a.toBool(), b.toBool(), TValueKind::Boolean);
    return Compare(ToText(a), ToText(b), TValueKind::Text, caseInsensitive);
}
