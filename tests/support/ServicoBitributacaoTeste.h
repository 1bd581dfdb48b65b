#pragma once

#include "ServidorHttpTeste.h"
#include "SettingsGuard.h"
#include "TCustomIdHTTP.h"
#include "TlsFixture.h"
#include "UAplicacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The web API's double-taxation service stood in for on loopback over TLS
// (a certificate authority made by the fixture and trusted by the client),
// with the session pointed at it and the service's log file in a folder
// of the test's own. Every route of the service answers `Resposta`; every
// request is kept in Web->Recebidas. Needs the session object (Aplicacao).
class TServicoBitributacaoTeste
{
public:
    std::unique_ptr<TServidorHttpTeste> Web;
    TRespostaTeste Resposta;

    // False when the folder, the settings file or the listener fail.
    bool Inicia()
    {
        m_tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({m_tls->Autoridade()});
        if (!m_pasta.isValid())
            return false;
        const QString ini = m_pasta.filePath(QStringLiteral("ombril.conf"));
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("[Bitributacao]\nArquivoLog=\"" + Log().toUtf8() + "\"\n");
        f.close();
        SetOmbrilSettingsFile(ini);

        Web = std::make_unique<TServidorHttpTeste>();
        const auto par = m_tls->CertificadoServidor();
        Web->ConfiguraTls(par.Certificado, par.Chave);
        if (Web->Inicia() == 0)
            return false;
        Aplicacao->SetAPIVornDMS(Web->UrlBase() + QStringLiteral("/api"));
        Aplicacao->SetURL_API_VORN(QString());
        Aplicacao->SetAutenticaVornDMS(false);
        Web->Rota("POST", QStringLiteral("/api/token"), [](const TRequisicaoRecebida &) {
            TRespostaTeste r;
            r.Corpo = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
            return r;
        });
        for (const char *rota : {"ExcluiNotaEntrada", "GravaNotaPecPecaDuasTributacoes",
                                 "PermiteCancelarExcluirNotaPecPecaDuasTributacoes",
                                 "CancelaNotaPecPecaDuasTributacoes", "ReprocessaNotasPendentes",
                                 "SelecionaNotaBiTributacoesPendetes"})
            Web->Rota("POST", Grupo() + QLatin1String(rota),
                      [this](const TRequisicaoRecebida &) { return Resposta; });
        return true;
    }

    ~TServicoBitributacaoTeste()
    {
        Web.reset();
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
    }

    static QString Grupo() { return QStringLiteral("/api/Pecas/PecPecaDuasTributacoes/"); }
    QString Log() const { return m_pasta.filePath(QStringLiteral("bitributacao.log")); }

    // The requests that reached one operation's route, oldest first.
    QList<TRequisicaoRecebida> Recebidas(const QString &operacao) const
    {
        QList<TRequisicaoRecebida> r;
        for (const TRequisicaoRecebida &q : Web->Recebidas)
            if (q.Url.path() == Grupo() + operacao)
                r << q;
        return r;
    }

private:
    TSettingsGuard m_ajustes;
    std::unique_ptr<TlsFixture> m_tls;
    QTemporaryDir m_pasta;
};
