#pragma once

#include "TApplyResult.h"
#include "TDataPacket.h"
#include "TParams.h"

#include <QObject>

// What a client dataset's rows come from and its changes go to: a provider
// answers a command (its own, or the client's command text when it allows
// one) with a data packet, applies a delta and reports the rows it could not
// apply, runs a command that returns no rows, and tells the parameters of a
// command. Providers are named components of the module that holds them.
class TCustomProvider : public QObject
{
    Q_OBJECT
public:
    explicit TCustomProvider(QObject *owner = nullptr) : QObject(owner) {}

    // `params` are the client's parameters; output parameters come back in it.
    virtual TDataPacket GetRecords(const QString &commandText, TParams &params) = 0;
    // maxErrors: -1 for no limit; with 0..n the whole apply is undone once
    // more than maxErrors rows failed.
    virtual TApplyResult ApplyUpdates(const TDataPacket &delta, int maxErrors) = 0;
    // Rows affected.
    virtual int Execute(const QString &commandText, TParams &params) = 0;
    virtual TParams GetParams(const QString &commandText) = 0;
};
