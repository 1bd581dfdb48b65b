#include "OmbrilSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace
{

QMutex &overrideMutex()
{
    static QMutex m;
    return m;
}

QString &overridePath()
{
    static QString p;
    return p;
}

} // namespace

QString OmbrilSettingsFile()
{
    {
        QMutexLocker lock(&overrideMutex());
        if (!overridePath().isEmpty())
            return overridePath();
    }
    // Without an application object there is no program folder; the current
    // folder is then the nearest meaning of "beside the program".
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("ombril.conf"));
}

void SetOmbrilSettingsFile(const QString &path)
{
    QMutexLocker lock(&overrideMutex());
    overridePath() = path;
}

QString OmbrilSetting(const QString &key, const QString &defaultValue)
{
    const QSettings settings(OmbrilSettingsFile(), QSettings::IniFormat);
    if (!settings.contains(key))
        return defaultValue;
    const QVariant value = settings.value(key);
    // An unquoted value with commas reads back as a list; give it back as
    // one text. Quoting the value in the file keeps it exactly as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}
