#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <memory>

// A certificate authority made at run time, and server certificates it
// signs, so that TLS tests on loopback verify peers the way production does
// without any key kept in the source tree.
class TlsFixture
{
public:
    struct TCertificadoServidor {
        QSslCertificate Certificado;
        QSslKey Chave;
    };

    // Makes the authority (EC P-256 key, self-signed, valid from an hour ago
    // for a day).
    explicit TlsFixture(const QString &nomeAutoridade = QStringLiteral("Ombril Test CA"));
    ~TlsFixture();
    TlsFixture(const TlsFixture &) = delete;
    TlsFixture &operator=(const TlsFixture &) = delete;

    QSslCertificate Autoridade() const;
    // A server certificate for the names: host names, or IP addresses, which
    // go in as IP entries of the subject alternative name.
    TCertificadoServidor CertificadoServidor(const QStringList &nomes = {
                                                 QStringLiteral("localhost"),
                                                 QStringLiteral("127.0.0.1")}) const;

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};
