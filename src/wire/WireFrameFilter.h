#pragma once

#include "WireFilterSettings.h"
#include "WireFrame.h"
#include "WireMemoryBudget.h"

#include <QByteArray>

// Applies the transport filters to one message payload and takes them off
// again. Going out: a payload above the threshold is deflated (zlib, called
// directly), then the whole payload is enciphered with PC1. Coming in, the
// other way round.
//
// Every frame is enciphered with a fresh PC1 state started from the key.
// PC1 carries its state from byte to byte; keeping one state across frames
// would make every frame depend on all the frames before it, so one frame
// lost or refused would leave the two ends out of step for good. A fresh
// state per frame keeps frames independent; the price is that equal frames
// encipher equally, which this filter never hid in the first place.
//
// Receiving is strict about the cipher: when a key is configured a frame
// that is not enciphered is refused, and an enciphered frame is refused
// when no key is. Compressed frames are accepted whatever the threshold,
// since their inflated size is checked against the frame limit.
class TWireFrameFilter
{
public:
    explicit TWireFrameFilter(const TWireFilterSettings &settings = {},
                              qint64 maxFrameSize = WireDefaultMaxFrameSize);

    const TWireFilterSettings &Settings() const { return m_settings; }
    qint64 MaxFrameSize() const { return m_maxFrameSize; }

    // Throws EWireError (Usage) when the frame would exceed the limit. A
    // payload handed over (moved in) is enciphered in place or dropped as
    // soon as it is compressed, so that a large one is never held twice.
    TWireFrame Pack(QByteArray payload) const;
    // Throws EWireError (BadFrame) on a frame that does not match the
    // filters, a corrupt compressed stream or an inflated size over the
    // limit, or (with a budget share) an inflation the budget cannot hold;
    // the share is charged for the inflated bytes as they come, on top of
    // what it held.
    QByteArray Unpack(TWireFrame frame, TWireMemoryBudget::TShare *share = nullptr) const;

private:
    TWireFilterSettings m_settings;
    QByteArray m_key;
    qint64 m_maxFrameSize;
};

// The compression state the calling thread keeps from frame to frame goes
// back to the heap; the next frame makes it again. For a thread that will
// be idle for a while.
void WireFilterReleaseThreadMemory();
