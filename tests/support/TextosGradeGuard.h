#pragma once

#include "TabelaTextosGrade.h"
#include "TextosGrade.h"

#include <QList>
#include <QPair>

// Keeps the grid texts as they are now and puts them back when it goes out
// of scope. Every session object translates the texts process-wide when it
// is made, so a fixture that makes one would otherwise leave Portuguese
// texts to the test classes that run after it in the same program.
class TTextosGradeGuard
{
public:
    TTextosGradeGuard()
    {
#define OMBRIL_GUARDA_TEXTO(id, ingles, portugues)                                                 \
    m_textos.append({TTextoGrade::id, TextoGrade(TTextoGrade::id)});
        OMBRIL_TEXTOS_GRADE(OMBRIL_GUARDA_TEXTO)
#undef OMBRIL_GUARDA_TEXTO
    }
    ~TTextosGradeGuard()
    {
        for (const auto &[id, texto] : m_textos)
            SubstituiTextoGrade(id, texto);
    }
    TTextosGradeGuard(const TTextosGradeGuard &) = delete;
    TTextosGradeGuard &operator=(const TTextosGradeGuard &) = delete;

private:
    QList<QPair<TTextoGrade, QString>> m_textos;
};
