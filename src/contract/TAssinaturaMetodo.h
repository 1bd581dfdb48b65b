#pragma once

#include "WireMessage.h"
#include "WireValue.h"

#include <QList>
#include <QString>

#include <optional>

// One parameter of a server method: its name as the server publishes it, the
// kind it travels as and whether it comes back (Var).
struct TAssinaturaParametro {
    QString Nome;
    TWireKind Tipo = TWireKind::Text;
    TWireDirection Direcao = TWireDirection::In;
};

// A server method as both programs see it: its name, its parameters in
// ordinal order and the kind of its result (none for a procedure). The lists
// of these (AssinaturasMetodos.h) are generated from the method tables in the
// build, so the server declares exactly what the client's proxies call.
struct TAssinaturaMetodo {
    QString Nome;
    QList<TAssinaturaParametro> Parametros;
    std::optional<TWireKind> Resultado;
};
