#include "TLocalConnection.h"

#include "EDatabaseError.h"
#include "TCustomProvider.h"

TLocalConnection::TLocalConnection(QObject *owner) : TCustomRemoteServer(owner) {}

TCustomProvider *TLocalConnection::Provider(const QString &providerName) const
{
    TCustomProvider *p = parent() ? parent()->findChild<TCustomProvider *>(providerName) : nullptr;
    if (!p || providerName.isEmpty())
        throw EDatabaseError(QStringLiteral("Provedor '%1' não encontrado").arg(providerName));
    return p;
}

TDataPacket TLocalConnection::AS_GetRecords(const QString &providerName, const QString &commandText,
                                            TParams &params)
{
    return Provider(providerName)->GetRecords(commandText, params);
}

TApplyResult TLocalConnection::AS_ApplyUpdates(const QString &providerName,
                                               const TDataPacket &delta, int maxErrors)
{
    return Provider(providerName)->ApplyUpdates(delta, maxErrors);
}

int TLocalConnection::AS_Execute(const QString &providerName, const QString &commandText,
                                 TParams &params)
{
    return Provider(providerName)->Execute(commandText, params);
}

TParams TLocalConnection::AS_GetParams(const QString &providerName, const QString &commandText)
{
    return Provider(providerName)->GetParams(commandText);
}
