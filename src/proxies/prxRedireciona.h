#pragma once

#include "TDSAdminClient.h"
#include "TDataPacket.h"

#include <memory>

class QObject;
class TDBXCommand;
class TDBXConnection;

// The proxy of the redirection service, which knows the application servers
// that are running and how loaded each one is. Same calling pattern as the
// proxies of prxOmbril. It lives only while a server is being chosen.
class TdmRedirecionaDatasnapClient : public TDSAdminClient
{
public:
    explicit TdmRedirecionaDatasnapClient(TDBXConnection *ADBXConnection);
    TdmRedirecionaDatasnapClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmRedirecionaDatasnapClient() override;

    void DSServerModuleCreate(QObject *Sender);
    // The service refreshes its list before the list is read again.
    void AtualizaServidores();
    // A data packet of the active servers: PROGRAM, HOSTNAME, PORT, STATUS,
    // MEM_USAGE, MEM_PROGRAM, LAST_UPDATE.
    TDataPacket RetornaListaServidoresAtivos();

private:
    std::unique_ptr<TDBXCommand> FDSServerModuleCreateCommand;
    std::unique_ptr<TDBXCommand> FAtualizaServidoresCommand;
    std::unique_ptr<TDBXCommand> FRetornaListaServidoresAtivosCommand;
};
