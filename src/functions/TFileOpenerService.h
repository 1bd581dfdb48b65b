#pragma once

#include <QString>

#include <functional>

// Every local file the program hands to the desktop for viewing goes
// through here, the way message dialogs go through TMessageDialogService:
// by default the desktop's own handler for the file's type opens it; an
// opener installed instead receives the path (tests record what would
// have been opened, and nothing is launched). A path built from data is
// handed over through OpenFileIn or OpenFolderIn, which check it against
// the folder it must stay in before the opener sees it. UI thread only.
class TFileOpenerService
{
public:
    // True when the file was handed over.
    using Opener = std::function<bool(const QString &path)>;

    // Through the opener when one is installed, else OpenWithDesktop.
    static bool Open(const QString &path);

    // Installs an opener (an empty one restores the desktop's) and gives
    // back the one it replaces.
    static Opener SetOpener(Opener opener);

    // The desktop's handler for the local file at `path`.
    static bool OpenWithDesktop(const QString &path);

    // Why OpenFileIn handed nothing over.
    enum class Refusal {
        None,    // handed over (or the desktop could not open it)
        Missing, // no such regular file, or no such base folder
        Outside, // the file lies outside the base folder, links resolved
        Program  // the file would run as a program
    };

    // Opens `path` only when it is a regular file that lies in `baseFolder`
    // or below it once symbolic links are resolved and that would not run
    // as a program: opening with the desktop runs whatever the file is, so
    // an executable, a library, a script, a desktop entry or a link leading
    // elsewhere is never handed over. What runs is told by the file's
    // content type (its name and its content), not by its execute bits,
    // which a mounted share may set on every file. False, and nothing
    // opened, otherwise; `why` (when given) receives the reason.
    static bool OpenFileIn(const QString &baseFolder, const QString &path, Refusal *why = nullptr);

    // The file's content type, judged by its name and, apart, by its
    // content, is one the desktop would run rather than show.
    static bool RunsAsProgram(const QString &path);

    // Opens the folder `path` only when, links resolved, it is `baseFolder`
    // itself or lies below it; false, and nothing opened, otherwise.
    static bool OpenFolderIn(const QString &baseFolder, const QString &path);

    // True when `name` can be appended to a folder as one entry of it: not
    // empty, not "." or "..", and without a folder separator of either
    // platform (nor a NUL, which ends a path early).
    static bool IsSingleComponent(const QString &name);

    // Installs an opener for its own lifetime and puts the previous one
    // back when it ends.
    class ScopedOpener
    {
    public:
        explicit ScopedOpener(Opener opener) : previous(SetOpener(std::move(opener))) {}
        ~ScopedOpener() { SetOpener(std::move(previous)); }
        ScopedOpener(const ScopedOpener &) = delete;
        ScopedOpener &operator=(const ScopedOpener &) = delete;

    private:
        Opener previous;
    };
};
