#include "udmGeralBD.h"

#include "TDataSet.h"
#include "TField.h"
#include "UAplicacao.h"
#include "prxOmbril.h"

bool TdmGeralBD::UtilizaPoliticaOrigemPercentual(int pEmpresa, int pRevenda, const QString &pOrigem,
                                                 double &pPercentual)
{
    return xPbPecaSC->UtilizaPoliticaOrigemPercentual(pEmpresa, pRevenda, pOrigem, pPercentual);
}

double TdmGeralBD::PctPoliticaOrigem(TDataSet *DataSet)
{
    double percentual = -1;
    const TField *origem = DataSet->FindField(QStringLiteral("ORIGEM_PECA"));
    if (!origem)
        return percentual;
    // The server may have put a figure into the variable before it said
    // the dealership has no such policy: that figure is not a policy.
    if (!UtilizaPoliticaOrigemPercentual(Aplicacao->Empresa(), Aplicacao->Revenda(),
                                         origem->AsString(), percentual))
        percentual = -1;
    return percentual;
}
