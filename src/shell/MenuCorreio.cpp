#include "Menu.h"

#include "Correio.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The mail window's place in the main window: one at a time, among the
// frame's child windows.

QWidget *TfrmMenu::JanelaCorreio() const
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (auto *correio = qobject_cast<TfrmCorreio *>(sub->widget()))
            return correio;
    return nullptr;
}

void TfrmMenu::ExibeCorreio(QObject *)
{
    if (QWidget *correio = JanelaCorreio()) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(correio->parentWidget()));
        correio->show();
        return;
    }
    // The window frees itself, and its sub-window, when it closes.
    auto *correio = new TfrmCorreio;
    m_mdi->addSubWindow(correio);
    correio->show();
}
