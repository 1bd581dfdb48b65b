/*
 * Gives a hello parameter's value by a first-match linear search, and a readable name for each
 * message kind, indexed by its position in TWireMessage.
 */
#include "WireMessage.h"

#include <iterator>

QString TWireHello::Value(const QString &name) const
{
    for (const auto &p : Params)
        if (p.first == name)
            return p.second;
    return QString();
}

QString WireMessageName(const TWireMessage &message)
{
    static const char *const names[] = {"apresentação",       "resposta à apresentação",
                                        "chamada de método",  "resposta de método",
                                        "retorno de chamada", "resposta ao retorno de chamada",
                                        "pedido ao provedor", "resposta do provedor",
                                        "encerramento",       "parte de pacote de dados"};
    // Keeps exactly one name per alternative, in the variant's order.
    static_assert(std::size(names) == std::variant_size_v<TWireMessage>);
    return QString::fromUtf8(names[message.index()]);
}
