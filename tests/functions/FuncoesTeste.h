#pragma once

#include "../data/GeralTeste.h"
#include "udmFuncoesGerais.h"

// The general modules' start-up with all three modules, the general-function
// module between the general data module and the parts data module, as the
// main window creates them.
struct TFuncoesTeste : TGeralTeste {
    std::unique_ptr<TdmFuncoesGerais> funcoes;

    void CriaModulos()
    {
        geral = std::make_unique<TdmGeral>();
        funcoes = std::make_unique<TdmFuncoesGerais>();
        geralBD = std::make_unique<TdmGeralBD>();
    }

    // The server on `seed`, the three modules, and the session in company 1,
    // dealership 1: what most tests of the module start from.
    bool IniciaNaMatriz(const QString &seed,
                        std::optional<TServerModuleRegistry> registro = std::nullopt)
    {
        if (!Inicia(seed, std::move(registro)))
            return false;
        CriaModulos();
        aplicacao->SetEmpresa(1);
        aplicacao->SetRevenda(1);
        return true;
    }

    ~TFuncoesTeste() override
    {
        geralBD.reset();
        funcoes.reset();
    }
};
