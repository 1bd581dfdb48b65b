#include "ProtocoloCallback.h"

namespace
{

const QString kInformation = QStringLiteral("mtInformation");
const QString kError = QStringLiteral("mtError");
const QString kConfirmation = QStringLiteral("mtConfirmation");
const QString kConfirmationDLL = QStringLiteral("mtConfirmationDLL");
const QString kCustom = QStringLiteral("mtCustom");
const QString kInputBox = QStringLiteral("InputBox");
const QString kWarning = QStringLiteral("mtWarning");

} // namespace

TPedidoDialogo LePedidoDialogo(const QString &texto)
{
    TPedidoDialogo p;
    p.RespostaSimNao = texto.contains(kConfirmationDLL);
    const qsizetype sep = texto.indexOf(SeparadorDialogo);
    if (sep < 0) {
        p.Mensagem = texto;
        return p;
    }
    const QString depois = texto.mid(sep + SeparadorDialogo.size());
    p.Mensagem = depois;
    if (texto.contains(kInformation)) {
        p.Tipo = mtInformation;
    } else if (texto.contains(kError)) {
        p.Tipo = mtError;
    } else if (texto.contains(kConfirmation)) {
        p.Tipo = mtConfirmation;
    } else if (texto.contains(kCustom)) {
        p.Tipo = mtCustom;
    } else if (texto.contains(kInputBox)) {
        p.InputBox = true;
        // caption #$# prompt #$# default; a missing part is empty.
        const qsizetype s2 = depois.indexOf(SeparadorDialogo);
        if (s2 < 0) {
            p.Titulo = depois;
            return p;
        }
        p.Titulo = depois.left(s2);
        const QString resto = depois.mid(s2 + SeparadorDialogo.size());
        const qsizetype s3 = resto.indexOf(SeparadorDialogo);
        if (s3 < 0) {
            p.Rotulo = resto;
            return p;
        }
        p.Rotulo = resto.left(s3);
        p.Padrao = resto.mid(s3 + SeparadorDialogo.size());
    }
    return p;
}

TMsgDlgButtons BotoesDialogo(const TPedidoDialogo &pedido)
{
    if (pedido.Tipo == mtConfirmation)
        return TMsgDlgButtons(mbYes) | mbNo;
    return mbOK;
}

QJsonValue RespostaDialogo(const TPedidoDialogo &pedido, bool sim)
{
    const bool valor = sim && pedido.Tipo == mtConfirmation && !pedido.InputBox;
    if (pedido.RespostaSimNao)
        return QJsonValue(valor ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    return QJsonValue(valor);
}

QJsonValue RespostaInputBox(const QString &texto)
{
    return QJsonValue(texto);
}

QString PedidoMensagem(TMsgDlgType tipo, const QString &mensagem)
{
    const QString *nome = &kWarning;
    switch (tipo) {
    case mtInformation:
        nome = &kInformation;
        break;
    case mtError:
        nome = &kError;
        break;
    case mtConfirmation:
        nome = &kConfirmation;
        break;
    case mtCustom:
        nome = &kCustom;
        break;
    case mtWarning:
        break;
    }
    return *nome + SeparadorDialogo + mensagem;
}

QString PedidoConfirmacao(const QString &mensagem, bool simNao)
{
    return (simNao ? kConfirmationDLL : kConfirmation) + SeparadorDialogo + mensagem;
}

QString PedidoInputBox(const QString &titulo, const QString &rotulo, const QString &padrao)
{
    return kInputBox + SeparadorDialogo + titulo + SeparadorDialogo + rotulo + SeparadorDialogo +
           padrao;
}

bool LeRespostaConfirmacao(const QJsonValue &resposta)
{
    if (resposta.isBool())
        return resposta.toBool();
    return resposta.isString() && resposta.toString() == QLatin1String("SIM");
}

QString LeRespostaInputBox(const QJsonValue &resposta)
{
    return resposta.isString() ? resposta.toString() : QString();
}
