#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

// A compressed payload as the wire carries it (the announced inflated size,
// then the zlib stream) of `inflated` zero bytes that announces `announced`
// bytes. Deflated a piece at a time, so that making a bomb never holds what
// it inflates to.
inline QByteArray ZeroBomb(qint64 inflated, quint32 announced)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(announced, out.data());
    z_stream zs{};
    deflateInit(&zs, 9);
    const QByteArray zeros(1 << 20, '\0');
    char chunk[1 << 16];
    for (qint64 left = inflated;;) {
        const qint64 n = qMin<qint64>(left, zeros.size());
        left -= n;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        zs.avail_in = uInt(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(chunk);
            zs.avail_out = sizeof chunk;
            rc = deflate(&zs, flush);
            out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
        } while (zs.avail_out == 0);
        if (left == 0 && rc == Z_STREAM_END)
            break;
    }
    deflateEnd(&zs);
    return out;
}
