#include "PC1Cipher.h"

#include "WireError.h"

#include <cstring>

TPC1Cipher::TPC1Cipher(const QByteArray &key)
{
    if (key.size() > KeySize)
        throw EWireError(TWireErrorKind::Usage,
                         QStringLiteral("Chave PC1 com %1 bytes; o máximo é %2.")
                             .arg(key.size())
                             .arg(KeySize));
    std::memset(m_key, 0, sizeof m_key);
    std::memcpy(m_key, key.constData(), size_t(key.size()));
}

// One round of the key schedule on the 16-bit word i. The register moves of
// the published description are kept as they are; every product is taken in
// 32 bits and cut back to 16, which is what the 16-bit registers did.
quint16 TPC1Cipher::Round(quint16 *x1a0, int i)
{
    quint32 dx = quint16(m_x1a2 + i);
    quint32 ax = x1a0[i];
    quint32 cx = 0x015a;
    const quint32 bx = 0x4e35;
    quint32 si = m_si;

    std::swap(ax, si);
    std::swap(ax, dx);
    if (ax != 0)
        ax = (ax * bx) & 0xffff;
    std::swap(ax, cx);
    if (ax != 0) {
        ax = (ax * si) & 0xffff;
        cx = (ax + cx) & 0xffff;
    }
    std::swap(ax, si);
    ax = (ax * bx) & 0xffff;
    dx = (cx + dx) & 0xffff;
    ax = (ax + 1) & 0xffff;

    m_si = quint16(si);
    m_x1a2 = quint16(dx);
    x1a0[i] = quint16(ax);
    return quint16(ax ^ dx);
}

// The keystream byte for the next position: eight rounds over the key taken
// as big-endian 16-bit words, each word chained with the previous round's
// output, the results folded to one byte.
quint8 TPC1Cipher::NextMask()
{
    quint16 x1a0[8];
    quint16 inter = 0;
    for (int i = 0; i < 8; ++i) {
        const quint16 word = quint16((m_key[2 * i] << 8) | m_key[2 * i + 1]);
        x1a0[i] = i == 0 ? word : quint16(x1a0[i - 1] ^ word);
        inter ^= Round(x1a0, i);
    }
    return quint8((inter >> 8) ^ (inter & 0xff));
}

void TPC1Cipher::Encipher(char *data, qsizetype size)
{
    for (qsizetype n = 0; n < size; ++n) {
        const quint8 mask = NextMask();
        const quint8 plain = quint8(data[n]);
        for (quint8 &k : m_key)
            k ^= plain;
        data[n] = char(plain ^ mask);
    }
}

void TPC1Cipher::Decipher(char *data, qsizetype size)
{
    for (qsizetype n = 0; n < size; ++n) {
        const quint8 mask = NextMask();
        const quint8 plain = quint8(quint8(data[n]) ^ mask);
        for (quint8 &k : m_key)
            k ^= plain;
        data[n] = char(plain);
    }
}
