#include "TFileOpenerService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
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

bool TFileOpenerService::RunsAsProgram(const QString &path)
{
    // Every script type (shell, Python, Perl, JavaScript...) is a kind of
    // executable; the others run through a handler of their own.
    static const char *const kProgramas[] = {
        "application/x-executable",
        "application/x-sharedlib",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/x-msi",
        "application/x-java-archive",
        "text/vbscript",
    };
    const QMimeDatabase tipos;
    // By name and content together a known extension wins; the content
    // alone is asked too, so that a program named like a document is not
    // taken for one.
    for (const QMimeDatabase::MatchMode modo :
         {QMimeDatabase::MatchDefault, QMimeDatabase::MatchContent}) {
        const QMimeType tipo = tipos.mimeTypeForFile(path, modo);
        for (const char *programa : kProgramas)
            if (tipo.inherits(QLatin1String(programa)))
                return true;
    }
    return false;
}

bool TFileOpenerService::OpenFileIn(const QString &baseFolder, const QString &path, Refusal *why)
{
    Refusal recusa = Refusal::None;
    const QFileInfo arquivo(path);
    // isFile follows links, so the target is what gets checked; the base
    // folder itself is never "inside" for a file.
    if (!arquivo.isFile() || !QFileInfo(baseFolder).isDir())
        recusa = Refusal::Missing;
    else if (!InsideFolder(baseFolder, path))
        recusa = Refusal::Outside;
    else if (RunsAsProgram(arquivo.canonicalFilePath()))
        recusa = Refusal::Program;
    if (why)
        *why = recusa;
    if (recusa != Refusal::None)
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
