/*
 * Maps addresses to shared JSON entries: Registra records a fresh empty entry, and Busca answers
 * that entry or null.
 */
#include "TIndiceJson.h"

std::shared_ptr<QJsonObject> TIndiceJson::Busca(const void *endereco) const
{
    return FObjetos.value(reinterpret_cast<quintptr>(endereco));
}

std::shared_ptr<QJsonObject> TIndiceJson::Registra(const void *endereco)
{
    auto entrada = std::make_shared<QJsonObject>();
    FObjetos.insert(reinterpret_cast<quintptr>(endereco), entrada);
    return entrada;
}
