#pragma once

#include <QString>

// The user that a federated sign-in resolved to: the user number, login and
// password of GER_USUARIO.
struct TUsuarioAutenticacaoFederada {
    int Usuario = 0;
    QString Login;
    QString Passwd;

    friend bool operator==(const TUsuarioAutenticacaoFederada &,
                           const TUsuarioAutenticacaoFederada &) = default;
};
