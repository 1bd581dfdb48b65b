#include "LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

void NameLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}
