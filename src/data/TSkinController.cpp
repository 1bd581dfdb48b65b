#include "TSkinController.h"

#include <QApplication>
#include <QIODevice>
#include <QStringDecoder>

TSkinController::TSkinController(const QString &skinName, QObject *owner)
    : QObject(owner), FSkinName(skinName)
{
}

void TSkinController::SetSkinName(const QString &value)
{
    FSkinName = value;
    Apply();
}

void TSkinController::SetUseSkins(bool value)
{
    FUseSkins = value;
    Apply();
}

void TSkinController::LoadUserSkin(QIODevice &stream, const QString &skinName)
{
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        throw ESkinLoadError(QStringLiteral("o pacote não pôde ser aberto"));
    const QByteArray bytes = stream.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString sheet = utf8(bytes);
    if (utf8.hasError())
        throw ESkinLoadError(QStringLiteral("o pacote não é um texto UTF-8"));
    if (sheet.trimmed().isEmpty())
        throw ESkinLoadError(QStringLiteral("o pacote está vazio"));
    FLoadedSkin = skinName;
    FLoadedSheet = sheet;
    Apply();
}

QString TSkinController::ActiveSheet() const
{
    return FUseSkins && FSkinName == UserSkinName ? FLoadedSheet : QString();
}

void TSkinController::Apply()
{
    // Only a widget application has a style sheet to set.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(ActiveSheet());
}
