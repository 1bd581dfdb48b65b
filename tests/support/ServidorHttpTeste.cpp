#include "ServidorHttpTeste.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QSslConfiguration>

QByteArray TRequisicaoRecebida::Cabecalho(const QByteArray &nome) const
{
    for (const auto &[chave, valor] : Cabecalhos) {
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return {};
}

bool TRequisicaoRecebida::TemCabecalho(const QByteArray &nome) const
{
    for (const auto &par : Cabecalhos) {
        if (par.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<TParteMultipart> PartesMultipart(const TRequisicaoRecebida &requisicao)
{
    QList<TParteMultipart> partes;
    const QByteArray tipo = requisicao.Cabecalho("Content-Type");
    const auto pos = tipo.indexOf("boundary=");
    if (pos < 0)
        return partes;
    QByteArray fronteira = tipo.mid(pos + 9).trimmed();
    if (fronteira.startsWith('"') && fronteira.endsWith('"'))
        fronteira = fronteira.mid(1, fronteira.size() - 2);
    const QByteArray separador = "--" + fronteira;
    const QByteArray &corpo = requisicao.Corpo;
    qsizetype inicio = corpo.indexOf(separador);
    while (inicio >= 0) {
        inicio += separador.size();
        if (corpo.mid(inicio, 2) == "--")
            break;
        inicio += 2; // CRLF after the boundary
        const qsizetype fim = corpo.indexOf("\r\n" + separador, inicio);
        if (fim < 0)
            break;
        const QByteArray bloco = corpo.mid(inicio, fim - inicio);
        const qsizetype corte = bloco.indexOf("\r\n\r\n");
        TParteMultipart parte;
        const QByteArray cabecalhos = corte < 0 ? bloco : bloco.left(corte);
        parte.Corpo = corte < 0 ? QByteArray() : bloco.mid(corte + 4);
        for (const QByteArray &linha : cabecalhos.split('\n')) {
            const qsizetype doisPontos = linha.indexOf(':');
            if (doisPontos < 0)
                continue;
            parte.Cabecalhos.insert(linha.left(doisPontos).trimmed().toLower(),
                                    linha.mid(doisPontos + 1).trimmed());
        }
        const QByteArray disposicao = parte.Cabecalhos.value("content-disposition");
        const auto nome = disposicao.indexOf("name=\"");
        if (nome >= 0) {
            const auto fimNome = disposicao.indexOf('"', nome + 6);
            parte.Nome = QString::fromUtf8(disposicao.mid(nome + 6, fimNome - nome - 6));
        }
        partes.append(parte);
        inicio = fim + 2;
    }
    return partes;
}

TServidorHttpTeste::TServidorHttpTeste(QObject *parent) : QAbstractHttpServer(parent) {}

void TServidorHttpTeste::ConfiguraTls(const QSslCertificate &certificado, const QSslKey &chave)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificado);
    config.setPrivateKey(chave);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    sslSetup(config);
    FTls = true;
}

quint16 TServidorHttpTeste::Inicia()
{
    FPorta = listen(QHostAddress::LocalHost, 0);
    return FPorta;
}

QString TServidorHttpTeste::UrlBase(const QString &host) const
{
    return QStringLiteral("%1://%2:%3")
        .arg(FTls ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(FPorta);
}

void TServidorHttpTeste::Rota(const QByteArray &metodo, const QString &caminho,
                              TManipulador manipulador)
{
    FRotas.insert(metodo + ' ' + caminho.toUtf8(), std::move(manipulador));
}

bool TServidorHttpTeste::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    TRequisicaoRecebida recebida;
    const QMetaEnum metodos = QMetaEnum::fromType<QHttpServerRequest::Method>();
    recebida.Metodo = QByteArray(metodos.valueToKey(int(request.method()))).toUpper();
    recebida.Url = request.url();
    recebida.Cabecalhos = request.headers();
    recebida.Corpo = request.body();
    Recebidas.append(recebida);

    TRespostaTeste resposta;
    const auto rota = FRotas.constFind(recebida.Metodo + ' ' + recebida.Url.path().toUtf8());
    if (rota != FRotas.constEnd()) {
        resposta = (*rota)(recebida);
    } else {
        resposta.Status = 404;
        resposta.Corpo = "{\"erro\":\"rota desconhecida\"}";
    }

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(QHttpServerResponder::StatusCode(resposta.Status));
    if (!resposta.ContentType.isEmpty())
        responder.writeHeader("Content-Type", resposta.ContentType);
    for (const auto &[nome, valor] : resposta.Cabecalhos)
        responder.writeHeader(nome, valor);
    responder.writeHeader("Content-Length", QByteArray::number(resposta.Corpo.size()));
    responder.writeBody(resposta.Corpo.constData(), resposta.Corpo.size());
    return true;
}

void TServidorHttpTeste::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
