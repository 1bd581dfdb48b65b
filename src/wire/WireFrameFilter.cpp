#include "WireFrameFilter.h"

#include "PC1Cipher.h"
#include "WireError.h"

#include <QtEndian>

#include <zlib.h>

namespace
{

// A compressed payload is the inflated size (4 bytes, big-endian) and the
// zlib stream. The size lets the reader refuse an oversized frame before it
// inflates anything and allocate the result once.
constexpr int SizePrefix = 4;

[[noreturn]] void BadFrame(const QString &text)
{
    throw EWireError(TWireErrorKind::BadFrame, text);
}

// A stream's state is a few hundred kilobytes for deflate and a window of
// 32 KB for inflate, allocated, cleared and freed again for every frame
// when made afresh: for the statements and small answers of a screen that
// is most of the time the filter takes. Each thread keeps one of each and
// resets it, which gives the very bytes a new stream would; an idle
// session's thread gives them back (WireFilterReleaseThreadMemory).
struct TThreadStreams {
    z_stream deflater{};
    z_stream inflater{};
    bool deflating = false;
    bool inflating = false;

    ~TThreadStreams() { Release(); }
    void Release()
    {
        if (deflating)
            deflateEnd(&deflater);
        if (inflating)
            inflateEnd(&inflater);
        deflater = z_stream{};
        inflater = z_stream{};
        deflating = inflating = false;
    }
};

TThreadStreams &Streams()
{
    thread_local TThreadStreams streams;
    return streams;
}

QByteArray Deflate(const QByteArray &plain)
{
    TThreadStreams &t = Streams();
    // The fastest level: the payloads are data packets on a local network,
    // where time spent compressing is time the user waits. The window and
    // memory are zlib's defaults.
    int rc = Z_OK;
    if (!t.deflating) {
        rc = deflateInit(&t.deflater, Z_BEST_SPEED);
        t.deflating = rc == Z_OK;
    } else {
        rc = deflateReset(&t.deflater);
    }
    const uLong bound = rc == Z_OK ? deflateBound(&t.deflater, uLong(plain.size())) : 0;
    QByteArray out(SizePrefix + qsizetype(bound), Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(plain.size()), out.data());
    if (rc == Z_OK) {
        z_stream &zs = t.deflater;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
        zs.avail_in = uInt(plain.size());
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + SizePrefix);
        zs.avail_out = uInt(bound);
        rc = deflate(&zs, Z_FINISH);
        rc = rc == Z_STREAM_END ? Z_OK : (rc == Z_OK ? Z_BUF_ERROR : rc);
        out.truncate(SizePrefix + qsizetype(zs.total_out));
        // The room left over from the bound goes back to the allocator
        // (shrunk in place), so that a frame holds no more than its bytes
        // while it waits for its reader.
        if (out.capacity() - out.size() > 64 * 1024)
            out.squeeze();
    }
    if (rc != Z_OK) {
        t.Release();
        throw EWireError(TWireErrorKind::Usage,
                         QStringLiteral("Falha ao comprimir o pacote (zlib %1).").arg(rc));
    }
    return out;
}

// Inflates into a buffer that grows as the output comes, never past the
// announced size (itself within the frame limit), so that a stream that
// inflates to more than it announced is refused as soon as it does, and a
// small frame that announces a large size costs only what it really
// inflates to. With a budget share, every growth is charged first.
QByteArray Inflate(const QByteArray &packed, qint64 maxSize, TWireMemoryBudget::TShare *share)
{
    if (packed.size() < SizePrefix)
        BadFrame(QStringLiteral("Quadro comprimido sem o tamanho original."));
    const quint32 size = qFromBigEndian<quint32>(packed.constData());
    if (qint64(size) > maxSize)
        BadFrame(QStringLiteral("Quadro recusado: tamanho descomprimido de %1 bytes excede o "
                                "limite de %2 bytes.")
                     .arg(size)
                     .arg(maxSize));
    const qint64 base = share ? share->Size() : 0;
    const auto grow = [&](QByteArray &out, qsizetype to) {
        if (share && !share->Resize(base + to))
            BadFrame(QStringLiteral("Quadro recusado: a memória reservada aos quadros em trânsito "
                                    "(%1 bytes para todas as conexões) não comporta a "
                                    "descompressão.")
                         .arg(share->Limit()));
        out.resize(to);
    };
    constexpr qsizetype FirstChunk = 64 * 1024;
    QByteArray out;
    grow(out, qMin<qsizetype>(qsizetype(size), FirstChunk));
    TThreadStreams &t = Streams();
    if (!t.inflating)
        t.inflating = inflateInit(&t.inflater) == Z_OK;
    else if (inflateReset(&t.inflater) != Z_OK)
        t.Release();
    if (!t.inflating)
        BadFrame(QStringLiteral("Falha ao iniciar a descompressão."));
    z_stream &zs = t.inflater;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + SizePrefix));
    zs.avail_in = uInt(packed.size() - SizePrefix);
    int rc = Z_OK;
    qsizetype produced = 0;
    try {
        for (;;) {
            zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
            zs.avail_out = uInt(out.size() - produced);
            rc = inflate(&zs, Z_NO_FLUSH);
            produced = out.size() - qsizetype(zs.avail_out);
            if (rc != Z_OK || zs.avail_out != 0 || out.size() == qsizetype(size))
                break;
            // The output is full and the stream goes on: grow, up to the
            // announced size and no further.
            grow(out, qMin<qsizetype>(qsizetype(size), out.size() * 2));
        }
    } catch (...) {
        t.Release();
        throw;
    }
    if (rc == Z_OK && zs.avail_out == 0 && zs.avail_in > 0) {
        // Exactly full: the stream must end here and not a byte later.
        Bytef probe = 0;
        zs.next_out = &probe;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (zs.avail_out == 0)
            rc = Z_BUF_ERROR;
    }
    const bool whole = rc == Z_STREAM_END && produced == qsizetype(size) && zs.avail_in == 0;
    if (!whole)
        BadFrame(QStringLiteral("Quadro comprimido inválido: os dados não descomprimem para o "
                                "tamanho anunciado."));
    return out;
}

} // namespace

void WireFilterReleaseThreadMemory()
{
    Streams().Release();
}

TWireFrameFilter::TWireFrameFilter(const TWireFilterSettings &settings, qint64 maxFrameSize)
    : m_settings(settings), m_key(settings.CipherKey.toUtf8()), m_maxFrameSize(maxFrameSize)
{
    if (m_settings.Cipher)
        TPC1Cipher check(m_key); // refuses a key that is too long, here rather than per frame
}

TWireFrame TWireFrameFilter::Pack(QByteArray payload) const
{
    if (payload.size() > m_maxFrameSize)
        throw EWireError(
            TWireErrorKind::Usage,
            QStringLiteral("Mensagem de %1 bytes excede o limite de %2 bytes do canal.")
                .arg(payload.size())
                .arg(m_maxFrameSize));
    TWireFrame frame;
    if (m_settings.Compression && payload.size() > m_settings.CompressMoreThan) {
        frame.Payload = Deflate(payload);
        payload = QByteArray();
        frame.Flags |= wffCompressed;
        if (frame.Payload.size() > m_maxFrameSize)
            throw EWireError(TWireErrorKind::Usage,
                             QStringLiteral("Mensagem comprimida excede o limite de %1 bytes do "
                                            "canal.")
                                 .arg(m_maxFrameSize));
    } else {
        frame.Payload = std::move(payload);
    }
    if (m_settings.Cipher) {
        TPC1Cipher(m_key).Encipher(frame.Payload);
        frame.Flags |= wffEnciphered;
    }
    return frame;
}

QByteArray TWireFrameFilter::Unpack(TWireFrame frame, TWireMemoryBudget::TShare *share) const
{
    const bool enciphered = frame.Flags & wffEnciphered;
    if (m_settings.Cipher && !enciphered)
        BadFrame(QStringLiteral("Quadro recusado: a conexão exige cifra PC1 e o quadro veio sem "
                                "cifra."));
    if (!m_settings.Cipher && enciphered)
        BadFrame(QStringLiteral("Quadro recusado: o quadro veio cifrado e a conexão não tem chave "
                                "PC1."));
    // Deciphered in place: a frame moved in is never copied.
    QByteArray payload = std::move(frame.Payload);
    if (enciphered)
        TPC1Cipher(m_key).Decipher(payload);
    if (frame.Flags & wffCompressed)
        return Inflate(payload, m_maxFrameSize, share);
    return payload;
}
