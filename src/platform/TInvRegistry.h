#pragma once

#include "SoapTipos.h"

#include <QList>
#include <QString>

// A parameter (or the return element) of an operation, with what its
// registration says about it.
struct TParametroSoap {
    QString Nome;
    QString Tipo;
    // Set when the parameter carries a registration of its own; the flags
    // and namespace below mean something only then.
    bool Registrado = false;
    TElementoFlags Flags = 0;
    QString Namespace;
};

struct TOperacaoSoap {
    QString Nome;
    QList<TParametroSoap> Parametros;
    // The result's type and, when registered, its return element.
    QString TipoResultado;
    TParametroSoap Retorno;
};

// An invokable interface as the runtime knows it.
struct TInterfaceSoap {
    QString Nome;
    QString Namespace;
    QString CodificacaoWsdl;
    // "%operationName%" stands for the operation's name.
    QString AcaoSoapPadrao;
    TInvokeOptions Opcoes = 0;
    QList<TOperacaoSoap> Operacoes;

    const TOperacaoSoap *Operacao(const QString &nome) const;
    // The SOAP action of one operation: the default with the operation's
    // name in place of "%operationName%".
    QString AcaoSoap(const QString &operacao) const;
};

// The invocation registry: the interfaces registered at start-up, found by
// name for the program's lifetime.
class TInvRegistry
{
public:
    static TInvRegistry &Instancia();

    // A second registration of a name keeps the first and returns false.
    bool RegisterInterface(const TInterfaceSoap &interface);
    const TInterfaceSoap *Interface(const QString &nome) const;
    int Count() const { return int(m_interfaces.size()); }
    const TInterfaceSoap &Items(int i) const { return m_interfaces.at(i); }

private:
    QList<TInterfaceSoap> m_interfaces;
};
