#include "TFileOpenerService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace
{

// True when the canonical `path` is the canonical `base` or lies below it.
// Both must exist (a canonical path is empty otherwise).
bool InsideFolder(const QString &base, const QString &path)
{
    const QString pasta = QFileInfo(base).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (pasta.isEmpty() || real.isEmpty())
        return false;
    if (real == pasta)
        return true;
    return real.startsWith(pasta.endsWith(u'/') ? pasta : pasta + u'/');
}

TFileOpenerService::Opener &currentOpener()
{
    static TFileOpenerService::Opener o;
    return o;
}

} // namespace

bool TFileOpenerService::Open(const QString &path)
{
    // A copy, so that an opener may replace itself while it runs.
    const Opener opener = currentOpener();
    if (opener)
        return opener(path);
    return OpenWithDesktop(path);
}

TFileOpenerService::Opener TFileOpenerService::SetOpener(Opener opener)
{
    Opener previous = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return previous;
}

bool TFileOpenerService::OpenWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TFileOpenerService::OpenFileIn(const QString &baseFolder, const QString &path)
{
    const QFileInfo arquivo(path);
    constexpr QFileDevice::Permissions execucao = QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                                  QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // isFile follows links, so the target is what gets checked; the base
    // folder itself is never "inside" for a file.
    if (!arquivo.isFile() || (arquivo.permissions() & execucao) || !QFileInfo(baseFolder).isDir() ||
        !InsideFolder(baseFolder, path))
        return false;
    return Open(arquivo.absoluteFilePath());
}

bool TFileOpenerService::OpenFolderIn(const QString &baseFolder, const QString &path)
{
    if (!QFileInfo(path).isDir() || !QFileInfo(baseFolder).isDir() ||
        !InsideFolder(baseFolder, path))
        return false;
    return Open(QFileInfo(path).absoluteFilePath());
}

bool TFileOpenerService::IsSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}
