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

namespace
{

// One pass over the data with the whole cipher state in locals: writing
// through a char pointer may alias any member, so a loop over members
// would reload and store the state for every byte.
template <bool Enciphering>
void Pass(quint16 (&keyWords)[8], quint16 &siOut, quint16 &x1a2Out, char *data, qsizetype size)
{
    quint32 key[8];
    for (int i = 0; i < 8; ++i)
        key[i] = keyWords[i];
    quint32 si = siOut;
    quint32 x1a2 = x1a2Out;
    for (qsizetype n = 0; n < size; ++n) {
        // The keystream byte: eight rounds over the key taken as big-endian
        // 16-bit words, each word chained with the previous round's output,
        // the results folded to one byte. The published description moves
        // the values through four registers with two conditional
        // multiplications; neither condition changes the outcome (the first
        // multiplies zero, the second tests a constant), so a round reduces
        // to the products below, modulo 2^16.
        quint32 inter = 0;
        quint32 word = 0;
        for (int i = 0; i < 8; ++i) {
            word = quint16((i == 0 ? 0 : word) ^ key[i]);
            const quint32 dx = 0x015a * word + quint32(quint16(x1a2 + i)) * 0x4e35 + si;
            const quint32 ax = word * 0x4e35 + 1;
            si = quint16(0x015a * word);
            x1a2 = quint16(dx);
            word = quint16(ax);
            inter ^= quint16(ax ^ dx);
        }
        const quint8 mask = quint8((inter >> 8) ^ (inter & 0xff));
        const quint8 in = quint8(data[n]);
        const quint8 plain = Enciphering ? in : quint8(in ^ mask);
        // Every key byte takes the plaintext byte in: each big-endian word
        // in both halves.
        const quint32 both = quint32(plain) * 0x0101;
        for (quint32 &k : key)
            k ^= both;
        data[n] = char(Enciphering ? quint8(plain ^ mask) : plain);
    }
    for (int i = 0; i < 8; ++i)
        keyWords[i] = quint16(key[i]);
    siOut = quint16(si);
    x1a2Out = quint16(x1a2);
}

} // namespace

void TPC1Cipher::Encipher(char *data, qsizetype size)
{
    Pass<true>(m_key, m_si, m_x1a2, data, size);
}

void TPC1Cipher::Decipher(char *data, qsizetype size)
{
    Pass<false>(m_key, m_si, m_x1a2, data, size);
}
