#pragma once

#include "TServerModule.h"

#include <memory>

class TBancoRedirecionador;

// The redirection service's door for application servers: a server started
// with the service's address registers here when it starts and says it
// stopped when it ends. Reached only by connections that authenticated, so
// no one without the installation's pair can put a server in the list the
// clients connect to.
class TRegistroServidores : public TServerModule
{
public:
    explicit TRegistroServidores(TServerSession &session);
    ~TRegistroServidores() override;

    QString ClassName() const override { return QStringLiteral("TRegistroServidores"); }

private:
    TBancoRedirecionador &Banco();

    std::unique_ptr<TBancoRedirecionador> m_banco;
};
