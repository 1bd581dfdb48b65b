#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

// The printed page of one mail message on A4: a header with the date, the
// page number, the company's name and corporate name, the report title and
// the message's labelled lines (its kind, "De:", "Para:", "Assunto:",
// "Enviado em:"); one line of the body per detail row, the body already
// broken to the text column's width; the signed-in user's name at the foot
// of every page.
class TRelatorioCorreio
{
public:
    QString Data;
    QString NomeEmpresa;
    QString RazaoSocial;
    QString TituloParte;
    QString De;
    QString Para;
    QString Assunto;
    QString EnviadoEm;
    QString NomeUsuario;
    // The body, one printed line per item.
    QStringList Linhas;

    static QFont Fonte();
    // The width of the text column, in points.
    static qreal LarguraTexto();
    // The text broken into the lines a word-wrapping memo of that width
    // shows with the report's font: each paragraph wraps at word bounds, a
    // word longer than the width is broken inside, an empty paragraph is an
    // empty line.
    static QStringList QuebraLinhas(const QString &texto, qreal largura);

    // Paints every page; answers the number of pages.
    int Imprime(QPagedPaintDevice *dispositivo) const;
};
