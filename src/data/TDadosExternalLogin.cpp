#include "TDadosExternalLogin.h"

TUsuarioExternalLogin::TUsuarioExternalLogin(QObject *parent) : TModeloJson(parent) {}

TDadosExternalLogin::TDadosExternalLogin(QObject *parent)
    : TModeloJson(parent), user(new TUsuarioExternalLogin(this))
{
}
