#pragma once

#include <QString>

class TDSProviderConnection;
class TdmConexaoServerClient;

// The framework's shared defaults: how the suite's components (the grids,
// the record lookup control, the record dialogs) reach the application
// server. The general data module sets them once the connection is
// complete; components read them when they are created or save their state,
// so one created before that finds them empty. The objects named here
// belong to the connection module; these are plain references to them.
// At the end of the program (when the application object goes) the texts
// are cleared.

// The data-access technology, "DATASNAP" once connected.
extern QString TecnologiaPadrao;
// The connection module's provider connection.
extern TDSProviderConnection *ProviderConexaoPadrao;
// The connection module's server proxy (the grids save their layouts
// through it).
extern TdmConexaoServerClient *ConexaoServerClientPadrao;
// The session's database kind ("ORACLE", "SQLSERVER", ...).
extern QString BancoDadosPadrao;
// Copy of the session's export folder, written by the session object
// whenever its DirArquivosExportacao is written (signed in or not).
extern QString DirArquivosExportacaoPadrao;

// The record lookup control's answer to "is the running screen a
// maintenance screen", one for the program and shared by every lookup
// control: the menu number last asked and its answer. At start, menu 0
// answered false, so a lookup made while no menu is active asks nothing.
struct TCacheTipoTela {
    int Menu = 0;
    bool Manutencao = false;
};
extern TCacheTipoTela CacheTipoTelaPadrao;

// Clears the texts above. Runs by itself when the application object is
// destroyed.
void FinalizaVariaveisPadrao();
