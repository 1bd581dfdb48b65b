#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// One save-file dialog as a description: title, filter in the
// "description|pattern|description|pattern" form, default extension, the
// name it starts with and the window it belongs to.
struct TSaveDialogRequest {
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString FileName;
    QWidget *Parent = nullptr;
};

// Every save-file dialog of the components goes through here, the way
// message dialogs go through TMessageDialogService: by default a real
// QFileDialog (asking before overwriting, the folder must exist); a
// responder installed instead answers without a window (tests script the
// user's choice and see what would have been shown). UI thread only.
class TSaveDialogService
{
public:
    // The file chosen, or no value when the dialog was cancelled.
    using Responder = std::function<std::optional<QString>(const TSaveDialogRequest &)>;

    static std::optional<QString> Execute(const TSaveDialogRequest &request);
    // Installs a responder (an empty one restores the real dialog) and gives
    // back the one it replaces.
    static Responder SetResponder(Responder responder);
    static std::optional<QString> ExecuteFileDialog(const TSaveDialogRequest &request);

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
