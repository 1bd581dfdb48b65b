#pragma once

#include "Exception.h"

#include <QObject>
#include <QString>

class QIODevice;

// The application-wide skin switch. A skin is a style sheet; the one loaded
// from a stream is kept under the name "UserSkin". While UseSkins is on and
// SkinName names the loaded skin, the application shows that sheet;
// otherwise the controls' normal look (no sheet). Every change of the two
// properties or of the loaded skin takes effect at once.
class TSkinController : public QObject
{
    Q_OBJECT
public:
    static inline const QString UserSkinName = QStringLiteral("UserSkin");

    // Starts with `skinName` and skins off, without touching the
    // application's look.
    explicit TSkinController(const QString &skinName = QString(), QObject *owner = nullptr);

    const QString &SkinName() const { return FSkinName; }
    void SetSkinName(const QString &value);
    bool UseSkins() const { return FUseSkins; }
    void SetUseSkins(bool value);

    // Reads a skin package (a style sheet in UTF-8) from the stream and
    // keeps it as "UserSkin", remembering `skinName` as the skin it came
    // from. Throws ESkinLoadError when the package cannot be read or holds
    // no sheet; the skin loaded before stays then.
    void LoadUserSkin(QIODevice &stream, const QString &skinName);
    const QString &LoadedSkin() const { return FLoadedSkin; }
    const QString &LoadedSheet() const { return FLoadedSheet; }

    // The sheet the application shows now (empty: the normal look).
    QString ActiveSheet() const;

private:
    void Apply();

    QString FSkinName;
    bool FUseSkins = false;
    QString FLoadedSkin;
    QString FLoadedSheet;
};

// A skin package that cannot be loaded.
class ESkinLoadError : public Exception
{
public:
    explicit ESkinLoadError(const QString &message) : Exception(message) {}
};
