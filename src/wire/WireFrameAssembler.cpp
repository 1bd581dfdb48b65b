#include "WireFrameAssembler.h"

#include "WireError.h"

#include <QtEndian>

TWireFrameAssembler::TWireFrameAssembler(qint64 maxFrameSize) : m_maxFrameSize(maxFrameSize) {}

void TWireFrameAssembler::Append(const QByteArray &bytes)
{
    if (Broken())
        return; // nothing after a refused header can be framed again
    DropConsumed();
    m_buffer.append(bytes);
    Charge();
}

void TWireFrameAssembler::DropConsumed()
{
    // Before growing, so that the buffer holds at most the frame being
    // assembled plus what came with it.
    if (m_pos > 0 && (m_pos == m_buffer.size() || m_pos >= m_buffer.size() / 2)) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

char *TWireFrameAssembler::Space(qsizetype more, qsizetype *room)
{
    if (Broken())
        throw EWireError(TWireErrorKind::BadFrame, m_error);
    DropConsumed();
    const qsizetype held = m_buffer.size();
    const qsizetype rest = qMax<qsizetype>(0, m_pos + qsizetype(m_expected) - held);
    *room = rest + more;
    m_spaceAt = held;
    m_buffer.resize(held + *room);
    return m_buffer.data() + held;
}

void TWireFrameAssembler::Filled(qsizetype got)
{
    // Shrinking keeps the bytes and the capacity.
    m_buffer.resize(m_spaceAt + qMax<qsizetype>(0, got));
    if (got > 0)
        Charge();
}

void TWireFrameAssembler::Fail(const QString &text)
{
    m_error = text;
    m_buffer.clear();
    m_pos = 0;
    m_expected = 0;
    if (m_share)
        m_share->Resize(m_handedOut);
    throw EWireError(TWireErrorKind::BadFrame, text);
}

void TWireFrameAssembler::Charge()
{
    if (!m_share)
        return;
    const qint64 holding = qMax<qint64>(m_buffer.size(), m_pos + m_expected) + m_handedOut;
    if (!m_share->Resize(holding))
        Fail(QStringLiteral("Quadro recusado: a memória reservada aos quadros em trânsito (%1 "
                            "bytes para todas as conexões) não comporta mais %2 bytes.")
                 .arg(m_share->Limit())
                 .arg(holding - m_share->Size()));
}

void TWireFrameAssembler::Release()
{
    m_handedOut = 0;
    if (m_share)
        m_share->Resize(qMax<qint64>(m_buffer.size(), m_pos + m_expected)); // only shrinks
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
    const qsizetype whole = WireFrameHeaderSize + qsizetype(length);
    if (available < whole) {
        if (m_expected != whole) {
            // The whole frame is charged as soon as its header is in, before
            // any of it is stored, and then stored in one allocation.
            if (m_pos > 0) {
                m_buffer.remove(0, m_pos);
                m_pos = 0;
            }
            m_expected = whole;
            Charge();
            m_buffer.reserve(whole);
        }
        return false;
    }
    frame.Flags = flags;
    const qsizetype end = m_pos + whole;
    const qsizetype rest = m_buffer.size() - end;
    if (rest < qsizetype(length)) {
        // Cheaper to copy what came after the frame than the frame itself:
        // the buffer becomes the payload.
        QByteArray tail = m_buffer.mid(end);
        frame.Payload = std::move(m_buffer);
        frame.Payload.truncate(end);
        frame.Payload.remove(0, m_pos + WireFrameHeaderSize);
        m_buffer = std::move(tail);
        m_pos = 0;
    } else {
        frame.Payload = m_buffer.mid(m_pos + WireFrameHeaderSize, qsizetype(length));
        m_pos = end;
        if (m_pos == m_buffer.size()) {
            m_buffer.clear();
            m_pos = 0;
        }
    }
    m_expected = 0;
    m_handedOut = frame.Payload.size();
    Charge();
    return true;
}
