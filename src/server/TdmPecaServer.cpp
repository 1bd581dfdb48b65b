#include "TdmPecaServer.h"

#include "AssinaturasMetodos.h"

TdmPecaServer::TdmPecaServer(TServerSession &session) : TServerTableModule(session)
{
    DeclaraTabela(AssinaturasPecaServer());
}
