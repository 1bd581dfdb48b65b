#pragma once

#include <QByteArray>
#include <QString>

// The C library's locale in pt_BR for the guard's lifetime, as the
// application object leaves it when the desktop runs in pt_BR
// (LANG=pt_BR.UTF-8): printf then writes "," as the decimal point. The one
// in force before comes back when the guard ends.
//
// The machine's own pt_BR.UTF-8 is used when it has one; otherwise the
// locale is generated once per test program from the sources of the
// "locales" package into a folder of the program's own (LOCPATH), which
// needs no administrator. When neither works, Ativo() is false and
// Motivo() says why, for the test to skip with.
class TLocaleCPtBr
{
public:
    TLocaleCPtBr();
    ~TLocaleCPtBr();
    TLocaleCPtBr(const TLocaleCPtBr &) = delete;
    TLocaleCPtBr &operator=(const TLocaleCPtBr &) = delete;

    bool Ativo() const { return m_ativo; }
    QString Motivo() const { return m_motivo; }

private:
    QByteArray m_anterior;
    QByteArray m_locpath;
    bool m_tinhaLocpath = false;
    bool m_ativo = false;
    QString m_motivo;
};
