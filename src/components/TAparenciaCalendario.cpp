/*
 * The default fonts are derived from the control's font, and each TFonte keeps its own copy.
 */
#include "TAparenciaCalendario.h"

TAparenciaCalendario::TAparenciaCalendario(const QFont &fonteControle)
    : FTodayCaption(QStringLiteral(R"("Hoje: "d " de " mmmm, yyy)"))
{
    QFont negrito = fonteControle;
    negrito.setBold(true);
    FDayNameFont = {negrito, clWindowText};
    FGrayDateFont = {fonteControle, clSilver};
    FNormalDateFont = {fonteControle, clWindowText};
    FSelectedDateFont = {negrito, clBlue};
}
