#include "PC1Cipher.h"

#include "WireError.h"

#include <cstring>

TPC1Cipher::TPC1Cipher(const QByteArray &key)
{
    if (key.size() > KeySize)
        throw EWireError(
            TWireErrorKind::Usage,
            QStringLiteral("Chave PC1 com %1 bytes; o máximo é %2.").arg(key.size()).arg(KeySize));
    quint8 bytes[KeySize] = {};
    std::memcpy(bytes, key.constData(), size_t(key.size()));
    for (int i = 0; i < 8; ++i)
        m_key[i] = quint16((bytes[2 * i] << 8) | bytes[2 * i + 1]);
}

// One round of the key schedule on the 16-bit word i. The published
// description moves the values through four 16-bit registers with two
// conditional multiplications; neither condition changes the outcome (the
// first multiplies zero, the second tests a constant), so the round reduces
// to the products below. Arithmetic is modulo 2^16, taken here in 32 bits
// and cut back when stored.
quint16 TPC1Cipher::Round(quint16 *x1a0, int i)
{
    const quint32 word = x1a0[i];
    const quint32 dx = 0x015a * word + quint32(quint16(m_x1a2 + i)) * 0x4e35 + m_si;
    const quint32 ax = word * 0x4e35 + 1;
    m_si = quint16(0x015a * word);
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
        x1a0[i] = i == 0 ? m_key[0] : quint16(x1a0[i - 1] ^ m_key[i]);
        inter ^= Round(x1a0, i);
    }
    return quint8((inter >> 8) ^ (inter & 0xff));
}

// Every key byte takes the plaintext byte in; held as big-endian words, each
// word takes it in both halves.
void TPC1Cipher::MixIntoKey(quint8 plain)
{
    const quint16 both = quint16(plain * 0x0101);
    for (quint16 &k : m_key)
        k ^= both;
}

void TPC1Cipher::Encipher(char *data, qsizetype size)
{
    for (qsizetype n = 0; n < size; ++n) {
        const quint8 mask = NextMask();
        const quint8 plain = quint8(data[n]);
        MixIntoKey(plain);
        data[n] = char(plain ^ mask);
    }
}

void TPC1Cipher::Decipher(char *data, qsizetype size)
{
    for (qsizetype n = 0; n < size; ++n) {
        const quint8 mask = NextMask();
        const quint8 plain = quint8(quint8(data[n]) ^ mask);
        MixIntoKey(plain);
        data[n] = char(plain);
    }
}
