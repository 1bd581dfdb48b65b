#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>

#include <functional>

// One request as the stand-in server received it.
struct TRequisicaoRecebida {
    QByteArray Metodo;
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;

    // The header's value (names compared without case), empty when missing.
    QByteArray Cabecalho(const QByteArray &nome) const;
    bool TemCabecalho(const QByteArray &nome) const;
};

// What a route answers.
struct TRespostaTeste {
    int Status = 200;
    QByteArray Corpo;
    QByteArray ContentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
};

// An answer with that body, status and content type.
inline TRespostaTeste Resposta(const QByteArray &corpo, int status = 200,
                               const QByteArray &tipo = "application/json")
{
    TRespostaTeste r;
    r.Status = status;
    r.Corpo = corpo;
    r.ContentType = tipo;
    return r;
}

// One part of a multipart/form-data body.
struct TParteMultipart {
    QString Nome;
    QHash<QByteArray, QByteArray> Cabecalhos; // names in lower case
    QByteArray Corpo;
};

// The parts of a multipart/form-data request, split at the boundary its
// content type names.
QList<TParteMultipart> PartesMultipart(const TRequisicaoRecebida &requisicao);

// A stand-in for an outside web service on loopback: answers by method and
// path from the routes a test sets, 404 otherwise, and keeps every request
// it received. With a certificate set, it speaks TLS only.
class TServidorHttpTeste : public QAbstractHttpServer
{
    Q_OBJECT
public:
    using TManipulador = std::function<TRespostaTeste(const TRequisicaoRecebida &)>;

    explicit TServidorHttpTeste(QObject *parent = nullptr);

    // Before Inicia.
    void ConfiguraTls(const QSslCertificate &certificado, const QSslKey &chave);
    // Listens on 127.0.0.1 at a free port and gives it (0 on failure).
    quint16 Inicia();
    quint16 Porta() const { return FPorta; }
    // "https://<host>:<port>" (http without TLS).
    QString UrlBase(const QString &host = QStringLiteral("localhost")) const;

    void Rota(const QByteArray &metodo, const QString &caminho, TManipulador manipulador);

    QList<TRequisicaoRecebida> Recebidas;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QHash<QByteArray, TManipulador> FRotas;
    quint16 FPorta = 0;
    bool FTls = false;
};
