#pragma once

#include <QVariant>

// The password strength criterion of the installation (GER_REVENDA's
// CRITERIO_SEGURANCA_SENHA, a text column): 0 none, 1 at least medium, 2
// strong. The server's password comparison (case ignored without a
// criterion) and the client's strength check read it by this one rule, so
// that the two never disagree on what a stored text means: the text,
// blanks trimmed, read as a decimal number with a point ("1", "1.0" and
// " 1 " are all 1); null, empty or unreadable is 0.
double CriterioSegurancaSenha(const QVariant &valor);
