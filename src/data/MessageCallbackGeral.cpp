#include "MessageCallbackGeral.h"

#include "MessageDialogTypes.h"
#include "ProtocoloCallback.h"
#include "SuspendeTimers.h"
#include "TInputBoxService.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>

namespace
{

// Owner of the callback that CallbackMensagemGeral names.
std::unique_ptr<udmGeral::TMessageCallback> &CallbackAtual()
{
    static std::unique_ptr<udmGeral::TMessageCallback> callback;
    return callback;
}

QJsonValue MostraDialogo(const QString &texto)
{
    const TPedidoDialogo pedido = LePedidoDialogo(texto);
    if (pedido.InputBox)
        return RespostaInputBox(InputBox(pedido.Titulo, pedido.Rotulo, pedido.Padrao));
    const int botao = MensagemDialogo(pedido.Mensagem, pedido.Tipo, BotoesDialogo(pedido), 0);
    // This callback always answers a JSON Boolean, whatever form the
    // request names.
    return QJsonValue(pedido.Tipo == mtConfirmation && botao == mrYes);
}

} // namespace

namespace udmGeral
{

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
    auto novo = std::make_unique<TMessageCallback>(&ExecutaMensagemServidor);
    novo->setObjectName(QStringLiteral("CallbackMensagemGeral"));
    CallbackMensagemGeral = novo.get();
    CallbackAtual() = std::move(novo);
}

} // namespace udmGeral

QJsonValue ExecutaMensagemServidor(const QJsonValue &Arg)
{
    SuspendeTimers();
    QJsonValue resposta(false);
    try {
        if (Arg.isString()) {
            QCoreApplication::processEvents();
            resposta = MostraDialogo(Arg.toString());
        } else if (Arg.isObject() && dmGeral) {
            dmGeral->RecebeRelatorioErro(Arg.toObject());
        }
    } catch (...) {
        // The timers come back whatever the dialog or the report did.
        ReativaTimers();
        throw;
    }
    ReativaTimers();
    return resposta;
}
