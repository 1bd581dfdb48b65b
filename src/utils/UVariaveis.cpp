#include "UVariaveis.h"

#include <QCoreApplication>

QString TecnologiaPadrao;
TDSProviderConnection *ProviderConexaoPadrao = nullptr;
TdmConexaoServerClient *ConexaoServerClientPadrao = nullptr;
QString BancoDadosPadrao;
QString DirArquivosExportacaoPadrao;
TCacheTipoTela CacheTipoTelaPadrao;

void FinalizaVariaveisPadrao()
{
    TecnologiaPadrao.clear();
    BancoDadosPadrao.clear();
    DirArquivosExportacaoPadrao.clear();
}

namespace
{

// Registered when the program loads, so that the texts go at its end
// whether or not the application object exists yet.
[[maybe_unused]] const bool kFinalizacaoRegistrada = [] {
    qAddPostRoutine(FinalizaVariaveisPadrao);
    return true;
}();

} // namespace
