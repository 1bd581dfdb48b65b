#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Sets the process's time zone (the TZ variable, read again by the C
// library) for one test and puts the old one back when it goes.
class TFusoDoTeste
{
public:
    explicit TFusoDoTeste(const QByteArray &tz)
        : FTinha(qEnvironmentVariableIsSet("TZ")), FAnterior(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~TFusoDoTeste()
    {
        if (FTinha)
            qputenv("TZ", FAnterior);
        else
            qunsetenv("TZ");
        tzset();
    }
    TFusoDoTeste(const TFusoDoTeste &) = delete;
    TFusoDoTeste &operator=(const TFusoDoTeste &) = delete;

private:
    bool FTinha;
    QByteArray FAnterior;
};
