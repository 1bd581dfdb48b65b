#include "TDialogoCliente.h"

#include "EServerError.h"
#include "JsonValueText.h"
#include "ProtocoloCallback.h"
#include "TServerCall.h"

#include <stdexcept>

TDialogoCliente::TDialogoCliente(TServerCall &call, int ordinal) : m_call(call)
{
    const TWireValue &v = call.Arg(ordinal);
    if (v.Kind() != TWireKind::CallbackId)
        throw EServerError(QStringLiteral("%1: o cliente não passou o retorno de chamada de "
                                          "diálogo.")
                               .arg(call.MethodName()));
    m_callbackId = v.AsCallbackId();
}

QJsonValue TDialogoCliente::Pede(const QString &texto)
{
    const TWireValue resposta = m_call.CallBack(m_callbackId, TWireValue::FromText(texto));
    switch (resposta.Kind()) {
    case TWireKind::JsonValue:
        try {
            return JsonValueFromText(resposta.AsJsonValue());
        } catch (const std::invalid_argument &) {
            throw EServerError(QStringLiteral("%1: a resposta do diálogo no cliente não é JSON.")
                                   .arg(m_call.MethodName()));
        }
    case TWireKind::Text:
        return QJsonValue(resposta.AsText());
    case TWireKind::Boolean:
        return QJsonValue(resposta.AsBoolean());
    default:
        return QJsonValue();
    }
}

void TDialogoCliente::Mostra(TMsgDlgType tipo, const QString &mensagem)
{
    Pede(PedidoMensagem(tipo, mensagem));
}

bool TDialogoCliente::Confirma(const QString &mensagem, bool simNao)
{
    return LeRespostaConfirmacao(Pede(PedidoConfirmacao(mensagem, simNao)));
}

QString TDialogoCliente::PedeTexto(const QString &titulo, const QString &rotulo,
                                   const QString &padrao)
{
    return LeRespostaInputBox(Pede(PedidoInputBox(titulo, rotulo, padrao)));
}
