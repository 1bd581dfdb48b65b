#include "TSaveDialogService.h"

#include "TModalGate.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace
{

TSaveDialogService::Responder &Atual()
{
    static TSaveDialogService::Responder responder;
    return responder;
}

// "Texto|*.txt|Todos|*.*" as Qt writes name filters: "Texto (*.txt)".
QStringList Filtros(const QString &filtro)
{
    QStringList r;
    const QStringList partes = filtro.split(u'|');
    for (int i = 0; i + 1 < partes.size(); i += 2)
        r << partes[i] + QStringLiteral(" (") + partes[i + 1] + u')';
    return r;
}

} // namespace

std::optional<QString> TSaveDialogService::Execute(const TSaveDialogRequest &request)
{
    if (TModalGate::Report({request.Title, request.FileName}))
        return std::nullopt; // nobody chooses: the dialog is cancelled
    if (Atual())
        return Atual()(request);
    return ExecuteFileDialog(request);
}

TSaveDialogService::Responder TSaveDialogService::SetResponder(Responder responder)
{
    Responder anterior = std::move(Atual());
    Atual() = std::move(responder);
    return anterior;
}

std::optional<QString> TSaveDialogService::ExecuteFileDialog(const TSaveDialogRequest &request)
{
    QFileDialog dialogo(request.Parent, request.Title);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // The chosen folder must exist; the dialog asks before overwriting.
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
    const QStringList filtros = Filtros(request.Filter);
    if (!filtros.isEmpty())
        dialogo.setNameFilters(filtros);
    // "*.csv" and "*.*" name the extension with its pattern; only a plain
    // one is added to a name typed without any.
    QString extensao = request.DefaultExt;
    extensao.remove(QLatin1String("*."));
    if (!extensao.isEmpty() && extensao != QLatin1String("*"))
        dialogo.setDefaultSuffix(extensao);
    if (!request.FileName.isEmpty())
        dialogo.selectFile(request.FileName);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    const QString arquivo = dialogo.selectedFiles().constFirst();
    if (!QFileInfo(arquivo).absoluteDir().exists())
        return std::nullopt;
    return arquivo;
}
