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

QByteArray Deflate(const QByteArray &plain)
{
    uLongf bound = compressBound(uLong(plain.size()));
    QByteArray out(SizePrefix + qsizetype(bound), Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(plain.size()), out.data());
    // The fastest level: the payloads are data packets on a local network,
    // where time spent compressing is time the user waits.
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data() + SizePrefix), &bound,
                             reinterpret_cast<const Bytef *>(plain.constData()),
                             uLong(plain.size()), Z_BEST_SPEED);
    if (rc != Z_OK)
        throw EWireError(TWireErrorKind::Usage,
                         QStringLiteral("Falha ao comprimir o pacote (zlib %1).").arg(rc));
    out.truncate(SizePrefix + qsizetype(bound));
    return out;
}

QByteArray Inflate(const QByteArray &packed, qint64 maxSize)
{
    if (packed.size() < SizePrefix)
        BadFrame(QStringLiteral("Quadro comprimido sem o tamanho original."));
    const quint32 size = qFromBigEndian<quint32>(packed.constData());
    if (qint64(size) > maxSize)
        BadFrame(QStringLiteral("Quadro recusado: tamanho descomprimido de %1 bytes excede o "
                                "limite de %2 bytes.")
                     .arg(size)
                     .arg(maxSize));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        BadFrame(QStringLiteral("Falha ao iniciar a descompressão."));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + SizePrefix));
    zs.avail_in = uInt(packed.size() - SizePrefix);
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(size);
    const int rc = inflate(&zs, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && zs.avail_out == 0 && zs.avail_in == 0;
    inflateEnd(&zs);
    if (!whole)
        BadFrame(QStringLiteral("Quadro comprimido inválido: os dados não descomprimem para o "
                                "tamanho anunciado."));
    return out;
}

} // namespace

TWireFrameFilter::TWireFrameFilter(const TWireFilterSettings &settings, qint64 maxFrameSize)
    : m_settings(settings), m_key(settings.CipherKey.toUtf8()), m_maxFrameSize(maxFrameSize)
{
    if (m_settings.Cipher)
        TPC1Cipher check(m_key); // refuses a key that is too long, here rather than per frame
}

TWireFrame TWireFrameFilter::Pack(const QByteArray &payload) const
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
        frame.Flags |= wffCompressed;
        if (frame.Payload.size() > m_maxFrameSize)
            throw EWireError(TWireErrorKind::Usage,
                             QStringLiteral("Mensagem comprimida excede o limite de %1 bytes do "
                                            "canal.")
                                 .arg(m_maxFrameSize));
    } else {
        frame.Payload = payload;
    }
    if (m_settings.Cipher) {
        TPC1Cipher(m_key).Encipher(frame.Payload);
        frame.Flags |= wffEnciphered;
    }
    return frame;
}

QByteArray TWireFrameFilter::Unpack(const TWireFrame &frame) const
{
    const bool enciphered = frame.Flags & wffEnciphered;
    if (m_settings.Cipher && !enciphered)
        BadFrame(QStringLiteral("Quadro recusado: a conexão exige cifra PC1 e o quadro veio sem "
                                "cifra."));
    if (!m_settings.Cipher && enciphered)
        BadFrame(QStringLiteral("Quadro recusado: o quadro veio cifrado e a conexão não tem chave "
                                "PC1."));
    QByteArray payload = frame.Payload;
    if (enciphered)
        TPC1Cipher(m_key).Decipher(payload);
    if (frame.Flags & wffCompressed)
        return Inflate(payload, m_maxFrameSize);
    return payload;
}
