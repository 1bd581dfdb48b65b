#include "TextosGrade.h"

#include <QHash>
#include <QMap>

#include <array>

namespace
{

struct TLinhaTexto {
    TTextoGrade id;
    const char *ingles;
    const char *portugues;
};

#define OMBRIL_TEXTO_GRADE_LINHA(Id, Ingles, Portugues)                                            \
    TLinhaTexto{TTextoGrade::Id, Ingles, Portugues},
constexpr TLinhaTexto kFiltro[] = {OMBRIL_TEXTOS_GRADE_FILTRO(OMBRIL_TEXTO_GRADE_LINHA)};
constexpr TLinhaTexto kConstrutor[] = {
    OMBRIL_TEXTOS_GRADE_CONSTRUTOR_FILTRO(OMBRIL_TEXTO_GRADE_LINHA)};
constexpr TLinhaTexto kGrade[] = {OMBRIL_TEXTOS_GRADE_GRADE(OMBRIL_TEXTO_GRADE_LINHA)};
constexpr TLinhaTexto kImpressao[] = {OMBRIL_TEXTOS_GRADE_IMPRESSAO(OMBRIL_TEXTO_GRADE_LINHA)};
constexpr TLinhaTexto kData[] = {OMBRIL_TEXTOS_GRADE_DATA(OMBRIL_TEXTO_GRADE_LINHA)};
constexpr TLinhaTexto kMenuEdicao[] = {OMBRIL_TEXTOS_GRADE_MENU_EDICAO(OMBRIL_TEXTO_GRADE_LINHA)};
#undef OMBRIL_TEXTO_GRADE_LINHA

#define OMBRIL_TEXTO_GRADE_INGLES(Id, Ingles, Portugues) Ingles,
constexpr const char *kIngles[] = {OMBRIL_TEXTOS_GRADE(OMBRIL_TEXTO_GRADE_INGLES)};
#undef OMBRIL_TEXTO_GRADE_INGLES

QHash<int, QString> &Substituicoes()
{
    static QHash<int, QString> substituicoes;
    return substituicoes;
}

struct TOuvintes {
    int proximo = 1;
    QMap<int, std::function<void()>> lista;
};

TOuvintes &Ouvintes()
{
    static TOuvintes ouvintes;
    return ouvintes;
}

template <std::size_t N> void Aplica(const TLinhaTexto (&linhas)[N])
{
    for (const TLinhaTexto &linha : linhas)
        SubstituiTextoGrade(linha.id, QString::fromUtf8(linha.portugues));
}

} // namespace

QString TextoGradeOriginal(TTextoGrade id)
{
    return QString::fromUtf8(kIngles[int(id)]);
}

QString TextoGrade(TTextoGrade id)
{
    const auto it = Substituicoes().constFind(int(id));
    return it != Substituicoes().cend() ? *it : TextoGradeOriginal(id);
}

void SubstituiTextoGrade(TTextoGrade id, const QString &texto)
{
    Substituicoes().insert(int(id), texto);
}

void TraduzTextosImpressao()
{
    Aplica(kImpressao);
}

void TraduzTextosDevExpress()
{
    Aplica(kFiltro);
    Aplica(kConstrutor);
    Aplica(kGrade);
    TraduzTextosImpressao();
    Aplica(kData);
    // Date controls created before this point show the new words too. A
    // listener may remove itself while being told, so tell a copy.
    const auto ouvintes = Ouvintes().lista;
    for (const auto &ouvinte : ouvintes)
        ouvinte();
    Aplica(kMenuEdicao);
}

int AdicionaOuvinteFormatos(std::function<void()> ouvinte)
{
    TOuvintes &o = Ouvintes();
    const int id = o.proximo++;
    o.lista.insert(id, std::move(ouvinte));
    return id;
}

void RemoveOuvinteFormatos(int id)
{
    Ouvintes().lista.remove(id);
}
