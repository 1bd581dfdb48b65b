#pragma once

#include "MessageDialogTypes.h"
#include "TMessageDialog.h"

#include <functional>

// Every message dialog of the program is shown through here. By default it
// becomes a real modal QMessageBox; a responder installed instead answers
// without a window (tests script the user's answers this way and see the
// caption, text and buttons that would have been shown). Used on the UI
// thread only.
class TMessageDialogService
{
public:
    using Responder = std::function<TModalResult(const TMessageDialog &)>;

    // Through the responder when one is installed, else ExecuteMessageBox.
    static TModalResult Execute(const TMessageDialog &dialog);

    // Installs a responder (an empty one restores the real dialog) and
    // gives back the one it replaces.
    static Responder SetResponder(Responder responder);

    // The real dialog: a QMessageBox with the dialog's caption, plain text,
    // the icon of its kind and its buttons with their labels (each button's
    // object name is the button's Name). Gives the modal result of the
    // button pressed, mrCancel when the box is closed without one.
    static TModalResult ExecuteMessageBox(const TMessageDialog &dialog);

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
