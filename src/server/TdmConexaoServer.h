#pragma once

#include "TServerTableModule.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class TSqliteDatabase;
class TServerSqlDataSet;
class TServerSqlProvider;
struct TSqlResult;

// The server side of the client's connection module: statements,
// transactions, scalar queries and the error text of the session, the
// user's session row, the SQL monitor, and the providers of the module's
// datasets. One instance per client connection; its transaction is the
// session database's.
//
// Operations that answer a Boolean keep the reason of a false answer for
// GetMensagemErro, as the client expects; the others report a failure as
// the call's error, which the client raises. Its methods are declared from
// the table the client's proxy is made from (MetodosConexaoServer.h).
class TdmConexaoServer : public TServerTableModule
{
public:
    explicit TdmConexaoServer(TServerSession &session);
    ~TdmConexaoServer() override;

    QString ClassName() const override { return QStringLiteral("TdmConexaoServer"); }
    TServerProvider *FindProvider(const QString &name) override;
    void SessionEnding() override;

    // The server methods, by the names the client calls.
    QString AtribuiConexao();
    bool ConectaBanco(bool bPfConecta, QString &pBancoDados, QString &pDriverBanco,
                      QString &pDataBase, QString &pEspelhado);
    void HabilitaMonitor(bool pAtivar);
    QByteArray MostraMonitor(const QString &pID);
    bool EmTransacao();
    void SetMensagemErro(const QString &sPfMensagemErro) { m_mensagemErro = sPfMensagemErro; }
    QString GetMensagemErro() const { return m_mensagemErro; }
    void IncluiSessaoUsuario(qint32 Usuario, const QString &pExeName);
    void RemoveSessaoAtiva();
    double RetornaIDSessaoUsuario() const { return double(m_idSessao); }
    bool ExecutaDML(const QString &sPfComando, bool pClonaConexao);
    bool ExecutaDireto(const QString &sPfComando);
    QString ExecutaSQLString(const QString &sPfComando);
    qint32 ExecutaSQLInteger(const QString &sPfComando);
    double ExecutaSQLFloat(const QString &sPfComando);
    bool IniciaTransacao();
    bool ComitaTransacao();
    bool RollbackTransacao();
    void VerificaAtividadeCliente();
    void CriadmServer();
    void GravaBanco(const QString &pJson);
    void FechaSds(const QString &pNomeSds);
    void SetChaveSdsConsulta(const QString &pChave);
    bool ApplyUpdatesMem(const QByteArray &pDelta, const QString &pTabela, qint32 pMaxErro,
                         const QString &pChave);
    // The statement dataset in the JSON form the client marshals it to
    // ({"type", "id", "fields": {"CommandText", "Params": [...]}}); null
    // when there is none.
    bool ExecutaDMLParam(const std::optional<QString> &sdsPfDataset);

    // The module's statement dataset of that name, or null.
    TServerSqlDataSet *DataSetByName(const QString &name);

private:
    // Serves the methods of the table this server answers; the event
    // handlers and the provider interface are refused with their reason.
    void RegisterMethods();
    // Keeps the text for GetMensagemErro and answers false.
    bool Falha(const QString &texto);
    // Runs one statement of the client's dialect on the session's
    // database, with the monitor told; false keeps the reason.
    bool Executa(TSqliteDatabase &db, const QString &sql, TSqlResult *result = nullptr,
                 const QVariantList &params = {});
    // The first value of the first row, or nothing when there is no row;
    // a failed query raises EServerError (after keeping its text).
    std::optional<QVariant> PrimeiroValor(const QString &sql);
    QDateTime ValidadeSessao() const;

    QString m_mensagemErro;
    // ID of this connection's row in GER_SESSAO_USUARIO.
    qint64 m_idSessao = 0;
    // "dspConsulta", "dspAux", "dspTransacao", "dspExecutaDMLParamDS",
    // "dspDBGridTrevask", and the lookups' "dspEditSelRegistro",
    // "dspBuscaInativo" and "dspTipoTela", each with its own statement
    // dataset.
    std::map<QString, std::unique_ptr<TServerSqlProvider>> m_providers;
};
