#include "TJanelaAguarde.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>

TJanelaAguarde::TJanelaAguarde(const QString &texto, const QRect &rotulo, int tamanhoFonte)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setFixedSize(500, 200);
    auto *forma = new QFrame(this);
    forma->setGeometry(rect());
    forma->setFrameShape(QFrame::Box);
    forma->setAutoFillBackground(true);
    m_rotulo = new QLabel(texto, this);
    m_rotulo->setGeometry(rotulo);
    m_rotulo->setAlignment(Qt::AlignCenter);
    m_rotulo->setAttribute(Qt::WA_TranslucentBackground);
    QFont fonte = m_rotulo->font();
    fonte.setPointSize(tamanhoFonte);
    m_rotulo->setFont(fonte);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    show();
    repaint();
}

TJanelaAguarde::~TJanelaAguarde()
{
    close();
}
