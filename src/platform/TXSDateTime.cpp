#include "TXSDateTime.h"

QString TXSDateTime::NativeToXS() const
{
    if (!m_valor.isValid())
        return QString();
    // A local time carries the offset it has at that moment, so that the
    // text names one instant wherever it is read.
    const QDateTime comOffset = m_valor.timeSpec() == Qt::LocalTime
                                    ? m_valor.toOffsetFromUtc(m_valor.offsetFromUtc())
                                    : m_valor;
    return comOffset.toString(Qt::ISODateWithMs);
}
