#include "OracleNumberFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{

// The double rounded to 15 significant decimal digits: what the value "means"
// when it came from decimal input.
double normalized(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    return QString::number(x, 'g', 15).toDouble();
}

double scaled(double v, int places, bool roundHalfUp)
{
    if (!std::isfinite(v) || places > 15)
        return v;
    const double f = std::pow(10.0, std::abs(places));
    const double x = normalized(places >= 0 ? v * f : v / f);
    const double r = roundHalfUp ? std::round(x) : std::trunc(x);
    const double back = places >= 0 ? r / f : r * f;
    return back == 0 ? 0.0 : back; // no negative zero
}

} // namespace

double OracleNumberFormat::round(double v, int places)
{
    return scaled(v, places, true);
}

double OracleNumberFormat::trunc(double v, int places)
{
    return scaled(v, places, false);
}

QString OracleNumberFormat::toText(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    if (v == 0)
        return QStringLiteral("0");
    const double a = std::abs(v);
    const int magnitude = int(std::floor(std::log10(a)));
    const int decimals = std::clamp(14 - magnitude, 0, 40);
    QString s = QString::number(normalized(v), 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

namespace
{

struct NumberModel {
    bool fill = false;
    bool dollar = false;
    bool leadingSign = false;
    bool trailingSign = false;
    bool trailingMinus = false;
    QString integerPart; // '9', '0' and ','
    bool hasPoint = false;
    QString decimalPart; // '9' and '0'
    int width = 0;       // characters the model itself shows
};

std::optional<NumberModel> compileNumberModel(const QString &model)
{
    NumberModel m;
    QString rest = model.trimmed().toUpper();
    if (rest.startsWith(QStringLiteral("FM"))) {
        m.fill = true;
        rest.remove(0, 2);
    }
    if (rest.startsWith(u'S')) {
        m.leadingSign = true;
        rest.remove(0, 1);
    } else if (rest.endsWith(QStringLiteral("MI"))) {
        m.trailingMinus = true;
        rest.chop(2);
    } else if (rest.endsWith(u'S')) {
        m.trailingSign = true;
        rest.chop(1);
    }
    if (rest.startsWith(u'$')) {
        m.dollar = true;
        rest.remove(0, 1);
    }
    bool digits = false;
    for (QChar c : rest) {
        if (c == u'9' || c == u'0') {
            (m.hasPoint ? m.decimalPart : m.integerPart) += c;
            digits = true;
        } else if ((c == u',' || c == u'G') && !m.hasPoint) {
            m.integerPart += u',';
        } else if ((c == u'.' || c == u'D') && !m.hasPoint) {
            m.hasPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    m.width = int(m.integerPart.size() + m.decimalPart.size()) + (m.hasPoint ? 1 : 0) +
              (m.dollar ? 1 : 0) + (m.leadingSign || m.trailingSign ? 1 : 0) +
              (m.trailingMinus ? 1 : 0);
    return m;
}

} // namespace

bool OracleNumberFormat::isNumberModel(const QString &model)
{
    return compileNumberModel(model).has_value();
}

std::optional<QString> OracleNumberFormat::format(double v, const QString &model, QString *error)
{
    const auto m = compileNumberModel(model);
    if (!m) {
        *error = QStringLiteral("formato numérico inválido: '%1'").arg(model);
        return std::nullopt;
    }
    const int decimals = int(m->decimalPart.size());
    const double r = round(v, decimals);
    const bool negative = r < 0;
    const QString fixed = QString::number(std::abs(r), 'f', decimals);
    QString intDigits = fixed.section(u'.', 0, 0);
    const QString fracDigits = decimals > 0 ? fixed.section(u'.', 1, 1) : QString();
    if (intDigits == u"0")
        intDigits.clear();

    const int positions = int(m->integerPart.count(u'9') + m->integerPart.count(u'0'));
    if (intDigits.size() > positions) {
        // One more than the model's width: the sign position.
        return QString(m->width + 1, u'#');
    }
    if (intDigits.isEmpty() && decimals == 0)
        intDigits = QStringLiteral("0"); // zero shows one digit

    const int start = positions - int(intDigits.size()); // first significant position
    int zeroFrom = start;
    {
        int k = 0;
        for (QChar c : m->integerPart) {
            if (c == u',')
                continue;
            if (c == u'0') {
                zeroFrom = std::min(zeroFrom, k);
                break;
            }
            ++k;
        }
    }
    QString body;
    int k = 0;
    bool shown = false;
    for (QChar c : m->integerPart) {
        if (c == u',') {
            body += shown ? u',' : u' ';
            continue;
        }
        if (k >= start) {
            body += intDigits.at(k - start);
            shown = true;
        } else if (k >= zeroFrom) {
            body += u'0';
            shown = true;
        } else {
            body += u' ';
        }
        ++k;
    }
    if (m->hasPoint) {
        QString frac = fracDigits;
        if (m->fill) {
            // Fill mode drops the trailing zeros that stand on 9 positions.
            int i = int(frac.size()) - 1;
            while (i >= 0 && frac.at(i) == u'0' && m->decimalPart.at(i) == u'9')
                --i;
            frac.truncate(i + 1);
        }
        body += u'.' + frac;
    }

    int visible = 0;
    while (visible < body.size() && body.at(visible) == u' ')
        ++visible;
    QString out = body.left(visible);
    if (!m->leadingSign && !m->trailingSign && !m->trailingMinus)
        out = negative ? out + u'-' : u' ' + out;
    if (m->leadingSign)
        out += negative ? u'-' : u'+';
    if (m->dollar)
        out += u'$';
    out += body.mid(visible);
    if (m->trailingSign)
        out += negative ? u'-' : u'+';
    if (m->trailingMinus)
        out += negative ? u'-' : u' ';
    if (m->fill)
        out = out.trimmed();
    return out;
}

std::optional<double> OracleNumberFormat::parse(const QString &text, const QString &model,
                                                bool *integral, QString *error)
{
    QString s = text.trimmed();
    if (!model.isEmpty()) {
        const auto m = compileNumberModel(model);
        if (!m) {
            *error = QStringLiteral("formato numérico inválido: '%1'").arg(model);
            return std::nullopt;
        }
        if (m->integerPart.contains(u','))
            s.remove(u',');
        if (m->dollar)
            s.remove(u'$');
        if ((m->trailingMinus || m->trailingSign) && (s.endsWith(u'-') || s.endsWith(u'+')))
            s = s.right(1) + s.left(s.size() - 1);
        s = s.trimmed();
    }
    static const QRegularExpression re(
        QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    if (!re.match(s).hasMatch()) {
        *error = QStringLiteral("número inválido: '%1'").arg(text);
        return std::nullopt;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok) {
        *error = QStringLiteral("número inválido: '%1'").arg(text);
        return std::nullopt;
    }
    *integral = !s.contains(u'.') && !s.contains(u'e', Qt::CaseInsensitive) && std::abs(v) < 9.2e18;
    return v;
}
