#include "RegistroSoap.h"

#include "FiStatus.h"
#include "FiVenda.h"
#include "Human_Sms.h"
#include "uIVornOssGM.h"

void RegistraServicosSoap()
{
    static bool registrado = false;
    if (registrado)
        return;
    registrado = true;
    Human_Sms::RegistraTipos();
    uIVornOssGM::RegistraTipos();
    FiStatus::RegistraTipos();
    FiVenda::RegistraTipos();
}
