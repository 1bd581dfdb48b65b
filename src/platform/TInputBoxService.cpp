#include "TInputBoxService.h"

#include "TModalGate.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace
{

TInputBoxService::Responder &currentResponder()
{
    static TInputBoxService::Responder r;
    return r;
}

} // namespace

std::optional<QString> TInputBoxService::Execute(const TInputBoxRequest &request)
{
    if (TModalGate::Report({request.Caption, request.Prompt}))
        return std::nullopt; // nobody types: the box is cancelled
    // A copy, so that a responder may replace itself while it answers.
    const Responder responder = currentResponder();
    if (responder)
        return responder(request);
    return ExecuteInputDialog(request);
}

TInputBoxService::Responder TInputBoxService::SetResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

std::optional<QString> TInputBoxService::ExecuteInputDialog(const TInputBoxRequest &request)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), request.Caption, request.Prompt,
                              QLineEdit::Normal, request.Value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString InputBox(const QString &ACaption, const QString &APrompt, const QString &ADefault)
{
    QString value = ADefault;
    InputQuery(ACaption, APrompt, value);
    return value;
}

bool InputQuery(const QString &ACaption, const QString &APrompt, QString &Value)
{
    const std::optional<QString> answer = TInputBoxService::Execute({ACaption, APrompt, Value});
    if (!answer)
        return false;
    Value = *answer;
    return true;
}
