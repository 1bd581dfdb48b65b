#include "TMessageDialog.h"

#include "TMessageDialogService.h"

#include <QGuiApplication>

namespace
{

struct ButtonInfo {
    TMsgDlgBtn button;
    const char *name;
    const char *caption;
    TModalResult result;
};

const ButtonInfo kButtons[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
    {mbHelp, "Help", "&Help", mrHelp},
    {mbClose, "Close", "&Close", mrClose},
};

QString defaultCaption(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

} // namespace

TMessageDialogButton *TMessageDialog::FindButton(const QString &name)
{
    for (auto &b : Buttons) {
        if (b.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

const TMessageDialogButton *TMessageDialog::FindButton(const QString &name) const
{
    return const_cast<TMessageDialog *>(this)->FindButton(name);
}

TModalResult TMessageDialog::ShowModal() const
{
    return TMessageDialogService::Execute(*this);
}

TMessageDialog CreateMessageDialog(const QString &msg, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    TMessageDialog dlg;
    dlg.Caption = defaultCaption(kind);
    dlg.Text = msg;
    dlg.Kind = kind;
    for (const ButtonInfo &info : kButtons) {
        if (!buttons.testFlag(info.button))
            continue;
        TMessageDialogButton b;
        b.Button = info.button;
        b.Name = QString::fromLatin1(info.name);
        b.Caption = QString::fromLatin1(info.caption);
        b.ModalResult = info.result;
        dlg.Buttons.append(b);
    }
    auto mark = [&dlg](std::initializer_list<const char *> names,
                       bool TMessageDialogButton::*flag) {
        for (const char *name : names) {
            if (auto *b = dlg.FindButton(QString::fromLatin1(name))) {
                b->*flag = true;
                return true;
            }
        }
        return false;
    };
    if (!mark({"OK", "Yes"}, &TMessageDialogButton::Default) && !dlg.Buttons.isEmpty())
        dlg.Buttons.first().Default = true;
    mark({"Cancel", "No", "OK"}, &TMessageDialogButton::Cancel);
    return dlg;
}
