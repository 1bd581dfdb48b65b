#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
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

// A zone one hour ahead of UTC in winter and two in summer, whose summer
// time ends `iSegundos` from now: its clock then turns back an hour. A test
// set in it sees the real clock reach the change, with nothing faked.
inline QByteArray FusoComFimDoVeraoEm(qint64 iSegundos)
{
    // The end is told on summer time's own clock.
    const QDateTime fim = QDateTime::currentDateTimeUtc().addSecs(2 * 3600 + iSegundos);
    const int dia = fim.date().dayOfYear() - 1; // 0 to 365, 29 February counted
    // Summer time began half a year before; for an end in the first half of
    // the year it begins half a year after, in the year before, as in the
    // south.
    const int inicio = dia >= 183 ? dia - 183 : dia + 183;
    return QStringLiteral("OMB-1OMBV,%1/0,%2/%3")
        .arg(inicio)
        .arg(dia)
        .arg(fim.time().toString(QStringLiteral("HH:mm:ss")))
        .toLatin1();
}
