#include "TMessageCallback.h"

#include "JsonValueText.h"
#include "ProtocoloCallback.h"
#include "SuspendeTimers.h"
#include "TInputBoxService.h"
#include "TMessageDialog.h"

#include <QCoreApplication>
#include <QScopeGuard>

std::unique_ptr<TMessageCallback> CallbackMensagemUtils;

TMessageCallback::TMessageCallback(TDSCallbackMethod CallBackMethod, QObject *owner)
    : TDBXCallback(owner), FCallBackMethod(std::move(CallBackMethod))
{
}

QJsonValue TMessageCallback::Execute(const QJsonValue &Arg)
{
    return FCallBackMethod(Arg);
}

void TMessageCallback::CreateCallback()
{
    CallbackMensagemUtils = std::make_unique<TMessageCallback>(&MostraDialogoServidor);
}

QString TextoArgumentoCallback(const QJsonValue &Arg)
{
    switch (Arg.type()) {
    case QJsonValue::String:
        return Arg.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QString();
    default:
        return JsonValueToText(Arg);
    }
}

QJsonValue MostraDialogoServidor(const QJsonValue &Arg)
{
    SuspendeTimers();
    const auto retoma = qScopeGuard([] { ReativaTimers(); });
    QCoreApplication::processEvents();

    const TPedidoDialogo pedido = LePedidoDialogo(TextoArgumentoCallback(Arg));
    if (pedido.InputBox)
        return RespostaInputBox(InputBox(pedido.Titulo, pedido.Rotulo, pedido.Padrao));
    const TModalResult r =
        CreateMessageDialog(pedido.Mensagem, pedido.Tipo, BotoesDialogo(pedido)).ShowModal();
    return RespostaDialogo(pedido, r == mrYes);
}
