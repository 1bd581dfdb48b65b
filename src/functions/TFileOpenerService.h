#pragma once

#include <QString>

#include <functional>

// Every local file the program hands to the desktop for viewing goes
// through here, the way message dialogs go through TMessageDialogService:
// by default the desktop's own handler for the file's type opens it; an
// opener installed instead receives the path (tests record what would
// have been opened, and nothing is launched). Callers decide beforehand
// that the file is safe to hand over. UI thread only.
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
