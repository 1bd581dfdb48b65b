#pragma once

#include <QByteArray>
#include <QtGlobal>

// A frame on the wire: a 4-byte big-endian payload length, one flag byte and
// the payload (length bytes). The length counts the payload only, not the
// flag byte.
enum TWireFrameFlag : quint8 {
    wffCompressed = 0x01, // payload was deflated before any cipher
    wffEnciphered = 0x02  // payload went through the PC1 cipher last
};

constexpr quint8 WireKnownFrameFlags = wffCompressed | wffEnciphered;
constexpr int WireFrameHeaderSize = 5;
// Largest payload a peer may announce (and largest inflated payload). A
// setting with a generous default: every reader takes the limit as a
// parameter so that the programs can make it configurable.
constexpr qint64 WireDefaultMaxFrameSize = qint64(256) * 1024 * 1024;

struct TWireFrame {
    quint8 Flags = 0;
    QByteArray Payload;
};

// Header and payload as one block, so that a frame goes out in one write.
QByteArray EncodeWireFrame(const TWireFrame &frame);
