#include "MontaSeletorData.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace
{

// A small page of a wall calendar, 16 x 16, drawn here: two rings over a
// navy header band, and three rows of days, today's in red.
QPixmap DesenhaCalendario()
{
    QPixmap glifo(16, 16);
    glifo.fill(Qt::transparent);
    QPainter p(&glifo);
    p.fillRect(1, 2, 14, 13, QColor(0x40, 0x40, 0x40)); // the page's edge
    p.fillRect(2, 3, 12, 11, Qt::white);
    p.fillRect(2, 3, 12, 3, QColor(0x00, 0x00, 0x80)); // header band
    for (const int x : {4, 10})
        p.fillRect(x, 1, 2, 3, QColor(0x80, 0x80, 0x80)); // rings
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna = 0; coluna < 4; ++coluna)
            p.fillRect(3 + coluna * 3, 7 + linha * 2, 2, 1,
                       linha == 1 && coluna == 2 ? QColor(0xFF, 0x00, 0x00)
                                                 : QColor(0x60, 0x60, 0x60));
    return glifo;
}

} // namespace

QIcon IconeCalendario()
{
    return QIcon(DesenhaCalendario());
}

TPartesSeletorData MontaSeletorData(QWidget *seletor, const QString &mascara)
{
    auto *layout = new QHBoxLayout(seletor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *edit = new QLineEdit(seletor);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setInputMask(mascara);
    auto *botao = new QToolButton(seletor);
    botao->setObjectName(QStringLiteral("Botao"));
    botao->setIcon(IconeCalendario());
    botao->setIconSize(QSize(16, 16));
    botao->setFixedWidth(18);
    botao->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edit);
    layout->addWidget(botao);
    // Entering the picker puts the focus in the inner edit.
    seletor->setFocusProxy(edit);
    seletor->setFocusPolicy(Qt::StrongFocus);
    seletor->resize(120, 21);
    return {edit, botao};
}
