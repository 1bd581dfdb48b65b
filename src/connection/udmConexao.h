#pragma once

#include "DBTypes.h"

#include <QObject>
#include <QString>

#include <memory>

class EReconcileError;
class TClientDataSet;
class TDSProviderConnection;
class TDataSet;
class TDataSnapConnection;
class TSQLDataSet;
class TSQLDataSetVorn;
class TSQLMonitor;
class TStringList;
class TTimer;
class TdmConexaoServerClient;
class TdmRedirecionaDatasnapClient;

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
    // Its AfterConnect is SQLConnectionAfterConnect. Until AtribuiConexao
    // sets them, its parameters are the module's defaults: the DataSnap
    // driver on localhost, port 221, with the transport filters and the
    // authentication pair.
    TDataSnapConnection *SQLConnection;
    // Inactive until the main window switches it on; OnLogTrace is
    // SQLMonitor1LogTrace.
    TSQLMonitor *SQLMonitor1;
    // Keep-alive: 60000 ms, off until the connection is complete (the
    // general data module switches it on).
    TTimer *tmrDatasnap;
    // Working-set check: 150000 ms, on from the module's creation.
    TTimer *tmrMemoria;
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
    // The application servers the redirection service lists, while one is
    // chosen: PROGRAM, HOSTNAME, PORT, STATUS, MEM_USAGE, MEM_PROGRAM,
    // LAST_UPDATE, read through the index "IDX_MEMORIA" (status, then memory
    // use, then program memory, all rising). No provider.
    TClientDataSet *cdsServidores;

    // The module's server proxy, made once the connection is open.
    std::unique_ptr<TdmConexaoServerClient> xPbConexaoSC;
    // The redirection service's proxy, alive only while a server is chosen.
    std::unique_ptr<TdmRedirecionaDatasnapClient> xPbRedirecionaDatasnapSC;

    // ---- Connection ----------------------------------------------------------
    // Binds the module's datasets to the module's server class and builds
    // cdsServidores; run by the constructor.
    void DataModuleCreate();
    // Connects to the application server the session names (BancoDados
    // "DATASNAP"; Redirecionador "S" chooses the server through the
    // redirection service), makes the proxies of this module and of the
    // session, creates the server module, opens the database and writes the
    // real database kind, driver, database name, mirror and database user
    // into the session. Does nothing when already connected; with another
    // BancoDados it opens nothing. Raises when it cannot connect (EWireError
    // from the channel, EConexaoServidor with the reason otherwise).
    void AtribuiConexao();
    // Opens the connection to the least loaded active application server of
    // the redirection service (the "AUXILIAR:host:port" entries of the
    // session's lstServers), writing its host and port into the session's
    // DataBase and Porta. Raises EConexaoServidor when no service answers,
    // when the service lists no server, and when no server could be reached
    // after three reloads of the list; the connection is then closed.
    void ConectaRedirecionador();
    // Has no effect; the last step of AtribuiConexao.
    void CriaServidor() {}
    // How long the redirection waits before it reloads the server list:
    // the setting "Conexao/EsperaRedirecionamentoMs", 10000 ms by default.
    static int EsperaRedirecionamentoMs();

    // Creates xPbConexaoSC on the open connection.
    void CriaProxy();
    bool ConectaBanco(bool bPfConecta, QString &pBancoDados, QString &pDriverBanco,
                      QString &pDataBase, QString &pEspelhado);

    // ---- Binding of data modules ------------------------------------------------
    // The provider connection of a module: "DSProvider" + the module's
    // name; nullptr when this program does not reach that module.
    TDSProviderConnection *ProviderDoModulo(const QString &pNomeModulo) const;
    // Every client dataset owned directly by pModulo, in creation order,
    // reaches the server class through pProvider; its TSQLDataSetVorn
    // datasets also run their statements on SQLConnection with the
    // technology tDataSnap.
    void VinculaModulo(QObject *pModulo, TDSProviderConnection *pProvider);

    // ---- Event handlers -------------------------------------------------------
    // After every opening: trims the working set and, on SQL Server, sets the
    // session's language (the result is ignored).
    void SQLConnectionAfterConnect(QObject *Sender);
    // Keep-alive: VerificaAtividadeCliente on the server.
    void tmrDatasnapTimer(QObject *Sender);
    // Trims the working set when it is above LimiteMemoriaKB.
    void tmrMemoriaTimer(QObject *Sender);
    // The newest trace line: dropped when it is a driver's own line, else
    // stamped with the date and time, its passwords masked, and the whole
    // list written to ArquivoMonitor().
    void SQLMonitor1LogTrace(TSQLMonitor *Sender);

    static constexpr int LimiteMemoriaKB = 120000;
    static bool ExcedeLimiteMemoria(int pMemoriaKB) { return pMemoriaKB > LimiteMemoriaKB; }
    // "monitor.txt" in the program's folder.
    static QString ArquivoMonitor();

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
    // The module's server proxy; raises EDatabaseError when the module is
    // not connected yet (no proxy), instead of letting a call dereference
    // nothing.
    TdmConexaoServerClient &Proxy() const;
    // The six "client_" identification pairs.
    void AdicionaIdentificacao(TStringList &p) const;
    // The parameters every connection of the module starts with.
    static void ParametrosBasicos(TStringList &p, const QString &pHost, const QString &pPorta);
    // The redirection proxy made anew on the open connection, the list read
    // into cdsServidores (filtered to this program's servers, first row).
    void CarregaServidores();
    // Back on the session's host and port, the service refreshes and the
    // list is read again.
    void RecarregaServidores(bool pComParametrosCompletos);
    // Connects to the server of cdsServidores' current row; false when it
    // does not answer or refuses.
    bool ConectaServidorDaLista();
    [[noreturn]] void DesisteRedirecionamento(const QString &pMotivo);

    QString sPvComputerName;
    QString sPvUserName;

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

extern TdmConexao *dmConexao;
