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

// kFiltro, kConstrutor, kGrade, kImpressao, kData and kMenuEdicao (each
// group's rows in the order they are applied) and kIngles (the English
// default of every id), written from TabelaTextosGrade.h.
#include "TextosGradeLinhas.h"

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
