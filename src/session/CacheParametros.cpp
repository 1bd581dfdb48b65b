#include "CacheParametros.h"

namespace
{
TRelogioCache &Relogio()
{
    static TRelogioCache relogio;
    return relogio;
}
} // namespace

QHash<QString, TGrupoCache> &CacheParametros()
{
    static QHash<QString, TGrupoCache> cache;
    return cache;
}

void LimpaCacheParametros()
{
    CacheParametros().clear();
}

bool EntradaCacheAtual(const IDataStore &entrada)
{
    return AgoraCache() <= entrada.LastChange().addSecs(kValidadeCacheSegundos);
}

QDateTime AgoraCache()
{
    const TRelogioCache &relogio = Relogio();
    return relogio ? relogio() : QDateTime::currentDateTime();
}

TRelogioCache DefineRelogioCache(TRelogioCache relogio)
{
    TRelogioCache anterior = std::move(Relogio());
    Relogio() = std::move(relogio);
    return anterior;
}
