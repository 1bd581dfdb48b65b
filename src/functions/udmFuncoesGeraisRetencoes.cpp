#include "udmFuncoesGerais.h"

#include "TrevaskUtilsGerais.h"

#include <cmath>

// Income tax and PCC withheld on the services of an invoice. The caller
// keeps the running totals between the calls for the items of one invoice;
// with the kind "T" the last item takes the cents that make the items add
// up to the tax of the total.

namespace
{

// "A" rounds to cents; anything else cuts to two decimals.
double ArredondaOuTrunca(const QString &escolha, double valor)
{
    return escolha == u"A" ? ArredondaCasas(-2, valor) : TruncaCasas(2, valor);
}

} // namespace

void TdmFuncoesGerais::CalculaIrServico(int PClienteEmissaoNFServ, int PContadorItem,
                                        int PQtdServico, const QString &PTipoCalculo,
                                        double PValTotal, double &PBaseTotalIR,
                                        double &PValorIrItem, double &PValorTotalItem,
                                        double &PSomatorioIRItem, double &PAliquotaIrServico,
                                        const QString &PArredondaTruncaIR)
{
    PAliquotaIrServico = BuscaAliquotaIR(PClienteEmissaoNFServ, QStringLiteral("S"));
    PValorIrItem = ArredondaOuTrunca(PArredondaTruncaIR, PValTotal * PAliquotaIrServico / 100);
    PSomatorioIRItem += PValorIrItem;
    const bool total = PTipoCalculo == u"T";
    const bool ultimo = total && PContadorItem == PQtdServico;
    if (total && PAliquotaIrServico > 0)
        PBaseTotalIR += PValTotal;
    if (ultimo)
        PValorTotalItem = PAliquotaIrServico / 100 * PBaseTotalIR;
    else
        PValorTotalItem += PValorIrItem;
    if (!ultimo)
        return;
    const double diferenca =
        ArredondaOuTrunca(PArredondaTruncaIR, PValorTotalItem) - PSomatorioIRItem;
    if (diferenca > 0)
        PValorIrItem += diferenca;
    else if (diferenca < 0)
        PValorIrItem = ArredondaCasas(-2, PValorIrItem - std::abs(diferenca));
}

void TdmFuncoesGerais::CalculaPCCServico(int iPfContadorItem, int iPfQtdServico,
                                         const QString &sPfTipoCalculo,
                                         const QString &sPfArredondaTruncaPCC, double dPfValServico,
                                         double dPfPAliquota, double &dPfValBaseAcumulada,
                                         double &dPfValItemAcumulado, double &dPfValItemCalculado,
                                         double &dPfDiferenca)
{
    dPfDiferenca = 0;
    dPfValItemCalculado =
        ArredondaOuTrunca(sPfArredondaTruncaPCC, dPfValServico * dPfPAliquota / 100);
    dPfValItemAcumulado += dPfValItemCalculado;
    const bool total = sPfTipoCalculo == u"T";
    if (total && dPfPAliquota > 0)
        dPfValBaseAcumulada += dPfValServico;
    if (!total || iPfQtdServico != iPfContadorItem)
        return;
    dPfDiferenca =
        ArredondaOuTrunca(sPfArredondaTruncaPCC, dPfPAliquota / 100 * dPfValBaseAcumulada) -
        dPfValItemAcumulado;
    if (dPfDiferenca > 0)
        dPfValItemCalculado += dPfDiferenca;
    else if (dPfDiferenca < 0)
        dPfValItemCalculado =
            ArredondaOuTrunca(sPfArredondaTruncaPCC, dPfValItemCalculado - std::abs(dPfDiferenca));
}
