#include "TICMSInterestadual.h"

#include "TrevaskUtilsGerais.h"

#include <cmath>

namespace
{

double R(double x)
{
    return ArredondaCasas(-2, x);
}

// The value grossed up by a rate: v / (1 - pct/100); 0 when the rate is
// 100 % and the division has no answer.
double Bruto(double v, double pct)
{
    const double divisor = 1 - pct / 100;
    return divisor == 0 ? 0 : v / divisor;
}

// The ICMS of a base at a rate; 0 for a rate of 0 or less.
double Icms(double aliquota, double base)
{
    return aliquota > 0 ? R(aliquota / 100 * base) : 0;
}

// Whether two values stand for the same decimal (read to 15 significant
// digits): the difference of two cent values carries binary noise that
// must not leave a share of 1e-14 to the origin state.
bool MesmoDecimal(double a, double b)
{
    return QString::number(a, 'g', 15) == QString::number(b, 'g', 15);
}

} // namespace

void TICMSInterestadual::Calcula()
{
    const double D = AliqUFDest, I = AliqUFEnvol, C = AliqCombPobre;
    double V = ValorLiq + ValIPI;
    if (PctBase > 0)
        V = R(PctBase / 100 * V);

    // S and B take the destination ICMS itself as the difference; P has none.
    bool conhecido = true;
    double diferencaTabela = 0;
    if (Metodo == u"F") {
        VBCUFDest = V;
        ICMSDestino = Icms(D, VBCUFDest);
        ICMSOrigem = Icms(I, VBCUFDest);
    } else if (Metodo == u"U") {
        VBCUFDest = R(Bruto(V, D));
        ICMSDestino = Icms(D, VBCUFDest);
        ICMSOrigem = Icms(I, VBCUFDest);
    } else if (Metodo == u"D") {
        VBCUFDest = R(Bruto(V, D));
        ICMSDestino = Icms(D, VBCUFDest);
        BaseOrigem = R(Bruto(V, I));
        ICMSOrigem = Icms(I, BaseOrigem);
    } else if (Metodo == u"S") {
        VBCUFDest = V;
        ICMSOrigem = Icms(I, V);
        ICMSDestino = D > 0 ? R(D / 100 * VBCUFDest) - ICMSOrigem : 0;
        diferencaTabela = ICMSDestino;
    } else if (Metodo == u"M") {
        VBCUFDest = D > 0 ? R(Bruto(V, D + C)) : 0;
        ICMSDestino = Icms(D + C, VBCUFDest);
        ICMSOrigem = Icms(I, VBCUFDest);
    } else if (Metodo == u"B") {
        VBCUFDest = R(Bruto(V, D));
        ICMSDestino = Icms(D - I, VBCUFDest);
        ICMSOrigem = 0;
        diferencaTabela = ICMSDestino;
    } else if (Metodo == u"N") {
        const double liquido = R((1 - I / 100) * V);
        VBCUFDest = D > 0 ? R(Bruto(liquido, D)) : liquido;
        ICMSDestino = Icms(D, VBCUFDest);
        ICMSOrigem = Icms(I, V);
    } else if (Metodo == u"P") {
        if (I <= 0 || D <= 0) {
            AliqUFDest = 0;
            AliqUFEnvol = 0;
            VBCUFDest = 0;
        } else {
            VBCUFDest = R(Bruto(V, D));
            ICMSOrigem = Icms(I, VBCUFDest);
            ValICMSNormal = R(I / 100 * VBCUFDest);
            ICMSDestino = std::abs(R(D / 100 * VBCUFDest) - ValICMSNormal);
            ValICMSPartilUFDest = ICMSDestino;
        }
    } else {
        conhecido = false;
    }

    if (conhecido) {
        if (BCFCP <= 0)
            BCFCP = VBCUFDest;
        if (C > 0) {
            ValICMSCombPobreza = R(C / 100 * BCFCP);
        } else {
            BCFCP = 0;
            ValICMSCombPobreza = 0;
        }
    }

    if (PctFCPDiferido > 0 && ValICMSCombPobreza > 0) {
        ValFCPDiferido = R(PctFCPDiferido / 100 * ValICMSCombPobreza);
        ValFCPEfetivo = ValICMSCombPobreza - ValFCPDiferido;
    }

    if (ICMSDestino > 0 && ICMSOrigem > 0 && Metodo != u"S" && Metodo != u"P")
        Diferenca = std::abs(ICMSDestino - ICMSOrigem);
    else
        Diferenca = diferencaTabela;
    if (Metodo == u"M" && ValICMSCombPobreza > 0 && Diferenca > 0)
        Diferenca -= ValICMSCombPobreza;

    if (Metodo == u"P")
        return;
    if (ICMSDestino > 0 && Diferenca > 0 && PctPartilha > 0) {
        ValICMSPartilUFDest = R(PctPartilha / 100 * Diferenca);
        ValICMSPartilUFRem = MesmoDecimal(Diferenca, ValICMSPartilUFDest)
                                 ? 0
                                 : std::abs(Diferenca - ValICMSPartilUFDest);
    } else {
        VBCUFDest = 0;
        ValICMSPartilUFRem = 0;
        ValICMSPartilUFDest = 0;
        PctPartilha = 0;
    }
}
