#include "FormatFloat.h"

#include "EConvertError.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace
{

// The sections of a format, split at ";" outside quoted text.
QStringList Sections(const QString &format)
{
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

struct Layout {
    int intPlaces = 0;  // digit placeholders before the decimal point
    int firstZero = -1; // index of the first "0" among them, -1 for none
    int decPlaces = 0;  // digit placeholders after it
    int lastZero = -1;  // index of the last "0" among those, -1 for none
    bool thousands = false;
};

Layout Scan(const QString &section)
{
    Layout l;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (c == u'0')
                    l.lastZero = l.decPlaces;
                ++l.decPlaces;
            } else {
                if (c == u'0' && l.firstZero < 0)
                    l.firstZero = l.intPlaces;
                ++l.intPlaces;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            l.thousands = true;
        }
    }
    return l;
}

// The decimal digits of a magnitude rounded half away from zero to
// `decimals` places, judged on its 15 significant digits. intDigits has no
// leading zero ("" for a value below one); fracDigits has exactly
// `decimals` characters.
void Digits(double magnitude, int decimals, QString &intDigits, QString &fracDigits)
{
    intDigits.clear();
    fracDigits.clear();
    if (magnitude != 0.0) {
        // "d.dddddddddddddde+XX": fifteen significant digits and where the
        // point goes.
        const QString e = QString::number(magnitude, 'e', 14);
        const qsizetype ePos = e.indexOf(u'e');
        const QString digits = e.left(ePos).remove(u'.');
        const int point = e.mid(ePos + 1).toInt() + 1; // integer digits
        if (point <= 0) {
            fracDigits = QString(-point, u'0') + digits;
        } else if (point >= digits.size()) {
            intDigits = digits + QString(point - digits.size(), u'0');
        } else {
            intDigits = digits.left(point);
            fracDigits = digits.mid(point);
        }
    }
    bool roundUp = false;
    if (fracDigits.size() > decimals) {
        roundUp = fracDigits[decimals] >= u'5';
        fracDigits.truncate(decimals);
    }
    fracDigits = fracDigits.leftJustified(decimals, u'0');
    if (roundUp) {
        QString all = intDigits + fracDigits;
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == u'9') {
                all[i] = u'0';
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(u'1');
        intDigits = all.left(all.size() - decimals);
        fracDigits = all.right(decimals);
    }
    while (intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
}

bool AllZero(const QString &a, const QString &b)
{
    for (const QChar c : a + b) {
        if (c != u'0')
            return false;
    }
    return true;
}

QString Apply(const QString &section, const Layout &l, QString intDigits, const QString &fracDigits,
              const TFormatSettings &fs)
{
    const int minInt = l.firstZero >= 0 ? l.intPlaces - l.firstZero : 0;
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), u'0') + intDigits;
    const int len = int(intDigits.size());
    int kept = l.decPlaces;
    while (kept > l.lastZero + 1 && fracDigits[kept - 1] == u'0')
        --kept;

    QString out;
    int next = 0; // next integer digit to write
    auto writeIntDigitsUpTo = [&](int end) {
        for (; next < end; ++next) {
            out += intDigits[next];
            const int left = len - next - 1;
            if (l.thousands && left > 0 && left % 3 == 0)
                out += fs.ThousandSeparator;
        }
    };
    int intSeen = 0;
    int decSeen = 0;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (decSeen < kept)
                    out += fracDigits[decSeen];
                ++decSeen;
            } else {
                // The first placeholder also takes the digits the format
                // has no room for; each one takes the digit of its place.
                ++intSeen;
                writeIntDigitsUpTo(std::max(0, len - (l.intPlaces - intSeen)));
            }
        } else if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                writeIntDigitsUpTo(len);
                if (kept > 0)
                    out += fs.DecimalSeparator;
            }
        } else if (c == u',') {
            // grouping only; nothing is written here
        } else {
            out += c;
        }
    }
    if (!afterPoint && intSeen > 0)
        writeIntDigitsUpTo(len);
    return out;
}

} // namespace

QString FormatFloat(const QString &format, double value, const TFormatSettings &fs)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value, fs);
    const QStringList sections = Sections(format);
    int chosen = 0;
    bool minus = false;
    if (value < 0) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            chosen = 1;
        else
            minus = true;
    }
    Layout l = Scan(sections[chosen]);
    QString intDigits, fracDigits;
    Digits(std::fabs(value), l.decPlaces, intDigits, fracDigits);
    if (AllZero(intDigits, fracDigits)) {
        minus = false;
        chosen = sections.size() >= 3 && !sections[2].isEmpty() ? 2 : 0;
        l = Scan(sections[chosen]);
        intDigits.clear();
        fracDigits = QString(l.decPlaces, u'0');
    }
    const QString text = Apply(sections[chosen], l, intDigits, fracDigits, fs);
    return minus ? QStringLiteral("-") + text : text;
}

bool TryStrToFloat(const QString &text, double *out, const TFormatSettings &fs)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (fs.DecimalSeparator != u'.') {
        if (t.contains(u'.'))
            return false;
        t.replace(fs.DecimalSeparator, u'.');
    }
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && out)
        *out = v;
    return ok;
}

double StrToFloat(const QString &text, const TFormatSettings &fs)
{
    double v = 0;
    if (!TryStrToFloat(text, &v, fs))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    return v;
}

QString FloatToStr(double value, const TFormatSettings &fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(u'-');
        if (neg || exp.startsWith(u'+'))
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        s = s.left(e) + u'E' + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(u'.', fs.DecimalSeparator);
    return s;
}
