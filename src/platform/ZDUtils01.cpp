#include "ZDUtils01.h"

#include "FormatSettings.h"
#include "JulianDay.h"
#include "OmbrilSettings.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace
{

constexpr int kTagSize = 16;
// The sealed message is a format byte followed by the UTF-8 text. The byte
// leaves room for another form later, and it keeps the message from being
// empty: the cipher library computes no tag for an empty message.
constexpr char kFormato = '\x01';

bool isOracle(const QString &banco)
{
    return banco.trimmed().compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0;
}

bool literalDateOk(const QDate &d)
{
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, u'0');
}

// Day, month and year as Oracle's 'DD/MM/YYYY' mask reads them.
QString ddmmyyyy(const QDate &d)
{
    return pad(d.day(), 2) + u'/' + pad(d.month(), 2) + u'/' + pad(d.year(), 4);
}

QString hhmmss(const QTime &t)
{
    return pad(t.hour(), 2) + u':' + pad(t.minute(), 2) + u':' + pad(t.second(), 2);
}

// AES-256-SIV takes two 256-bit keys; SHA-512 of the installation key text
// gives exactly that, so any text the administrator sets is a usable key.
QByteArray cipherKey()
{
    const QString text =
        OmbrilSetting(QLatin1String(kChaveSenhaSetting), QLatin1String(kChaveSenhaPadrao));
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha512);
}

struct CipherDeleter {
    void operator()(EVP_CIPHER *c) const { EVP_CIPHER_free(c); }
};
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherDeleter>;
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

CipherPtr fetchSiv()
{
    return CipherPtr(EVP_CIPHER_fetch(nullptr, "AES-256-SIV", nullptr));
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}
unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

// Tag followed by cipher text; empty on any failure of the library.
QByteArray sivEncrypt(const QByteArray &key, const QByteArray &plain)
{
    const CipherPtr cipher = fetchSiv();
    const CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx)
        return {};
    if (EVP_EncryptInit_ex2(ctx.get(), cipher.get(), bytes(key), nullptr, nullptr) != 1)
        return {};
    QByteArray out(kTagSize + plain.size(), '\0');
    int len = 0;
    // SIV takes the whole message in one update, which also computes the
    // tag.
    if (EVP_EncryptUpdate(ctx.get(), bytes(out) + kTagSize, &len, bytes(plain),
                          int(plain.size())) != 1)
        return {};
    int finalLen = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + kTagSize + len, &finalLen) != 1)
        return {};
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kTagSize, bytes(out)) != 1)
        return {};
    return out;
}

// The plain text, or nothing when the tag does not verify.
std::optional<QByteArray> sivDecrypt(const QByteArray &key, const QByteArray &sealed)
{
    if (sealed.size() < kTagSize)
        return std::nullopt;
    const CipherPtr cipher = fetchSiv();
    const CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx)
        return std::nullopt;
    if (EVP_DecryptInit_ex2(ctx.get(), cipher.get(), bytes(key), nullptr, nullptr) != 1)
        return std::nullopt;
    QByteArray tag = sealed.left(kTagSize);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kTagSize, bytes(tag)) != 1)
        return std::nullopt;
    const QByteArray body = sealed.mid(kTagSize);
    QByteArray plain(body.size(), '\0');
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(body), int(body.size())) != 1)
        return std::nullopt;
    int finalLen = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + len, &finalLen) != 1)
        return std::nullopt;
    plain.truncate(len + finalLen);
    return plain;
}

// "yyyymm" as a count of months since year 0, or -1 when invalid.
int mesesDeAnoMes(const QString &anoMes)
{
    const QString t = anoMes.trimmed();
    if (t.size() != 6)
        return -1;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    const int ano = t.left(4).toInt();
    const int mes = t.mid(4).toInt();
    if (ano < 1 || mes < 1 || mes > 12)
        return -1;
    return ano * 12 + (mes - 1);
}

} // namespace

QString DLL_DataPSql(const QDate &data, const QString &banco)
{
    if (!literalDateOk(data))
        return QStringLiteral("NULL");
    if (isOracle(banco))
        return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(ddmmyyyy(data));
    return u'\'' + pad(data.year(), 4) + pad(data.month(), 2) + pad(data.day(), 2) + u'\'';
}

QString DLL_DataHoraPSql(const QDateTime &dataHora, const QString &banco)
{
    const QDate d = dataHora.date();
    const QTime t = dataHora.time();
    if (!dataHora.isValid() || !literalDateOk(d))
        return QStringLiteral("NULL");
    if (isOracle(banco))
        return QStringLiteral("TO_DATE('%1 %2','DD/MM/YYYY HH24:MI:SS')")
            .arg(ddmmyyyy(d), hhmmss(t));
    return u'\'' + pad(d.year(), 4) + u'-' + pad(d.month(), 2) + u'-' + pad(d.day(), 2) + u'T' +
           hhmmss(t) + u'\'';
}

QString DLL_Cript(const QString &texto)
{
    const QByteArray sealed = sivEncrypt(cipherKey(), kFormato + texto.toUtf8());
    if (sealed.isEmpty())
        return {};
    return QString::fromLatin1(sealed.toBase64());
}

QString DLL_DeCript(const QString &texto)
{
    const auto decoded = QByteArray::fromBase64Encoding(texto.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || texto.trimmed().isEmpty())
        return {};
    const auto plain = sivDecrypt(cipherKey(), *decoded);
    if (!plain || !plain->startsWith(kFormato))
        return {};
    return QString::fromUtf8(plain->mid(1));
}

int DLL_Ano(const QDate &data)
{
    return data.isValid() ? data.year() : 0;
}

int DLL_Mes(const QDate &data)
{
    return data.isValid() ? data.month() : 0;
}

int DLL_Juliano(const QDate &data)
{
    if (!data.isValid())
        return 0;
    return int(data.toJulianDay() - JulianDay::dayZero().toJulianDay());
}

QDate DLL_UltimoDiaTdt(const QDate &data)
{
    if (!data.isValid())
        return {};
    return QDate(data.year(), data.month(), data.daysInMonth());
}

QDate DLL_SomaMes(const QDate &data, int meses)
{
    if (!data.isValid())
        return {};
    return data.addMonths(meses);
}

QDate DLL_SomaAno(const QDate &data, int anos)
{
    if (!data.isValid())
        return {};
    return data.addYears(anos);
}

int DLL_DifMes(const QDate &dataPosterior, const QDate &dataAnterior)
{
    if (!dataPosterior.isValid() || !dataAnterior.isValid())
        return 0;
    if (dataPosterior < dataAnterior)
        return -DLL_DifMes(dataAnterior, dataPosterior);
    int n = (dataPosterior.year() - dataAnterior.year()) * 12 +
            (dataPosterior.month() - dataAnterior.month());
    // The calendar difference overshoots by one when the later day of month
    // has not yet reached the earlier one (after clamping to month ends).
    if (n > 0 && dataAnterior.addMonths(n) > dataPosterior)
        --n;
    return n;
}

QString DLL_SomaMesAnoMes(const QString &anoMes, int meses)
{
    const int base = mesesDeAnoMes(anoMes);
    if (base < 0)
        return {};
    const qint64 total = qint64(base) + meses;
    const qint64 ano = total / 12;
    if (total < 0 || ano < 1 || ano > 9999)
        return {};
    return pad(int(ano), 4) + pad(int(total % 12) + 1, 2);
}

QString DLL_AmPMesAno(const QString &anoMes)
{
    const int m = mesesDeAnoMes(anoMes);
    if (m < 0)
        return {};
    return pad(m % 12 + 1, 2) + u'/' + pad(m / 12, 4);
}

bool DLL_IsDate(const QString &texto)
{
    return StrToDateDef(texto).isValid();
}

bool DLL_IsNumber(const QString &texto)
{
    const QString t = texto.trimmed();
    const QChar dec = FormatSettings().DecimalSeparator;
    int i = 0;
    const int n = t.size();
    auto digits = [&] {
        const int start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int mantissa = digits();
    if (i < n && t[i] == dec) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

int DLL_NumStr(const QString &texto, int codigo)
{
    if (codigo < 0 || codigo > 0xFFFF)
        return 0;
    return int(texto.count(QChar(char16_t(codigo))));
}

QString DLL_RetiraStrings(const QString &retirar, const QString &texto)
{
    if (retirar.isEmpty())
        return texto;
    QString out = texto;
    out.remove(retirar);
    return out;
}

void DLL_LiberaCriptoDaThread()
{
    OPENSSL_thread_stop();
}
