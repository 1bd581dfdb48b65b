#pragma once

// The proxies of the application server's classes, one per server class.
//
// Every proxy follows one calling pattern: one command per server method,
// made and prepared on the method's first call and kept for the proxy's
// life; each call writes every parameter by ordinal (the first declared
// parameter at 0), executes, reads var and out parameters back from the
// ordinals they were written at, and reads the result from the ordinal after
// the last parameter. Nothing is caught here: channel, server and conversion
// failures reach the caller as exceptions (EWireError, TDBXError); failures
// the server handles itself come back as a false result, with the text kept
// for GetMensagemErro.
//
// Value kinds: string as text, Integer as a 32-bit integer, Boolean,
// Double, TDateTime as a date-time, an OleVariant (a client-dataset data
// packet or change log) as a data packet, objects as JSON (see
// TDSAdminClient for who owns them), a dataset as its data packet, a stream
// as its bytes, a callback as a callback value the server may call while
// the method runs.

#include "TDSAdminClient.h"
#include "TDataPacket.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QIODevice;
class QObject;
class TDBXCallback;
class TDBXCommand;
class TDBXConnection;
class TDataSet;
class TSQLConnection;
class TSQLDataSet;

// ---------------------------------------------------------------------------
// TdmConexaoServer: the session's connection module on the server.
// ---------------------------------------------------------------------------
class TdmConexaoServerClient : public TDSAdminClient
{
public:
    explicit TdmConexaoServerClient(TDBXConnection *ADBXConnection);
    TdmConexaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmConexaoServerClient() override;

    // Published event handlers of the server module; nothing in the client
    // calls them.
    void DSServerModuleCreate(QObject *Sender);
    void sdsPadraoBeforeOpen(TDataSet *DataSet);
    void DSServerModuleDestroy(QObject *Sender);
    void dspGravaRegistroGetTableName(QObject *Sender, TDataSet *DataSet, QString &TableName);
    void tmrSessoesTimer(QObject *Sender);
    void SQLConnection1BeforeDisconnect(QObject *Sender);
    void SQLConnectionAfterConnect(QObject *Sender);
    void sdsPadraoAfterOpen(TDataSet *DataSet);
    void sdsConsultaAfterOpen(TDataSet *DataSet);
    void sdsAgendaAfterOpen(TDataSet *DataSet);
    void dspExecutaDMLParamDSAfterExecute(QObject *Sender, TDataPacket &OwnerData);
    void cdsPadraoAfterPost(TDataSet *DataSet);
    void cdsPadraoAfterCancel(TDataSet *DataSet);
    void cdsPadraoAfterDelete(TDataSet *DataSet);
    void tmrMemoriaTimer(QObject *Sender);

    // The server methods.
    void RemoveListaConexao(int iPfConexao);
    TSQLConnection *SQLConnection();
    QString AtribuiConexao();
    bool ConectaBanco(bool bPfConecta, QString &pBancoDados, QString &pDriverBanco,
                      QString &pDataBase, QString &pEspelhado);
    void HabilitaMonitor(bool pAtivar);
    bool MostraMonitor(const QString &pID, QIODevice *&pFileStr);
    void SetaConexao(QObject *apl);
    bool EmTransacao();
    void SetMensagemErro(const QString &sPfMensagemErro);
    void IncluiSessaoUsuario(int Usuario, const QString &pExeName);
    void RemoveSessaoAtiva();
    double RetornaIDSessaoUsuario();
    bool ExecutaDML(const QString &sPfComando, bool pClonaConexao);
    // The dataset travels as JSON and comes back as a new one, which
    // sdsPfDataset then points to; the one passed in stays the caller's.
    bool ExecutaDMLParam(TSQLDataSet *&sdsPfDataset);
    QString ExecutaSQLString(const QString &sPfComando);
    int ExecutaSQLInteger(const QString &sPfComando);
    double ExecutaSQLFloat(const QString &sPfComando);
    bool IniciaTransacao();
    bool ComitaTransacao();
    bool RollbackTransacao();
    QString GetMensagemErro();
    void VerificaAtividadeCliente();
    void CriadmServer();
    void FechaSds(const QString &pNomeSds);
    bool ApplyUpdatesMem(const TDataPacket &pDelta, const QString &pTabela, int pMaxErro,
                         const QString &pChave);
    QString RetornaIDBD();
    void SetChaveSdsConsulta(const QString &pChave);
    double RetornaIDGeralBD();
    bool ExecutaDireto(const QString &sPfComando);
    void GravaBanco(const QString &pJson);

    // The provider interface every server module publishes; nothing in the
    // client calls it through the proxy (datasets reach providers through
    // their provider connection).
    TDataPacket AS_ApplyUpdates(const QString &ProviderName, const TDataPacket &Delta,
                                int MaxErrors, int &ErrorCount, TDataPacket &OwnerData);
    TDataPacket AS_GetRecords(const QString &ProviderName, int Count, int &RecsOut, int Options,
                              const QString &CommandText, TDataPacket &Params,
                              TDataPacket &OwnerData);
    TDataPacket AS_DataRequest(const QString &ProviderName, const TDataPacket &Data);
    TDataPacket AS_GetProviderNames();
    TDataPacket AS_GetParams(const QString &ProviderName, TDataPacket &OwnerData);
    TDataPacket AS_RowRequest(const QString &ProviderName, const TDataPacket &Row, int RequestType,
                              TDataPacket &OwnerData);
    void AS_Execute(const QString &ProviderName, const QString &CommandText, TDataPacket &Params,
                    TDataPacket &OwnerData);

private:
    // An empty packet (no fields) travels as null, a null comes back empty.
    static void WritePacket(TDBXParameter *parameter, const TDataPacket &packet);
    static TDataPacket ReadPacket(TDBXParameter *parameter);
    // A dataset argument travels as its data packet; it stays the caller's.
    static void WriteDataSet(TDBXParameter *parameter, TDataSet *dataSet);
    // The many handlers that take one object or one dataset and return
    // nothing share these two steps.
    void CallWithObject(std::unique_ptr<TDBXCommand> &command, const QString &text,
                        QObject *Sender);
    void CallWithDataSet(std::unique_ptr<TDBXCommand> &command, const QString &text,
                         TDataSet *DataSet);

    std::unique_ptr<TDBXCommand> FDSServerModuleCreateCommand;
    std::unique_ptr<TDBXCommand> FsdsPadraoBeforeOpenCommand;
    std::unique_ptr<TDBXCommand> FDSServerModuleDestroyCommand;
    std::unique_ptr<TDBXCommand> FdspGravaRegistroGetTableNameCommand;
    std::unique_ptr<TDBXCommand> FtmrSessoesTimerCommand;
    std::unique_ptr<TDBXCommand> FSQLConnection1BeforeDisconnectCommand;
    std::unique_ptr<TDBXCommand> FSQLConnectionAfterConnectCommand;
    std::unique_ptr<TDBXCommand> FsdsPadraoAfterOpenCommand;
    std::unique_ptr<TDBXCommand> FsdsConsultaAfterOpenCommand;
    std::unique_ptr<TDBXCommand> FsdsAgendaAfterOpenCommand;
    std::unique_ptr<TDBXCommand> FdspExecutaDMLParamDSAfterExecuteCommand;
    std::unique_ptr<TDBXCommand> FcdsPadraoAfterPostCommand;
    std::unique_ptr<TDBXCommand> FcdsPadraoAfterCancelCommand;
    std::unique_ptr<TDBXCommand> FcdsPadraoAfterDeleteCommand;
    std::unique_ptr<TDBXCommand> FtmrMemoriaTimerCommand;
    std::unique_ptr<TDBXCommand> FRemoveListaConexaoCommand;
    std::unique_ptr<TDBXCommand> FSQLConnectionCommand;
    std::unique_ptr<TDBXCommand> FAtribuiConexaoCommand;
    std::unique_ptr<TDBXCommand> FConectaBancoCommand;
    std::unique_ptr<TDBXCommand> FHabilitaMonitorCommand;
    std::unique_ptr<TDBXCommand> FMostraMonitorCommand;
    std::unique_ptr<TDBXCommand> FSetaConexaoCommand;
    std::unique_ptr<TDBXCommand> FEmTransacaoCommand;
    std::unique_ptr<TDBXCommand> FSetMensagemErroCommand;
    std::unique_ptr<TDBXCommand> FIncluiSessaoUsuarioCommand;
    std::unique_ptr<TDBXCommand> FRemoveSessaoAtivaCommand;
    std::unique_ptr<TDBXCommand> FRetornaIDSessaoUsuarioCommand;
    std::unique_ptr<TDBXCommand> FExecutaDMLCommand;
    std::unique_ptr<TDBXCommand> FExecutaDMLParamCommand;
    std::unique_ptr<TDBXCommand> FExecutaSQLStringCommand;
    std::unique_ptr<TDBXCommand> FExecutaSQLIntegerCommand;
    std::unique_ptr<TDBXCommand> FExecutaSQLFloatCommand;
    std::unique_ptr<TDBXCommand> FIniciaTransacaoCommand;
    std::unique_ptr<TDBXCommand> FComitaTransacaoCommand;
    std::unique_ptr<TDBXCommand> FRollbackTransacaoCommand;
    std::unique_ptr<TDBXCommand> FGetMensagemErroCommand;
    std::unique_ptr<TDBXCommand> FVerificaAtividadeClienteCommand;
    std::unique_ptr<TDBXCommand> FCriadmServerCommand;
    std::unique_ptr<TDBXCommand> FFechaSdsCommand;
    std::unique_ptr<TDBXCommand> FApplyUpdatesMemCommand;
    std::unique_ptr<TDBXCommand> FRetornaIDBDCommand;
    std::unique_ptr<TDBXCommand> FSetChaveSdsConsultaCommand;
    std::unique_ptr<TDBXCommand> FRetornaIDGeralBDCommand;
    std::unique_ptr<TDBXCommand> FExecutaDiretoCommand;
    std::unique_ptr<TDBXCommand> FGravaBancoCommand;
    std::unique_ptr<TDBXCommand> FAS_ApplyUpdatesCommand;
    std::unique_ptr<TDBXCommand> FAS_GetRecordsCommand;
    std::unique_ptr<TDBXCommand> FAS_DataRequestCommand;
    std::unique_ptr<TDBXCommand> FAS_GetProviderNamesCommand;
    std::unique_ptr<TDBXCommand> FAS_GetParamsCommand;
    std::unique_ptr<TDBXCommand> FAS_RowRequestCommand;
    std::unique_ptr<TDBXCommand> FAS_ExecuteCommand;
};

// ---------------------------------------------------------------------------
// TAplicacaoServer: the server's copy of the client's session.
// ---------------------------------------------------------------------------

// The session object's values on the server: a setter per session property
// (one call, one value, nothing back), getters for the values the server
// fills in (the database user name of the connection, the NF-e settings),
// and the whole session as one data packet (AtualizaVariaveis). The methods
// of the table MetodosAplicacaoServer.h are generated from it in the build
// (TAplicacaoServerClientMetodos.h, prxOmbrilMetodos.cpp).
class TAplicacaoServerClient : public TDSAdminClient
{
public:
    explicit TAplicacaoServerClient(TDBXConnection *ADBXConnection);
    TAplicacaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    // Frees the commands made so far, in the order the methods are declared.
    ~TAplicacaoServerClient() override;

    // The session variables (the rows of the session-packet dataset); the
    // server's Boolean answer, which no caller acts on.
    bool AtualizaVariaveis(const TDataPacket &pcdsAtualiza);
    void EncerraPID(const QString &pID);
    void ExecutaComandoWinAdm(const QString &pComando, const QString &pParametros);

#include "TAplicacaoServerClientMetodos.h"

private:
    std::unique_ptr<TDBXCommand> FAtualizaVariaveisCommand;
    std::unique_ptr<TDBXCommand> FEncerraPIDCommand;
    std::unique_ptr<TDBXCommand> FExecutaComandoWinAdmCommand;
#include "TAplicacaoServerClientComandos.h"
};

// ---------------------------------------------------------------------------
// The general modules' server classes: TdmGeralServer, TdmGeralBDServer and
// TdmFuncoesGeraisServer. Their methods come from the signature tables
// (MetodosGeralServer.h, MetodosGeralBDServer.h, MetodosFuncoesGeraisServer.h)
// that the server declares its methods from too, generated in the build
// (<class>Metodos.h, prxOmbrilMetodos.cpp); each is one command made
// on the method's first call. A dataset argument travels as its data
// packet and stays the caller's; an object as JSON (null when absent).
// ---------------------------------------------------------------------------

// The general module of the session (record numbers, database time,
// permissions, the user's session values...).
class TdmGeralServerClient : public TDSAdminClient
{
public:
    explicit TdmGeralServerClient(TDBXConnection *ADBXConnection);
    TdmGeralServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    // Frees the commands made so far, in the order the methods are declared.
    ~TdmGeralServerClient() override;

#include "TdmGeralServerClientMetodos.h"

private:
#include "TdmGeralServerClientComandos.h"
};

// The server module behind the parts data module.
class TdmGeralBDServerClient : public TDSAdminClient
{
public:
    explicit TdmGeralBDServerClient(TDBXConnection *ADBXConnection);
    TdmGeralBDServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmGeralBDServerClient() override;

#include "TdmGeralBDServerClientMetodos.h"

private:
#include "TdmGeralBDServerClientComandos.h"
};

// The general-function module of the session.
class TdmFuncoesGeraisServerClient : public TDSAdminClient
{
public:
    explicit TdmFuncoesGeraisServerClient(TDBXConnection *ADBXConnection);
    TdmFuncoesGeraisServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmFuncoesGeraisServerClient() override;

#include "TdmFuncoesGeraisServerClientMetodos.h"

private:
#include "TdmFuncoesGeraisServerClientComandos.h"
};
