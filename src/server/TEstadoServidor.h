#pragma once

#include "TServerModule.h"

// What an application server tells the redirection service that watches it:
// that it answers, and how loaded it is. Reached only by connections that
// authenticated (the service uses the pair both are configured with).
class TEstadoServidor : public TServerModule
{
public:
    explicit TEstadoServidor(TServerSession &session);

    QString ClassName() const override { return QStringLiteral("TEstadoServidor"); }

    // The machine's memory in use, in percent of its physical memory.
    static double UsoMemoriaMaquina();
    // This process's resident memory in KB (0 when unknown).
    static qint64 MemoriaPrograma();
};
