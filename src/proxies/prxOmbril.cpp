#include "prxOmbril.h"

#include "DataPacketCodec.h"
#include "TDBXCallback.h"
#include "TDBXCommand.h"
#include "TDBXError.h"
#include "TDataSet.h"
#include "TSQLConnection.h"
#include "TSQLDataSet.h"

#include <QIODevice>
#include <QObject>

namespace
{
using K = TWireKind;
}

// ---------------------------------------------------------------------------
// TdmConexaoServerClient
// ---------------------------------------------------------------------------

TdmConexaoServerClient::TdmConexaoServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmConexaoServerClient::TdmConexaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

// The commands go with their fields; one never made is empty.
TdmConexaoServerClient::~TdmConexaoServerClient() = default;

void TdmConexaoServerClient::WritePacket(TDBXParameter *parameter, const TDataPacket &packet)
{
    if (packet.IsEmpty())
        parameter->SetNull();
    else
        parameter->SetDataPacket(DataPacketCodec::Encode(packet));
}

TDataPacket TdmConexaoServerClient::ReadPacket(TDBXParameter *parameter)
{
    if (parameter->IsNull())
        return TDataPacket();
    return DataPacketCodec::Decode(parameter->GetDataPacket());
}

void TdmConexaoServerClient::WriteDataSet(TDBXParameter *parameter, TDataSet *dataSet)
{
    if (!dataSet)
        parameter->SetNull();
    else
        WritePacket(parameter, dataSet->Data());
}

void TdmConexaoServerClient::CallWithObject(std::unique_ptr<TDBXCommand> &command,
                                            const QString &text, QObject *Sender)
{
    if (!command)
        command = MakeCommand(text, {In(K::JsonValue)});
    WriteObject(command->Parameters(0), Sender);
    command->ExecuteUpdate();
}

void TdmConexaoServerClient::CallWithDataSet(std::unique_ptr<TDBXCommand> &command,
                                             const QString &text, TDataSet *DataSet)
{
    if (!command)
        command = MakeCommand(text, {In(K::DataPacket)});
    WriteDataSet(command->Parameters(0), DataSet);
    command->ExecuteUpdate();
}

// --- published event handlers -------------------------------------------------

void TdmConexaoServerClient::DSServerModuleCreate(QObject *Sender)
{
    CallWithObject(FDSServerModuleCreateCommand,
                   QStringLiteral("TdmConexaoServer.DSServerModuleCreate"), Sender);
}

void TdmConexaoServerClient::sdsPadraoBeforeOpen(TDataSet *DataSet)
{
    CallWithDataSet(FsdsPadraoBeforeOpenCommand,
                    QStringLiteral("TdmConexaoServer.sdsPadraoBeforeOpen"), DataSet);
}

void TdmConexaoServerClient::DSServerModuleDestroy(QObject *Sender)
{
    CallWithObject(FDSServerModuleDestroyCommand,
                   QStringLiteral("TdmConexaoServer.DSServerModuleDestroy"), Sender);
}

void TdmConexaoServerClient::dspGravaRegistroGetTableName(QObject *Sender, TDataSet *DataSet,
                                                          QString &TableName)
{
    if (!FdspGravaRegistroGetTableNameCommand)
        FdspGravaRegistroGetTableNameCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.dspGravaRegistroGetTableName"),
                        {In(K::JsonValue), In(K::DataPacket), Var(K::Text)});
    WriteObject(FdspGravaRegistroGetTableNameCommand->Parameters(0), Sender);
    WriteDataSet(FdspGravaRegistroGetTableNameCommand->Parameters(1), DataSet);
    FdspGravaRegistroGetTableNameCommand->Parameters(2)->SetWideString(TableName);
    FdspGravaRegistroGetTableNameCommand->ExecuteUpdate();
    TableName = FdspGravaRegistroGetTableNameCommand->Parameters(2)->GetWideString();
}

void TdmConexaoServerClient::tmrSessoesTimer(QObject *Sender)
{
    CallWithObject(FtmrSessoesTimerCommand, QStringLiteral("TdmConexaoServer.tmrSessoesTimer"),
                   Sender);
}

void TdmConexaoServerClient::SQLConnection1BeforeDisconnect(QObject *Sender)
{
    CallWithObject(FSQLConnection1BeforeDisconnectCommand,
                   QStringLiteral("TdmConexaoServer.SQLConnection1BeforeDisconnect"), Sender);
}

void TdmConexaoServerClient::SQLConnectionAfterConnect(QObject *Sender)
{
    CallWithObject(FSQLConnectionAfterConnectCommand,
                   QStringLiteral("TdmConexaoServer.SQLConnectionAfterConnect"), Sender);
}

void TdmConexaoServerClient::sdsPadraoAfterOpen(TDataSet *DataSet)
{
    CallWithDataSet(FsdsPadraoAfterOpenCommand,
                    QStringLiteral("TdmConexaoServer.sdsPadraoAfterOpen"), DataSet);
}

void TdmConexaoServerClient::sdsConsultaAfterOpen(TDataSet *DataSet)
{
    CallWithDataSet(FsdsConsultaAfterOpenCommand,
                    QStringLiteral("TdmConexaoServer.sdsConsultaAfterOpen"), DataSet);
}

void TdmConexaoServerClient::sdsAgendaAfterOpen(TDataSet *DataSet)
{
    CallWithDataSet(FsdsAgendaAfterOpenCommand,
                    QStringLiteral("TdmConexaoServer.sdsAgendaAfterOpen"), DataSet);
}

void TdmConexaoServerClient::dspExecutaDMLParamDSAfterExecute(QObject *Sender,
                                                              TDataPacket &OwnerData)
{
    if (!FdspExecutaDMLParamDSAfterExecuteCommand)
        FdspExecutaDMLParamDSAfterExecuteCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.dspExecutaDMLParamDSAfterExecute"),
                        {In(K::JsonValue), Var(K::DataPacket)});
    WriteObject(FdspExecutaDMLParamDSAfterExecuteCommand->Parameters(0), Sender);
    WritePacket(FdspExecutaDMLParamDSAfterExecuteCommand->Parameters(1), OwnerData);
    FdspExecutaDMLParamDSAfterExecuteCommand->ExecuteUpdate();
    OwnerData = ReadPacket(FdspExecutaDMLParamDSAfterExecuteCommand->Parameters(1));
}

void TdmConexaoServerClient::cdsPadraoAfterPost(TDataSet *DataSet)
{
    CallWithDataSet(FcdsPadraoAfterPostCommand,
                    QStringLiteral("TdmConexaoServer.cdsPadraoAfterPost"), DataSet);
}

void TdmConexaoServerClient::cdsPadraoAfterCancel(TDataSet *DataSet)
{
    CallWithDataSet(FcdsPadraoAfterCancelCommand,
                    QStringLiteral("TdmConexaoServer.cdsPadraoAfterCancel"), DataSet);
}

void TdmConexaoServerClient::cdsPadraoAfterDelete(TDataSet *DataSet)
{
    CallWithDataSet(FcdsPadraoAfterDeleteCommand,
                    QStringLiteral("TdmConexaoServer.cdsPadraoAfterDelete"), DataSet);
}

void TdmConexaoServerClient::tmrMemoriaTimer(QObject *Sender)
{
    CallWithObject(FtmrMemoriaTimerCommand, QStringLiteral("TdmConexaoServer.tmrMemoriaTimer"),
                   Sender);
}

// --- server methods ---------------------------------------------------------------

void TdmConexaoServerClient::RemoveListaConexao(int iPfConexao)
{
    if (!FRemoveListaConexaoCommand)
        FRemoveListaConexaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.RemoveListaConexao"), {In(K::Int32)});
    FRemoveListaConexaoCommand->Parameters(0)->SetInt32(iPfConexao);
    FRemoveListaConexaoCommand->ExecuteUpdate();
}

TSQLConnection *TdmConexaoServerClient::SQLConnection()
{
    if (!FSQLConnectionCommand)
        FSQLConnectionCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.SQLConnection"), {Result(K::JsonValue)});
    FSQLConnectionCommand->ExecuteUpdate();
    QObject *result = ReadObject(FSQLConnectionCommand.get(), FSQLConnectionCommand->Parameters(0));
    auto *connection = qobject_cast<TSQLConnection *>(result);
    if (result && !connection)
        throw TDBXError(QStringLiteral("TdmConexaoServer.SQLConnection não devolveu uma conexão."));
    return connection;
}

QString TdmConexaoServerClient::AtribuiConexao()
{
    if (!FAtribuiConexaoCommand)
        FAtribuiConexaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.AtribuiConexao"), {Result(K::Text)});
    FAtribuiConexaoCommand->ExecuteUpdate();
    return FAtribuiConexaoCommand->Parameters(0)->GetWideString();
}

bool TdmConexaoServerClient::ConectaBanco(bool bPfConecta, QString &pBancoDados,
                                          QString &pDriverBanco, QString &pDataBase,
                                          QString &pEspelhado)
{
    if (!FConectaBancoCommand)
        FConectaBancoCommand = MakeCommand(QStringLiteral("TdmConexaoServer.ConectaBanco"),
                                           {In(K::Boolean), Var(K::Text), Var(K::Text),
                                            Var(K::Text), Var(K::Text), Result(K::Boolean)});
    FConectaBancoCommand->Parameters(0)->SetBoolean(bPfConecta);
    FConectaBancoCommand->Parameters(1)->SetWideString(pBancoDados);
    FConectaBancoCommand->Parameters(2)->SetWideString(pDriverBanco);
    FConectaBancoCommand->Parameters(3)->SetWideString(pDataBase);
    FConectaBancoCommand->Parameters(4)->SetWideString(pEspelhado);
    FConectaBancoCommand->ExecuteUpdate();
    pBancoDados = FConectaBancoCommand->Parameters(1)->GetWideString();
    pDriverBanco = FConectaBancoCommand->Parameters(2)->GetWideString();
    pDataBase = FConectaBancoCommand->Parameters(3)->GetWideString();
    pEspelhado = FConectaBancoCommand->Parameters(4)->GetWideString();
    return FConectaBancoCommand->Parameters(5)->GetBoolean();
}

void TdmConexaoServerClient::HabilitaMonitor(bool pAtivar)
{
    if (!FHabilitaMonitorCommand)
        FHabilitaMonitorCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.HabilitaMonitor"), {In(K::Boolean)});
    FHabilitaMonitorCommand->Parameters(0)->SetBoolean(pAtivar);
    FHabilitaMonitorCommand->ExecuteUpdate();
}

bool TdmConexaoServerClient::MostraMonitor(const QString &pID, QIODevice *&pFileStr)
{
    if (!FMostraMonitorCommand)
        FMostraMonitorCommand = MakeCommand(QStringLiteral("TdmConexaoServer.MostraMonitor"),
                                            {In(K::Text), Out(K::Stream), Result(K::Boolean)});
    FMostraMonitorCommand->Parameters(0)->SetWideString(pID);
    FMostraMonitorCommand->ExecuteUpdate();
    pFileStr = FMostraMonitorCommand->Parameters(1)->GetStream(FInstanceOwner);
    return FMostraMonitorCommand->Parameters(2)->GetBoolean();
}

void TdmConexaoServerClient::SetaConexao(QObject *apl)
{
    if (!FSetaConexaoCommand)
        FSetaConexaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.SetaConexao"), {In(K::JsonValue)});
    WriteObject(FSetaConexaoCommand->Parameters(0), apl);
    FSetaConexaoCommand->ExecuteUpdate();
}

bool TdmConexaoServerClient::EmTransacao()
{
    if (!FEmTransacaoCommand)
        FEmTransacaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.EmTransacao"), {Result(K::Boolean)});
    FEmTransacaoCommand->ExecuteUpdate();
    return FEmTransacaoCommand->Parameters(0)->GetBoolean();
}

void TdmConexaoServerClient::SetMensagemErro(const QString &sPfMensagemErro)
{
    if (!FSetMensagemErroCommand)
        FSetMensagemErroCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.SetMensagemErro"), {In(K::Text)});
    FSetMensagemErroCommand->Parameters(0)->SetWideString(sPfMensagemErro);
    FSetMensagemErroCommand->ExecuteUpdate();
}

void TdmConexaoServerClient::IncluiSessaoUsuario(int Usuario, const QString &pExeName)
{
    if (!FIncluiSessaoUsuarioCommand)
        FIncluiSessaoUsuarioCommand = MakeCommand(
            QStringLiteral("TdmConexaoServer.IncluiSessaoUsuario"), {In(K::Int32), In(K::Text)});
    FIncluiSessaoUsuarioCommand->Parameters(0)->SetInt32(Usuario);
    FIncluiSessaoUsuarioCommand->Parameters(1)->SetWideString(pExeName);
    FIncluiSessaoUsuarioCommand->ExecuteUpdate();
}

void TdmConexaoServerClient::RemoveSessaoAtiva()
{
    if (!FRemoveSessaoAtivaCommand)
        FRemoveSessaoAtivaCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.RemoveSessaoAtiva"), {});
    FRemoveSessaoAtivaCommand->ExecuteUpdate();
}

double TdmConexaoServerClient::RetornaIDSessaoUsuario()
{
    if (!FRetornaIDSessaoUsuarioCommand)
        FRetornaIDSessaoUsuarioCommand = MakeCommand(
            QStringLiteral("TdmConexaoServer.RetornaIDSessaoUsuario"), {Result(K::Double)});
    FRetornaIDSessaoUsuarioCommand->ExecuteUpdate();
    return FRetornaIDSessaoUsuarioCommand->Parameters(0)->GetDouble();
}

bool TdmConexaoServerClient::ExecutaDML(const QString &sPfComando, bool pClonaConexao)
{
    if (!FExecutaDMLCommand)
        FExecutaDMLCommand = MakeCommand(QStringLiteral("TdmConexaoServer.ExecutaDML"),
                                         {In(K::Text), In(K::Boolean), Result(K::Boolean)});
    FExecutaDMLCommand->Parameters(0)->SetWideString(sPfComando);
    FExecutaDMLCommand->Parameters(1)->SetBoolean(pClonaConexao);
    FExecutaDMLCommand->ExecuteUpdate();
    return FExecutaDMLCommand->Parameters(2)->GetBoolean();
}

bool TdmConexaoServerClient::ExecutaDMLParam(TSQLDataSet *&sdsPfDataset)
{
    if (!FExecutaDMLParamCommand)
        FExecutaDMLParamCommand = MakeCommand(QStringLiteral("TdmConexaoServer.ExecutaDMLParam"),
                                              {Var(K::JsonValue), Result(K::Boolean)});
    WriteObject(FExecutaDMLParamCommand->Parameters(0), sdsPfDataset);
    FExecutaDMLParamCommand->ExecuteUpdate();
    QObject *back =
        ReadObject(FExecutaDMLParamCommand.get(), FExecutaDMLParamCommand->Parameters(0));
    sdsPfDataset = qobject_cast<TSQLDataSet *>(back);
    if (back && !sdsPfDataset)
        throw TDBXError(
            QStringLiteral("TdmConexaoServer.ExecutaDMLParam não devolveu um TSQLDataSet."));
    return FExecutaDMLParamCommand->Parameters(1)->GetBoolean();
}

QString TdmConexaoServerClient::ExecutaSQLString(const QString &sPfComando)
{
    if (!FExecutaSQLStringCommand)
        FExecutaSQLStringCommand = MakeCommand(QStringLiteral("TdmConexaoServer.ExecutaSQLString"),
                                               {In(K::Text), Result(K::Text)});
    FExecutaSQLStringCommand->Parameters(0)->SetWideString(sPfComando);
    FExecutaSQLStringCommand->ExecuteUpdate();
    return FExecutaSQLStringCommand->Parameters(1)->GetWideString();
}

int TdmConexaoServerClient::ExecutaSQLInteger(const QString &sPfComando)
{
    if (!FExecutaSQLIntegerCommand)
        FExecutaSQLIntegerCommand = MakeCommand(
            QStringLiteral("TdmConexaoServer.ExecutaSQLInteger"), {In(K::Text), Result(K::Int32)});
    FExecutaSQLIntegerCommand->Parameters(0)->SetWideString(sPfComando);
    FExecutaSQLIntegerCommand->ExecuteUpdate();
    return FExecutaSQLIntegerCommand->Parameters(1)->GetInt32();
}

double TdmConexaoServerClient::ExecutaSQLFloat(const QString &sPfComando)
{
    if (!FExecutaSQLFloatCommand)
        FExecutaSQLFloatCommand = MakeCommand(QStringLiteral("TdmConexaoServer.ExecutaSQLFloat"),
                                              {In(K::Text), Result(K::Double)});
    FExecutaSQLFloatCommand->Parameters(0)->SetWideString(sPfComando);
    FExecutaSQLFloatCommand->ExecuteUpdate();
    return FExecutaSQLFloatCommand->Parameters(1)->GetDouble();
}

bool TdmConexaoServerClient::IniciaTransacao()
{
    if (!FIniciaTransacaoCommand)
        FIniciaTransacaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.IniciaTransacao"), {Result(K::Boolean)});
    FIniciaTransacaoCommand->ExecuteUpdate();
    return FIniciaTransacaoCommand->Parameters(0)->GetBoolean();
}

bool TdmConexaoServerClient::ComitaTransacao()
{
    if (!FComitaTransacaoCommand)
        FComitaTransacaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.ComitaTransacao"), {Result(K::Boolean)});
    FComitaTransacaoCommand->ExecuteUpdate();
    return FComitaTransacaoCommand->Parameters(0)->GetBoolean();
}

bool TdmConexaoServerClient::RollbackTransacao()
{
    if (!FRollbackTransacaoCommand)
        FRollbackTransacaoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.RollbackTransacao"), {Result(K::Boolean)});
    FRollbackTransacaoCommand->ExecuteUpdate();
    return FRollbackTransacaoCommand->Parameters(0)->GetBoolean();
}

QString TdmConexaoServerClient::GetMensagemErro()
{
    if (!FGetMensagemErroCommand)
        FGetMensagemErroCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.GetMensagemErro"), {Result(K::Text)});
    FGetMensagemErroCommand->ExecuteUpdate();
    return FGetMensagemErroCommand->Parameters(0)->GetWideString();
}

void TdmConexaoServerClient::VerificaAtividadeCliente()
{
    if (!FVerificaAtividadeClienteCommand)
        FVerificaAtividadeClienteCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.VerificaAtividadeCliente"), {});
    FVerificaAtividadeClienteCommand->ExecuteUpdate();
}

void TdmConexaoServerClient::CriadmServer()
{
    if (!FCriadmServerCommand)
        FCriadmServerCommand = MakeCommand(QStringLiteral("TdmConexaoServer.CriadmServer"), {});
    FCriadmServerCommand->ExecuteUpdate();
}

void TdmConexaoServerClient::FechaSds(const QString &pNomeSds)
{
    if (!FFechaSdsCommand)
        FFechaSdsCommand = MakeCommand(QStringLiteral("TdmConexaoServer.FechaSds"), {In(K::Text)});
    FFechaSdsCommand->Parameters(0)->SetWideString(pNomeSds);
    FFechaSdsCommand->ExecuteUpdate();
}

bool TdmConexaoServerClient::ApplyUpdatesMem(const TDataPacket &pDelta, const QString &pTabela,
                                             int pMaxErro, const QString &pChave)
{
    if (!FApplyUpdatesMemCommand)
        FApplyUpdatesMemCommand = MakeCommand(
            QStringLiteral("TdmConexaoServer.ApplyUpdatesMem"),
            {In(K::DataPacket), In(K::Text), In(K::Int32), In(K::Text), Result(K::Boolean)});
    WritePacket(FApplyUpdatesMemCommand->Parameters(0), pDelta);
    FApplyUpdatesMemCommand->Parameters(1)->SetWideString(pTabela);
    FApplyUpdatesMemCommand->Parameters(2)->SetInt32(pMaxErro);
    FApplyUpdatesMemCommand->Parameters(3)->SetWideString(pChave);
    FApplyUpdatesMemCommand->ExecuteUpdate();
    return FApplyUpdatesMemCommand->Parameters(4)->GetBoolean();
}

QString TdmConexaoServerClient::RetornaIDBD()
{
    if (!FRetornaIDBDCommand)
        FRetornaIDBDCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.RetornaIDBD"), {Result(K::Text)});
    FRetornaIDBDCommand->ExecuteUpdate();
    return FRetornaIDBDCommand->Parameters(0)->GetWideString();
}

void TdmConexaoServerClient::SetChaveSdsConsulta(const QString &pChave)
{
    if (!FSetChaveSdsConsultaCommand)
        FSetChaveSdsConsultaCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.SetChaveSdsConsulta"), {In(K::Text)});
    FSetChaveSdsConsultaCommand->Parameters(0)->SetWideString(pChave);
    FSetChaveSdsConsultaCommand->ExecuteUpdate();
}

double TdmConexaoServerClient::RetornaIDGeralBD()
{
    if (!FRetornaIDGeralBDCommand)
        FRetornaIDGeralBDCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.RetornaIDGeralBD"), {Result(K::Double)});
    FRetornaIDGeralBDCommand->ExecuteUpdate();
    return FRetornaIDGeralBDCommand->Parameters(0)->GetDouble();
}

bool TdmConexaoServerClient::ExecutaDireto(const QString &sPfComando)
{
    if (!FExecutaDiretoCommand)
        FExecutaDiretoCommand = MakeCommand(QStringLiteral("TdmConexaoServer.ExecutaDireto"),
                                            {In(K::Text), Result(K::Boolean)});
    FExecutaDiretoCommand->Parameters(0)->SetWideString(sPfComando);
    FExecutaDiretoCommand->ExecuteUpdate();
    return FExecutaDiretoCommand->Parameters(1)->GetBoolean();
}

void TdmConexaoServerClient::GravaBanco(const QString &pJson)
{
    if (!FGravaBancoCommand)
        FGravaBancoCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.GravaBanco"), {In(K::Text)});
    FGravaBancoCommand->Parameters(0)->SetWideString(pJson);
    FGravaBancoCommand->ExecuteUpdate();
}

// --- provider interface ------------------------------------------------------------

TDataPacket TdmConexaoServerClient::AS_ApplyUpdates(const QString &ProviderName,
                                                    const TDataPacket &Delta, int MaxErrors,
                                                    int &ErrorCount, TDataPacket &OwnerData)
{
    if (!FAS_ApplyUpdatesCommand)
        FAS_ApplyUpdatesCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.AS_ApplyUpdates"),
                        {In(K::Text), In(K::DataPacket), In(K::Int32), Out(K::Int32),
                         Var(K::DataPacket), Result(K::DataPacket)});
    FAS_ApplyUpdatesCommand->Parameters(0)->SetWideString(ProviderName);
    WritePacket(FAS_ApplyUpdatesCommand->Parameters(1), Delta);
    FAS_ApplyUpdatesCommand->Parameters(2)->SetInt32(MaxErrors);
    WritePacket(FAS_ApplyUpdatesCommand->Parameters(4), OwnerData);
    FAS_ApplyUpdatesCommand->ExecuteUpdate();
    ErrorCount = FAS_ApplyUpdatesCommand->Parameters(3)->GetInt32();
    OwnerData = ReadPacket(FAS_ApplyUpdatesCommand->Parameters(4));
    return ReadPacket(FAS_ApplyUpdatesCommand->Parameters(5));
}

TDataPacket TdmConexaoServerClient::AS_GetRecords(const QString &ProviderName, int Count,
                                                  int &RecsOut, int Options,
                                                  const QString &CommandText, TDataPacket &Params,
                                                  TDataPacket &OwnerData)
{
    if (!FAS_GetRecordsCommand)
        FAS_GetRecordsCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.AS_GetRecords"),
                        {In(K::Text), In(K::Int32), Out(K::Int32), In(K::Int32), In(K::Text),
                         Var(K::DataPacket), Var(K::DataPacket), Result(K::DataPacket)});
    FAS_GetRecordsCommand->Parameters(0)->SetWideString(ProviderName);
    FAS_GetRecordsCommand->Parameters(1)->SetInt32(Count);
    FAS_GetRecordsCommand->Parameters(3)->SetInt32(Options);
    FAS_GetRecordsCommand->Parameters(4)->SetWideString(CommandText);
    WritePacket(FAS_GetRecordsCommand->Parameters(5), Params);
    WritePacket(FAS_GetRecordsCommand->Parameters(6), OwnerData);
    FAS_GetRecordsCommand->ExecuteUpdate();
    RecsOut = FAS_GetRecordsCommand->Parameters(2)->GetInt32();
    Params = ReadPacket(FAS_GetRecordsCommand->Parameters(5));
    OwnerData = ReadPacket(FAS_GetRecordsCommand->Parameters(6));
    return ReadPacket(FAS_GetRecordsCommand->Parameters(7));
}

TDataPacket TdmConexaoServerClient::AS_DataRequest(const QString &ProviderName,
                                                   const TDataPacket &Data)
{
    if (!FAS_DataRequestCommand)
        FAS_DataRequestCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.AS_DataRequest"),
                        {In(K::Text), In(K::DataPacket), Result(K::DataPacket)});
    FAS_DataRequestCommand->Parameters(0)->SetWideString(ProviderName);
    WritePacket(FAS_DataRequestCommand->Parameters(1), Data);
    FAS_DataRequestCommand->ExecuteUpdate();
    return ReadPacket(FAS_DataRequestCommand->Parameters(2));
}

TDataPacket TdmConexaoServerClient::AS_GetProviderNames()
{
    if (!FAS_GetProviderNamesCommand)
        FAS_GetProviderNamesCommand = MakeCommand(
            QStringLiteral("TdmConexaoServer.AS_GetProviderNames"), {Result(K::DataPacket)});
    FAS_GetProviderNamesCommand->ExecuteUpdate();
    return ReadPacket(FAS_GetProviderNamesCommand->Parameters(0));
}

TDataPacket TdmConexaoServerClient::AS_GetParams(const QString &ProviderName,
                                                 TDataPacket &OwnerData)
{
    if (!FAS_GetParamsCommand)
        FAS_GetParamsCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.AS_GetParams"),
                        {In(K::Text), Var(K::DataPacket), Result(K::DataPacket)});
    FAS_GetParamsCommand->Parameters(0)->SetWideString(ProviderName);
    WritePacket(FAS_GetParamsCommand->Parameters(1), OwnerData);
    FAS_GetParamsCommand->ExecuteUpdate();
    OwnerData = ReadPacket(FAS_GetParamsCommand->Parameters(1));
    return ReadPacket(FAS_GetParamsCommand->Parameters(2));
}

TDataPacket TdmConexaoServerClient::AS_RowRequest(const QString &ProviderName,
                                                  const TDataPacket &Row, int RequestType,
                                                  TDataPacket &OwnerData)
{
    if (!FAS_RowRequestCommand)
        FAS_RowRequestCommand = MakeCommand(QStringLiteral("TdmConexaoServer.AS_RowRequest"),
                                            {In(K::Text), In(K::DataPacket), In(K::Int32),
                                             Var(K::DataPacket), Result(K::DataPacket)});
    FAS_RowRequestCommand->Parameters(0)->SetWideString(ProviderName);
    WritePacket(FAS_RowRequestCommand->Parameters(1), Row);
    FAS_RowRequestCommand->Parameters(2)->SetInt32(RequestType);
    WritePacket(FAS_RowRequestCommand->Parameters(3), OwnerData);
    FAS_RowRequestCommand->ExecuteUpdate();
    OwnerData = ReadPacket(FAS_RowRequestCommand->Parameters(3));
    return ReadPacket(FAS_RowRequestCommand->Parameters(4));
}

void TdmConexaoServerClient::AS_Execute(const QString &ProviderName, const QString &CommandText,
                                        TDataPacket &Params, TDataPacket &OwnerData)
{
    if (!FAS_ExecuteCommand)
        FAS_ExecuteCommand =
            MakeCommand(QStringLiteral("TdmConexaoServer.AS_Execute"),
                        {In(K::Text), In(K::Text), Var(K::DataPacket), Var(K::DataPacket)});
    FAS_ExecuteCommand->Parameters(0)->SetWideString(ProviderName);
    FAS_ExecuteCommand->Parameters(1)->SetWideString(CommandText);
    WritePacket(FAS_ExecuteCommand->Parameters(2), Params);
    WritePacket(FAS_ExecuteCommand->Parameters(3), OwnerData);
    FAS_ExecuteCommand->ExecuteUpdate();
    Params = ReadPacket(FAS_ExecuteCommand->Parameters(2));
    OwnerData = ReadPacket(FAS_ExecuteCommand->Parameters(3));
}

// ---------------------------------------------------------------------------
// TAplicacaoServerClient
// ---------------------------------------------------------------------------

TAplicacaoServerClient::TAplicacaoServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TAplicacaoServerClient::TAplicacaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TAplicacaoServerClient::~TAplicacaoServerClient()
{
    FAtualizaVariaveisCommand.reset();
    FEncerraPIDCommand.reset();
    FExecutaComandoWinAdmCommand.reset();
    LiberaComandos();
}

bool TAplicacaoServerClient::AtualizaVariaveis(const TDataPacket &pcdsAtualiza)
{
    if (!FAtualizaVariaveisCommand)
        FAtualizaVariaveisCommand =
            MakeCommand(QStringLiteral("TAplicacaoServer.AtualizaVariaveis"),
                        {In(K::DataPacket), Result(K::Boolean)});
    if (pcdsAtualiza.IsEmpty())
        FAtualizaVariaveisCommand->Parameters(0)->SetNull();
    else
        FAtualizaVariaveisCommand->Parameters(0)->SetDataPacket(
            DataPacketCodec::Encode(pcdsAtualiza));
    FAtualizaVariaveisCommand->ExecuteUpdate();
    return FAtualizaVariaveisCommand->Parameters(1)->GetBoolean();
}

void TAplicacaoServerClient::EncerraPID(const QString &pID)
{
    if (!FEncerraPIDCommand)
        FEncerraPIDCommand =
            MakeCommand(QStringLiteral("TAplicacaoServer.EncerraPID"), {In(K::Text)});
    FEncerraPIDCommand->Parameters(0)->SetWideString(pID);
    FEncerraPIDCommand->ExecuteUpdate();
}

void TAplicacaoServerClient::ExecutaComandoWinAdm(const QString &pComando,
                                                  const QString &pParametros)
{
    if (!FExecutaComandoWinAdmCommand)
        FExecutaComandoWinAdmCommand = MakeCommand(
            QStringLiteral("TAplicacaoServer.ExecutaComandoWinAdm"), {In(K::Text), In(K::Text)});
    FExecutaComandoWinAdmCommand->Parameters(0)->SetWideString(pComando);
    FExecutaComandoWinAdmCommand->Parameters(1)->SetWideString(pParametros);
    FExecutaComandoWinAdmCommand->ExecuteUpdate();
}

// The setters and getters of the table are generated (prxOmbrilMetodos.cpp):
// each setter writes its one value and runs; each getter runs and reads the
// value back, both on the command made at the method's first call.

// ---------------------------------------------------------------------------
// TdmGeralServerClient, TdmGeralBDServerClient, TdmFuncoesGeraisServerClient
// ---------------------------------------------------------------------------

// The methods of the three classes are generated from their tables in the
// build (prxOmbrilMetodos.cpp).

TdmGeralServerClient::TdmGeralServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmGeralServerClient::TdmGeralServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TdmGeralServerClient::~TdmGeralServerClient()
{
    LiberaComandos();
}

TdmGeralBDServerClient::TdmGeralBDServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmGeralBDServerClient::TdmGeralBDServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TdmGeralBDServerClient::~TdmGeralBDServerClient()
{
    LiberaComandos();
}

TdmFuncoesGeraisServerClient::TdmFuncoesGeraisServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmFuncoesGeraisServerClient::TdmFuncoesGeraisServerClient(TDBXConnection *ADBXConnection,
                                                           bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TdmFuncoesGeraisServerClient::~TdmFuncoesGeraisServerClient()
{
    LiberaComandos();
}
