#pragma once

#include "TDataStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

// The process-wide cache of parameter answers and feature switches: a group
// name ("PGER" for the parameter look-ups, the project code for a feature
// switch) to a key to an entry. It lives for the whole process, apart from
// the session object, and survives changes of company and dealership, so a
// key must name everything its answer depends on. An entry is re-read from
// the database when it is older than kValidadeCacheSegundos. UI thread only.

inline constexpr int kValidadeCacheSegundos = 900;

using TGrupoCache = QHash<QString, std::shared_ptr<IDataStore>>;

// The cache itself, created on first use.
QHash<QString, TGrupoCache> &CacheParametros();

// Empties the whole cache: every answer is read again on its next use.
void LimpaCacheParametros();

// The entry is fresh while now <= its LastChange + kValidadeCacheSegundos.
bool EntradaCacheAtual(const IDataStore &entrada);

// "Now" as the cache sees it: the system clock unless another clock was set.
using TRelogioCache = std::function<QDateTime()>;
QDateTime AgoraCache();
// Sets the clock the cache reads (an empty one restores the system clock)
// and gives back the one it replaces.
TRelogioCache DefineRelogioCache(TRelogioCache relogio);
