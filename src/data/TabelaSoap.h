#pragma once

// The shape of the SOAP type tables (TabelaSoap*.h). They are read only by
// ombril-gerador, which writes from them the remotable classes of each unit
// and the routine that registers the unit's interfaces and types; a type or
// a registration is changed in its table and nowhere else.

#include <vector>

namespace tabela_soap
{

// Property type: "string", "int" (32-bit), "int64", "byte" (8-bit signed),
// "datetime", or the name of a class, array or enumeration of the unit.
// Flags: letters O (optional), N (nillable), U (unqualified), B (unbounded).
struct Propriedade {
    const char *Nome;
    const char *Tipo;
    const char *Flags;
    // The element name when it differs from the property's.
    const char *Externo = "";
    // For an array property: the name of each item's element.
    const char *Item = "";
};

// Namespaces name a constant of NamespacesSoap.h.
struct Classe {
    const char *Nome;
    const char *Base;    // "TRemotable", "ERemotableException" or a class of the unit
    const char *NomeXml; // "" for the class's own name
    const char *Ns;
    bool Literal;
    std::vector<Propriedade> Propriedades;
    std::vector<const char *> Aliases = {};
};

struct Array {
    const char *Nome;
    const char *Item;
    const char *Ns;
    bool Literal = false;
};

struct Enumeracao {
    const char *Nome;
    const char *Ns;
    std::vector<const char *> Valores;
};

// A parameter, or an operation's return element. Registrado says whether
// it carries a registration of its own (flags and namespace).
struct Parametro {
    const char *Nome;
    const char *Tipo;
    bool Registrado = false;
    const char *Flags = "";
    const char *Ns = ""; // a constant of NamespacesSoap.h, or "" for none
};

struct Operacao {
    const char *Nome;
    std::vector<Parametro> Parametros;
    const char *Resultado;
    Parametro Retorno = {"", ""};
};

struct Interface {
    const char *Nome;
    const char *Ns;
    const char *Codificacao;
    const char *AcaoPadrao;
    const char *Opcoes; // "", "document" or "document literal"
    std::vector<Operacao> Operacoes;
};

// One unit: its interface and its types, in registration order (the
// interface, the arrays, the enumerations, then the classes).
struct Unidade {
    const char *Nome;
    Interface Servico;
    std::vector<Array> Arrays;
    std::vector<Enumeracao> Enumeracoes;
    std::vector<Classe> Classes;
};

} // namespace tabela_soap
