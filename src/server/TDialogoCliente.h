#pragma once

#include "MessageDialogTypes.h"

#include <QJsonValue>
#include <QString>

class TServerCall;

// A server method's road to the user of the client that called it: the
// dialog callback the client passed in the call's slot `ordinal`. Each
// request waits for the client's answer (the client shows the dialog while
// its call waits); a failed callback or a client gone raises, which ends
// the method with that error.
class TDialogoCliente
{
public:
    // Raises EServerError when the slot holds no callback.
    TDialogoCliente(TServerCall &call, int ordinal);

    // A message of that kind with OK; the answer carries nothing.
    void Mostra(TMsgDlgType tipo, const QString &mensagem);
    // Yes or No. simNao asks for the answer in its "SIM"/"NAO" form.
    bool Confirma(const QString &mensagem, bool simNao = false);
    // The text the user typed, or `padrao` when the box was cancelled.
    QString PedeTexto(const QString &titulo, const QString &rotulo, const QString &padrao);

private:
    QJsonValue Pede(const QString &texto);

    TServerCall &m_call;
    qint32 m_callbackId;
};
