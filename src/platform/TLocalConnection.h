#pragma once

#include "TCustomRemoteServer.h"

class TCustomProvider;

// Reaches the providers that live in this process: the provider named in a
// request is the TCustomProvider child (at any depth) of the connection's
// owner with that object name.
class TLocalConnection : public TCustomRemoteServer
{
    Q_OBJECT
public:
    explicit TLocalConnection(QObject *owner);

    bool Connected() const override { return parent() != nullptr; }
    // Raises EDatabaseError when there is no such provider.
    TCustomProvider *Provider(const QString &providerName) const;

    TDataPacket AS_GetRecords(const QString &providerName, const QString &commandText,
                              TParams &params) override;
    TApplyResult AS_ApplyUpdates(const QString &providerName, const TDataPacket &delta,
                                 int maxErrors) override;
    int AS_Execute(const QString &providerName, const QString &commandText,
                   TParams &params) override;
    TParams AS_GetParams(const QString &providerName, const QString &commandText) override;
};
