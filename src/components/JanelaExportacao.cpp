/*
 * Builds the widgets of the shared export dialog into a dialog the caller supplies, and places
 * that dialog over the main window. MontaJanelaExportacao parents every widget to the dialog. It
 * wires OK to accept and Cancelar to reject, and returns the pointers so the caller can connect
 * the browse button and read the path. CentraNaPrincipal centres the dialog's current rect, so
 * call it after the dialog has its final size.
 */
#include "JanelaExportacao.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The dialog owns all the widgets created here, and the returned struct only borrows their
// pointers. The width is fixed at 520 and the height comes from the caller.
TJanelaExportacao MontaJanelaExportacao(QDialog *janela, const QString &nomeGrupo, int altura)
{
    TJanelaExportacao j;
    janela->setWindowTitle(QStringLiteral("Seleciona Diretório de exportação "));
    janela->resize(520, altura);
    j.grupo = new QGroupBox(QStringLiteral("Diretório/Nome do Arquivo "), janela);
    j.grupo->setObjectName(nomeGrupo);
    j.arquivo = new QLineEdit(j.grupo);
    j.arquivo->setObjectName(QStringLiteral("edtArquivo"));
    j.arquivo->setToolTip(QStringLiteral("Arquivo texto"));
    j.explora = new QPushButton(QStringLiteral("..."), j.grupo);
    j.explora->setObjectName(QStringLiteral("btnExplora"));
    auto *linha = new QHBoxLayout(j.grupo);
    linha->addWidget(j.arquivo, 1);
    linha->addWidget(j.explora);
    j.ok = new QPushButton(QStringLiteral("OK"), janela);
    j.ok->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, OK is pressed by Enter inside the file edit, which accepts the
    // dialog.
    j.ok->setDefault(true);
    j.cancela = new QPushButton(QStringLiteral("Cancelar"), janela);
    j.cancela->setObjectName(QStringLiteral("BitBtn2"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(j.ok);
    botoes->addWidget(j.cancela);
    auto *layout = new QVBoxLayout(janela);
    layout->addWidget(j.grupo);
    layout->addLayout(botoes);
    QObject::connect(j.ok, &QPushButton::clicked, janela, &QDialog::accept);
    QObject::connect(j.cancela, &QPushButton::clicked, janela, &QDialog::reject);
    return j;
}

void CentraNaPrincipal(QDialog *janela)
{
    QWidget *principal = nullptr;
    // When several main windows are visible, the last one in the top-level list wins.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            principal = w;
    // With no visible main window, the screen's available area is used. With no screen either, the
    // rect is invalid and the position stays as it is.
    const QRect area = principal          ? principal->frameGeometry()
                       : janela->screen() ? janela->screen()->availableGeometry()
                                          : QRect();
    if (area.isValid())
        janela->move(area.center() - janela->rect().center());
}
