#include "TMessageDialogService.h"

#include "TModalGate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace
{

TMessageDialogService::Responder &currentResponder()
{
    static TMessageDialogService::Responder r;
    return r;
}

QMessageBox::Icon iconOf(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
    case mbAll:
    case mbYesToAll:
        return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
        return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort:
    case mbClose:
        return QMessageBox::RejectRole;
    case mbHelp:
        return QMessageBox::HelpRole;
    case mbOK:
    case mbRetry:
    case mbIgnore:
        break;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

TModalResult TMessageDialogService::Execute(const TMessageDialog &dialog)
{
    if (TModalGate::Closed()) {
        // Nobody answers: the caption and text go to the gate's output, and
        // the answer is the one Esc gives (the cancel button), else Enter's.
        const bool soAvisa = dialog.Kind == mtInformation && dialog.Buttons.size() <= 1;
        TModalGate::Report({dialog.Caption, dialog.Text, soAvisa});
        for (bool TMessageDialogButton::*marca :
             {&TMessageDialogButton::Cancel, &TMessageDialogButton::Default})
            for (const TMessageDialogButton &b : dialog.Buttons)
                if (b.*marca)
                    return b.ModalResult;
        return mrCancel;
    }
    // A copy, so that a responder may replace itself while it answers.
    const Responder responder = currentResponder();
    if (responder)
        return responder(dialog);
    return ExecuteMessageBox(dialog);
}

TMessageDialogService::Responder TMessageDialogService::SetResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

TModalResult TMessageDialogService::ExecuteMessageBox(const TMessageDialog &dialog)
{
    QMessageBox box(iconOf(dialog.Kind), dialog.Caption, dialog.Text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Messages are plain text, also when they come from the server.
    box.setTextFormat(Qt::PlainText);
    QHash<QAbstractButton *, TModalResult> results;
    for (const TMessageDialogButton &b : dialog.Buttons) {
        QPushButton *pb = box.addButton(b.Caption, roleOf(b.Button));
        pb->setObjectName(b.Name);
        results.insert(pb, b.ModalResult);
        if (b.Default)
            box.setDefaultButton(pb);
        if (b.Cancel)
            box.setEscapeButton(pb);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return mrCancel;
    // With no buttons of ours the box shows its own OK.
    return results.value(clicked, mrOk);
}
