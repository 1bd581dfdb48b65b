#include "LocalTimeZone.h"

#include <QCoreApplication>
#include <QTextStream>

// The desktop program. Its main window, sign-in and the renumbering screen
// are not built yet; until they are, the program says so and stops.
int main(int argc, char **argv)
{
    NameLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "Vorn DMS Ombril (Troca Número, Série, Contador e Transação da NF)\n"
                        << "Not available yet: the main window, sign-in and the renumbering screen "
                           "are still to be built; run the tests to see what stands.\n";
    return 0;
}
