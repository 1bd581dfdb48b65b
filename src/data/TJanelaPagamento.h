#pragma once

#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// The browser window of an online payment. The payment starts it with its
// launch arguments and then asks, while it waits, whether the window has
// shown and whether it is still open. The program's one instance is
// replaceable, so that a test can script the window.
//
// The system's own starts Chromium (or Google Chrome) with the arguments
// and a fresh profile folder of its own: a browser on a profile no other
// instance uses runs in a process of its own, which lives exactly as long
// as its window. The window counts as found once that process runs, and as
// visible while it runs. The desktop's default browser cannot be watched
// so: it may hand the address to a window it already has open. UI thread
// only.
class TJanelaPagamento
{
public:
    TJanelaPagamento();
    virtual ~TJanelaPagamento();
    TJanelaPagamento(const TJanelaPagamento &) = delete;
    TJanelaPagamento &operator=(const TJanelaPagamento &) = delete;

    // A browser the payment can watch is installed.
    virtual bool Disponivel();
    // Starts the browser with `argumentos` (the "--app=" argument with the
    // address); false when it could not be started. A payment's window
    // replaces the one before.
    virtual bool Abre(const QStringList &argumentos);
    // The browser is ready for input.
    virtual bool Pronta();
    // The window showing the payment has appeared.
    virtual bool Encontrada();
    // The window is still open; one never found is not.
    virtual bool Visivel();

    // The instance in use; the system's own unless one was installed.
    static TJanelaPagamento &Atual();
    // Installs another instance (null puts the system's back); gives the
    // one it replaces. The caller keeps ownership.
    static TJanelaPagamento *Instala(TJanelaPagamento *janela);

private:
    bool Executando() const;
    // The path of the first watchable browser on the PATH; empty for none.
    static QString Programa();

    std::unique_ptr<QProcess> FProcesso;
    // Removed once the browser that used it has ended.
    std::unique_ptr<QTemporaryDir> FPerfil;
};
