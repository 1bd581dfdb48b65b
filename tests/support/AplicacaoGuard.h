#pragma once

#include "UAplicacao.h"

// Makes a session object the program's (the global Aplicacao) for as long
// as the guard lives, and puts back the one that was there before when it
// goes out of scope, so that a test that fails half-way never leaves its
// session object, soon destroyed, to the next test. Declared after the
// session object it names, so that it goes first.
class TAplicacaoGuard
{
public:
    explicit TAplicacaoGuard(TAplicacao *sessao) : m_anterior(Aplicacao) { Aplicacao = sessao; }
    ~TAplicacaoGuard() { Aplicacao = m_anterior; }
    TAplicacaoGuard(const TAplicacaoGuard &) = delete;
    TAplicacaoGuard &operator=(const TAplicacaoGuard &) = delete;

private:
    TAplicacao *m_anterior;
};
