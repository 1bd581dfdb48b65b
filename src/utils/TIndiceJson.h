#pragma once

#include <QHash>
#include <QJsonObject>

#include <memory>

// The objects written during one serialisation, by address. An object met a
// second time is written as the JSON object registered for it, so shared
// objects come out equal and a cycle ends at its second meeting. While an
// object is still being written its entry grows member by member; a cycle
// therefore carries, at the back reference, the members written before it
// (the JSON values are Qt value types, so the back reference is a snapshot
// and the text stays finite).
class TIndiceJson
{
public:
    // The entry registered for the address, or null.
    std::shared_ptr<QJsonObject> Busca(const void *endereco) const;
    // Registers a new, empty entry for the address and returns it.
    std::shared_ptr<QJsonObject> Registra(const void *endereco);
    int Count() const { return int(FObjetos.size()); }

private:
    QHash<quintptr, std::shared_ptr<QJsonObject>> FObjetos;
};
