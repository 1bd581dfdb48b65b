#include "TBcd.h"

#include "EDatabaseError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{

using i128 = __int128;

// 10^n for n in 0..38; 10^38 < 2^127, so every entry fits.
i128 Pow10(int n)
{
    static const auto table = [] {
        std::array<i128, TBcd::MaxDigits + 1> t{};
        t[0] = 1;
        for (int i = 1; i <= TBcd::MaxDigits; ++i)
            t[i] = t[i - 1] * 10;
        return t;
    }();
    return table[n];
}

const i128 kLimit = Pow10(TBcd::MaxDigits); // |mantissa| < kLimit

[[noreturn]] void Overflow()
{
    throw EDatabaseError(QStringLiteral("Estouro de capacidade do número decimal (BCD)"));
}

i128 Abs(i128 v)
{
    return v < 0 ? -v : v;
}

void CheckRange(i128 m)
{
    if (Abs(m) >= kLimit)
        Overflow();
}

// m * 10^n, raising when the result leaves the 38-digit range.
i128 ScaleUp(i128 m, int n)
{
    if (n == 0)
        return m;
    if (n > TBcd::MaxDigits || Abs(m) >= kLimit / Pow10(n))
        Overflow();
    return m * Pow10(n);
}

} // namespace

TBcd TBcd::FromMantissa(__int128 mantissa, int scale)
{
    if (scale < 0 || scale > MaxDigits)
        Overflow();
    CheckRange(mantissa);
    TBcd b;
    b.SetMantissa(mantissa);
    b.m_scale = scale;
    return b;
}

bool TBcd::FitsInt64() const
{
    return Mant() >= std::numeric_limits<qint64>::min() &&
           Mant() <= std::numeric_limits<qint64>::max();
}

TBcd TBcd::FromString(QStringView text, bool *ok, QChar decimalSeparator)
{
    if (ok)
        *ok = false;
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return TBcd();
    bool negative = false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    i128 m = 0;
    int scale = 0;
    int digits = 0;
    bool seenSep = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (m == 0 && c == u'0' && !seenSep) {
                continue; // leading zeros do not count against the digits
            }
            if (++digits > MaxDigits)
                return TBcd();
            m = m * 10 + (c.unicode() - u'0');
            if (seenSep)
                ++scale;
        } else if (!seenSep && (c == u'.' || c == decimalSeparator)) {
            seenSep = true;
        } else {
            return TBcd();
        }
    }
    if (!anyDigit)
        return TBcd();
    if (ok)
        *ok = true;
    TBcd b;
    b.SetMantissa(negative ? -m : m);
    b.m_scale = scale;
    return b;
}

TBcd TBcd::FromDouble(double value)
{
    if (!std::isfinite(value))
        Overflow();
    // 15 significant digits: what a float shows, so 0.1 becomes exactly 0.1.
    const QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        // Large or tiny magnitudes: go through a fixed rendering instead.
        const int exp = int(std::floor(std::log10(std::fabs(value))));
        const int places = std::clamp(14 - exp, 0, MaxDigits);
        return FromDouble(value, places).Normalized();
    }
    bool ok = false;
    TBcd b = FromString(s, &ok);
    if (!ok)
        Overflow();
    return b;
}

TBcd TBcd::FromDouble(double value, int scale)
{
    if (!std::isfinite(value) || scale < 0 || scale > MaxDigits)
        Overflow();
    // printf-style rounding of the binary value at `scale` places.
    const QString s = QString::number(value, 'f', scale);
    bool ok = false;
    TBcd b = FromString(s, &ok);
    if (!ok)
        Overflow();
    return b;
}

QString TBcd::ToString(QChar decimalSeparator, bool trimZeros) const
{
    i128 a = Abs(Mant());
    char buf[64];
    int n = 0;
    do {
        buf[n++] = char('0' + int(a % 10));
        a /= 10;
    } while (a != 0);
    while (n <= m_scale)
        buf[n++] = '0';
    QString out;
    out.reserve(n + 2);
    if (Mant() < 0)
        out += u'-';
    for (int i = n - 1; i >= m_scale; --i)
        out += QChar::fromLatin1(buf[i]);
    if (m_scale > 0) {
        int last = 0; // lowest fraction digit kept
        if (trimZeros) {
            while (last < m_scale && buf[last] == '0')
                ++last;
        }
        if (last < m_scale) {
            out += decimalSeparator;
            for (int i = m_scale - 1; i >= last; --i)
                out += QChar::fromLatin1(buf[i]);
        }
    }
    return out;
}

double TBcd::ToDouble() const
{
    // Exact operands give a correctly rounded quotient.
    if (Abs(Mant()) < (i128(1) << 53) && m_scale <= 22)
        return double(Mant()) / double(Pow10(m_scale));
    return ToString().toDouble();
}

qint64 TBcd::ToInt64() const
{
    const i128 v = Mant() / Pow10(m_scale);
    if (v < std::numeric_limits<qint64>::min() || v > std::numeric_limits<qint64>::max())
        Overflow();
    return qint64(v);
}

TBcd TBcd::Round(int scale) const
{
    if (scale < 0 || scale > MaxDigits)
        Overflow();
    if (scale >= m_scale)
        return FromMantissa(ScaleUp(Mant(), scale - m_scale), scale);
    const i128 div = Pow10(m_scale - scale);
    i128 q = Mant() / div;
    const i128 r = Abs(Mant() % div);
    if (r * 2 >= div)
        q += Mant() < 0 ? -1 : 1;
    return FromMantissa(q, scale);
}

TBcd TBcd::Normalized() const
{
    TBcd b = *this;
    __int128 m = b.Mant();
    while (b.m_scale > 0 && m % 10 == 0) {
        m /= 10;
        --b.m_scale;
    }
    b.SetMantissa(m);
    return b;
}

TBcd TBcd::operator-() const
{
    TBcd b = *this;
    b.SetMantissa(-Mant());
    return b;
}

TBcd TBcd::operator+(const TBcd &o) const
{
    const int s = std::max(m_scale, o.m_scale);
    const i128 a = ScaleUp(Mant(), s - m_scale);
    const i128 b = ScaleUp(o.Mant(), s - o.m_scale);
    return FromMantissa(a + b, s); // |a|,|b| < 10^38, so the sum cannot wrap
}

TBcd TBcd::operator-(const TBcd &o) const
{
    return *this + (-o);
}

TBcd TBcd::operator*(const TBcd &o) const
{
    TBcd a = Normalized();
    TBcd b = o.Normalized();
    if (a.IsZero() || b.IsZero())
        return TBcd();
    if (Abs(a.Mant()) >= kLimit / Abs(b.Mant()))
        Overflow();
    const int s = a.m_scale + b.m_scale;
    const i128 m = a.Mant() * b.Mant();
    if (s > MaxDigits)
        return FromMantissa(m / Pow10(s - MaxDigits), MaxDigits).Round(MaxDigits);
    return FromMantissa(m, s);
}

int TBcd::Compare(const TBcd &o) const
{
    const int sa = Mant() < 0 ? -1 : (Mant() > 0 ? 1 : 0);
    const int sb = o.Mant() < 0 ? -1 : (o.Mant() > 0 ? 1 : 0);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    // Same sign: compare integer parts, then fractions brought to scale 38
    // (a fraction is below 10^scale, so it fits after scaling).
    const i128 ia = Mant() / Pow10(m_scale);
    const i128 ib = o.Mant() / Pow10(o.m_scale);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    const i128 fa = (Mant() % Pow10(m_scale)) * Pow10(MaxDigits - m_scale);
    const i128 fb = (o.Mant() % Pow10(o.m_scale)) * Pow10(MaxDigits - o.m_scale);
    if (fa != fb)
        return fa < fb ? -1 : 1;
    return 0;
}
