#pragma once

#include "DBTypes.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>

class EReconcileError;
class TClientDataSet;
class TDSProviderConnection;
class TDataSet;
class TDataSnapConnection;
class TSQLDataSet;
class TSQLDataSetVorn;
class TdmConexaoServerClient;

// The connection module: owner of the program's one connection to the
// application server, over which every dataset, provider request and
// server-method call travels, and the home of the statement operations.
//
// The program opens no database: queries, statements and transactions go to
// the session's server module (TdmConexaoServer), which runs them, keeps the
// session's transaction and the last error text. Operations that can fail
// answer false and leave the text on the server for GetMensagemErro; a
// failure of the channel reaches the caller as an exception.
//
// UI thread only. One global instance, dmConexao.
class TdmConexao : public QObject
{
    Q_OBJECT
public:
    explicit TdmConexao(QObject *AOwner = nullptr);
    ~TdmConexao() override;
    TdmConexao(const TdmConexao &) = delete;
    TdmConexao &operator=(const TdmConexao &) = delete;

    // ---- Components (children of the module) -------------------------------
    TDataSnapConnection *SQLConnection;
    // One provider connection per server module this program reaches, named
    // "DSProvider" + module name; all on SQLConnection.
    TDSProviderConnection *DSProviderdmConexao;
    TDSProviderConnection *DSProviderdmGeral;
    TDSProviderConnection *DSProviderdmGeralBD;
    TDSProviderConnection *DSProviderdmFuncoesGerais;
    TDSProviderConnection *DSProviderAplicacao;
    TDSProviderConnection *DSProviderRedireciona;
    // The query dataset of the statement operations ("dspConsulta"); open
    // only during an operation.
    TClientDataSet *cdsConsulta;
    TClientDataSet *cdsAux;
    TSQLDataSetVorn *sdsTransacao;
    TClientDataSet *cdsTransacao;

    // The module's server proxy, made once the connection is open.
    std::unique_ptr<TdmConexaoServerClient> xPbConexaoSC;

    // ---- Connection ----------------------------------------------------------
    // Opens the connection straight to the application server at pHost:pPorta
    // with the connection parameters the program sends (transport filters,
    // authentication pair, the "client_" identification pairs,
    // "util_redireciona=Não") and makes the proxy. Raises on failure.
    void ConectaServidor(const QString &pHost, const QString &pPorta);
    // Creates xPbConexaoSC on the open connection.
    void CriaProxy();
    // Has the session object (Aplicacao) create its own proxy on the open
    // connection. Only the program's module (dmConexao) does so, so that
    // another connection never takes the session's proxy away from it.
    void CriaProxyAplicacao();
    bool ConectaBanco(bool bPfConecta, QString &pBancoDados, QString &pDriverBanco,
                      QString &pDataBase, QString &pEspelhado);

    // ---- Statements and queries ------------------------------------------------
    // Runs the query on the server and gives a new open client dataset with
    // its rows in PfcdsTemp, owned by this module (the caller frees it).
    // With pTabela, every post and delete of that dataset is written back to
    // the table at once (pChave: the key fields, comma-separated; empty: the
    // server's choice). False keeps the error text; PfcdsTemp is then not to
    // be used.
    bool RetornaDataset(TClientDataSet *&PfcdsTemp, const QString &sPfComando,
                        const QString &pTabela = QString(), const QString &pChave = QString());
    // Applies pCds's change log to pTabela on the server; on success the
    // changes count as saved. No change: true without a call.
    bool ApplyUpdatesMem(TClientDataSet *pCds, const QString &pTabela, int pMaxErro,
                         const QString &pChave);
    bool ExecutaDML(const QString &sPfComando, bool pClonaConexao = false);
    bool ExecutaDireto(const QString &sPfComando);
    QString ExecutaSQLString(const QString &sPfComando);
    int ExecutaSQLInteger(const QString &sPfComando);
    double ExecutaSQLFloat(const QString &sPfComando);

    // ---- Transactions -----------------------------------------------------------
    bool IniciaTransacao();
    bool ComitaTransacao();
    bool RollbackTransacao();
    bool EmTransacao();
    // With PEmTransacao false: "I" starts, "C" commits, "R" rolls back the
    // session's transaction (results ignored). Otherwise nothing.
    void TratarTransacao(const QString &PTipo, bool PEmTransacao);

    // ---- Session ------------------------------------------------------------------
    QString GetMensagemErro();
    void SetMensagemErro(const QString &sPfMensagemErro);
    void FechaSds(const QString &pNomeSds);
    void HabilitaMonitor(bool pAtivar);
    // The server receives the user and this program's file name.
    void IncluiSessaoUsuario(int Usuario);
    void RemoveSessaoAtiva();
    double RetornaIDSessaoUsuario();
    QString RetornaScriptsPendentes() const { return QString(); }

    // ---- Rows from JSON, columns from queries, typed statements ---------------------
    // Hands the JSON text describing rows to the server.
    void GravaBanco(const QString &pJson);
    // Writes the rows of a table-change message ("tabela", "where", "acao",
    // "dataset") through pDataset: each row is looked up by its key fields
    // and edited, appended or (acao "E") deleted there. Applying pDataset's
    // changes is the caller's business.
    void GravaBanco(const QString &pJson, TClientDataSet *pDataset);
    // For every row of pCds, runs pSQL with the row's values as parameters
    // and stores the first column of the answer's rows, joined by
    // pSeparador, in the field pColuna.
    bool PovoaColunaDataset(TClientDataSet *pCds, const QString &pColuna, const QString &pSQL,
                            const QString &pSeparador);
    // Runs the dataset's statement with its typed parameters on the server.
    bool ExecutaDMLParam(TSQLDataSet *sdsPfDataset);

    // ---- Dataset event handlers ---------------------------------------------------
    void cdsPadraoAfterCancel(TDataSet *DataSet);
    void cdsPadraoAfterPost(TDataSet *DataSet);
    void cdsTabelaAfterPost(TDataSet *DataSet);
    void cdsTabelaAfterDelete(TDataSet *DataSet);
    void cdsPadraoReconcileError(TClientDataSet *DataSet, EReconcileError &E,
                                 TUpdateKind UpdateKind, TReconcileAction &Action);
    // Before-open hook of statement datasets on a direct database connection:
    // adapts the text to the session's database; for SQL Server it first
    // writes the parameter values into the text as quoted literals.
    void sdsPadraoBeforeOpen(TDataSet *DataSet);

private:
    // The comma-separated primary-key columns of a table, by the session's
    // database kind; empty for another kind or when the query fails.
    QString RetornaChavePrimaria(const QString &pTabela);
    // Steps 2 to 7 of RetornaDataset.
    void AbreConsulta(TClientDataSet *&PfcdsTemp, const QString &sPfComando, const QString &pTabela,
                      const QString &pChave);
    TClientDataSet *NovoDataSetProvedor(const QString &sPfComando);
    TDSProviderConnection *NovoProvedor(const QString &nome, const QString &classe);
    void VinculaDataSets();
};

// The text of an error as the user should see it.
QString TextoDoErro(const std::exception &e);

extern TdmConexao *dmConexao;
