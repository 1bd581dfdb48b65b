#pragma once

#include "TDBXCallback.h"

#include <QJsonValue>

#include <functional>

namespace udmGeral
{

// The general data module's server-to-client callback: handed to the
// general server module's methods that may need the user while they run.
// It answers the same dialog requests as the utility unit's callback (the
// text protocol of ProtocoloCallback, shown with the session's Portuguese
// dialog, answers always JSON true or false or, for an input box, the
// text) and also takes the server's error reports, which the module shows
// and logs once the call is over (TdmGeral::RecebeRelatorioErro).
class TMessageCallback : public TDBXCallback
{
    Q_OBJECT
public:
    using TDSCallbackMethod = std::function<QJsonValue(const QJsonValue &Arg)>;

    explicit TMessageCallback(TDSCallbackMethod CallBackMethod, QObject *owner = nullptr);

    // The body's answer to the server's argument.
    QJsonValue Execute(const QJsonValue &Arg) override;

    // Makes a new callback on ExecutaMensagemServidor and puts it in
    // CallbackMensagemGeral; the one made before is freed (the connection
    // then answers the server that it no longer exists).
    static void CreateCallback();

private:
    TDSCallbackMethod FCallBackMethod;
};

} // namespace udmGeral

// The body of the general module's callback, for one call of the server,
// with every enabled timer of the application's forms and data modules
// paused meanwhile (and resumed on every way out):
//  - a JSON string is a dialog request: the dialog is shown with
//    MensagemDialogo (or the input box) and answered true only for Yes to a
//    confirmation, false otherwise, or with the input box's text;
//  - a JSON object is an error report: its pairs PForm, PMens, PSQL,
//    PEmesage, PUsuario, PEmpresa, PRevenda go to the general data module
//    (dmGeral), which shows and logs the report once the call is over;
//    answered false. A PUsuario, PEmpresa or PRevenda that is not a decimal
//    integer raises EConvertError (the server then gets a failed callback);
//  - any other value is ignored and answered false.
QJsonValue ExecutaMensagemServidor(const QJsonValue &Arg);
