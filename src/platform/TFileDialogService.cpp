#include "TFileDialogService.h"

#include "TModalGate.h"

#include <QFileDialog>
#include <QFileInfo>

namespace
{

TFileDialogService::Responder &currentResponder()
{
    static TFileDialogService::Responder r;
    return r;
}

} // namespace

std::optional<QString> TFileDialogService::Execute(const TFileDialogRequest &request,
                                                   QWidget *parent)
{
    if (TModalGate::Report({request.Title, QString()}))
        return std::nullopt; // nobody chooses: the dialog is cancelled
    // A copy, so that a responder may replace itself while it answers.
    const Responder responder = currentResponder();
    std::optional<QString> path =
        responder ? responder(request) : ExecuteFileDialog(request, parent);
    if (path && path->isEmpty())
        return std::nullopt;
    if (path && !request.DefaultExt.isEmpty() && QFileInfo(*path).suffix().isEmpty())
        *path += u'.' + request.DefaultExt;
    return path;
}

TFileDialogService::Responder TFileDialogService::SetResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

std::optional<QString> TFileDialogService::ExecuteFileDialog(const TFileDialogRequest &request,
                                                             QWidget *parent)
{
    QFileDialog dialog(parent, request.Title);
    dialog.setDefaultSuffix(request.DefaultExt);
    if (request.Kind == TFileDialogRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.DefaultExt.isEmpty())
        dialog.setNameFilters(
            {QStringLiteral("*.%1").arg(request.DefaultExt), QStringLiteral("*")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
