/*
 * Client calls to the redirection service's module. Each method builds its command on its first
 * call and keeps it in its member for the proxy's life, writes its inputs by ordinal, executes,
 * and reads back any result. The list of active servers arrives as a data packet that is decoded
 * into a TDataPacket.
 */
#include "prxRedireciona.h"

#include "DataPacketCodec.h"
#include "TDBXCommand.h"

#include <QObject>

TdmRedirecionaDatasnapClient::TdmRedirecionaDatasnapClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmRedirecionaDatasnapClient::TdmRedirecionaDatasnapClient(TDBXConnection *ADBXConnection,
                                                           bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TdmRedirecionaDatasnapClient::~TdmRedirecionaDatasnapClient() = default;

void TdmRedirecionaDatasnapClient::DSServerModuleCreate(QObject *Sender)
{
    if (!FDSServerModuleCreateCommand)
        FDSServerModuleCreateCommand =
            MakeCommand(QStringLiteral("TdmRedirecionaDatasnap.DSServerModuleCreate"),
                        {In(TWireKind::JsonValue)});
    // Ordinal 0 is the only parameter, and the sender object travels as JSON.
    WriteObject(FDSServerModuleCreateCommand->Parameters(0), Sender);
    FDSServerModuleCreateCommand->ExecuteUpdate();
}

void TdmRedirecionaDatasnapClient::AtualizaServidores()
{
    if (!FAtualizaServidoresCommand)
        FAtualizaServidoresCommand =
            MakeCommand(QStringLiteral("TdmRedirecionaDatasnap.AtualizaServidores"), {});
    FAtualizaServidoresCommand->ExecuteUpdate();
}

TDataPacket TdmRedirecionaDatasnapClient::RetornaListaServidoresAtivos()
{
    if (!FRetornaListaServidoresAtivosCommand)
        FRetornaListaServidoresAtivosCommand =
            MakeCommand(QStringLiteral("TdmRedirecionaDatasnap.RetornaListaServidoresAtivos"),
                        {Result(TWireKind::DataPacket)});
    FRetornaListaServidoresAtivosCommand->ExecuteUpdate();
    // With no parameters, the result sits at ordinal 0, the slot after the last parameter.
    TDBXParameter *result = FRetornaListaServidoresAtivosCommand->Parameters(0);
    // A null result gives an empty packet, so the decoder is never handed a null value.
    if (result->IsNull())
        return TDataPacket();
    return DataPacketCodec::Decode(result->GetDataPacket());
}
