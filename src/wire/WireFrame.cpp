#include "WireFrame.h"

#include <QtEndian>

#include <cstring>

QByteArray EncodeWireFrame(const TWireFrame &frame)
{
    QByteArray out(WireFrameHeaderSize + frame.Payload.size(), Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(frame.Payload.size()), out.data());
    out[4] = char(frame.Flags);
    if (!frame.Payload.isEmpty())
        std::memcpy(out.data() + WireFrameHeaderSize, frame.Payload.constData(),
                    size_t(frame.Payload.size()));
    return out;
}
