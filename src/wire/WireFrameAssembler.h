#pragma once

#include "WireFrame.h"
#include "WireMemoryBudget.h"

#include <QByteArray>
#include <QString>

// Collects bytes as they arrive from a socket and hands out whole frames.
// A header is judged as soon as its five bytes are in: a length above the
// limit or an unknown flag bit is refused at once, before any payload is
// waited for or stored, so a hostile length never turns into an allocation.
// Once a header has been refused the assembler stays broken: the stream has
// lost its framing and the connection must be dropped.
//
// With a budget share, the share always covers what the buffer holds or is
// about to hold for the frame being assembled, plus the frame last handed
// out until Release(); a step the budget cannot cover is refused like a bad
// header.
class TWireFrameAssembler
{
public:
    explicit TWireFrameAssembler(qint64 maxFrameSize = WireDefaultMaxFrameSize);

    // Applies to the headers judged from now on.
    void SetMaxFrameSize(qint64 maxFrameSize) { m_maxFrameSize = maxFrameSize; }
    void SetBudgetShare(TWireMemoryBudget::TShare *share) { m_share = share; }
    // The frame last handed out is no longer held by its reader.
    void Release();

    void Append(const QByteArray &bytes);
    // For a reader that writes into the buffer itself: Space() makes room
    // after what is held for the rest of the frame being assembled and
    // `more` bytes beyond it, and answers where and how much; Filled(), which
    // must follow before anything else, keeps the first `got` of them and
    // charges them like Append.
    char *Space(qsizetype more, qsizetype *room);
    void Filled(qsizetype got);
    // Takes the next whole frame out of the buffer; false when it is not
    // complete yet. Throws EWireError (BadFrame) on a refused header or when
    // the budget cannot hold the frame.
    bool Next(TWireFrame &frame);

    qint64 MaxFrameSize() const { return m_maxFrameSize; }
    // Bytes held that belong to frames not yet taken.
    qsizetype Buffered() const { return m_buffer.size() - m_pos; }
    // Header and payload of the frame being assembled, once its header is
    // in; 0 before.
    qint64 Expected() const { return m_expected; }
    bool Broken() const { return !m_error.isEmpty(); }

private:
    void Fail(const QString &text);
    void DropConsumed();
    void Charge();

    qint64 m_maxFrameSize;
    QByteArray m_buffer;
    qsizetype m_pos = 0;     // start of the first unconsumed byte in m_buffer
    qsizetype m_spaceAt = 0; // where the room Space() made starts
    // Header and payload of the frame being assembled (0 before its header
    // is in), counted from m_pos.
    qint64 m_expected = 0;
    qint64 m_handedOut = 0; // the frame last handed out, until Release()
    TWireMemoryBudget::TShare *m_share = nullptr;
    QString m_error;
};
