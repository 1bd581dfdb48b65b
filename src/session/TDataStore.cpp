#include "TDataStore.h"

#include "CacheParametros.h"

TDataStore::TDataStore() : FLastChange(AgoraCache().addSecs(-480LL * 3600)) {}

IDataStore &TDataStore::SetData(bool AValue)
{
    FData = AValue ? QStringLiteral("T") : QStringLiteral("F");
    FLastChange = AgoraCache();
    return *this;
}

IDataStore &TDataStore::SetData(const QString &AValue)
{
    FData = AValue;
    FLastChange = AgoraCache();
    return *this;
}

bool TDataStore::GetDataAsBoolean() const
{
    return GetDataAsString() == u"T";
}

QString TDataStore::GetDataAsString() const
{
    return FData.isValid() ? FData.toString() : QString();
}
