#include "WireConnectionDefaults.h"

#include "OmbrilSettings.h"
#include "WireFilterSettings.h"

QString ChavePC1Configurada()
{
    return OmbrilSetting(QLatin1String(kChavePC1Setting), QLatin1String(kChavePC1Padrao));
}

QString UsuarioAutenticacaoConfigurado()
{
    return OmbrilSetting(QLatin1String(kUsuarioAutenticacaoSetting),
                         QLatin1String(kUsuarioAutenticacaoPadrao));
}

QString SenhaAutenticacaoConfigurada()
{
    return OmbrilSetting(QLatin1String(kSenhaAutenticacaoSetting),
                         QLatin1String(kSenhaAutenticacaoPadrao));
}

QString TextoFiltrosConexao()
{
    TWireFilterSettings filters;
    filters.Cipher = true;
    filters.CipherKey = ChavePC1Configurada();
    filters.Compression = true;
    filters.CompressMoreThan = kCompressMoreThan;
    return filters.ToFiltersText();
}
