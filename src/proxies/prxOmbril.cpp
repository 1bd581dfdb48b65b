#include "prxOmbril.h"

#include "DataPacketCodec.h"
#include "TDBXCommand.h"

namespace
{
using K = TWireKind;
}

// ---------------------------------------------------------------------------
// TdmConexaoServerClient
// ---------------------------------------------------------------------------

// The methods are generated from their table in the build
// (prxOmbrilMetodos.cpp).

TdmConexaoServerClient::TdmConexaoServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmConexaoServerClient::TdmConexaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TdmConexaoServerClient::~TdmConexaoServerClient()
{
    LiberaComandos();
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

TdmPecaServerClient::TdmPecaServerClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection)
{
}

TdmPecaServerClient::TdmPecaServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
}

TdmPecaServerClient::~TdmPecaServerClient()
{
    LiberaComandos();
}
