#include "TModalGate.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>

#include <memory>

namespace
{

// The net under the services: a window nobody foresaw, shown modally while
// the gate is closed, is caught as its show event comes, which is before it
// reaches the screen.
class TRedeJanelas : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *janela = static_cast<QWidget *>(watched);
        if (!janela->isWindow() || (!janela->isModal() && !janela->testAttribute(Qt::WA_ShowModal)))
            return false;
        // Kept off the screen; the modal state is taken all the same, and
        // given back when the window hides.
        janela->setAttribute(Qt::WA_DontShowOnScreen, true);
        TModalGate::Report(TModalGate::Describe(janela));
        // The wait of exec() begins once the show returns: the answer is
        // queued for it, as the window's cancel (Esc) gives it.
        QMetaObject::invokeMethod(
            janela,
            [janela] {
                if (auto *dialogo = qobject_cast<QDialog *>(janela))
                    dialogo->reject();
                else
                    janela->close();
            },
            Qt::QueuedConnection);
        return false;
    }
};

struct TEstado {
    TModalGate::Output output;
    std::unique_ptr<TRedeJanelas> rede;
};

TEstado &Estado()
{
    static TEstado estado;
    return estado;
}

} // namespace

bool TModalGate::Closed()
{
    return bool(Estado().output);
}

bool TModalGate::Report(const TJanela &janela)
{
    // A copy, so that the output may replace itself while it writes.
    const Output output = Estado().output;
    if (!output)
        return false;
    output(janela);
    return true;
}

TModalGate::Output TModalGate::SetOutput(Output output)
{
    TEstado &e = Estado();
    Output previous = std::move(e.output);
    e.output = std::move(output);
    QCoreApplication *app = QCoreApplication::instance();
    if (e.output && !e.rede && app) {
        e.rede = std::make_unique<TRedeJanelas>();
        app->installEventFilter(e.rede.get());
    } else if (!e.output && e.rede) {
        // Removed from the application's filters by its destruction.
        e.rede.reset();
    }
    return previous;
}

TModalGate::TJanela TModalGate::Describe(const QWidget *window)
{
    TJanela j;
    j.Caption = window->windowTitle();
    if (const auto *caixa = qobject_cast<const QMessageBox *>(window)) {
        QStringList partes{caixa->text()};
        if (!caixa->informativeText().isEmpty())
            partes << caixa->informativeText();
        j.Text = partes.join(u' ');
        return j;
    }
    if (const auto *entrada = qobject_cast<const QInputDialog *>(window)) {
        j.Text = entrada->labelText();
        return j;
    }
    QStringList partes;
    for (const QObject *o : window->findChildren<QObject *>()) {
        QString texto;
        if (const auto *rotulo = qobject_cast<const QLabel *>(o))
            texto = rotulo->text();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(o);
                 memo && memo->isReadOnly())
            texto = memo->toPlainText();
        else if (const auto *rico = qobject_cast<const QTextEdit *>(o); rico && rico->isReadOnly())
            texto = rico->toPlainText();
        texto = texto.trimmed();
        if (!texto.isEmpty())
            partes << texto;
    }
    j.Text = partes.join(u' ');
    return j;
}
