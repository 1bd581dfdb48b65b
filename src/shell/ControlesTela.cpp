/*
 * Registers how the control-state code reads and writes a TDatePicker's date, then registers the
 * component control types.
 */
#include "ControlesTela.h"

#include "DatePicker.h"
#include "TEstadoControles.h"
#include "TiposControleComponentes.h"

void RegistraControlesTela()
{
    TEstadoControles::TAcessoData data;
    data.Classe = "TDatePicker";
    data.Le = [](const QObject *w) { return static_cast<const TDatePicker *>(w)->Date(); };
    data.Grava = [](QObject *w, const QDate &d) { static_cast<TDatePicker *>(w)->SetDate(d); };
    TEstadoControles::RegistraControleData(data);
    RegistraTiposControleComponentes();
}
