#include "IdiomaPrograma.h"
#include "LocalTimeZone.h"
#include "Menu.h"
#include "RegistroSoap.h"
#include "TApplication.h"
#include "TGuardedApplication.h"

#include <QApplication>
#include <QStringList>

#include <memory>

// The program: the main window starts everything when it is created and
// shown. Wherever start-up ends the program, the application has been asked
// to terminate, and the main loop is not entered.
int main(int argc, char **argv)
{
    NameLocalTimeZone();
    // An error that escapes an event handler is shown, never left to Qt.
    TGuardedApplication app(argc, argv);
    AdotaIdiomaDoPrograma(app);
    QApplication::setApplicationDisplayName(
        QStringLiteral("Vorn DMS Ombril (Troca Número, Série, Contador e Transação da NF)"));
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
        TApplication::Instance()->HandleException(std::current_exception());
        return 1;
    }
    if (TApplication::Instance()->Terminated())
        return 0;
    menu->show();
    if (TApplication::Instance()->Terminated())
        return 0;
    return app.exec();
}
