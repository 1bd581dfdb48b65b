#include "ServerLog.h"

#include "MascaraSegredos.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace
{

QMutex &LogMutex()
{
    static QMutex m;
    return m;
}

std::function<void(const QString &)> &Sink()
{
    static std::function<void(const QString &)> s;
    return s;
}

} // namespace

void ServerLog(const QString &text)
{
    const QString line =
        QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd HH:mm:ss.zzz] ")) +
        MascaraSegredos(text);
    QMutexLocker lock(&LogMutex());
    if (Sink()) {
        Sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void SetServerLogSink(std::function<void(const QString &line)> sink)
{
    QMutexLocker lock(&LogMutex());
    Sink() = std::move(sink);
}
