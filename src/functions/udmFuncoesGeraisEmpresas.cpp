#include "udmFuncoesGerais.h"

#include "udmGeral.h"

// The dealership maintenance of the general data module reads the same list
// when it copies a master company's parameters; the rule lives there.
QList<int> TdmFuncoesGerais::EmpresasDuplicacao(int PEmpresaOrigem)
{
    return TdmGeral::EmpresasDuplicacao(PEmpresaOrigem);
}
