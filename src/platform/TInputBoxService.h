#pragma once

#include <QString>

#include <functional>
#include <optional>

// One input box as a description: the window's caption, the prompt above
// the edit and the text the edit starts with.
struct TInputBoxRequest {
    QString Caption;
    QString Prompt;
    QString Value;
};

// Every input box of the program is shown through here, the way message
// dialogs go through TMessageDialogService: by default a real modal dialog
// with an edit, OK and Cancel; a responder installed instead answers without
// a window (tests script the user's typing and see what would have been
// shown). UI thread only.
class TInputBoxService
{
public:
    // The text accepted with OK, or no value when the box was cancelled.
    using Responder = std::function<std::optional<QString>(const TInputBoxRequest &)>;

    // Through the responder when one is installed, else ExecuteInputDialog.
    static std::optional<QString> Execute(const TInputBoxRequest &request);

    // Installs a responder (an empty one restores the real dialog) and
    // gives back the one it replaces.
    static Responder SetResponder(Responder responder);

    // The real dialog: a QInputDialog with the caption, the prompt and the
    // edit holding Value.
    static std::optional<QString> ExecuteInputDialog(const TInputBoxRequest &request);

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

// The standard input box: the text typed and accepted, or ADefault when the
// user cancels.
QString InputBox(const QString &ACaption, const QString &APrompt, const QString &ADefault);

// The same with the outcome told apart: true and the accepted text in Value,
// or false with Value untouched when the user cancels.
bool InputQuery(const QString &ACaption, const QString &APrompt, QString &Value);
