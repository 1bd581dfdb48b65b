#include "IdiomaPrograma.h"
#include "LocalTimeZone.h"
#include "Menu.h"
#include "RegistroSoap.h"
#include "TApplication.h"
#include "TGuardedApplication.h"
#include "TModalGate.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <optional>

// The program: the main window starts everything when it is created and
// shown. Wherever start-up ends the program, the application has been asked
// to terminate, and the main loop is not entered. The exit status is 0,
// or 1 when a run nobody watches failed (TfrmMenu::CodigoSaida).
int main(int argc, char **argv)
{
    NameLocalTimeZone();
    // An error that escapes an event handler is shown, never left to Qt.
    TGuardedApplication app(argc, argv);
    AdotaIdiomaDoPrograma(app);
    // The program's title captions its windows and its error messages.
    const QString titulo =
        QStringLiteral("Vorn DMS Ombril (Troca Número, Série, Contador e Transação da NF)");
    QApplication::setApplicationDisplayName(titulo);
    TApplication::Instance()->SetTitle(titulo);
    QStringList argumentos = QApplication::arguments();
    argumentos.removeFirst();
    RegistraServicosSoap();
    // The main window's creation reports its own failures and ends the
    // start; anything that still escapes it is shown here, never left to
    // abort the program.
    std::unique_ptr<TfrmMenu> menu;
    try {
        menu = std::make_unique<TfrmMenu>(argumentos);
    } catch (...) {
        // Where nobody watches, the error goes to the log of unattended
        // runs, as the main window's own start-up failures do.
        std::optional<TModalGate::Scope> semPessoa;
        if (TModalGate::Output saida = TfrmMenu::SaidaSemPessoa(argumentos))
            semPessoa.emplace(std::move(saida));
        TApplication::Instance()->HandleException(std::current_exception());
        return 1;
    }
    if (TApplication::Instance()->Terminated())
        return menu->CodigoSaida();
    menu->show();
    if (TApplication::Instance()->Terminated())
        return menu->CodigoSaida();
    const int codigo = app.exec();
    return codigo != 0 ? codigo : menu->CodigoSaida();
}
