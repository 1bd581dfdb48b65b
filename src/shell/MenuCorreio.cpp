#include "Menu.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The mail window's place in the main window. The window itself (the
// inbox, composition and recipient picker) is its own unit; the main
// window finds it among its child windows by its object name.

namespace
{
const QString kNomeCorreio = QStringLiteral("frmCorreio");
} // namespace

QWidget *TfrmMenu::JanelaCorreio() const
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == kNomeCorreio)
            return sub->widget();
    return nullptr;
}

void TfrmMenu::ExibeCorreio(QObject *)
{
    // MAIL-WINDOW: the mail window unit plugs in here (create it, add it
    // to the frame as a child window freed on close, show it).
    if (QWidget *correio = JanelaCorreio()) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(correio->parentWidget()));
        correio->show();
    }
}
