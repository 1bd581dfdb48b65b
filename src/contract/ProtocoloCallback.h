#pragma once

#include "MessageDialogTypes.h"

#include <QJsonValue>
#include <QString>

// The text protocol of the dialogs a server method asks the client for
// while it runs, in one place for both ends and for every callback class
// of the client.
//
// A request is one text. Without the separator "#$#" the whole text is a
// warning message. Otherwise the message is everything after the first
// "#$#", and the kind is the first of "mtInformation", "mtError",
// "mtConfirmation", "mtCustom", "InputBox" (tested in that order) that
// occurs anywhere in the text, the message included; none gives a warning.
// An input box reads "InputBox#$#caption#$#prompt#$#default".
//
// Answers: a text for an input box (the default when cancelled); otherwise
// a Boolean, true only for Yes to a confirmation, sent as the JSON string
// "SIM" or "NAO" when the request holds "mtConfirmationDLL" anywhere and as
// JSON true or false otherwise.

inline const QString SeparadorDialogo = QStringLiteral("#$#");

struct TPedidoDialogo {
    // An input box; the other fields but Titulo, Rotulo and Padrao then do
    // not apply.
    bool InputBox = false;
    TMsgDlgType Tipo = mtWarning;
    // The Boolean answer travels as "SIM"/"NAO".
    bool RespostaSimNao = false;
    QString Mensagem;
    QString Titulo;
    QString Rotulo;
    QString Padrao;
};

TPedidoDialogo LePedidoDialogo(const QString &texto);

// The buttons of the dialog a request shows: Yes and No for a
// confirmation, OK for the other message kinds.
TMsgDlgButtons BotoesDialogo(const TPedidoDialogo &pedido);

// The answer to a message request: `sim` is whether Yes was pressed on a
// confirmation (false for every other kind).
QJsonValue RespostaDialogo(const TPedidoDialogo &pedido, bool sim);
QJsonValue RespostaInputBox(const QString &texto);

// The server's side: requests as the client reads them, and answers read
// back.
QString PedidoMensagem(TMsgDlgType tipo, const QString &mensagem);
// simNao: ask for the "SIM"/"NAO" form of the answer.
QString PedidoConfirmacao(const QString &mensagem, bool simNao);
QString PedidoInputBox(const QString &titulo, const QString &rotulo, const QString &padrao);
// True for JSON true and for "SIM".
bool LeRespostaConfirmacao(const QJsonValue &resposta);
// The text of an input box's answer; a value of another kind gives an
// empty text.
QString LeRespostaInputBox(const QJsonValue &resposta);
