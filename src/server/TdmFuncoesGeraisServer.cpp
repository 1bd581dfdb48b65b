#include "TdmFuncoesGeraisServer.h"

#include "AssinaturasMetodos.h"
#include "EServerError.h"
#include "SqliteDatabase.h"
#include "TServerCall.h"
#include "TServerDesignProvider.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TServerVersion.h"

TdmFuncoesGeraisServer::TdmFuncoesGeraisServer(TServerSession &session)
    : TServerTableModule(session)
{
    // The module's general query datasets: the client sends the command.
    for (const char *name : {"Aux", "Aux2"}) {
        const QString provider = QStringLiteral("dsp") + QLatin1String(name);
        m_providers.emplace(provider, std::make_unique<TServerDesignProvider>(
                                          session, provider,
                                          QStringLiteral("sds") + QLatin1String(name), QString()));
    }
    DeclaraTabela(AssinaturasFuncoesGeraisServer());
    Serve(QStringLiteral("CriadmServer"), [this](TServerCall &c) {
        QString versao = c.Text(0);
        const bool ok = CriadmServer(versao);
        c.SetSlot(0, TWireValue::FromText(versao));
        c.SetResult(TWireValue::FromBoolean(ok));
    });
    Serve(QStringLiteral("VerificaVersao"),
          [this](TServerCall &c) { VerificaVersao(c.Text(0), c.Text(1)); });
    Serve(QStringLiteral("PovoaUsa4CasasDecimais"),
          [this](TServerCall &) { PovoaUsa4CasasDecimais(); });
    Serve(QStringLiteral("FechaSds"), [this](TServerCall &c) { FechaSds(c.Text(0)); });
}

TdmFuncoesGeraisServer::~TdmFuncoesGeraisServer() = default;

TServerProvider *TdmFuncoesGeraisServer::FindProvider(const QString &name)
{
    const auto it = m_providers.find(name);
    return it == m_providers.end() ? nullptr : it->second.get();
}

bool TdmFuncoesGeraisServer::CriadmServer(QString &pVersaoDll)
{
    return ConfereVersaoBanco(pVersaoDll);
}

void TdmFuncoesGeraisServer::VerificaVersao(const QString &pPrograma, const QString &pVersao)
{
    TServerVersion::CheckProgram(Session().Database(), pPrograma, pVersao);
}

void TdmFuncoesGeraisServer::PovoaUsa4CasasDecimais()
{
    SqliteDatabase &db = Session().Database();
    const QString sql =
        QStringLiteral("select USA_4_CASAS_DECIMAIS from GER_EMPRESA where EMPRESA = 1");
    Session().Trace().Add(sql);
    SqlResult r;
    if (!db.execute(sql, {}, &r))
        throw EServerError(db.lastError());
    m_usa4CasasDecimais = r.rows.value(0).value(0).toString().trimmed() == u"S";
}

void TdmFuncoesGeraisServer::FechaSds(const QString &pNomeSds)
{
    TServerDesignProvider::CloseDataSet(m_providers, pNomeSds, ClassName());
}
