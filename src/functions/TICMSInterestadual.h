#pragma once

#include <QString>

// The figures of the interstate ICMS of one item sold to a final consumer
// in another state, once the rates and the method are known: the
// destination base, the ICMS of both states, the poverty fund (FCP) with
// its deferral, the rate difference and each state's share of it.
//
// Rates and percentages are in percent. Every rounded value is
// ArredondaCasas(-2, x); nothing else is rounded. A division by zero (a
// rate, or rates, of 100 %) gives 0 for what depends on it. A method letter
// outside "F", "U", "D", "S", "M", "B", "N", "P" computes no ICMS amount
// and no share.
struct TICMSInterestadual {
    // ---- Inputs (the rates may be changed by method "P") ----
    QString Metodo;
    double ValorLiq = 0;
    double ValIPI = 0;
    double PctBase = 0;       // base percentage of the fiscal operation; 0: none
    double AliqUFDest = 0;    // D: destination state's rate
    double AliqUFEnvol = 0;   // I: interstate rate
    double AliqCombPobre = 0; // C: FCP rate
    double PctFCPDiferido = 0;
    // Destination share; 0 when no share is computed.
    double PctPartilha = 0;
    // FCP base: a value above 0 is used as given, otherwise it becomes the
    // destination base; 0 when there is no FCP rate.
    double BCFCP = 0;

    // ---- Outputs ----
    double VBCUFDest = 0;   // B
    double BaseOrigem = 0;  // the base of the origin ICMS when it has its own (B2 of "D")
    double ICMSDestino = 0; // the destination ICMS
    double ICMSOrigem = 0;  // the origin ICMS
    double Diferenca = 0;   // the difference the shares split
    double ValICMSPartilUFDest = 0;
    double ValICMSPartilUFRem = 0;
    double ValICMSCombPobreza = 0;
    double ValFCPDiferido = 0;
    double ValFCPEfetivo = 0;
    double ValICMSNormal = 0; // method "P"

    // Computes the outputs from the inputs; run once per item.
    void Calcula();
};
