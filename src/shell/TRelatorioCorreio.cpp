/*
 * Lays out one mail message as A4 pages. Callers break the body with QuebraLinhas at
 * LarguraTexto's width and put the result in Linhas before calling Imprime. Both measure the font
 * at 10 units, and Imprime scales the painter so that one unit is one point, so a broken line fits
 * the printed column. Each page repeats the header, takes as many body lines as fit above the
 * footer, and ends with the user's name.
 */
#include "TRelatorioCorreio.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace
{

// A4 in points with 36-point margins all round.
constexpr qreal kMargem = 36;
constexpr qreal kLarguraA4 = 595.28;

} // namespace

QFont TRelatorioCorreio::Fonte()
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(10);
    return f;
}

qreal TRelatorioCorreio::LarguraTexto()
{
    // 595.28 - 2 × 36 = 523.28 points.
    return kLarguraA4 - 2 * kMargem;
}

QStringList TRelatorioCorreio::QuebraLinhas(const QString &texto, qreal largura)
{
    QStringList linhas;
    QString normal = texto;
    // Without this, a CRLF text would leave a carriage return at the end of each paragraph.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Measured at 72 dots per inch, so a point is a dot.
    QFont fonte = Fonte();
    fonte.setPixelSize(10);
    for (const QString &paragrafo : normal.split(u'\n')) {
        if (paragrafo.isEmpty()) {
            linhas << QString();
            continue;
        }
        QTextLayout layout(paragrafo, fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        // Each line is limited to the given width, and its text is cut from the paragraph by its
        // start and length.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(largura);
            QString pedaco = paragrafo.mid(l.textStart(), l.textLength());
            // The blank a line broke at belongs to no line.
            while (pedaco.endsWith(u' '))
                pedaco.chop(1);
            linhas << pedaco;
        }
        layout.endLayout();
    }
    return linhas;
}

int TRelatorioCorreio::Imprime(QPagedPaintDevice *dispositivo) const
{
    // The layout is set before the painter starts. A painter that cannot start paints nothing, and
    // the answer is 0 pages.
    dispositivo->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(kMargem, kMargem, kMargem, kMargem)));
    QPainter p(dispositivo);
    if (!p.isActive())
        return 0;
    // Points as the painter's unit over the printable area.
    const QRectF area = dispositivo->pageLayout().paintRectPixels(dispositivo->logicalDpiX());
    // At 300 dpi the scale is 300/72 ≈ 4.17, so the 10-unit font prints at 10 points and the
    // area's size in pixels becomes points.
    const qreal escala = dispositivo->logicalDpiX() / 72.0;
    p.scale(escala, escala);
    const qreal largura = area.width() / escala;
    const qreal altura = area.height() / escala;
    QFont fonte = Fonte();
    fonte.setPixelSize(10);
    QFont negrito = fonte;
    negrito.setBold(true);
    QFont titulo = negrito;
    titulo.setPixelSize(14);
    const qreal linha = QFontMetricsF(fonte).lineSpacing();
    int pagina = 0;
    int proxima = 0;
    // A do-while, so an empty body still prints one page.
    do {
        if (pagina > 0)
            dispositivo->newPage();
        ++pagina;
        qreal y = 0;
        const auto escreve = [&](const QFont &f, const QString &texto, Qt::Alignment a) {
            p.setFont(f);
            const qreal h = QFontMetricsF(f).lineSpacing();
            p.drawText(QRectF(0, y, largura, h), a | Qt::AlignVCenter, texto);
            y += h;
        };
        p.setFont(fonte);
        // The page number shares the first row with the date: y is not advanced here, and escreve
        // then writes the date on that row.
        p.drawText(QRectF(0, y, largura, linha), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página: %1").arg(pagina));
        escreve(fonte, QStringLiteral("Data: ") + Data, Qt::AlignLeft);
        escreve(negrito, NomeEmpresa, Qt::AlignLeft);
        escreve(fonte, RazaoSocial, Qt::AlignLeft);
        escreve(titulo, QStringLiteral("Email´s do Correio Eletrônico do Vorn DMS"),
                Qt::AlignHCenter);
        y += linha / 2;
        escreve(negrito, TituloParte, Qt::AlignLeft);
        escreve(fonte, QStringLiteral("De: ") + De, Qt::AlignLeft);
        escreve(fonte, QStringLiteral("Para: ") + Para, Qt::AlignLeft);
        escreve(fonte, QStringLiteral("Assunto: ") + Assunto, Qt::AlignLeft);
        escreve(fonte, QStringLiteral("Enviado em: ") + EnviadoEm, Qt::AlignLeft);
        p.drawLine(QPointF(0, y + 2), QPointF(largura, y + 2));
        y += linha / 2;
        // Two line heights are kept free at the bottom; a body line is written only if it ends
        // above that limit.
        const qreal fim = altura - 2 * linha;
        while (proxima < Linhas.size() && y + linha <= fim)
            escreve(fonte, Linhas.at(proxima++), Qt::AlignLeft);
        // The footer always sits on the last line of the area, wherever the body stopped.
        y = altura - linha;
        escreve(fonte, NomeUsuario, Qt::AlignRight);
    } while (proxima < Linhas.size());
    return pagina;
}
