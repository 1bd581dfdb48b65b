#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one gate every modal window of the program passes before it waits
// for a person. Open, it lets windows through. Closed (a run nobody
// watches: an output is installed), no window waits and none is shown: the
// gate hands the window's caption and text to the output and answers as
// the window's cancel button (else its default one) would.
//
// The services that make the program's windows (message dialogs, input
// boxes, file dialogs) ask the gate before they make one. Any other window
// shown modally (a QDialog's exec(), a print preview, a form nobody
// foresaw) is caught as it is about to be shown: it never reaches the
// screen and is rejected (or closed) as soon as its wait begins.
// UI thread only.
class TModalGate
{
public:
    // A window the gate answered without a person.
    struct TJanela {
        QString Caption;
        QString Text;
        // An information message with no choice: nothing was refused or
        // left undone by its answer.
        bool Informativa = false;
    };
    using Output = std::function<void(const TJanela &janela)>;

    // True while an output is installed.
    static bool Closed();
    // Hands the window to the output; false (nothing done) when the gate
    // is open.
    static bool Report(const TJanela &janela);
    // Installs an output (an empty one opens the gate) and gives back the
    // one it replaces.
    static Output SetOutput(Output output);

    // The caption and the text a window shows: a message box's text, an
    // input dialog's prompt, else the texts of its labels and read-only
    // text boxes, joined by a blank.
    static TJanela Describe(const QWidget *window);

    // Installs an output for its own lifetime and puts the previous one
    // back when it ends.
    class Scope
    {
    public:
        explicit Scope(Output output) : previous(SetOutput(std::move(output))) {}
        ~Scope() { SetOutput(std::move(previous)); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Output previous;
    };
};
