#pragma once

#include "WireFrame.h"

#include <QByteArray>
#include <QString>

// Collects bytes as they arrive from a socket and hands out whole frames.
// A header is judged as soon as its five bytes are in: a length above the
// limit or an unknown flag bit is refused at once, before any payload is
// waited for or stored, so a hostile length never turns into an allocation.
// Once a header has been refused the assembler stays broken: the stream has
// lost its framing and the connection must be dropped.
class TWireFrameAssembler
{
public:
    explicit TWireFrameAssembler(qint64 maxFrameSize = WireDefaultMaxFrameSize);

    void Append(const QByteArray &bytes);
    // Takes the next whole frame out of the buffer; false when it is not
    // complete yet. Throws EWireError (BadFrame) on a refused header.
    bool Next(TWireFrame &frame);

    qint64 MaxFrameSize() const { return m_maxFrameSize; }
    // Bytes held that belong to frames not yet taken.
    qsizetype Buffered() const { return m_buffer.size() - m_pos; }
    bool Broken() const { return !m_error.isEmpty(); }

private:
    void Fail(const QString &text);

    qint64 m_maxFrameSize;
    QByteArray m_buffer;
    qsizetype m_pos = 0; // start of the first unconsumed byte in m_buffer
    QString m_error;
};
