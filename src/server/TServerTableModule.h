#pragma once

#include "TAssinaturaMetodo.h"
#include "TServerModule.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A server class whose methods are declared from the signature table the
// client's proxy is made from (the contract's Metodos*Server.h), so that
// the two ends cannot disagree on a method's slots. Every declared method
// starts as a refusal that says it is not available on this server; the
// class then gives the ones it serves a body with Serve(). A method that
// is not served never pretends to succeed.
class TServerTableModule : public TServerModule
{
public:
    using TServerModule::TServerModule;

protected:
    // Declares a method of the table as not available here.
    void Declare(const QString &name, QList<TServerParam> params, std::optional<TWireKind> result);
    // Declares every method of a table (AssinaturasMetodos.h) that way.
    void DeclaraTabela(const QList<TAssinaturaMetodo> &tabela);
    // Gives a declared method its body. Throws std::logic_error for a name
    // the table does not have: the table and the class would disagree.
    void Serve(const QString &name, std::function<void(TServerCall &)> run);
    // Keeps a declared method refused, with a reason of its own. Throws
    // std::logic_error for a name the table does not have.
    void Recusa(const QString &name, const QString &why);

private:
    struct TSignature {
        QList<TServerParam> Params;
        std::optional<TWireKind> Result;
    };
    const TSignature &Declarado(const QString &name) const;

    QHash<QString, TSignature> m_declared;
};
