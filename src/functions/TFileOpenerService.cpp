#include "TFileOpenerService.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{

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
