#include "EsperaComEventos.h"

#include <QEventLoop>
#include <QTimer>

void EsperaComEventos(int milissegundos)
{
    if (milissegundos <= 0)
        return;
    QEventLoop laco;
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::ExcludeUserInputEvents);
}
