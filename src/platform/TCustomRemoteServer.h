#pragma once

#include "TApplyResult.h"
#include "TDataPacket.h"
#include "TParams.h"

#include <QObject>

// A client dataset's link to named providers (its RemoteServer): the local
// connection reaches the providers of a module in this process; the
// application server's connection reaches them over the wire.
class TCustomRemoteServer : public QObject
{
    Q_OBJECT
public:
    explicit TCustomRemoteServer(QObject *owner = nullptr) : QObject(owner) {}

    virtual bool Connected() const = 0;
    virtual TDataPacket AS_GetRecords(const QString &providerName, const QString &commandText,
                                      TParams &params) = 0;
    virtual TApplyResult AS_ApplyUpdates(const QString &providerName, const TDataPacket &delta,
                                         int maxErrors) = 0;
    virtual int AS_Execute(const QString &providerName, const QString &commandText,
                           TParams &params) = 0;
    virtual TParams AS_GetParams(const QString &providerName, const QString &commandText) = 0;
};
