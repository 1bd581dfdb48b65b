#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// One file dialog as a description: whether a file is chosen to be read or
// written, the window's title and the extension a bare name gets.
struct TFileDialogRequest {
    enum TKind { Open, Save };
    TKind Kind = Open;
    QString Title;
    QString DefaultExt;
};

// Every open and save dialog of the program is shown through here, the way
// message dialogs go through TMessageDialogService: by default a real modal
// file dialog; a responder installed instead answers without a window (tests
// script the user's choice and see what would have been shown). UI thread
// only.
class TFileDialogService
{
public:
    // The path chosen, or no value when the dialog was cancelled.
    using Responder = std::function<std::optional<QString>(const TFileDialogRequest &)>;

    // Through the responder when one is installed, else ExecuteFileDialog.
    // A chosen name without an extension gets DefaultExt.
    static std::optional<QString> Execute(const TFileDialogRequest &request,
                                          QWidget *parent = nullptr);

    // Installs a responder (an empty one restores the real dialog) and
    // gives back the one it replaces.
    static Responder SetResponder(Responder responder);

    // The real dialog: a QFileDialog with the title, for an existing file
    // (Open) or a file to write (Save, asking before it is replaced).
    static std::optional<QString> ExecuteFileDialog(const TFileDialogRequest &request,
                                                    QWidget *parent);

    // Installs a responder for its own lifetime and puts the previous one
    // back when it ends.
    class ScopedResponder
    {
    public:
        explicit ScopedResponder(Responder responder) : previous(SetResponder(std::move(responder)))
        {
        }
        ~ScopedResponder() { SetResponder(std::move(previous)); }
        ScopedResponder(const ScopedResponder &) = delete;
        ScopedResponder &operator=(const ScopedResponder &) = delete;

    private:
        Responder previous;
    };
};
