#include "MontaSeletorData.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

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
    botao->setText(QStringLiteral("▾"));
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
