#include "TInvRegistry.h"

const TOperacaoSoap *TInterfaceSoap::Operacao(const QString &nome) const
{
    for (const TOperacaoSoap &o : Operacoes)
        if (o.Nome == nome)
            return &o;
    return nullptr;
}

QString TInterfaceSoap::AcaoSoap(const QString &operacao) const
{
    QString acao = AcaoSoapPadrao;
    return acao.replace(QStringLiteral("%operationName%"), operacao);
}

TInvRegistry &TInvRegistry::Instancia()
{
    static TInvRegistry registro;
    return registro;
}

bool TInvRegistry::RegisterInterface(const TInterfaceSoap &interface)
{
    if (Interface(interface.Nome))
        return false;
    m_interfaces.append(interface);
    return true;
}

const TInterfaceSoap *TInvRegistry::Interface(const QString &nome) const
{
    for (const TInterfaceSoap &i : m_interfaces)
        if (i.Nome == nome)
            return &i;
    return nullptr;
}
