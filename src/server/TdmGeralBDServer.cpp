/*
 * Serves the client's parts data module for one session. The constructor builds one provider per
 * dataset, first from its own list and then from ProvedoresGeralBD, each named "dsp" plus the name
 * over a dataset "sds" plus the name. CriadmServer closes every dataset, and FechaSds closes one
 * by name.
 */
#include "TdmGeralBDServer.h"

#include "AssinaturasMetodos.h"
#include "ProvedoresGeralBD.h"
#include "TServerCall.h"
#include "TServerDesignProvider.h"
#include "TServerSession.h"

namespace
{

// Name is the suffix after those prefixes; an empty Query leaves the command to the client, as for
// "Aux".
struct TProviderDef {
    const char *Name;
    const char *Query;
};

// The received and sent mail of a user (:Usuario) from a moment on
// (:DataIni), newest first.
const TProviderDef kProviders[] = {
    {"Aux", ""},
    {"MensagemRec", "select * from GER_MENSAGEM where USUARIO_DESTINO = :Usuario "
                    "and DTA_MENSAGEM >= :DataIni order by DTA_MENSAGEM desc"},
    {"MensagemEnv", "select * from GER_MENSAGEM where USUARIO_ORIGEM = :Usuario "
                    "and DTA_MENSAGEM >= :DataIni order by DTA_MENSAGEM desc"},
};

} // namespace

TdmGeralBDServer::TdmGeralBDServer(TServerSession &session) : TServerTableModule(session)
{
    // map::emplace keeps an existing key, so if a name from ProvedoresGeralBD repeats one of
    // these, the first provider stays.
    for (const TProviderDef &p : kProviders) {
        const QString name = QStringLiteral("dsp") + QLatin1String(p.Name);
        m_providers.emplace(name, std::make_unique<TServerDesignProvider>(
                                      session, name, QStringLiteral("sds") + QLatin1String(p.Name),
                                      QString::fromUtf8(p.Query)));
    }
    for (const auto &[nome, consulta] : ProvedoresGeralBD()) {
        const QString name = QStringLiteral("dsp") + nome;
        m_providers.emplace(name, std::make_unique<TServerDesignProvider>(
                                      session, name, QStringLiteral("sds") + nome, consulta));
    }
    DeclaraTabela(AssinaturasGeralBDServer());
    // The module exists from the connection's first call on; creating it
    // starts its datasets closed.
    Serve(QStringLiteral("CriadmServer"), [this](TServerCall &) {
        for (auto &[name, provider] : m_providers)
            provider->DataSet().Close();
    });
    Serve(QStringLiteral("FechaSds"), [this](TServerCall &c) { FechaSds(c.Text(0)); });
}

TdmGeralBDServer::~TdmGeralBDServer() = default;

TServerProvider *TdmGeralBDServer::FindProvider(const QString &name)
{
    const auto it = m_providers.find(name);
    return it == m_providers.end() ? nullptr : it->second.get();
}

void TdmGeralBDServer::FechaSds(const QString &pNomeSds)
{
    TServerDesignProvider::CloseDataSet(m_providers, pNomeSds, ClassName());
}
