/*
 * Serves the client's general-function module for one session. The constructor builds three
 * command-only dataset providers and binds each callable name of the declared table to a lambda
 * that unpacks the call's slots, runs the matching method and writes its answer back. The lookups
 * go through Run, which adds each statement to the session's SQL monitor and then runs it on the
 * session's database. ExecutaDML hands the reason for a failure to the session's connection
 * module, so the client reads it from there.
 */
#include "TdmFuncoesGeraisServer.h"

#include "AssinaturasMetodos.h"
#include "EServerError.h"
#include "TServerCall.h"
#include "TServerDesignProvider.h"
#include "TServerSession.h"
#include "TServerSqlTrace.h"
#include "TServerVersion.h"
#include "TSqliteDatabase.h"
#include "TdmConexaoServer.h"

TdmFuncoesGeraisServer::TdmFuncoesGeraisServer(TServerSession &session)
    : TServerTableModule(session)
{
    // The module's general query datasets: the client sends the command.
    for (const char *name : {"Aux", "Aux2", "Rateio"}) {
        // Each name gives a provider "dsp" plus the name over a dataset "sds" plus the name, e.g.
        // "Aux2" gives "dspAux2" over "sdsAux2". Each has an empty query, so the client supplies
        // the command.
        const QString provider = QStringLiteral("dsp") + QLatin1String(name);
        m_providers.emplace(provider, std::make_unique<TServerDesignProvider>(
                                          session, provider,
                                          QStringLiteral("sds") + QLatin1String(name), QString()));
    }
    DeclaraTabela(AssinaturasFuncoesGeraisServer());
    // Slot 0 goes in with the client's version text and comes back holding what CriadmServer left
    // in it, while the Boolean answer becomes the call's result.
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
    // The connection object (slot 0) plays no part: the session's own
    // connection runs the statement.
    Serve(QStringLiteral("ExecutaDML"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromBoolean(ExecutaDML(c.Text(1)))); });
    Serve(QStringLiteral("BuscaGrupo"),
          [this](TServerCall &c) { c.SetResult(TWireValue::FromInt32(BuscaGrupo(c.Int32(0)))); });
    Serve(QStringLiteral("BuscaDescricaoFuncao"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromText(BuscaDescricaoFuncao(c.Int32(0))));
    });
    Serve(QStringLiteral("BuscaMenuLiberado"), [this](TServerCall &c) {
        c.SetResult(TWireValue::FromBoolean(BuscaMenuLiberado(c.Int32(0), c.Int32(1))));
    });
}

TdmFuncoesGeraisServer::~TdmFuncoesGeraisServer() = default;

TServerProvider *TdmFuncoesGeraisServer::FindProvider(const QString &name)
{
    // An unknown provider name gives null rather than an error.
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
    TSqliteDatabase &db = Session().Database();
    const QString sql =
        QStringLiteral("select USA_4_CASAS_DECIMAIS from GER_EMPRESA where EMPRESA = 1");
    Session().Trace().Add(sql);
    TSqlResult r;
    db.Execute(sql, {}, &r);
    // Only company 1's setting is read. With no row, the first value is invalid and reads as empty
    // text, so the flag ends false; only "S", after trimming spaces, sets it.
    m_usa4CasasDecimais = r.Rows.value(0).value(0).toString().trimmed() == u"S";
}

void TdmFuncoesGeraisServer::FechaSds(const QString &pNomeSds)
{
    TServerDesignProvider::CloseDataSet(m_providers, pNomeSds, ClassName());
}

TSqlResult TdmFuncoesGeraisServer::Run(const QString &sql, const QVariantList &params)
{
    TSqliteDatabase &db = Session().Database();
    // The statement reaches the monitor before it runs, so a failing one still shows there. Errors
    // from Execute are not caught and go back to the caller.
    Session().Trace().Add(sql);
    TSqlResult r;
    db.Execute(sql, params, &r);
    return r;
}

bool TdmFuncoesGeraisServer::ExecutaDML(const QString &sPfComando)
{
    QString motivo;
    try {
        TSqliteDatabase &db = Session().Database();
        Session().Trace().Add(sPfComando);
        db.Execute(sPfComando);
        return true;
    } catch (const EServerError &e) {
        motivo = e.Message();
    }
    // The client reads a false answer's reason from the connection module,
    // which every client has made before this one.
    if (auto *conexao = dynamic_cast<TdmConexaoServer *>(
            Session().ExistingModule(QStringLiteral("TdmConexaoServer"))))
        conexao->SetMensagemErro(motivo);
    else
        Session().Log(QStringLiteral("ExecutaDML falhou: %1").arg(motivo));
    return false;
}

qint32 TdmFuncoesGeraisServer::BuscaGrupo(qint32 PUsuario)
{
    const TSqlResult r =
        Run(QStringLiteral("select GRUPO from GER_USUARIO where USUARIO = ?"), {PUsuario});
    const QVariant grupo = r.Rows.value(0).value(0);
    // With no user row the value is invalid, so the answer is 0.
    return grupo.isValid() ? qint32(grupo.toLongLong()) : 0;
}

QString TdmFuncoesGeraisServer::BuscaDescricaoFuncao(qint32 pfFuncao)
{
    const TSqlResult r =
        Run(QStringLiteral("select DES_FUNCAO from GER_FUNCAO where FUNCAO = ?"), {pfFuncao});
    const QVariant descricao = r.Rows.value(0).value(0);
    return descricao.isValid() ? descricao.toString() : QString();
}

bool TdmFuncoesGeraisServer::BuscaMenuLiberado(qint32 PMenu, qint32 PUsuario)
{
    // Grants given to the user directly and those of the user's group are listed together. One row
    // from either side is enough for true, so duplicates are never removed.
    return !Run(QStringLiteral("select 1 from GER_USUARIO_MENU where USUARIO = ? and MENU = ? "
                               "union all "
                               "select 1 from GER_GRUPO_MENU GM "
                               "join GER_USUARIO U on U.GRUPO = GM.GRUPO "
                               "where U.USUARIO = ? and GM.MENU = ?"),
                {PUsuario, PMenu, PUsuario, PMenu})
                .Rows.isEmpty();
}
