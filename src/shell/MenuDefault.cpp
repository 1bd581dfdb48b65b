/*
 * Saves, deletes and restores a screen's control settings in dmGeral's shared cdsDefault dataset.
 * AbreDefault reopens that dataset for the current company, dealership and user, the form's object
 * name, and both counters at zero. GravaDefault and RestauraDefault each call it first, so the
 * dataset shows only that screen's row. GravaDefault turns the state of the controls under PPai
 * into text in the Config member and posts it, or deletes the row when not saving. RestauraDefault
 * reads the text back into Config and applies it to PPai's controls.
 */
#include "Menu.h"

#include "TClientDataSet.h"
#include "TEstadoControles.h"
#include "TField.h"
#include "TParams.h"
#include "UAplicacao.h"
#include "udmGeral.h"

// A screen's saved control settings: one GER_DEFAULT row per company,
// dealership, user and form (counter 0), holding the control-state text.

namespace
{

// The dataset is closed before its parameters are set so that Open runs the query again with the
// new values. The form's object name is part of the key, so two screens with the same objectName
// share one row.
void AbreDefault(QWidget *PForm)
{
    TClientDataSet *d = dmGeral->cdsDefault;
    d->Close();
    TParams &p = d->Params();
    p.ParamByName(QStringLiteral("Empresa"))->SetAsInteger(Aplicacao->Empresa());
    p.ParamByName(QStringLiteral("Revenda"))->SetAsInteger(Aplicacao->Revenda());
    p.ParamByName(QStringLiteral("Formulario"))->SetAsString(PForm->objectName());
    p.ParamByName(QStringLiteral("Usuario"))->SetAsInteger(Aplicacao->Usuario());
    p.ParamByName(QStringLiteral("Contador"))->SetAsInteger(0);
    p.ParamByName(QStringLiteral("Contador1"))->SetAsInteger(0);
    d->Open();
}

} // namespace

void TfrmMenu::GravaDefault(QWidget *PForm, QWidget *PPai, bool PGravar)
{
    AbreDefault(PForm);
    TClientDataSet *d = dmGeral->cdsDefault;
    // PGravar false removes the saved settings; when no row exists nothing happens.
    if (!PGravar) {
        if (!d->IsEmpty())
            d->Delete(); // the after-delete handler applies it
        return;
    }
    // A second save of the same screen edits the existing row instead of appending another.
    if (d->IsEmpty())
        d->Append();
    else
        d->Edit();
    // Config is a member shared with RestauraDefault; it is cleared before ObjetoToDefault
    // rebuilds it from the controls.
    Config.clear();
    ObjetoToDefault(PForm, PPai);
    d->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(Aplicacao->Empresa());
    d->FieldByName(QStringLiteral("REVENDA"))->SetAsInteger(Aplicacao->Revenda());
    d->FieldByName(QStringLiteral("FORMULARIO"))->SetAsString(PForm->objectName());
    d->FieldByName(QStringLiteral("USUARIO"))->SetAsInteger(Aplicacao->Usuario());
    d->FieldByName(QStringLiteral("CONTADOR"))->SetAsInteger(0);
    d->FieldByName(QStringLiteral("CONFIGURACAO"))->SetAsString(Config);
    d->Post(); // the after-post handler applies it
}

void TfrmMenu::ObjetoToDefault(QWidget *, QWidget *PPai)
{
    TEstadoControles::Monta(PPai, TEstadoControles::TForma::Tela, Config);
}

void TfrmMenu::RestauraDefault(QWidget *PForm, QWidget *PPai)
{
    AbreDefault(PForm);
    TClientDataSet *d = dmGeral->cdsDefault;
    if (d->IsEmpty())
        return;
    Config = d->FieldByName(QStringLiteral("CONFIGURACAO"))->AsString();
    DefaultToObjeto(PForm, PPai);
}

void TfrmMenu::DefaultToObjeto(QWidget *, QWidget *PPai)
{
    TEstadoControles::Aplica(PPai, TEstadoControles::TForma::Tela, Config);
}
