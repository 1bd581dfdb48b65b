#pragma once

#include "TServerModule.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A server class whose methods are declared from the signature table the
// client's proxy is made from (src/connection/Metodos*Server.h), so that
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
    // Gives a declared method its body. Throws std::logic_error for a name
    // the table does not have: the table and the class would disagree.
    void Serve(const QString &name, std::function<void(TServerCall &)> run);

private:
    struct TSignature {
        QList<TServerParam> Params;
        std::optional<TWireKind> Result;
    };
    QHash<QString, TSignature> m_declared;
};

// Declares every row of a signature table: use as
// OMBRIL_METODOS_..._SERVER(OMBRIL_SRV_DECLARA) inside a member function.
#define OMBRIL_SRV_DECLARA(Nome, Res, seq)                                                         \
    Declare(QStringLiteral(#Nome), OMBRIL_MS_SRV_PARAMETROS(seq), OMBRIL_MS_SRV_RES_##Res);
