#include "PC1Cipher.h"

#include "WireError.h"

#include <QMutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstring>
#include <vector>

// How a keystream byte comes about, and why it can be read from a table.
//
// The published description makes each keystream byte with eight rounds
// over the key taken as big-endian 16-bit words k[0..7], with two 16-bit
// registers carried from byte to byte (si, x1a2). Its four registers and
// two conditional multiplications reduce (neither condition changes the
// outcome: the first multiplies zero, the second tests a constant) to,
// modulo 2^16, with P = 0x4e35:
//     w[0] = k[0];  w[i] = ax[i-1] ^ k[i]
//     ax[i] = P w[i] + 1;  a[i] = 0x015a w[i]
//     dx[i] = a[i] + (x1a2 + i) P + si;  then si = a[i], x1a2 = dx[i]
//     keystream byte = both bytes of (xor of ax[i] ^ dx[i]) xor-ed together.
// After each byte every key byte is xor-ed with the plaintext byte, so the
// words are always the key's own xor-ed with c * 0x0101, where c is every
// plaintext byte so far xor-ed together: w, ax and a take one of only 256
// sets of values, computed once per key. What is left per byte is linear
// in the two carried registers:
//     dx[i] = x1a2 P^(i+1) + si P^i + D[c][i]
// with D[c][0] = a[0] and D[c][i] = P D[c][i-1] + a[i] + a[i-1] + i P; the
// eight dx no longer wait on each other, and the next byte waits only on
// dx[7].
struct TPC1Cipher::TSchedule {
    alignas(16) quint16 D[256][8];
    quint16 AxFold[256]; // ax[0] ^ ... ^ ax[7]
    quint16 LastA[256];  // a[7]: si after the byte
};

namespace
{

constexpr quint32 P = 0x4e35;

constexpr std::array<quint32, 9> Powers()
{
    std::array<quint32, 9> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = (p[i - 1] * P) & 0xffff;
    return p;
}
constexpr std::array<quint32, 9> kPow = Powers();

using TKey = std::array<quint8, TPC1Cipher::KeySize>;

std::shared_ptr<const TPC1Cipher::TSchedule> MakeSchedule(const TKey &bytes)
{
    auto s = std::make_shared<TPC1Cipher::TSchedule>();
    quint32 key[8];
    for (int i = 0; i < 8; ++i)
        key[i] = quint32((bytes[size_t(2 * i)] << 8) | bytes[size_t(2 * i + 1)]);
    for (quint32 c = 0; c < 256; ++c) {
        const quint32 both = c * 0x0101;
        quint32 a[8];
        quint32 ax = 0, fold = 0;
        for (int i = 0; i < 8; ++i) {
            const quint32 w = ((i == 0 ? 0 : ax) ^ key[i] ^ both) & 0xffff;
            a[i] = (0x015a * w) & 0xffff;
            ax = (w * P + 1) & 0xffff;
            fold ^= ax;
        }
        quint32 d = a[0];
        s->D[c][0] = quint16(d);
        for (int i = 1; i < 8; ++i) {
            d = (P * d + a[i] + a[i - 1] + quint32(i) * P) & 0xffff;
            s->D[c][i] = quint16(d);
        }
        s->AxFold[c] = quint16(fold);
        s->LastA[c] = quint16(a[7]);
    }
    return s;
}

// A schedule costs a few thousand multiplications and every frame makes a
// cipher, so schedules are kept per key. The keys come from the settings of
// the programs: a handful at most; the list is bounded all the same.
std::shared_ptr<const TPC1Cipher::TSchedule> ScheduleFor(const TKey &key)
{
    thread_local TKey lastKey{};
    thread_local std::shared_ptr<const TPC1Cipher::TSchedule> last;
    if (last && lastKey == key)
        return last;
    static QMutex mutex;
    static std::vector<std::pair<TKey, std::shared_ptr<const TPC1Cipher::TSchedule>>> kept;
    std::shared_ptr<const TPC1Cipher::TSchedule> found;
    {
        QMutexLocker lock(&mutex);
        for (const auto &[k, s] : kept)
            if (k == key)
                found = s;
        if (!found) {
            found = MakeSchedule(key);
            if (kept.size() >= 16)
                kept.erase(kept.begin());
            kept.emplace_back(key, found);
        }
    }
    lastKey = key;
    last = found;
    return found;
}

// One pass with the state in locals: writing through a char pointer may
// alias any member, so a loop over members would reload and store the
// state for every byte.
template <bool Enciphering>
void Pass(const TPC1Cipher::TSchedule &s, quint8 &foldOut, quint16 &siOut, quint16 &x1a2Out,
          char *data, qsizetype size)
{
    quint32 fold = foldOut;
    quint32 si = siOut;
    quint32 x1a2 = x1a2Out;
#if defined(__SSE2__)
    // The eight dx side by side, one 16-bit lane each.
    const __m128i high =
        _mm_setr_epi16(short(kPow[1]), short(kPow[2]), short(kPow[3]), short(kPow[4]),
                       short(kPow[5]), short(kPow[6]), short(kPow[7]), short(kPow[8]));
    const __m128i low =
        _mm_setr_epi16(short(kPow[0]), short(kPow[1]), short(kPow[2]), short(kPow[3]),
                       short(kPow[4]), short(kPow[5]), short(kPow[6]), short(kPow[7]));
#endif
    for (qsizetype n = 0; n < size; ++n) {
#if defined(__SSE2__)
        __m128i dx = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_set1_epi16(short(x1a2)), high),
                                                 _mm_mullo_epi16(_mm_set1_epi16(short(si)), low)),
                                   _mm_load_si128(reinterpret_cast<const __m128i *>(s.D[fold])));
        x1a2 = quint32(_mm_extract_epi16(dx, 7));
        dx = _mm_xor_si128(dx, _mm_srli_si128(dx, 8));
        dx = _mm_xor_si128(dx, _mm_srli_si128(dx, 4));
        dx = _mm_xor_si128(dx, _mm_srli_si128(dx, 2));
        const quint32 inter = (quint32(_mm_cvtsi128_si32(dx)) ^ s.AxFold[fold]) & 0xffff;
#else
        const quint16 *d = s.D[fold];
        // Sums and products wrap at 2^32; only their low 16 bits are read.
        quint32 dx[8];
        for (int i = 0; i < 8; ++i)
            dx[i] = x1a2 * kPow[size_t(i + 1)] + si * kPow[size_t(i)] + d[i];
        const quint32 inter =
            (dx[0] ^ dx[1] ^ dx[2] ^ dx[3] ^ dx[4] ^ dx[5] ^ dx[6] ^ dx[7] ^ s.AxFold[fold]) &
            0xffff;
        x1a2 = dx[7] & 0xffff;
#endif
        si = s.LastA[fold];
        const quint8 mask = quint8((inter >> 8) ^ inter);
        const quint8 in = quint8(data[n]);
        const quint8 plain = Enciphering ? in : quint8(in ^ mask);
        fold ^= plain;
        data[n] = char(Enciphering ? quint8(plain ^ mask) : plain);
    }
    foldOut = quint8(fold);
    siOut = quint16(si);
    x1a2Out = quint16(x1a2);
}

} // namespace

TPC1Cipher::TPC1Cipher(const QByteArray &key)
{
    if (key.size() > KeySize)
        throw EWireError(
            TWireErrorKind::Usage,
            QStringLiteral("Chave PC1 com %1 bytes; o máximo é %2.").arg(key.size()).arg(KeySize));
    TKey bytes{};
    std::memcpy(bytes.data(), key.constData(), size_t(key.size()));
    m_schedule = ScheduleFor(bytes);
}

void TPC1Cipher::Encipher(char *data, qsizetype size)
{
    Pass<true>(*m_schedule, m_fold, m_si, m_x1a2, data, size);
}

void TPC1Cipher::Decipher(char *data, qsizetype size)
{
    Pass<false>(*m_schedule, m_fold, m_si, m_x1a2, data, size);
}
