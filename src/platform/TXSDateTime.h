#pragma once

#include <QDateTime>
#include <QString>

// An xs:dateTime value: the moment and the offset from UTC it was given
// with, which the XML text keeps.
class TXSDateTime
{
public:
    TXSDateTime() = default;
    explicit TXSDateTime(const QDateTime &valor) : m_valor(valor) {}

    QDateTime AsDateTime() const { return m_valor; }
    void SetAsDateTime(const QDateTime &valor) { m_valor = valor; }

    // "yyyy-mm-ddThh:nn:ss.zzz" and the offset ("Z" for UTC, "-03:00");
    // empty for an invalid moment.
    QString NativeToXS() const;

private:
    QDateTime m_valor;
};
