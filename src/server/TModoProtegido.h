#pragma once

#include <QString>

struct TServerOptions;

// The built-in authentication pair comes with every copy of the programs,
// so anyone can read it: it keeps an application server on the machine
// it runs on. Beyond loopback the server serves only with the
// installation's own pair, which the installation sets in "ombril.conf" on
// the server and on every station, with a password of at least
// SenhaMinima characters: an empty or short one is guessed as easily.
// (The redirection service asks no pair of its clients and is not held
// back.)
class TModoProtegido
{
public:
    // Why an application server with these options must not listen (the
    // text tells the operator what to set), or an empty text when it may.
    static QString Recusa(const TServerOptions &options);
    // The password is the one compiled into the programs.
    static bool ParPadrao(const TServerOptions &options);
    static constexpr int SenhaMinima = 8;
};
