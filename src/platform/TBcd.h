#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

// An exact decimal number for BCD and FMTBcd fields: a signed integer of up
// to 38 digits (the mantissa) and a count of decimal places (the scale,
// 0..38). Values are held exactly as given; nothing is rounded unless Round
// is called. Arithmetic that would need more than 38 digits raises
// EDatabaseError. Two values compare by their number, so 1.5 == 1.50.
class TBcd
{
public:
    static constexpr int MaxDigits = 38;

    TBcd() = default;
    explicit TBcd(qint64 value) : m_lo(quint64(value)), m_hi(value < 0 ? -1 : 0) {}

    // Parses "-123.45" (blanks around are allowed, no thousands separators,
    // no exponent); the separator is '.' or the given one. Invalid text gives
    // ok == false and zero.
    static TBcd FromString(QStringView text, bool *ok = nullptr, QChar decimalSeparator = u'.');
    // The double as written with 15 significant digits (what the user sees
    // of a float), or rounded half away from zero to `scale` places.
    static TBcd FromDouble(double value);
    static TBcd FromDouble(double value, int scale);
    static TBcd FromMantissa(__int128 mantissa, int scale);

    __int128 Mantissa() const { return Mant(); }
    int Scale() const { return m_scale; }
    bool IsZero() const { return m_lo == 0 && m_hi == 0; }
    bool IsNegative() const { return m_hi < 0; }
    // True when the mantissa fits in 64 bits (the compact wire form).
    bool FitsInt64() const;

    // Digits with the scale's decimal places ("1.50"); trimZeros drops
    // trailing zeros of the fraction and a separator left alone ("1.5", "2").
    QString ToString(QChar decimalSeparator = u'.', bool trimZeros = false) const;
    double ToDouble() const;
    // Integer part, truncated towards zero; raises when it does not fit.
    qint64 ToInt64() const;

    // Rounded half away from zero to `scale` places (a larger scale pads).
    TBcd Round(int scale) const;
    // Same number with the smallest scale.
    TBcd Normalized() const;

    TBcd operator-() const;
    TBcd operator+(const TBcd &o) const;
    TBcd operator-(const TBcd &o) const;
    TBcd operator*(const TBcd &o) const;

    int Compare(const TBcd &o) const;
    friend bool operator==(const TBcd &a, const TBcd &b) { return a.Compare(b) == 0; }
    friend bool operator!=(const TBcd &a, const TBcd &b) { return a.Compare(b) != 0; }
    friend bool operator<(const TBcd &a, const TBcd &b) { return a.Compare(b) < 0; }
    friend bool operator>(const TBcd &a, const TBcd &b) { return a.Compare(b) > 0; }
    friend bool operator<=(const TBcd &a, const TBcd &b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const TBcd &a, const TBcd &b) { return a.Compare(b) >= 0; }

private:
    // The 128-bit mantissa kept as two 64-bit words so that the type has the
    // alignment of a pointer and a QVariant holds it without allocating.
    __int128 Mant() const { return (__int128(m_hi) << 64) | __int128(m_lo); }
    void SetMantissa(__int128 m)
    {
        m_lo = quint64(static_cast<unsigned __int128>(m));
        m_hi = qint64(m >> 64);
    }

    quint64 m_lo = 0;
    qint64 m_hi = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(TBcd)
