/*
 * Reads the installation's stored password criterion text as a number, giving 0 when unreadable.
 */
#include "CriterioSenha.h"

#include <QString>

double CriterioSegurancaSenha(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return 0.0;
    bool ok = false;
    const double criterio = valor.toString().trimmed().toDouble(&ok);
    return ok ? criterio : 0.0;
}
