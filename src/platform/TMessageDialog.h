#pragma once

#include "MessageDialogTypes.h"

#include <QList>
#include <QString>

// One button of a message dialog. `Name` identifies the button ("Yes",
// "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll",
// "YesToAll", "Help", "Close"); `Caption` is its label, "&" marking the
// access key.
struct TMessageDialogButton {
    TMsgDlgBtn Button = mbOK;
    QString Name;
    QString Caption;
    TModalResult ModalResult = mrNone;
    bool Default = false; // pressed by Enter
    bool Cancel = false;  // pressed by Esc
};

// The standard message dialog as a description: created with the default
// caption and labels, adjusted by the caller, then shown by ShowModal through
// TMessageDialogService (which tests answer by script).
class TMessageDialog
{
public:
    QString Caption;
    QString Text;
    TMsgDlgType Kind = mtCustom;
    QList<TMessageDialogButton> Buttons;

    // The button of that name, compared without regard to case; nullptr
    // when the dialog does not hold it.
    TMessageDialogButton *FindButton(const QString &name);
    const TMessageDialogButton *FindButton(const QString &name) const;

    // Shows the dialog modally and gives the modal result of the button
    // pressed (mrCancel when it is closed without one).
    TModalResult ShowModal() const;
};

// The dialog for a message of that kind with the given buttons, in the
// order of TMsgDlgBtn. Default caption by kind: "Warning", "Error",
// "Information", "Confirm", and the application's title for mtCustom.
// Default labels: "&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry",
// "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help", "&Close". Enter
// presses OK, else Yes, else the first button; Esc presses Cancel, else No,
// else OK.
TMessageDialog CreateMessageDialog(const QString &msg, TMsgDlgType kind, TMsgDlgButtons buttons);
