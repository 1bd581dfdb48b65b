#pragma once

#include "TServerModule.h"
#include "TServerModuleRegistry.h"

#include <QByteArray>

#include <memory>

class TBancoRedirecionador;

// The redirection service: knows the application servers that registered
// with it (TRegistroServidores) and how loaded each one is, so that a client
// can pick the least loaded one. Serves connections that bring no
// authentication pair: a client asks it before it knows which server to
// authenticate with.
class TdmRedirecionaDatasnap : public TServerModule
{
public:
    explicit TdmRedirecionaDatasnap(TServerSession &session);
    ~TdmRedirecionaDatasnap() override;

    QString ClassName() const override { return QStringLiteral("TdmRedirecionaDatasnap"); }

    // Asks every listed server for its status and memory: one that answers
    // is "A" with what it reported, one that does not (stopped, refusing,
    // not reached within the wait) is "I" and keeps its last figures.
    void AtualizaServidores();
    // Every listed server, whatever its status, as a data packet: PROGRAM,
    // HOSTNAME, PORT, STATUS, MEM_USAGE, MEM_PROGRAM, LAST_UPDATE.
    QByteArray RetornaListaServidoresAtivos();

    // How long the refresh waits for each server.
    static constexpr int EsperaConsultaMs = 5000;

private:
    TBancoRedirecionador &Banco();

    std::unique_ptr<TBancoRedirecionador> m_banco;
};

// The server classes of a server started as the redirection service: the
// service itself, open to every client, and the registration of application
// servers, for authenticated connections only.
TServerModuleRegistry ServicoRedirecionamento();
