#include "TlsFixture.h"

#include <QHostAddress>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace
{

struct LiberaChave {
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
};
struct LiberaX509 {
    void operator()(X509 *p) const { X509_free(p); }
};
struct LiberaBio {
    void operator()(BIO *p) const { BIO_free(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaChave>;
using Certificado = std::unique_ptr<X509, LiberaX509>;
using Bio = std::unique_ptr<BIO, LiberaBio>;

void Exige(bool ok, const char *passo)
{
    if (!ok)
        throw std::runtime_error(std::string("TlsFixture: ") + passo);
}

Chave NovaChave()
{
    Chave chave(EVP_EC_gen("P-256"));
    Exige(bool(chave), "key generation");
    return chave;
}

void AdicionaExtensao(X509 *cert, X509V3_CTX *ctx, int nid, const QByteArray &valor)
{
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, valor.constData());
    Exige(ext != nullptr, "extension");
    const int ok = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    Exige(ok == 1, "add extension");
}

// A certificate for the key, signed by the issuer (itself when none).
Certificado NovoCertificado(EVP_PKEY *chave, const QByteArray &nomeComum, long serie, X509 *emissor,
                            EVP_PKEY *chaveEmissor, const QList<QPair<int, QByteArray>> &extensoes)
{
    Certificado cert(X509_new());
    Exige(bool(cert), "certificate");
    Exige(X509_set_version(cert.get(), 2) == 1, "version");
    Exige(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serie) == 1, "serial");
    Exige(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr, "not before");
    Exige(X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400) != nullptr, "not after");
    Exige(X509_set_pubkey(cert.get(), chave) == 1, "public key");
    X509_NAME *nome = X509_get_subject_name(cert.get());
    Exige(X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char *>(nomeComum.constData()),
                                     -1, -1, 0) == 1,
          "subject");
    X509 *assinante = emissor ? emissor : cert.get();
    Exige(X509_set_issuer_name(cert.get(), X509_get_subject_name(assinante)) == 1, "issuer");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, assinante, cert.get(), nullptr, nullptr, 0);
    for (const auto &[nid, valor] : extensoes)
        AdicionaExtensao(cert.get(), &ctx, nid, valor);
    Exige(X509_sign(cert.get(), chaveEmissor ? chaveEmissor : chave, EVP_sha256()) > 0, "sign");
    return cert;
}

QByteArray Pem(X509 *cert)
{
    Bio bio(BIO_new(BIO_s_mem()));
    Exige(PEM_write_bio_X509(bio.get(), cert) == 1, "certificate PEM");
    char *dados = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dados);
    return QByteArray(dados, int(n));
}

QByteArray Pem(EVP_PKEY *chave)
{
    Bio bio(BIO_new(BIO_s_mem()));
    Exige(PEM_write_bio_PrivateKey(bio.get(), chave, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "key PEM");
    char *dados = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dados);
    return QByteArray(dados, int(n));
}

} // namespace

struct TlsFixture::TDados {
    Chave chave;
    Certificado certificado;
    mutable long proximaSerie = 2;
};

TlsFixture::TlsFixture(const QString &nomeAutoridade) : d(std::make_unique<TDados>())
{
    d->chave = NovaChave();
    d->certificado = NovoCertificado(d->chave.get(), nomeAutoridade.toUtf8(), 1, nullptr, nullptr,
                                     {{NID_basic_constraints, "critical,CA:TRUE"},
                                      {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                      {NID_subject_key_identifier, "hash"}});
}

TlsFixture::~TlsFixture() = default;

QSslCertificate TlsFixture::Autoridade() const
{
    return QSslCertificate(Pem(d->certificado.get()), QSsl::Pem);
}

TlsFixture::TCertificadoServidor TlsFixture::CertificadoServidor(const QStringList &nomes) const
{
    QByteArrayList alternativos;
    for (const QString &nome : nomes) {
        const bool ehIp = !QHostAddress(nome).isNull();
        alternativos << (ehIp ? "IP:" : "DNS:") + nome.toUtf8();
    }
    Chave chave = NovaChave();
    Certificado cert =
        NovoCertificado(chave.get(), nomes.value(0, QStringLiteral("localhost")).toUtf8(),
                        d->proximaSerie++, d->certificado.get(), d->chave.get(),
                        {{NID_basic_constraints, "critical,CA:FALSE"},
                         {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                         {NID_ext_key_usage, "serverAuth"},
                         {NID_subject_key_identifier, "hash"},
                         {NID_authority_key_identifier, "keyid:always"},
                         {NID_subject_alt_name, alternativos.join(',')}});
    return {QSslCertificate(Pem(cert.get()), QSsl::Pem), QSslKey(Pem(chave.get()), QSsl::Ec)};
}
