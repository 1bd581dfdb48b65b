#include "Cp1252.h"

namespace
{

// The characters cp1252 puts at 0x80..0x9f (0 where it has none); every
// other byte is the Latin-1 character of the same code.
constexpr char16_t kCp1252Alto[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

char ByteDe(char16_t u)
{
    if (u < 0x80 || (u >= 0xa0 && u <= 0xff))
        return char(u);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252Alto[i] != 0 && kCp1252Alto[i] == u)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

void AcrescentaCp1252(QByteArray &destino, const QString &texto)
{
    const qsizetype inicio = destino.size();
    destino.resize(inicio + texto.size());
    char *saida = destino.data() + inicio;
    for (const QChar c : texto)
        *saida++ = ByteDe(c.unicode());
}

QByteArray ParaCp1252(const QString &texto)
{
    QByteArray bytes;
    AcrescentaCp1252(bytes, texto);
    return bytes;
}

QString DeCp1252(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        if (u >= 0x80 && u <= 0x9f)
            texto.append(kCp1252Alto[u - 0x80] ? QChar(kCp1252Alto[u - 0x80]) : QChar(0xfffd));
        else
            texto.append(QChar(u));
    }
    return texto;
}
