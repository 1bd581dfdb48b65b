#pragma once

#include "TDBXCallback.h"

#include <QJsonValue>

#include <functional>
#include <memory>

// The dialog callback of the utility unit: handed to server methods that
// may need the user while they run (the "cbPfMensagem" argument); when the
// server calls it, Execute runs the body on the server's request and sends
// its answer back before the method goes on. The request's text protocol is
// ProtocoloCallback's.
class TMessageCallback : public TDBXCallback
{
    Q_OBJECT
public:
    using TDSCallbackMethod = std::function<QJsonValue(const QJsonValue &Arg)>;

    explicit TMessageCallback(TDSCallbackMethod CallBackMethod, QObject *owner = nullptr);

    QJsonValue Execute(const QJsonValue &Arg) override;

    // Makes the program's one callback on MostraDialogoServidor and keeps
    // it in CallbackMensagemUtils (the previous one, if any, is freed).
    static void CreateCallback();

private:
    TDSCallbackMethod FCallBackMethod;
};

// The program's one dialog callback of the utility unit, made once the
// connection is complete.
extern std::unique_ptr<TMessageCallback> CallbackMensagemUtils;

// The body: with every enabled timer paused (and resumed afterwards, also
// when the dialog fails), shows the dialog the request describes (the
// standard message dialog, or the input box) and gives the answer.
QJsonValue MostraDialogoServidor(const QJsonValue &Arg);

// The argument's value as text: a string as it is, a number or a Boolean as
// written in JSON, null as an empty text, an object or array as its JSON
// text.
QString TextoArgumentoCallback(const QJsonValue &Arg);
