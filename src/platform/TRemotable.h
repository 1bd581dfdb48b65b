#pragma once

#include "SoapTipos.h"

class TEscritorSoap;

// The base of the types that travel in SOAP messages. A class knows its
// registered name and writes its own elements, base class first, in
// declaration order; what it owns (nested objects, array items, date-times)
// it holds in std::unique_ptr, so destroying it frees them once and such a
// class cannot be copied. A class of plain values stays copyable, so that a
// SOAP fault can be thrown.
class TRemotable
{
public:
    TRemotable() = default;
    virtual ~TRemotable() = default;

    TSerializationOptions SerializationOptions() const { return m_opcoes; }
    void SetSerializationOptions(TSerializationOptions opcoes) { m_opcoes = opcoes; }

    // The name the class is registered under in TRemClassRegistry.
    virtual const char *NomeClasse() const = 0;
    virtual void EscrevePropriedades(TEscritorSoap &escritor) const;

private:
    TSerializationOptions m_opcoes = 0;
};
