#include "UFuncoesData.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

bool AnoBissexto(int iPfAno)
{
    return iPfAno % 4 == 0 && (iPfAno % 100 != 0 || iPfAno % 400 == 0);
}

int DiasDoMes(int iPfMes, int iPfAno)
{
    static const int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (iPfMes < 1 || iPfMes > 12)
        return 0;
    if (iPfMes == 2 && AnoBissexto(iPfAno))
        return 29;
    return kDias[iPfMes - 1];
}

QDateTime SomaMesesFimMes(int n, const QDateTime &tPfData)
{
    if (!tPfData.isValid())
        return {};
    const QDate data = tPfData.date();
    const int mesInicial = data.month();
    const int diaInicial = data.day();

    // C++ division truncates towards zero and the remainder keeps the sign
    // of n, which is the split this arithmetic wants.
    int ano = data.year() + n / 12;
    int mes = mesInicial + n % 12;
    if (mes > 12) {
        mes -= 12;
        ++ano;
    } else if (mes < 1) {
        mes += 12;
        --ano;
    }

    int dia = std::min(diaInicial, DiasDoMes(mes, ano));
    if (n < 0) {
        const bool fimDoMes = mesInicial == 2 ? (diaInicial == 28 || diaInicial == 29)
                                              : (diaInicial == 30 || diaInicial == 31);
        if (fimDoMes)
            dia = DiasDoMes(mes, ano);
    }
    QDateTime resultado = tPfData; // keeps the time of day and its zone
    resultado.setDate(QDate(ano, mes, dia));
    return resultado;
}

QDateTime SomaAnosFimMes(int n, const QDateTime &tPfData)
{
    return SomaMesesFimMes(12 * n, tPfData);
}

int AnoQuatroDigitos(const QDateTime &tPfData)
{
    const int ano = tPfData.date().year();
    if (ano < 100)
        return ano > 49 ? 1900 + ano : 2000 + ano;
    return ano;
}

void PintaCelulaZebrada(QPainter &Canvas, const QRect &Rect, int iPfRecNo, bool bPfSelecionada,
                        const TDesenhoPadraoCelula &DesenhoPadrao)
{
    if (iPfRecNo % 2 != 0 || bPfSelecionada)
        return;
    const QBrush cor{QColor::fromRgb(kCorLinhaZebrada)};
    Canvas.setBrush(cor);
    Canvas.fillRect(Rect, cor);
    if (DesenhoPadrao)
        DesenhoPadrao(Canvas, Rect);
}
