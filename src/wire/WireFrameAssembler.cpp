#include "WireFrameAssembler.h"

#include "WireError.h"

#include <QtEndian>

TWireFrameAssembler::TWireFrameAssembler(qint64 maxFrameSize) : m_maxFrameSize(maxFrameSize) {}

void TWireFrameAssembler::Append(const QByteArray &bytes)
{
    if (Broken())
        return; // nothing after a refused header can be framed again
    // Drop what was consumed before growing, so that the buffer holds at most
    // the frame being assembled plus what came with it.
    if (m_pos > 0 && (m_pos == m_buffer.size() || m_pos >= m_buffer.size() / 2)) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

void TWireFrameAssembler::Fail(const QString &text)
{
    m_error = text;
    m_buffer.clear();
    m_pos = 0;
    throw EWireError(TWireErrorKind::BadFrame, text);
}

bool TWireFrameAssembler::Next(TWireFrame &frame)
{
    if (Broken())
        throw EWireError(TWireErrorKind::BadFrame, m_error);
    const qsizetype available = m_buffer.size() - m_pos;
    if (available < WireFrameHeaderSize)
        return false;
    const char *head = m_buffer.constData() + m_pos;
    const quint32 length = qFromBigEndian<quint32>(head);
    const quint8 flags = quint8(head[4]);
    if (qint64(length) > m_maxFrameSize)
        Fail(QStringLiteral(
                 "Quadro recusado: tamanho anunciado de %1 bytes excede o limite de %2 bytes.")
                 .arg(length)
                 .arg(m_maxFrameSize));
    if ((flags & ~WireKnownFrameFlags) != 0)
        Fail(QStringLiteral("Quadro recusado: indicadores desconhecidos (0x%1).")
                 .arg(flags, 2, 16, QLatin1Char('0')));
    if (available - WireFrameHeaderSize < qsizetype(length))
        return false;
    frame.Flags = flags;
    frame.Payload = m_buffer.mid(m_pos + WireFrameHeaderSize, qsizetype(length));
    m_pos += WireFrameHeaderSize + qsizetype(length);
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    return true;
}
